// Registration and password reset in the real window, against the cloud
// emulator: the checks before sending, the code request and its countdown,
// the submit with its pause before closing, and each kind of failure.
#include "ScreenTestCase.h"
#include "account/CodeCountdown.h"
#include "l10n/AppLocalizations.h"
#include "platform/Preferences.h"
#include "theme/ThemeProvider.h"
#include "ui/SnackQueue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>

namespace {
const QString Demo = QStringLiteral("demo@zeroziz.com");

struct Screen {
    QString link;
    QString page;
    QString sendPath;
    QString submitPath;
};

Screen screenFor(bool isReset)
{
    if (isReset)
        return {QStringLiteral("forgotPasswordLink"), QStringLiteral("forgotPasswordScreen"),
                QStringLiteral("/apiAppUser/sendResetPwdCode"),
                QStringLiteral("/apiAppUser/resetPassword")};
    return {QStringLiteral("registerLink"), QStringLiteral("registerScreen"),
            QStringLiteral("/apiAppUser/sendRegisterCode"), QStringLiteral("/apiAppUser/register")};
}

QJsonObject bodyOf(const QJsonArray &requests, qsizetype index)
{
    return QJsonDocument::fromJson(requests.at(index).toObject().value("body").toString().toUtf8())
        .object();
}

QStringList preferenceKeys()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zeroziz"),
                       QStringLiteral("Zeroziz Native"));
    return settings.allKeys();
}
} // namespace

class TestAccountScreens : public ScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void looks_data();
    void looks();
    void sendChecks_data();
    void sendChecks();
    void sendStartsCountdown_data();
    void sendStartsCountdown();
    void sendFailures_data();
    void sendFailures();
    void submitChecks_data();
    void submitChecks();
    void registerAndClose();
    void resetAndClose();
    void submitFailures_data();
    void submitFailures();
    void malformedAddressGoesToTheCloudOnSubmit();
    void oneBusyFlagForBothRequests();

private:
    bool openScreen(bool isReset);
    bool waitForMessage(const QString &text);
};

