// The password page's work without a window, against the emulator: the checks on the
// press, each outcome of the change, and an answer that comes after the page was left.
#include "EmulatorProcess.h"
#include "ProfileSession.h"
#include "ServiceTestSetup.h"
#include "account/ChangePasswordController.h"
#include "l10n/AppLocalizations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString PasswordPath = QStringLiteral("/apiAppUser/updatePassword");
const QString Demo = QString::fromLatin1(ProfileSession::Demo);
const QString DemoPassword = QString::fromLatin1(ProfileSession::DemoPassword);
} // namespace

class TestChangePasswordController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void checks_data();
    void checks();
    void outcomes_data();
    void outcomes();
    void answerAfterLeavingShowsNothing();

private:
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestChangePasswordController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("change-password-controller-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestChangePasswordController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn(Demo, DemoPassword));
    m_emulator.clearRequests();
}

void TestChangePasswordController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestChangePasswordController::checks_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("problems"); // old, new, confirmation

    QTest::newRow("all empty") << "" << "" << ""
                               << QStringList{"请输入旧密码", "密码长度不能少于6位", ""};
    QTest::newRow("5 characters") << DemoPassword << "abcde" << "abcde"
                                  << QStringList{"", "密码长度不能少于6位", ""};
    QTest::newRow("old empty, confirmation differs")
        << "" << "abcdef" << "abcdeg" << QStringList{"请输入旧密码", "", "两次密码不一致"};
    // 6 characters pass; nothing else is asked of them.
    QTest::newRow("6 characters pass") << DemoPassword << "      " << "      "
                                       << QStringList{"", "", ""};
}

void TestChangePasswordController::checks()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, problems);
    ChangePasswordController controller;
    QSignalSpy messages(&controller, &PageController::message);
    controller.submit(oldPassword, newPassword, confirmation);
    QCOMPARE((QStringList{controller.oldPasswordProblem(), controller.newPasswordProblem(),
                          controller.confirmPasswordProblem()}),
             problems);
    const bool passes = problems == QStringList{"", "", ""};
    QCOMPARE(controller.isBusy(), passes);
    if (passes)
        QVERIFY(messages.wait(20000));
    else
        QCOMPARE(m_emulator.requestsTo(PasswordPath).size(), 0);
}

void TestChangePasswordController::outcomes_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message"); // a prefix when it ends in "*"
    QTest::addColumn<bool>("changed");

    QTest::newRow("changed") << DemoPassword << QJsonObject() << "密码修改成功" << true;
    QTest::newRow("wrong old password (real refusal)")
        << "Wrong123" << QJsonObject() << "修改失败: Exception: The old password is incorrect"
        << false;
    QTest::newRow("refusal")
        << DemoPassword << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "Try later"}}}}
        << "修改失败: Exception: Try later" << false;
    QTest::newRow("HTTP 500") << DemoPassword << QJsonObject{{"status", 500}}
                              << "修改失败: The cloud service answered with HTTP status 500"
                              << false;
    QTest::newRow("dropped") << DemoPassword << QJsonObject{{"drop", true}}
                             << "修改失败: Cannot reach the cloud service: *" << false;
}

void TestChangePasswordController::outcomes()
{
    QFETCH(QString, oldPassword);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    QFETCH(bool, changed);
    if (!fault.isEmpty()) {
        fault.insert("path", PasswordPath);
        QVERIFY(m_emulator.setFault(fault));
    }
    ChangePasswordController controller;
    QSignalSpy messages(&controller, &PageController::message);
    QSignalSpy done(&controller, &ChangePasswordController::changed);
    controller.submit(oldPassword, QStringLiteral("Fresh5678"), QStringLiteral("Fresh5678"));
    QVERIFY(controller.isBusy());
    // A second press while busy sends nothing more.
    controller.submit(oldPassword, QStringLiteral("Other5678"), QStringLiteral("Other5678"));
    QVERIFY(messages.wait(20000));
    QCOMPARE(messages.size(), 1);
    const QString text = messages.at(0).at(0).toString();
    if (message.endsWith(QLatin1Char('*')))
        QVERIFY2(text.startsWith(message.chopped(1)) && text.size() >= message.size(),
                 qPrintable(text));
    else
        QCOMPARE(text, message);
    QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("default"));
    QCOMPARE(done.size(), changed ? 1 : 0);
    // After success the page closes with busy still up; after a failure it is ready again.
    QCOMPARE(controller.isBusy(), changed);
    // A dropped connection may be tried again by the network stack, with the same body.
    const QJsonArray sent = m_emulator.requestsTo(PasswordPath);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(QJsonDocument::fromJson(sent.at(0).toObject().value("body").toString().toUtf8())
                 .object(),
             QJsonObject({{"oldPassword", oldPassword}, {"newPassword", "Fresh5678"}}));
    QCOMPARE(m_emulator.signIn(Demo, QStringLiteral("Fresh5678")).isEmpty(), !changed);
}

void TestChangePasswordController::answerAfterLeavingShowsNothing()
{
    QVERIFY(m_emulator.hold(PasswordPath));
    ChangePasswordController controller;
    QSignalSpy messages(&controller, &PageController::message);
    QSignalSpy done(&controller, &ChangePasswordController::changed);
    controller.submit(DemoPassword, QStringLiteral("Fresh5678"), QStringLiteral("Fresh5678"));
    QTRY_COMPARE(m_emulator.heldCount(PasswordPath), 1);
    controller.leave();
    QCOMPARE(m_emulator.release(PasswordPath), 1);
    QCOMPARE(m_emulator.heldCount(PasswordPath), 0);
    QCoreApplication::processEvents();
    QCOMPARE(messages.size(), 0);
    QCOMPARE(done.size(), 0);
}

QTEST_GUILESS_MAIN(TestChangePasswordController)
#include "tst_changepasswordcontroller.moc"
