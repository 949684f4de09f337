// The session against the emulator: each shape of sign-in reply, the order in
// which the session is stored, and restoring it at start.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "base/AppConfig.h"
#include "base/ProgramLog.h"
#include "platform/CredentialStore.h"
#include "platform/Preferences.h"
#include "providers/AuthProvider.h"
#include "services/ApiService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

using TestSession::readStoredToken;
using TestSession::signIn;
using TestSession::storeToken;

QString preferencesFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zeroziz"),
                     QStringLiteral("Zeroziz Native"))
        .fileName();
}

} // namespace

class TestAuthProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void replyShapes_data();
    void replyShapes();
    void failuresStoreNothing_data();
    void failuresStoreNothing();
    void storedBeforeSignedIn();
    void restoresStoredSession_data();
    void restoresStoredSession();
    void logoutKeepsSavedEmail();
    void localProfileUpdates();
    void hostileTokens_data();
    void hostileTokens();
    void tokenStaysWithItsOrigin();

private:
    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    QStringList m_log;
};

void TestAuthProvider::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "auth-test", &error), qPrintable(error));
    ProgramLog::setCapture(&m_log);
}

void TestAuthProvider::init()
{
    QVERIFY(storeToken(QString()));
    Preferences preferences;
    preferences.remove("user_info");
    preferences.remove("saved_email");
    preferences.sync();
    m_emulator.clearFaults();
    m_emulator.clearRequests();
    m_log.clear();
}

void TestAuthProvider::cleanup()
{
    QVERIFY(storeToken(QString()));
}

void TestAuthProvider::cleanupTestCase()
{
    ProgramLog::setCapture(nullptr);
    m_emulator.stop();
}

void TestAuthProvider::replyShapes_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("userInfo"); // JSON, empty for none

    QTest::newRow("top-level token, no data")
        << R"({"code":200,"token":"T-top"})" << true << "T-top"
        << "";
    QTest::newRow("top-level wins over data.token")
        << R"({"code":200,"token":"T-top","data":{"token":"T-data","username":"Ann"}})" << true
        << "T-top"
        << R"({"token":"T-data","username":"Ann"})";
    QTest::newRow("data.Token with capital T")
        << R"({"code":200,"data":{"Token":"T-cap","username":"Ann"}})" << true << "T-cap"
        << R"({"Token":"T-cap","username":"Ann"})";
    QTest::newRow("data.token null falls to Token")
        << R"({"code":200,"data":{"token":null,"Token":"T-cap"}})" << true << "T-cap"
        << R"({"Token":"T-cap","token":null})";
    QTest::newRow("data is the token") << R"({"code":200,"data":"T-text"})" << true << "T-text"
                                       << "";
    QTest::newRow("no token anywhere") << R"({"code":200,"data":{"username":"Ann"}})" << false << ""
                                       << "";
    QTest::newRow("numeric token") << R"({"code":200,"token":12345})" << false << ""
                                   << "";
    QTest::newRow("numeric data.token")
        << R"({"code":200,"data":{"token":7,"Token":"T-cap"}})" << false << ""
        << "";
    QTest::newRow("refused") << R"({"code":401,"msg":"Bad password","token":"T"})" << false << ""
                             << "";
    QTest::newRow("code as text is not success") << R"({"code":"200","token":"T"})" << false << ""
                                                 << "";
    QTest::newRow("token with a line break")
        << R"({"code":200,"token":"T-1\r\nX-Evil: yes","data":{"username":"Ann"}})" << false << ""
        << "";
    QTest::newRow("data.token with a line break")
        << R"({"code":200,"data":{"token":"T-2\nX-Evil: yes","username":"Ann"}})" << false << ""
        << "";
    QTest::newRow("data text with a space at the end")
        << R"({"code":200,"data":"T-3 "})" << false << ""
        << "";
}