bool TestAccountScreens::openScreen(bool isReset)
{
    const Screen screen = screenFor(isReset);
    QString error;
    if (!m_driver.open(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    if (!QTest::qWaitFor([this] { return item("loginScreen") != nullptr; }, 10000))
        return false;
    if (!m_driver.click(m_driver.find(screen.link)))
        return false;
    return QTest::qWaitFor(
        [&] {
            return !m_driver.stackBusy() && m_driver.currentPage() &&
                   m_driver.currentPage()->objectName() == screen.page;
        },
        10000);
}

bool TestAccountScreens::waitForMessage(const QString &text)
{
    const bool shown = QTest::qWaitFor([&] { return m_driver.snackText() == text; }, 20000);
    if (!shown)
        qWarning("message shown: \"%s\", expected \"%s\"", qPrintable(m_driver.snackText()),
                 qPrintable(text));
    return shown;
}

void TestAccountScreens::looks_data()
{
    QTest::addColumn<bool>("isReset");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("pageColor");
    QTest::addColumn<QString>("cardColor");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("submit");
    QTest::addColumn<QString>("password");

    QTest::newRow("register, light") << false << false << "#1a237e"
                                     << "#ffffff"
                                     << "Register New Account"
                                     << "Register"
                                     << "Password";
    QTest::newRow("register, dark: still indigo") << false << true << "#1a237e"
                                                  << "#ffffff"
                                                  << "Register New Account"
                                                  << "Register"
                                                  << "Password";
    QTest::newRow("reset, light") << true << false << "#1a237e"
                                  << "#ffffff"
                                  << "Reset Password"
                                  << "Reset Password"
                                  << "New Password";
    QTest::newRow("reset, dark") << true << true << "#121212"
                                 << "#1e1e1e"
                                 << "Reset Password"
                                 << "Reset Password"
                                 << "New Password";
}

void TestAccountScreens::looks()
{
    QFETCH(bool, isReset);
    QFETCH(bool, dark);
    QFETCH(QString, pageColor);
    QFETCH(QString, cardColor);
    QFETCH(QString, title);
    QFETCH(QString, submit);
    QFETCH(QString, password);

    QVERIFY(openScreen(isReset));
    ThemeProvider *theme = ThemeProvider::create(nullptr, nullptr);
    theme->toggleTheme(dark);
    QTRY_COMPARE(m_driver.window()->property("appliedDark").toBool(), dark);
    QQuickItem *page = m_driver.currentPage();
    QTRY_COMPARE(page->property("pageColor").value<QColor>(), QColor(pageColor));
    QCOMPARE(item("formCard")->property("color").value<QColor>(), QColor(cardColor));
    QCOMPARE(textOf(item("pageTitle")), title);
    QCOMPARE(textOf(item("submitButton")), submit);
    QCOMPARE(textOf(item("passwordField"), "label"), password);
    QCOMPARE(textOf(item("sendButton")), QStringLiteral("Send"));
    // Registration is at most 600 wide on a wide window; reset takes the width.
    const qreal cardWidth = item("formCard")->width();
    QVERIFY2(isReset ? cardWidth > 1000 : cardWidth <= 600, qPrintable(QString::number(cardWidth)));
    theme->toggleTheme(false);
}

void TestAccountScreens::sendChecks_data()
{
    QTest::addColumn<bool>("isReset");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    QTest::newRow("register, empty") << false << ""
                                     << "Please enter email";
    QTest::newRow("register, spaces") << false << "   "
                                      << "Please enter email";
    QTest::newRow("register, no dot") << false << "demo@zeroziz"
                                      << "Invalid email format";
    QTest::newRow("reset, empty") << true << ""
                                  << "Please enter email";
    QTest::newRow("reset, plus sign") << true << "a+b@x.com"
                                      << "Invalid email format";
}

void TestAccountScreens::sendChecks()
{
    QFETCH(bool, isReset);
    QFETCH(QString, email);
    QFETCH(QString, message);
    QVERIFY(openScreen(isReset));
    if (!email.isEmpty())
        QVERIFY(m_driver.fill(item("emailField"), email));
    QVERIFY(m_driver.click(item("sendButton")));
    QVERIFY(waitForMessage(message));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    QCOMPARE(m_driver.emulator().requestsTo(screenFor(isReset).sendPath).size(), 0);
    QCOMPARE(textOf(item("emailField")), email);
    QCOMPARE(textOf(item("sendButton")), QStringLiteral("Send"));
}

void TestAccountScreens::sendStartsCountdown_data()
{
    QTest::addColumn<bool>("isReset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");
    QTest::newRow("register, trimmed") << false << "  new.user@example.com "
                                       << "new.user@example.com";
    QTest::newRow("reset") << true << Demo << Demo;
}

void TestAccountScreens::sendStartsCountdown()
{
    QFETCH(bool, isReset);
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QVERIFY(openScreen(isReset));
    QVERIFY(m_driver.fill(item("emailField"), typed));
    QQuickItem *send = item("sendButton");
    auto *countdown = m_driver.currentPage()->findChild<CodeCountdown *>();
    QVERIFY(countdown);
    // The button as it is at each change of the countdown's text, after the
    // page's own bindings have followed it.
    QList<std::pair<QString, bool>> seen;
    QObject context;
    connect(countdown, &CodeCountdown::labelChanged, &context, [&] {
        seen.append({textOf(send), send->isEnabled()});
    });
    QVERIFY(m_driver.click(send));
    QVERIFY(waitForMessage(QStringLiteral("Verification code sent")));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("success"));

    QVERIFY(!send->isEnabled());
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first(), std::pair(QStringLiteral("60s"), false));
    // A pressed disabled button sends nothing.
    QTest::mouseClick(m_driver.window(), Qt::LeftButton, Qt::NoModifier,
                      send->mapToScene(QPointF(send->width() / 2, send->height() / 2)).toPoint());
    const QJsonArray sent = m_driver.emulator().requestsTo(screenFor(isReset).sendPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(bodyOf(sent, 0).value("email").toString(), address);
    QVERIFY(!m_driver.emulator().lastCode(address).isEmpty());
    QCOMPARE(textOf(item("emailField")), typed);

    // The rest of the minute, quickly: the button is enabled at the very
    // change that brings back the send text.
    countdown->setIntervalMs(5);
    QTRY_VERIFY_WITH_TIMEOUT(!countdown->isRunning(), 20000);
    QCOMPARE(seen.last(), std::pair(QStringLiteral("Send"), true));
}

void TestAccountScreens::sendFailures_data()
{
    QTest::addColumn<bool>("isReset");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");

    QTest::newRow("register, address taken (real refusal)")
        << false << Demo << QJsonObject() << QString();
    QTest::newRow("refusal with a reason, shown as it is")
        << false << "x@example.com"
        << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "<b>Mailbox</b> busy"}}}}
        << "<b>Mailbox</b> busy";
    QTest::newRow("register, refusal without a reason")
        << false << "x@example.com" << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}}
        << "Send failed";
    QTest::newRow("reset, refusal without a reason")
        << true << Demo << QJsonObject{{"refusal", QJsonObject{{"code", 429}, {"msg", ""}}}}
        << "Send failed";
    QTest::newRow("HTTP 502") << true << Demo << QJsonObject{{"status", 502}}
                              << "Network error, please retry";
    QTest::newRow("not JSON") << false << "x@example.com"
                              << QJsonObject{{"body", "oops"}, {"contentType", "text/plain"}}
                              << "Network error, please retry";
    QTest::newRow("dropped") << true << Demo << QJsonObject{{"drop", true}}
                             << "Network error, please retry";
}

