// The camera card's photo request without a window, against the emulator: the message
// for each outcome, two seconds each, in the user's language; nothing once its owner (the
// home layout) was left or went.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "cameras/PhotoRequestController.h"
#include "l10n/AppLocalizations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString PhotoPath = QStringLiteral("/apiAppMedia/takePhoto");
const QString Ridge = QStringLiteral("861234056000101");
} // namespace

class TestPhotoRequestController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void outcomes_data();
    void outcomes();
    void answerAfterTheOwnerWentShowsNothing_data();
    void answerAfterTheOwnerWentShowsNothing();

private:
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestPhotoRequestController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("photo-request-controller-test"), &error),
             qPrintable(error));
}

// The camera takes one request at a time: each case starts with none waiting.
void TestPhotoRequestController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")));
    m_emulator.clearRequests();
}

void TestPhotoRequestController::cleanup()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestPhotoRequestController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestPhotoRequestController::outcomes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");

    QTest::newRow("sent") << "en_US" << QJsonObject() << "Photo request sent";
    QTest::newRow("sent, Chinese") << "zh_CN" << QJsonObject() << "拍照请求已发送";
    QTest::newRow("refusal: its msg as it came")
        << "en_US"
        << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "Camera is busy <b>now</b>"}}}}
        << "Camera is busy <b>now</b>";
    QTest::newRow("refusal without msg")
        << "en_US" << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}} << "Request failed: ";
    QTest::newRow("refusal with an empty msg, Chinese")
        << "zh_CN" << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", ""}}}}
        << "请求失败: ";
    QTest::newRow("HTTP 502") << "en_US" << QJsonObject{{"status", 502}}
                              << "Error: The cloud service answered with HTTP status 502";
}

void TestPhotoRequestController::outcomes()
{
    QFETCH(QString, locale);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    AppLocalizations::instance()->setLocaleName(locale);
    if (!fault.isEmpty()) {
        fault.insert("path", PhotoPath);
        QVERIFY(m_emulator.setFault(fault));
    }
    PhotoRequestController controller;
    QSignalSpy messages(&controller, &PageController::message);
    controller.request(Ridge);
    QVERIFY(messages.wait(20000));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), message);
    QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("default"));
    QCOMPARE(messages.at(0).at(2).toInt(), 2000);
    const QJsonArray sent = m_emulator.requestsTo(PhotoPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(sent.at(0).toObject().value("body").toString().toUtf8())
                 .object(),
             QJsonObject({{"imei", Ridge}}));
}

void TestPhotoRequestController::answerAfterTheOwnerWentShowsNothing_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("left") << false;
    QTest::newRow("gone") << true;
}

void TestPhotoRequestController::answerAfterTheOwnerWentShowsNothing()
{
    QFETCH(bool, destroyed);
    QVERIFY(m_emulator.hold(PhotoPath));
    auto *controller = new PhotoRequestController;
    QSignalSpy messages(controller, &PageController::message);
    controller->request(Ridge);
    QTRY_COMPARE(m_emulator.heldCount(PhotoPath), 1);
    if (destroyed)
        delete controller;
    else
        controller->leave();
    QCOMPARE(m_emulator.release(PhotoPath), 1);
    QCOMPARE(m_emulator.heldCount(PhotoPath), 0);
    QCoreApplication::processEvents();
    if (!destroyed) {
        QCOMPARE(messages.size(), 0);
        delete controller;
    }
}

QTEST_GUILESS_MAIN(TestPhotoRequestController)
#include "tst_photorequestcontroller.moc"