void TestAuthProvider::replyShapes()
{
    QFETCH(QString, body);
    QFETCH(bool, success);
    QFETCH(QString, token);
    QFETCH(QString, userInfo);

    m_emulator.setFault({{"path", "/apiAppUser/login"}, {"body", body}});
    AuthProvider auth(nullptr);
    QCOMPARE(signIn(auth, "ann@example.com", "secret"), success);
    QCOMPARE(auth.isLoggedIn(), success);
    QCOMPARE(auth.isLoading(), false);
    QCOMPARE(auth.token(), token);

    const TestSession::StoredToken stored = readStoredToken();
    QCOMPARE(stored.found, success);
    QCOMPARE(stored.token, token);
    Preferences preferences;
    QCOMPARE(preferences.contains("saved_email"), success);
    if (userInfo.isEmpty()) {
        QVERIFY(!auth.hasUserInfo());
        QVERIFY(!preferences.contains("user_info"));
    } else {
        const QVariantMap expected = QJsonDocument::fromJson(userInfo.toUtf8()).toVariant().toMap();
        QCOMPARE(auth.userInfo(), expected);
        // The file gets the record without the credential in it.
        QVariantMap written = expected;
        written.remove("token");
        written.remove("Token");
        QCOMPARE(QJsonDocument::fromJson(preferences.getString("user_info").toUtf8())
                     .toVariant()
                     .toMap(),
                 written);
    }
    if (success) {
        QFile file(preferencesFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY2(!content.contains(token.toUtf8()), content.constData());
        QVERIFY2(!content.contains("T-data"), content.constData());
    }
    // The program log never carries the reply, the token or the password.
    const QString log = m_log.join('\n');
    QVERIFY(!log.contains("secret"));
    QVERIFY(!log.contains("T-"));
    if (body.contains("401"))
        QCOMPARE(m_log, QStringList{"Login failed with code: 401"});
}

void TestAuthProvider::failuresStoreNothing_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::newRow("status 500") << QJsonObject{{"status", 500}};
    QTest::newRow("dropped") << QJsonObject{{"drop", true}};
    QTest::newRow("not JSON") << QJsonObject{{"body", "<html>"}, {"contentType", "text/html"}};
    QTest::newRow("array") << QJsonObject{{"body", "[]"}};
}

void TestAuthProvider::failuresStoreNothing()
{
    QFETCH(QJsonObject, fault);
    fault.insert("path", "/apiAppUser/login");
    m_emulator.setFault(fault);

    AuthProvider auth(nullptr);
    QVERIFY(!signIn(auth, "demo@zeroziz.com", "Demo1234"));
    QVERIFY(!auth.isLoggedIn());
    QVERIFY(!readStoredToken().found);
    QVERIFY(!Preferences().contains("saved_email"));
    QCOMPARE(m_log.size(), 1);
    QVERIFY2(m_log.first().startsWith("Login Exception: "), qPrintable(m_log.first()));
}

void TestAuthProvider::storedBeforeSignedIn()
{
    // Whoever reacts to the signed-in flag (the home layout) must find the
    // token and the address already stored.
    AuthProvider auth(nullptr);
    ApiService api;
    bool sawFlag = false;
    QString savedEmail;
    connect(&auth, &AuthProvider::isLoggedInChanged, this, [&] {
        if (auth.isLoggedIn() && !sawFlag) {
            sawFlag = true;
            savedEmail = Preferences().getString("saved_email");
            m_emulator.clearRequests();
            api.getCameraList();
        }
    });
    QVERIFY(signIn(auth, "demo@zeroziz.com", "Demo1234"));
    QVERIFY(sawFlag);
    QCOMPARE(savedEmail, QStringLiteral("demo@zeroziz.com"));
    QTRY_COMPARE(m_emulator.requestsTo("/apiAppCamera/listCamera").size(), 1);
    QCOMPARE(m_emulator.requestsTo("/apiAppCamera/listCamera")
                 .first()
                 .toObject()
                 .value("headers")
                 .toObject()
                 .value("token")
                 .toString(),
             auth.token());
    QCOMPARE(auth.userInfo().value("username").toString(), QStringLiteral("Demo Owner"));
}