void TestAccountScreens::sendFailures()
{
    QFETCH(bool, isReset);
    QFETCH(QString, email);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    if (!fault.isEmpty()) {
        fault.insert("path", screenFor(isReset).sendPath);
        QVERIFY(m_driver.emulator().setFault(fault));
    }
    QVERIFY(openScreen(isReset));
    QVERIFY(m_driver.fill(item("emailField"), email));
    QVERIFY(m_driver.click(item("sendButton")));
    if (message.isEmpty()) {
        // The service's own reason, whatever it says.
        QTRY_VERIFY_WITH_TIMEOUT(!m_driver.snackText().isEmpty(), 20000);
        QVERIFY(m_driver.snackText() != QLatin1String("Verification code sent"));
        QVERIFY(m_driver.snackText() != QLatin1String("Send failed"));
    } else {
        QVERIFY(waitForMessage(message));
    }
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    // No countdown after a failed send.
    QTRY_VERIFY(item("submitButton")->isEnabled());
    QVERIFY(item("sendButton")->isEnabled());
    QCOMPARE(textOf(item("sendButton")), QStringLiteral("Send"));
    QCOMPARE(textOf(item("emailField")), email);
}

void TestAccountScreens::submitChecks_data()
{
    QTest::addColumn<bool>("isReset");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("register, all empty") << false << ""
                                         << ""
                                         << ""
                                         << "Please enter email";
    QTest::newRow("reset, all empty") << true << ""
                                      << ""
                                      << ""
                                      << "Please enter email";
    QTest::newRow("register, no password") << false << Demo << ""
                                           << "123456"
                                           << "Please enter password";
    QTest::newRow("reset, password of spaces") << true << Demo << "   "
                                               << "123456"
                                               << "Please enter new password";
    QTest::newRow("register, no code") << false << Demo << "secret1"
                                       << ""
                                       << "Please enter verification code";
}

