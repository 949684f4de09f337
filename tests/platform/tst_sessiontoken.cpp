// Which tokens may be stored and sent, and how origins compare.
#include "platform/SessionToken.h"
#include "providers/LoginReply.h"

#include <QtTest>

class TestSessionToken : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void validity_data();
    void validity();
    void signInReplyWithBadToken_data();
    void signInReplyWithBadToken();
    void originOf_data();
    void originOf();
};

void TestSessionToken::validity_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one character") << "x" << true;
    QTest::newRow("hex") << "7d1f0c2e9a8b4c6d" << true;
    QTest::newRow("JWT") << "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln" << true;
    QTest::newRow("every visible ASCII character")
        << "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstu"
           "vwxyz{|}~"
        << true;
    QTest::newRow("spaces inside") << "Bearer a b  c" << true;
    QTest::newRow("4096 characters") << QString(4096, u'x') << true;
    QTest::newRow("4097 characters") << QString(4097, u'x') << false;
    QTest::newRow("one megabyte") << QString(1 << 20, u'x') << false;
    QTest::newRow("space at the start") << " abc" << false;
    QTest::newRow("space at the end") << "abc " << false;
    QTest::newRow("only a space") << " " << false;
    QTest::newRow("CR LF and a header") << "abc\r\nX-Evil: 1" << false;
    QTest::newRow("LF") << "abc\ndef" << false;
    QTest::newRow("CR") << "abc\rdef" << false;
    QTest::newRow("tab") << "abc\tdef" << false;
    QTest::newRow("NUL") << QStringLiteral("abc%1def").arg(QChar(0)) << false;
    QTest::newRow("DEL") << "abc\x7f" << false;
    QTest::newRow("escape") << "abc\x1b[2J" << false;
    QTest::newRow("Latin-1 letter") << QStringLiteral("t\u00f6ken") << false;
    QTest::newRow("C1 control") << QStringLiteral("t\u0085ken") << false;
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << false;
    QTest::newRow("Chinese") << QStringLiteral("令牌") << false;
}

void TestSessionToken::validity()
{
    QFETCH(QString, token);
    QFETCH(bool, valid);
    QCOMPARE(SessionToken::isValid(token), valid);
}

void TestSessionToken::signInReplyWithBadToken_data()
{
    QTest::addColumn<QVariantMap>("reply");
    QTest::addColumn<int>("outcome");

    const QString bad = QStringLiteral("abc\r\nSet-Cookie: x=1");
    QTest::newRow("top-level") << QVariantMap{{"code", 200}, {"token", bad}}
                               << int(LoginReply::Outcome::Malformed);
    QTest::newRow("data.token") << QVariantMap{{"code", 200}, {"data", QVariantMap{{"token", bad}}}}
                                << int(LoginReply::Outcome::Malformed);
    QTest::newRow("data.Token") << QVariantMap{{"code", 200}, {"data", QVariantMap{{"Token", bad}}}}
                                << int(LoginReply::Outcome::Malformed);
    QTest::newRow("data text") << QVariantMap{{"code", 200}, {"data", bad}}
                               << int(LoginReply::Outcome::Malformed);
    QTest::newRow("too long") << QVariantMap{{"code", 200}, {"token", QString(5000, u'a')}}
                              << int(LoginReply::Outcome::Malformed);
    // An empty one stays "no token", as before.
    QTest::newRow("empty") << QVariantMap{{"code", 200}, {"token", QString()}}
                           << int(LoginReply::Outcome::Missing);
    QTest::newRow("good") << QVariantMap{{"code", 200}, {"token", "abc"}}
                          << int(LoginReply::Outcome::Found);
}

void TestSessionToken::signInReplyWithBadToken()
{
    QFETCH(QVariantMap, reply);
    QFETCH(int, outcome);
    const LoginReply read = LoginReply::read(reply);
    QCOMPARE(int(read.outcome), outcome);
    if (read.outcome != LoginReply::Outcome::Found)
        QVERIFY(read.token.isEmpty());
    // The reason is logged: it names the field, never what the field held.
    QVERIFY(!read.error.contains("Set-Cookie"));
    QVERIFY(!read.error.contains("aaaa"));
}

void TestSessionToken::originOf_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("origin");

    QTest::newRow("origin") << "https://cloud.example.com"
                            << "https://cloud.example.com";
    QTest::newRow("trailing slash") << "https://cloud.example.com/"
                                    << "https://cloud.example.com";
    QTest::newRow("upper case") << "HTTPS://Cloud.Example.COM"
                                << "https://cloud.example.com";
    QTest::newRow("default port") << "https://cloud.example.com:443"
                                  << "https://cloud.example.com";
    QTest::newRow("other port") << "https://127.0.0.1:8443"
                                << "https://127.0.0.1:8443";
    QTest::newRow("path and query dropped") << "https://cloud.example.com/api?x=1#f"
                                            << "https://cloud.example.com";
    QTest::newRow("user name dropped") << "https://me:pw@cloud.example.com"
                                       << "https://cloud.example.com";
    QTest::newRow("IPv6") << "https://[::1]:8443"
                          << "https://[::1]:8443";
    QTest::newRow("plain http keeps its scheme") << "http://cloud.example.com:80"
                                                 << "http://cloud.example.com";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no host") << "https://"
                             << "";
    QTest::newRow("another scheme") << "ftp://cloud.example.com"
                                    << "";
    QTest::newRow("relative") << "cloud.example.com"
                              << "";
}

void TestSessionToken::originOf()
{
    QFETCH(QString, url);
    QFETCH(QString, origin);
    QCOMPARE(SessionToken::originOf(url), origin);
}

QTEST_GUILESS_MAIN(TestSessionToken)
#include "tst_sessiontoken.moc"