void TestAuthProvider::restoresStoredSession_data()
{
    QTest::addColumn<QString>("token");    // null: none stored
    QTest::addColumn<QString>("userInfo"); // null: none stored
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<int>("logLines");

    QTest::newRow("nothing stored") << QString() << QString() << false << false << 0;
    QTest::newRow("token and record") << "T1"
                                      << R"({"username":"Ann"})" << true << true << 0;
    QTest::newRow("token, corrupt record") << "T1"
                                           << "{not json" << true << false << 1;
    QTest::newRow("token, record not an object") << "T1"
                                                 << "[1,2]" << true << false << 1;
    QTest::newRow("record without token")
        << QString() << R"({"username":"Ann"})" << false << true << 0;
    QTest::newRow("stored token that fails the check")
        << "T1\r\nX-Evil: yes"
        << R"({"username":"Ann"})" << false << true << 0;
}

void TestAuthProvider::restoresStoredSession()
{
    QFETCH(QString, token);
    QFETCH(QString, userInfo);
    QFETCH(bool, signedIn);
    QFETCH(bool, hasRecord);
    QFETCH(int, logLines);

    QVERIFY(storeToken(token));
    Preferences preferences;
    if (!userInfo.isNull())
        preferences.setString("user_info", userInfo);
    preferences.sync();

    AuthProvider auth(nullptr);
    QVERIFY(auth.isChecking());
    QSignalSpy checked(&auth, &AuthProvider::isCheckingChanged);
    auth.checkLoginStatus();
    QTRY_VERIFY(!auth.isChecking());
    QCOMPARE(checked.size(), 1);
    QCOMPARE(auth.isLoggedIn(), signedIn);
    QCOMPARE(auth.hasUserInfo(), hasRecord);
    QCOMPARE(m_log.size(), logLines);
    if (logLines)
        QVERIFY(m_log.first().startsWith("Error parsing saved user info: "));
}

void TestAuthProvider::logoutKeepsSavedEmail()
{
    AuthProvider auth(nullptr);
    QVERIFY(signIn(auth, "demo@zeroziz.com", "Demo1234"));
    QSignalSpy out(&auth, &AuthProvider::logoutFinished);
    auth.logout();
    QVERIFY(out.wait(10000));
    QVERIFY(!auth.isLoggedIn());
    QVERIFY(!auth.hasUserInfo());
    QVERIFY(auth.token().isEmpty());
    QVERIFY(!readStoredToken().found);
    Preferences preferences;
    QVERIFY(!preferences.contains("user_info"));
    QCOMPARE(preferences.getString("saved_email"), QStringLiteral("demo@zeroziz.com"));
}

void TestAuthProvider::localProfileUpdates()
{
    AuthProvider empty(nullptr);
    empty.updateUserInfoLocal({{"username", "Zed"}});
    QVERIFY(!empty.hasUserInfo());
    QVERIFY(!Preferences().contains("user_info"));

    AuthProvider auth(nullptr);
    QVERIFY(signIn(auth, "demo@zeroziz.com", "Demo1234"));
    const QVariantMap before = auth.userInfo();
    QSignalSpy changed(&auth, &AuthProvider::userInfoChanged);
    auth.updateUserInfoLocal({{"username", "Zed"}, {"nickColour", "teal"}});
    QCOMPARE(changed.size(), 1);
    QVariantMap expected = before;
    expected.insert("username", "Zed");
    expected.insert("nickColour", "teal");
    QCOMPARE(auth.userInfo(), expected);
    QCOMPARE(
        QJsonDocument::fromJson(Preferences().getString("user_info").toUtf8()).toVariant().toMap(),
        expected);
}