void TestAccountScreens::submitChecks()
{
    QFETCH(bool, isReset);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QVERIFY(openScreen(isReset));
    if (!email.isEmpty())
        QVERIFY(m_driver.fill(item("emailField"), email));
    if (!password.isEmpty())
        QVERIFY(m_driver.fill(item("passwordField"), password));
    if (!code.isEmpty())
        QVERIFY(m_driver.fill(item("codeField"), code));
    QVERIFY(m_driver.click(item("submitButton")));
    QVERIFY(waitForMessage(message));
    QCOMPARE(SnackQueue::instance()->pending(), 0); // one message only
    QCOMPARE(m_driver.emulator().requestsTo(screenFor(isReset).submitPath).size(), 0);
    QCOMPARE(m_driver.depth(), 2);
}

void TestAccountScreens::registerAndClose()
{
    const QString address = QStringLiteral("fresh.user@example.com");
    QVERIFY(openScreen(false));
    QVERIFY(m_driver.fill(item("emailField"), "  " + address + " "));
    QVERIFY(m_driver.fill(item("passwordField"), QStringLiteral(" Secret99 ")));
    QVERIFY(m_driver.click(item("sendButton")));
    QVERIFY(waitForMessage(QStringLiteral("Verification code sent")));
    const QString code = m_driver.emulator().lastCode(address);
    QVERIFY(!code.isEmpty());
    m_driver.clearSnacks();
    QVERIFY(m_driver.fill(item("codeField"), code));
    QVERIFY(m_driver.click(item("submitButton")));
    QVERIFY(waitForMessage(QStringLiteral("Registration Successful")));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("success"));
    // Still open with its message for the pause, then back to the login screen.
    QCOMPARE(m_driver.depth(), 2);
    QTRY_COMPARE(m_driver.depth(), 1);
    QTRY_VERIFY(item("loginScreen"));
    QCOMPARE(Preferences().getString(QStringLiteral("remembered_email")), address);

    const QJsonArray sent = m_driver.emulator().requestsTo(QStringLiteral("/apiAppUser/register"));
    QCOMPARE(sent.size(), 1);
    const QJsonObject body = bodyOf(sent, 0);
    QCOMPARE(body.value("email").toString(), address);
    QCOMPARE(body.value("password").toString(), QStringLiteral("Secret99"));
    QCOMPARE(body.value("code").toString(), code);
    // The new account works.
    const EmulatorProcess::Reply login = m_driver.emulator().call(
        "POST", QStringLiteral("/apiAppUser/login"),
        QJsonDocument(QJsonObject{{"email", address}, {"password", "Secret99"}}).toJson());
    QCOMPARE(login.json().value("code").toInt(), 200);
}

void TestAccountScreens::resetAndClose()
{
    QVERIFY(openScreen(true));
    const QStringList keysBefore = preferenceKeys();
    QVERIFY(m_driver.fill(item("emailField"), Demo));
    QVERIFY(m_driver.fill(item("passwordField"), QStringLiteral("NewPass99")));
    QVERIFY(m_driver.click(item("sendButton")));
    QVERIFY(waitForMessage(QStringLiteral("Verification code sent")));
    const QString code = m_driver.emulator().lastCode(Demo);
    QVERIFY(!code.isEmpty());
    m_driver.clearSnacks();
    QVERIFY(m_driver.fill(item("codeField"), code));
    QVERIFY(m_driver.click(item("submitButton")));
    QVERIFY(waitForMessage(QStringLiteral("Password Reset Successful")));
    QTRY_COMPARE(m_driver.depth(), 1);
    QVERIFY(!Preferences().contains(QStringLiteral("remembered_email")));
    QCOMPARE(preferenceKeys(), keysBefore);
    const EmulatorProcess::Reply login = m_driver.emulator().call(
        "POST", QStringLiteral("/apiAppUser/login"),
        QJsonDocument(QJsonObject{{"email", Demo}, {"password", "NewPass99"}}).toJson());
    QCOMPARE(login.json().value("code").toInt(), 200);
}

