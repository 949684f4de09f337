// The request/reply debug log must never carry a secret.
#include "services/ApiLogFormatter.h"

#include <QtTest>

class TestApiLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void maskedBody_data();
    void maskedBody();
    void tokenHeaderMasked();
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

QTEST_GUILESS_MAIN(TestApiLog)
#include "tst_apilog.moc"
