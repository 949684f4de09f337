// The add camera page's bind without a window, against the emulator: the check of the two
// fields, each outcome with its fixed text, and an answer after the page was left.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "cameras/AddCameraController.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString AddPath = QStringLiteral("/apiAppCamera/addCamera");
const QString FreeImei = QStringLiteral("861234056000301");
} // namespace

class TestAddCameraController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void add_data();
    void add();
    void answerAfterLeavingShowsNothing();

private:
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestAddCameraController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("add-camera-controller-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestAddCameraController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")));
    m_emulator.clearRequests();
}

void TestAddCameraController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestAddCameraController::add_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("added");

    QTest::newRow("a name, no IMEI") << "" << "Gate" << "请填写完整信息" << false;
    QTest::newRow("an IMEI, no name") << FreeImei << "" << "请填写完整信息" << false;
    QTest::newRow("bound") << FreeImei << "North Gate" << "添加成功" << true;
    QTest::newRow("refused") << "861234056000201" << "North Gate" << "添加失败" << false;
}

void TestAddCameraController::add()
{
    QFETCH(QString, imei);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, added);
    CameraProvider provider(nullptr);
    AddCameraController controller;
    controller.setCameras(&provider);
    QSignalSpy messages(&controller, &PageController::message);
    QSignalSpy addedSpy(&controller, &AddCameraController::added);
    controller.add(imei, name);
    const bool sends = !imei.isEmpty() && !name.isEmpty();
    QCOMPARE(controller.isBusy(), sends);
    if (sends)
        QVERIFY(messages.wait(20000));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), message);
    QCOMPARE(addedSpy.size(), added ? 1 : 0);
    // After success the page closes with busy still up; after a failure it is ready again.
    QCOMPARE(controller.isBusy(), added);
    QCOMPARE(m_emulator.requestsTo(AddPath).size(), sends ? 1 : 0);
}

void TestAddCameraController::answerAfterLeavingShowsNothing()
{
    CameraProvider provider(nullptr);
    AddCameraController controller;
    controller.setCameras(&provider);
    QSignalSpy messages(&controller, &PageController::message);
    QSignalSpy added(&controller, &AddCameraController::added);
    QVERIFY(m_emulator.hold(AddPath));
    controller.add(FreeImei, QStringLiteral("Late"));
    QTRY_COMPARE(m_emulator.heldCount(AddPath), 1);
    controller.leave();
    QCOMPARE(m_emulator.release(AddPath), 1);
    // The bind goes on in the shared list, which is reloaded with the camera.
    QTRY_VERIFY_WITH_TIMEOUT(provider.cameraByImei(FreeImei).contains("bindImei"), 20000);
    QCOMPARE(messages.size(), 0);
    QCOMPARE(added.size(), 0);
}

QTEST_GUILESS_MAIN(TestAddCameraController)
#include "tst_addcameracontroller.moc"
