// zeroziz-cli as a script would use it, against the emulator.
#include "EmulatorProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void signInThenCall();
    void refusedSignIn();
    void argumentTyping_data();
    void argumentTyping();
    void usageErrors_data();
    void usageErrors();
    void listing();

private:
    Run cli(const QStringList &arguments, bool withServer = true);
    EmulatorProcess m_emulator;
    QByteArray m_service;
};

Run TestCli::cli(const QStringList &arguments, bool withServer)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEROZIZ_KEYCHAIN_SERVICE", QString::fromUtf8(m_service));
    // What a user sees: a debug build would add its debug log to standard error.
    environment.insert("QT_LOGGING_RULES", "zeroziz.*.debug=false");
    if (withServer) {
        environment.insert("ZEROZIZ_API_BASE_URL", m_emulator.baseUrl());
        environment.insert("ZEROZIZ_CA_FILE", m_emulator.caFile());
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZZ_CLI_PATH), arguments);
    Run run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void TestCli::initTestCase()
{
    m_service = "zeroziz-cli-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
    QString error;
    QVERIFY2(m_emulator.start(&error), qPrintable(error));
}

void TestCli::cleanupTestCase()
{
    cli({"logout"});
    m_emulator.stop();
}

void TestCli::signInThenCall()
{
    const Run login = cli({"login", "demo@zeroziz.com", "Demo1234"});
    QCOMPARE(login.exitCode, 0);
    QVERIFY2(login.err.isEmpty(), qPrintable(login.err));
    QCOMPARE(login.out.trimmed(), QStringLiteral("Demo Owner"));

    // A later process finds the token where the program keeps it.
    m_emulator.clearRequests();
    const Run list = cli({"call", "getCameraList"});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.out.count('\n'), 1);
    const QJsonObject reply = QJsonDocument::fromJson(list.out.toUtf8()).object();
    QCOMPARE(reply.value("code").toInt(), 200);
    QVERIFY(reply.value("rows").toArray().size() >= 12);
    QVERIFY(!m_emulator.requests()
                 .last()
                 .toObject()
                 .value("headers")
                 .toObject()
                 .value("token")
                 .toString()
                 .isEmpty());

    QCOMPARE(cli({"logout"}).exitCode, 0);
    m_emulator.clearRequests();
    const Run after = cli({"call", "getCameraList"});
    QCOMPARE(after.exitCode, 0); // a refusal is still a reply
    QCOMPARE(QJsonDocument::fromJson(after.out.toUtf8()).object().value("code").toInt(), 401);
    QVERIFY(!m_emulator.requests().last().toObject().value("headers").toObject().contains("token"));
}

void TestCli::refusedSignIn()
{
    const Run wrong = cli({"login", "demo@zeroziz.com", "not-the-password"});
    QCOMPARE(wrong.exitCode, 1);
    QVERIFY(wrong.out.isEmpty());
    QVERIFY2(wrong.err.contains("refused"), qPrintable(wrong.err));
    QVERIFY(!wrong.err.contains("not-the-password"));

    const Run unreachable = cli({"--api-base-url", "https://127.0.0.1:1", "login", "a@b.c", "x"});
    QCOMPARE(unreachable.exitCode, 1);
    QVERIFY(!unreachable.err.isEmpty());

    const Run failing = cli({"call", "getCameraList"}, false);
    QCOMPARE(failing.exitCode, 1);
    QVERIFY2(failing.err.contains("--api-base-url"), qPrintable(failing.err));
}

void TestCli::argumentTyping_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("body");

    QTest::newRow("digits stay text")
        << QStringList{"call", "addCamera", "0086123"} << R"({"imei":"0086123"})";
    QTest::newRow("numbers")
        << QStringList{"call", "setLocationCamera", "42", "Hill", "30.5", "120"}
        << R"({"imei":"42","longitude":120,"latitude":30.5,"locationName":"Hill"})";
    QTest::newRow("boolean without ids") << QStringList{"call", "deleteSDMedias", "42", "true"}
                                         << R"({"imei":"42","deleteAll":true,"ids":[]})";
    QTest::newRow("boolean with ids")
        << QStringList{"call", "deleteSDMedias", "42", "false", R"(["5","6"])"}
        << R"({"imei":"42","deleteAll":false,"ids":["5","6"]})";
    QTest::newRow("bare array") << QStringList{"call", "updateSortOrderCamera",
                                               R"([{"imei":"9","sortIndex":1}])"}
                                << R"([{"imei":"9","sortIndex":1}])";
    QTest::newRow("object") << QStringList{"call", "updateUserProfile", R"({"username":"Zed"})"}
                            << R"({"username":"Zed"})";
}

void TestCli::argumentTyping()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, body);
    m_emulator.clearRequests();
    const Run run = cli(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(m_emulator.requests().last().toObject().value("body").toString(), body);
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown operation") << QStringList{"call", "frobnicate"};
    QTest::newRow("too few") << QStringList{"call", "getHdFile", "1", "2"};
    QTest::newRow("too many") << QStringList{"call", "getCameraList", "x"};
    QTest::newRow("number not a number") << QStringList{"call", "getListSDMedias", "1", "two"};
    QTest::newRow("boolean as text") << QStringList{"call", "deleteSDMedias", "1", "yes"};
    QTest::newRow("ids not texts") << QStringList{"call", "deleteSDMedias", "1", "true", "[1,2]"};
    QTest::newRow("login one word") << QStringList{"login", "a@b.c"};
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--frob", "x", "call", "getCameraList"};
    QTest::newRow("http base url") << QStringList{"--api-base-url", "http://127.0.0.1", "logout"};
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    m_emulator.clearRequests();
    const Run run = cli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!run.err.isEmpty());
    QVERIFY(m_emulator.requests().isEmpty());
}

void TestCli::listing()
{
    const Run run = cli({"call", "--help"});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.trimmed().split('\n').mid(1);
    QCOMPARE(lines.size(), 27);
    QVERIFY(
        run.out.contains("setLocationCamera imei locationName latitude:number longitude:number"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
