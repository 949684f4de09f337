// The request/reply debug log must never carry a secret.
#include "services/ApiLogFormatter.h"

#include <QtTest>

class TestApiLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void maskedBody_data();
    void maskedBody();
    void tokenHeaderMasked();
    void secretsNeverLogged_data();
    void secretsNeverLogged();
};

void TestApiLog::maskedBody_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sign-in request") << QByteArray(R"({"email":"a@b.c","password":"hunter2"})")
                                     << R"({"email":"a@b.c","password":"***"})";
    QTest::newRow("password change") << QByteArray(R"({"oldPassword":"o1","newPassword":"n2"})")
                                     << R"({"newPassword":"***","oldPassword":"***"})";
    QTest::newRow("reply token at top and in data")
        << QByteArray(R"({"code":200,"token":"T1","data":{"Token":"T2","username":"Ann"}})")
        << R"({"code":200,"data":{"Token":"***","username":"Ann"},"token":"***"})";
    QTest::newRow("inside an array")
        << QByteArray(R"([{"password":"p"},{"x":1}])") << R"([{"password":"***"},{"x":1}])";
    QTest::newRow("non-text token still masked")
        << QByteArray(R"({"token":12345})") << R"({"token":"***"})";
    QTest::newRow("not JSON: size only") << QByteArray("password=hunter2") << "<16 bytes>";
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestApiLog::maskedBody()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QCOMPARE(ApiLogFormatter::maskedBody(body), expected);
}

void TestApiLog::tokenHeaderMasked()
{
    const QString request = ApiLogFormatter::describeRequest(
        "POST", "https://x/apiAppUser/login",
        {{"token", "SECRET-1"}, {"Content-Type", "application/json"}},
        R"({"password":"SECRET-2"})");
    QVERIFY(!request.contains("SECRET"));
    QVERIFY(request.contains("token: ***"));
    QVERIFY(request.contains("Content-Type: application/json"));

    const QString reply =
        ApiLogFormatter::describeReply(200, {{"Token", "SECRET-3"}}, R"({"token":"SECRET-4"})");
    QVERIFY(!reply.contains("SECRET"));
}

void TestApiLog::secretsNeverLogged_data()
{
    using Headers = ApiLogFormatter::Headers;
    QTest::addColumn<bool>("request"); // else a reply
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signInReply");
    QTest::addColumn<QString>("shown"); // a text the line must still hold

    // The sign-in reply may hold its token in any field, even as `data` text:
    // only its status and size are logged.
    QTest::newRow("sign-in reply, token as data text")
        << false << Headers{} << QByteArray(R"({"code":200,"data":"SECRET-data-text"})") << true
        << "<38 bytes, not logged>";
    QTest::newRow("sign-in reply, token in a field of any name")
        << false << Headers{} << QByteArray(R"({"code":200,"session":{"sid":"SECRET-sid"}})")
        << true << "<-- 200";
    QTest::newRow("Set-Cookie header")
        << false << Headers{{"Set-Cookie", "sid=SECRET-cookie; HttpOnly"}} << QByteArray() << false
        << "Set-Cookie: ***";
    QTest::newRow("cookie header in lower case") << true << Headers{{"cookie", "sid=SECRET-cookie"}}
                                                 << QByteArray() << false << "cookie: ***";
    QTest::newRow("Authorization header")
        << true << Headers{{"AUTHORIZATION", "Bearer SECRET-bearer"}} << QByteArray() << false
        << "AUTHORIZATION: ***";
    QTest::newRow("token header in any case")
        << true << Headers{{"Token", "SECRET-header"}, {"Accept", "application/json"}}
        << QByteArray() << false << "Accept: application/json";
    QTest::newRow("Password in mixed case")
        << true << Headers{} << QByteArray(R"({"email":"a@b.c","PassWord":"SECRET-pw"})") << false
        << R"("email":"a@b.c")";
    QTest::newRow("pwd and secret as parts of names")
        << true << Headers{}
        << QByteArray(R"({"userPwd":"SECRET-1","client_secret":"SECRET-2","note":"kept"})") << false
        << R"("note":"kept")";
    QTest::newRow("nested token")
        << false << Headers{}
        << QByteArray(
               R"({"code":200,"rows":[{"auth":{"accessToken":"SECRET-deep","TOKEN":"SECRET-up"}}]})")
        << false << R"("accessToken":"***")";
}

void TestApiLog::secretsNeverLogged()
{
    QFETCH(bool, request);
    QFETCH(ApiLogFormatter::Headers, headers);
    QFETCH(QByteArray, body);
    QFETCH(bool, signInReply);
    QFETCH(QString, shown);

    const QString line =
        request
            ? ApiLogFormatter::describeRequest("POST", "https://x/apiAppUser/login", headers, body)
            : ApiLogFormatter::describeReply(200, headers, body,
                                             signInReply ? ApiLogFormatter::Body::SizeOnly
                                                         : ApiLogFormatter::Body::Masked);
    QVERIFY2(!line.contains("SECRET"), qPrintable(line));
    QVERIFY2(line.contains(shown), qPrintable(line));
}

QTEST_GUILESS_MAIN(TestApiLog)
#include "tst_apilog.moc"