void TestAuthProvider::hostileTokens_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("success");

    QTest::newRow("CR LF and a header") << "T\r\nX-Evil: yes" << 1 << false;
    QTest::newRow("LF alone") << "T\nX-Evil: yes" << 1 << false;
    QTest::newRow("one megabyte") << "0123456789abcdef" << 65536 << false;
    QTest::newRow("just over the limit") << "x" << 4097 << false;
    QTest::newRow("NUL inside") << QStringLiteral("T-a%1b").arg(QChar(0)) << 1 << false;
    QTest::newRow("not ASCII") << "T-ü" << 1 << false;
    QTest::newRow("at the limit") << "x" << 4096 << true;
    QTest::newRow("spaces inside") << "Bearer-ish T 1" << 1 << true;
}

void TestAuthProvider::hostileTokens()
{
    QFETCH(QString, token);
    QFETCH(int, repeat);
    QFETCH(bool, success);

    // The service's real sign-in answer, with the token of the test's choice.
    m_emulator.setFault({{"path", "/apiAppUser/login"}, {"token", token}, {"tokenRepeat", repeat}});
    AuthProvider auth(nullptr);
    QCOMPARE(signIn(auth, "demo@zeroziz.com", "Demo1234"), success);
    QCOMPARE(auth.isLoggedIn(), success);
    QCOMPARE(readStoredToken().found, success);
    QCOMPARE(Preferences().contains("saved_email"), success);
    QCOMPARE(Preferences().contains("user_info"), success);
    if (!success) {
        QCOMPARE(m_log.size(), 1);
        QVERIFY2(m_log.first().startsWith("Login Exception: "), qPrintable(m_log.first()));
        QVERIFY(!m_log.first().contains("Evil"));
    }

    // Whatever the server tried, the next request carries no header of its making.
    m_emulator.clearFaults();
    m_emulator.clearRequests();
    ApiService api;
    QSignalSpy settled(api.getCameraList(), &ApiCall::settled);
    QVERIFY(settled.wait(20000));
    const QJsonObject headers = m_emulator.requestsTo("/apiAppCamera/listCamera")
                                    .first()
                                    .toObject()
                                    .value("headers")
                                    .toObject();
    QVERIFY(!headers.contains("x-evil"));
    QCOMPARE(headers.contains("token"), success);
}

void TestAuthProvider::tokenStaysWithItsOrigin()
{
    AuthProvider home(nullptr);
    QVERIFY(signIn(home, "demo@zeroziz.com", "Demo1234"));
    const QString token = home.token();
    const QString first = m_emulator.baseUrl();
    const QString second = m_emulator.secondBaseUrl();

    // The program started against another origin: signed out there, and its
    // requests carry no token.
    const AppConfig saved = AppConfig::current();
    AppConfig elsewhere = saved;
    elsewhere.apiBaseUrl = second;
    AppConfig::setCurrent(elsewhere);
    {
        CredentialStore::instance().dropMirror();
        AuthProvider away(nullptr);
        away.checkLoginStatus();
        QTRY_VERIFY(!away.isChecking());
        QVERIFY(!away.isLoggedIn());

        m_emulator.clearRequests();
        ApiService api;
        QSignalSpy settled(api.getCameraList(), &ApiCall::settled);
        QVERIFY(settled.wait(20000));
        const QJsonArray arrived = m_emulator.requestsAt(second);
        QCOMPARE(arrived.size(), 1);
        QVERIFY(!arrived.first().toObject().value("headers").toObject().contains("token"));
        QVERIFY(m_emulator.requestsAt(first).isEmpty());

        // Signing out there leaves the first origin's session alone.
        QSignalSpy out(&away, &AuthProvider::logoutFinished);
        away.logout();
        QVERIFY(out.wait(10000));
    }
    AppConfig::setCurrent(saved);

    const TestSession::StoredToken stored = TestSession::readStoredEntry();
    QCOMPARE(stored.token, token);
    QCOMPARE(stored.origin, first);
    AuthProvider back(nullptr);
    back.checkLoginStatus();
    QTRY_VERIFY(!back.isChecking());
    QVERIFY(back.isLoggedIn());
    QCOMPARE(back.token(), token);
}

QTEST_GUILESS_MAIN(TestAuthProvider)
#include "tst_authprovider.moc"
