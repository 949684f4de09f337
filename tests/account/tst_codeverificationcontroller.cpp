// The registration and reset flows without a window, against the emulator:
// what the window tests cannot reach quickly — replies that arrive after the
// page went, code requests that overlap, a second submit, and failure texts
// in the interface's language.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "account/CodeVerificationController.h"
#include "l10n/AppLocalizations.h"
#include "platform/Preferences.h"

#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString SendRegisterPath = QStringLiteral("/apiAppUser/sendRegisterCode");
const QString SendResetPath = QStringLiteral("/apiAppUser/sendResetPwdCode");
const QString RegisterPath = QStringLiteral("/apiAppUser/register");
const QString ResetPath = QStringLiteral("/apiAppUser/resetPassword");
} // namespace

class TestCodeVerificationController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void lateRepliesGoNowhere_data();
    void lateRepliesGoNowhere();
    void overlappingCodeRequests();
    void secondSubmitWhileBusyIsIgnored();
    void failureTextsInTheInterfaceLanguage_data();
    void failureTextsInTheInterfaceLanguage();

private:
    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
};

void TestCodeVerificationController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "code-verification-test", &error), qPrintable(error));
}

void TestCodeVerificationController::init()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    QVERIFY(m_emulator.reset());
    m_emulator.clearRequests();
    Preferences store;
    store.remove(QStringLiteral("remembered_email"));
    QVERIFY(store.sync());
}

void TestCodeVerificationController::cleanupTestCase()
{
    m_emulator.stop();
}

void TestCodeVerificationController::lateRepliesGoNowhere_data()
{
    QTest::addColumn<bool>("isReset");
    QTest::addColumn<bool>("submits");
    QTest::addColumn<QString>("path");
    QTest::newRow("registration") << false << true << RegisterPath;
    QTest::newRow("reset") << true << true << ResetPath;
    QTest::newRow("code request") << false << false << SendRegisterPath;
}

void TestCodeVerificationController::lateRepliesGoNowhere()
{
    QFETCH(bool, isReset);
    QFETCH(bool, submits);
    QFETCH(QString, path);

    // A reply that would succeed, held back until the page has gone.
    const QString address = QStringLiteral("late.user@example.com");
    if (submits) {
        QVERIFY(m_emulator.setFault(
            {{"path", path}, {"delayMs", 800}, {"body", R"({"code":200,"msg":"ok"})"}}));
    } else {
        QVERIFY(m_emulator.setFault({{"path", path}, {"delayMs", 800}}));
    }
    auto *controller = new CodeVerificationController;
    controller->setReset(isReset);
    QSignalSpy sent(controller, &CodeVerificationController::codeSent);
    QSignalSpy submitted(controller, &CodeVerificationController::submitted);
    QSignalSpy failed(controller, &CodeVerificationController::failed);
    QPointer<CodeCountdown> countdown(controller->countdown());
    if (submits)
        controller->submit(address, QStringLiteral("Secret99"), QStringLiteral("123456"));
    else
        controller->sendCode(address);
    QVERIFY(controller->isBusy());
    QTRY_COMPARE(m_emulator.requestsTo(path).size(), 1);
    delete controller;
    QVERIFY(countdown.isNull());

    QTest::qWait(1500);
    QCOMPARE(sent.count() + submitted.count() + failed.count(), 0);
    Preferences store;
    store.sync();
    QVERIFY(!store.contains(QStringLiteral("remembered_email")));
}

void TestCodeVerificationController::overlappingCodeRequests()
{
    QVERIFY(m_emulator.setFault({{"path", SendResetPath}, {"delayMs", 700}}));
    CodeVerificationController controller;
    controller.setReset(true);
    QSignalSpy busyChanged(&controller, &CodeVerificationController::busyChanged);
    QSignalSpy sent(&controller, &CodeVerificationController::codeSent);
    controller.sendCode(QStringLiteral("demo@zeroziz.com"));
    QTest::qWait(200);
    controller.sendCode(QStringLiteral(" demo@zeroziz.com "));
    QCOMPARE(busyChanged.count(), 1);

    // Busy means a request is under way: it lasts until the second one ends.
    QVERIFY(sent.wait(10000));
    QCOMPARE(sent.count(), 1);
    QVERIFY(controller.isBusy());
    QCOMPARE(controller.countdown()->seconds(), CodeCountdown::StartSeconds);
    QVERIFY(sent.wait(10000));
    QVERIFY(!controller.isBusy());
    QCOMPARE(busyChanged.count(), 2);
    // Each success restarts the one countdown.
    QCOMPARE(controller.countdown()->seconds(), CodeCountdown::StartSeconds);
    QVERIFY(controller.countdown()->isRunning());
    QCOMPARE(m_emulator.requestsTo(SendResetPath).size(), 2);
}

void TestCodeVerificationController::secondSubmitWhileBusyIsIgnored()
{
    QVERIFY(m_emulator.setFault({{"path", RegisterPath}, {"delayMs", 500}}));
    CodeVerificationController controller;
    QSignalSpy failed(&controller, &CodeVerificationController::failed);
    controller.submit(QStringLiteral("a@example.com"), QStringLiteral("Secret99"),
                      QStringLiteral("000000"));
    controller.submit(QStringLiteral("b@example.com"), QStringLiteral("Secret99"),
                      QStringLiteral("000000"));
    // The emulator refuses the wrong code: one refusal, for the first address.
    QVERIFY(failed.wait(10000));
    QTest::qWait(800);
    QCOMPARE(failed.count(), 1);
    const QJsonArray requests = m_emulator.requestsTo(RegisterPath);
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().toObject().value("body").toString().contains("a@example.com"));
    QVERIFY(!controller.isBusy());
}

void TestCodeVerificationController::failureTextsInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");

    const QJsonObject none;
    const QJsonObject down{{"path", SendRegisterPath}, {"status", 502}};
    const QJsonObject silent{{"path", SendRegisterPath}, {"refusal", QJsonObject{{"code", 500}}}};
    QTest::newRow("en, check") << "en_US"
                               << "" << none << "Please enter email";
    QTest::newRow("zh, check") << "zh_CN"
                               << "" << none << "请输入邮箱";
    QTest::newRow("en, no reply") << "en_US"
                                  << "x@example.com" << down << "Network error, please retry";
    QTest::newRow("zh, no reply") << "zh_CN"
                                  << "x@example.com" << down << "网络错误，请重试";
    QTest::newRow("zh, refusal without a reason") << "zh_CN"
                                                  << "x@example.com" << silent << "发送失败";
}

void TestCodeVerificationController::failureTextsInTheInterfaceLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, email);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);

    if (!fault.isEmpty())
        QVERIFY(m_emulator.setFault(fault));
    AppLocalizations::instance()->setLocaleName(locale);
    CodeVerificationController controller;
    QSignalSpy failed(&controller, &CodeVerificationController::failed);
    controller.sendCode(email);
    QVERIFY(failed.count() == 1 || failed.wait(20000));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), message);
    QVERIFY(!controller.isBusy());
    QVERIFY(!controller.countdown()->isRunning());
}

QTEST_GUILESS_MAIN(TestCodeVerificationController)
#include "tst_codeverificationcontroller.moc"
