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
            {{"path", path}, {"hold", true}, {"body", R"({"code":200,"msg":"ok"})"}}));
    } else {
        QVERIFY(m_emulator.hold(path));
    }
    auto *controller = new CodeVerificationController;
    controller->setReset(isReset);
    QSignalSpy sent(controller, &CodeVerificationController::codeSent);
    QSignalSpy submitted(controller, &CodeVerificationController::submitted);
    QSignalSpy messages(controller, &CodeVerificationController::message);
    QPointer<CodeCountdown> countdown(controller->countdown());
    if (submits)
        controller->submit(address, QStringLiteral("Secret99"), QStringLiteral("123456"));
    else
        controller->sendCode(address);
    QVERIFY(controller->isBusy());
    QTRY_COMPARE(m_emulator.heldCount(path), 1);
    controller->leave();
    QCOMPARE(m_emulator.release(path), 1);

    // Another page's request to the same service, answered after the held one was sent.
    CodeVerificationController other;
    QSignalSpy otherSent(&other, &CodeVerificationController::codeSent);
    other.sendCode(QStringLiteral("other.user@example.com"));
    QVERIFY(otherSent.wait(10000));
    QCOMPARE(sent.count() + submitted.count() + messages.count(), 0);
    Preferences store;
    store.sync();
    QVERIFY(!store.contains(QStringLiteral("remembered_email")));

    delete controller;
    QVERIFY(countdown.isNull());
}

void TestCodeVerificationController::overlappingCodeRequests()
{
    CodeVerificationController controller;
    controller.setReset(true);
    QSignalSpy busyChanged(&controller, &CodeVerificationController::busyChanged);
    QSignalSpy sent(&controller, &CodeVerificationController::codeSent);
    QSignalSpy messages(&controller, &CodeVerificationController::message);
    // The first answer waits; the second comes at once, while the first is under way.
    QVERIFY(m_emulator.hold(SendResetPath));
    controller.sendCode(QStringLiteral("demo@zeroziz.com"));
    QTRY_COMPARE(m_emulator.heldCount(SendResetPath), 1);
    controller.sendCode(QStringLiteral(" demo@zeroziz.com "));
    QCOMPARE(busyChanged.count(), 1);

    // Busy means a request is under way: it lasts until the first one ends too.
    QVERIFY(sent.wait(10000));
    QCOMPARE(sent.count(), 1);
    QVERIFY(controller.isBusy());
    QCOMPARE(controller.countdown()->seconds(), CodeCountdown::StartSeconds);
    // The release itself waits for the emulator's answer, so the reply may be in by then.
    QCOMPARE(m_emulator.release(SendResetPath), 1);
    QVERIFY(sent.count() == 2 || sent.wait(10000));
    QVERIFY(!controller.isBusy());
    QCOMPARE(busyChanged.count(), 2);
    // Each success restarts the one countdown, and says so.
    QCOMPARE(controller.countdown()->seconds(), CodeCountdown::StartSeconds);
    QVERIFY(controller.countdown()->isRunning());
    QCOMPARE(m_emulator.requestsTo(SendResetPath).size(), 2);
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("Verification code sent"));
    QCOMPARE(messages.at(1).at(1).toString(), QStringLiteral("success"));
}

void TestCodeVerificationController::secondSubmitWhileBusyIsIgnored()
{
    QVERIFY(m_emulator.hold(RegisterPath));
    CodeVerificationController controller;
    QSignalSpy messages(&controller, &CodeVerificationController::message);
    controller.submit(QStringLiteral("a@example.com"), QStringLiteral("Secret99"),
                      QStringLiteral("000000"));
    controller.submit(QStringLiteral("b@example.com"), QStringLiteral("Secret99"),
                      QStringLiteral("000000"));
    QTRY_COMPARE(m_emulator.heldCount(RegisterPath), 1);
    QCOMPARE(m_emulator.release(RegisterPath), 1);
    // The emulator refuses the wrong code: one refusal, for the first address.
    QVERIFY(messages.count() == 1 || messages.wait(10000));
    QCOMPARE(messages.first().at(1).toString(), QStringLiteral("error"));
    QVERIFY(!controller.isBusy());

    // A code request after it has its answer, so a second submit would have been seen by now.
    QSignalSpy sent(&controller, &CodeVerificationController::codeSent);
    controller.sendCode(QStringLiteral("c@example.com"));
    QVERIFY(sent.wait(10000));
    QCOMPARE(messages.count(), 2);
    const QJsonArray requests = m_emulator.requestsTo(RegisterPath);
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().toObject().value("body").toString().contains("a@example.com"));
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
    QSignalSpy messages(&controller, &CodeVerificationController::message);
    controller.sendCode(email);
    QVERIFY(messages.count() == 1 || messages.wait(20000));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().at(0).toString(), message);
    QCOMPARE(messages.first().at(1).toString(), QStringLiteral("error"));
    QVERIFY(!controller.isBusy());
    QVERIFY(!controller.countdown()->isRunning());
}

QTEST_GUILESS_MAIN(TestCodeVerificationController)
#include "tst_codeverificationcontroller.moc"
