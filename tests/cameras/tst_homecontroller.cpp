// A home layout's work without a window, against the emulator: the load it waits for
// before centring the map, and the desktop add device form's bind with its messages;
// nothing reaches a layout that went.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "cameras/HomeController.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QString AddPath = QStringLiteral("/apiAppCamera/addCamera");
} // namespace

class TestHomeController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loadedOnceTheListIsIn();
    void addCamera_data();
    void addCamera();
    void afterLeavingNothingArrives_data();
    void afterLeavingNothingArrives();

private:
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestHomeController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("home-controller-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestHomeController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")));
    m_emulator.clearRequests();
}

void TestHomeController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestHomeController::loadedOnceTheListIsIn()
{
    CameraProvider provider(nullptr);
    HomeController home;
    home.setCameras(&provider);
    int countAtLoaded = -1;
    connect(&home, &HomeController::loaded, this,
            [&] { countAtLoaded = provider.model()->rowCount(); });
    home.load();
    QTRY_COMPARE(countAtLoaded, 13);
    // The first camera with a position is where the map goes.
    QCOMPARE(provider.model()->firstCameraWithPosition().bindImei(),
             QStringLiteral("861234056000101"));
}

void TestHomeController::addCamera_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("added");

    QTest::newRow("only the IMEI") << "861234056000301" << "" << "Please fill in complete information"
                                   << false;
    QTest::newRow("only the name") << "" << "Gate" << "Please fill in complete information" << false;
    QTest::newRow("bound") << "861234056000301" << "North Fence" << "Added Successfully" << true;
    // Bound to the other demo account: the service refuses.
    QTest::newRow("refused") << "861234056000201" << "North Fence" << "Add Failed" << false;
}

void TestHomeController::addCamera()
{
    QFETCH(QString, imei);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, added);
    CameraProvider provider(nullptr);
    HomeController home;
    home.setCameras(&provider);
    QSignalSpy messages(&home, &PageController::message);
    QSignalSpy addedSpy(&home, &HomeController::cameraAdded);
    home.addCamera(imei, name);
    const bool sends = !imei.isEmpty() && !name.isEmpty();
    QCOMPARE(home.isBusy(), sends);
    if (sends)
        QVERIFY(messages.wait(20000));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), message);
    QCOMPARE(addedSpy.size(), added ? 1 : 0);
    QVERIFY(!home.isBusy());
    QCOMPARE(m_emulator.requestsTo(AddPath).size(), sends ? 1 : 0);
    if (added)
        QCOMPARE(provider.cameraByImei(imei).value("cameraName").toString(), name);
}

void TestHomeController::afterLeavingNothingArrives_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("load") << ListPath;
    QTest::newRow("bind") << AddPath;
}

void TestHomeController::afterLeavingNothingArrives()
{
    QFETCH(QString, path);
    CameraProvider provider(nullptr);
    HomeController home;
    home.setCameras(&provider);
    QSignalSpy messages(&home, &PageController::message);
    QSignalSpy loaded(&home, &HomeController::loaded);
    QSignalSpy added(&home, &HomeController::cameraAdded);
    QVERIFY(m_emulator.hold(path));
    if (path == ListPath)
        home.load();
    else
        home.addCamera(QStringLiteral("861234056000301"), QStringLiteral("Late"));
    QTRY_COMPARE(m_emulator.heldCount(path), 1);
    home.leave();
    QCOMPARE(m_emulator.release(path), 1);
    // The provider's work goes on: the list is loaded whatever became of the layout.
    QTRY_VERIFY(!provider.isLoading() && !provider.cameras().isEmpty());
    QCOMPARE(messages.size(), 0);
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(added.size(), 0);
}

QTEST_GUILESS_MAIN(TestHomeController)
#include "tst_homecontroller.moc"