void TestAccountScreens::submitFailures_data()
{
    QTest::addColumn<bool>("isReset");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");

    QTest::newRow("register, wrong code (real refusal)") << false << QJsonObject() << QString();
    QTest::newRow("reset, wrong code (real refusal)") << true << QJsonObject() << QString();
    QTest::newRow("register, refusal with a reason")
        << false << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "Code expired"}}}}
        << "Code expired";
    QTest::newRow("register, refusal without a reason")
        << false << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}} << "Registration Failed";
    QTest::newRow("reset, refusal without a reason")
        << true << QJsonObject{{"refusal", QJsonObject{{"code", 500}}}} << "Reset Failed";
    QTest::newRow("reset, time-out")
        << true << QJsonObject{{"delayMs", 12000}} << "Network error, please retry";
    QTest::newRow("register, dropped")
        << false << QJsonObject{{"drop", true}} << "Network error, please retry";
    QTest::newRow("reset, not JSON")
        << true << QJsonObject{{"body", "<html/>"}, {"contentType", "text/html"}}
        << "Network error, please retry";
}

void TestAccountScreens::submitFailures()
{
    QFETCH(bool, isReset);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    if (!fault.isEmpty()) {
        fault.insert("path", screenFor(isReset).submitPath);
        QVERIFY(m_driver.emulator().setFault(fault));
    }
    const QString address = isReset ? Demo : QStringLiteral("someone@example.com");
    QVERIFY(openScreen(isReset));
    QVERIFY(m_driver.fill(item("emailField"), address));
    QVERIFY(m_driver.fill(item("passwordField"), QStringLiteral("Secret99")));
    QVERIFY(m_driver.fill(item("codeField"), QStringLiteral("000000")));
    QVERIFY(m_driver.click(item("submitButton")));
    QTRY_VERIFY(!item("submitButton")->isEnabled() || !m_driver.snackText().isEmpty());
    if (message.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_driver.snackText().isEmpty(), 20000);
        QVERIFY(!m_driver.snackText().contains(QLatin1String("Successful")));
    } else {
        QVERIFY(waitForMessage(message));
    }
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    QTRY_VERIFY(item("submitButton")->isEnabled());
    QCOMPARE(m_driver.depth(), 2);
    QCOMPARE(textOf(item("emailField")), address);
    QCOMPARE(textOf(item("passwordField")), QStringLiteral("Secret99"));
    QCOMPARE(textOf(item("codeField")), QStringLiteral("000000"));
    QVERIFY(!Preferences().contains(QStringLiteral("remembered_email")));
}

void TestAccountScreens::malformedAddressGoesToTheCloudOnSubmit()
{
    QVERIFY(openScreen(false));
    QVERIFY(m_driver.fill(item("emailField"), QStringLiteral("not-an-address")));
    QVERIFY(m_driver.fill(item("passwordField"), QStringLiteral("Secret99")));
    QVERIFY(m_driver.fill(item("codeField"), QStringLiteral("123456")));
    QVERIFY(m_driver.click(item("submitButton")));
    QTRY_COMPARE(m_driver.emulator().requestsTo(QStringLiteral("/apiAppUser/register")).size(), 1);
    QTRY_VERIFY(item("submitButton")->isEnabled());
    QVERIFY(m_driver.snackText() != QLatin1String("Invalid email format"));
}

void TestAccountScreens::oneBusyFlagForBothRequests()
{
    QVERIFY(m_driver.emulator().setFault(
        QJsonObject{{"path", "/apiAppUser/sendRegisterCode"}, {"delayMs", 1500}}));
    QVERIFY(openScreen(false));
    QVERIFY(m_driver.fill(item("emailField"), QStringLiteral("busy@example.com")));
    QVERIFY(m_driver.click(item("sendButton")));
    // While the code is requested the main button waits, the send button not.
    QTRY_VERIFY(!item("submitButton")->isEnabled());
    QVERIFY(item("submitButton")->property("showsProgress").toBool());
    QVERIFY(item("sendButton")->isEnabled());
    QVERIFY(waitForMessage(QStringLiteral("Verification code sent")));
    QTRY_VERIFY(item("submitButton")->isEnabled());
    QVERIFY(!item("sendButton")->isEnabled());
}

QTEST_MAIN(TestAccountScreens)
#include "tst_accountscreens.moc"
