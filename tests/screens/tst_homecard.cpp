// The camera card's page buttons in both home layouts, in the real window against the
// cloud emulator: each closes the card and pushes its page with the camera's inputs.
#include "CameraPageTestCase.h"
#include "DemoCameras.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace DemoCameras;

namespace {

const QString PhotoPath = QStringLiteral("/apiAppMedia/takePhoto");
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QVariant Absent;

} // namespace

class TestHomeCard : public CameraPageTestCase {
    Q_OBJECT
private Q_SLOTS:
    void cardButtonsOpenTheirPages_data();
    void cardButtonsOpenTheirPages();

private:
    // Opens the card of `imei` from the layout's list of rows.
    bool openCard(bool mobile, const QString &imei);
};

bool TestHomeCard::openCard(bool mobile, const QString &imei)
{
    if (!openSignedIn(mobile ? QSize(420, 800) : QSize(1280, 800)))
        return false;
    const char *opener = mobile ? "showCameraListButton" : "nav:cameraList";
    if (!m_driver.click(shown(QString::fromLatin1(opener))))
        return false;
    if (!QTest::qWaitFor([&] { return row(imei) && !m_driver.stackBusy(); }, 5000))
        return false;
    // The sheet's rise or the panel's slide over: the row is at rest once two frames in a
    // row draw it in the same place.
    QPointF last(qQNaN(), qQNaN());
    const bool still = QTest::qWaitFor(
        [&] {
            m_driver.settle();
            QQuickItem *shownRow = row(imei);
            const QPointF now = shownRow ? shownRow->mapToScene(QPointF()) : QPointF();
            const bool same = now == last;
            last = now;
            return shownRow && same;
        },
        5000);
    if (!still)
        return false;
    // A row low in the sheet is scrolled up into the window first, as a hand would.
    QQuickItem *target = row(imei);
    const qreal below =
        target->mapToScene(QPointF(0, target->height())).y() - m_driver.window()->height();
    if (below > 0) {
        QQuickItem *list = shown(QString::fromLatin1(mobile ? "sheetList" : "cameraRows"));
        list->setProperty("contentY", list->property("contentY").toDouble() + below + 20);
        m_driver.settle();
    }
    if (!m_driver.click(target))
        return false;
    return QTest::qWaitFor([this] { return shown(QStringLiteral("cameraCardTitle")); }, 5000);
}

void TestHomeCard::cardButtonsOpenTheirPages_data()
{
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariantMap>("inputs");

    const QVariantMap ridgeSettings{{"imei", RidgeTrail},
                                    {"cameraName", "Ridge Trail North"},
                                    {"latitude", FirstLatitude},
                                    {"longitude", FirstLongitude},
                                    {"locationName", "Tianmu Mountain, Lin'an District, Hangzhou"}};
    const QVariantMap ridgeNamed{{"imei", RidgeTrail}, {"cameraName", "Ridge Trail North"}};
    const QVariantMap unnamedAsCamera{{"imei", Unnamed}, {"cameraName", "Camera"}};
    for (const bool mobile : {false, true}) {
        const QByteArray layout = mobile ? "phone" : "desktop";
        QTest::newRow(layout + ", settings") << mobile << RidgeTrail << "cameraCardSettings"
                                             << "cameraSettingsScreen" << ridgeSettings;
        QTest::newRow(layout + ", settings, no position")
            << mobile << Workshop << "cameraCardSettings"
            << "cameraSettingsScreen"
            << QVariantMap{{"imei", Workshop},
                           {"cameraName", "Workshop Test Unit"},
                           {"latitude", Absent},
                           {"longitude", Absent},
                           {"locationName", Absent}};
        QTest::newRow(layout + ", settings, no name")
            << mobile << Unnamed << "cameraCardSettings"
            << "cameraSettingsScreen" << QVariantMap{{"imei", Unnamed}, {"cameraName", ""}};
        QTest::newRow(layout + ", device status") << mobile << RidgeTrail << "deviceStatusButton"
                                                  << "deviceStatusScreen" << ridgeNamed;
        QTest::newRow(layout + ", device status, no name")
            << mobile << Unnamed << "deviceStatusButton"
            << "deviceStatusScreen" << unnamedAsCamera;
        QTest::newRow(layout + ", live view") << mobile << RidgeTrail << "watchLiveButton"
                                              << "playerScreen" << ridgeNamed;
        QTest::newRow(layout + ", gallery") << mobile << RidgeTrail << "galleryButton"
                                            << "galleryScreen" << ridgeNamed;
        QTest::newRow(layout + ", gallery, no name") << mobile << Unnamed << "galleryButton"
                                                     << "galleryScreen" << unnamedAsCamera;
    }
    // An unnamed camera's live view: "Camera" on the desktop, no name on the phone.
    QTest::newRow("desktop, live view, no name") << false << Unnamed << "watchLiveButton"
                                                 << "playerScreen" << unnamedAsCamera;
    QTest::newRow("phone, live view, no name")
        << true << Unnamed << "watchLiveButton"
        << "playerScreen" << QVariantMap{{"imei", Unnamed}, {"cameraName", Absent}};
}

void TestHomeCard::cardButtonsOpenTheirPages()
{
    QFETCH(bool, mobile);
    QFETCH(QString, imei);
    QFETCH(QString, button);
    QFETCH(QString, page);
    QFETCH(QVariantMap, inputs);

    QVERIFY(openCard(mobile, imei));
    QVERIFY2(m_driver.click(shown(button)), qPrintable(button));
    QTRY_VERIFY(!shown(QStringLiteral("cameraCardTitle")));
    QQuickItem *opened = waitForPage(page);
    QVERIFY(opened);
    QCOMPARE(m_driver.depth(), 2);
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        const QVariant value = opened->property(it.key().toLatin1());
        if (!it.value().isValid())
            QVERIFY2(!value.isValid() || value.isNull(), qPrintable(it.key()));
        else
            QCOMPARE(value.toString(), it.value().toString());
    }
    QVERIFY(m_driver.emulator().requestsTo(PhotoPath).isEmpty());
}

QTEST_MAIN(TestHomeCard)
#include "tst_homecard.moc"
