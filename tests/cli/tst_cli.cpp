// zeroziz-cli as a script would use it, against the emulator.
#include "EmulatorProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray rawOut;
    QByteArray rawErr;
};

// True when `bytes` holds a control character other than the line ends the
// tool writes itself: C0, DEL, or C1 in UTF-8 (C2 80 to C2 9F).
bool holdsControlCharacter(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = uchar(bytes.at(i));
        if ((c < 0x20 && c != '\n') || c == 0x7F)
            return true;
        if (c == 0xC2 && i + 1 < bytes.size() && uchar(bytes.at(i + 1)) >= 0x80 &&
            uchar(bytes.at(i + 1)) <= 0x9F)
            return true;
    }
    return false;
}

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
    void signInNeedsTheNumber200_data();
    void signInNeedsTheNumber200();
    void serverTextIsEscaped();
    void integerArguments_data();
    void integerArguments();
    void shortHelp();
    void tokenStaysWithItsOrigin();
    void fastSendersStayWithinMemory_data();
    void fastSendersStayWithinMemory();

private:
    Run cli(const QStringList &arguments, bool withServer = true,
            const QString &program = QStringLiteral(ZZ_CLI_PATH));
    // The peak resident memory in KiB (/usr/bin/time) of one run of `arguments`; -1 when it
    // could not be measured.
    qint64 peakKilobytes(const QStringList &arguments, Run *run);
    EmulatorProcess m_emulator;
    QByteArray m_service;
    // The tool's preferences: the other test programs of a run share the session's.
    QTemporaryDir m_config;
};

qint64 TestCli::peakKilobytes(const QStringList &arguments, Run *run)
{
    const QString report = m_config.filePath("peak");
    QFile::remove(report);
    *run = cli(QStringList{"-f", "%M", "-o", report, QStringLiteral(ZZ_CLI_PATH)} + arguments,
               true, QStringLiteral("/usr/bin/time"));
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The last line: a failing command adds one before it.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    bool ok = false;
    const qint64 kilobytes = lines.last().trimmed().toLongLong(&ok);
    return ok ? kilobytes : -1;
}

Run TestCli::cli(const QStringList &arguments, bool withServer, const QString &program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEROZIZ_KEYCHAIN_SERVICE", QString::fromUtf8(m_service));
    environment.insert("XDG_CONFIG_HOME", m_config.path());
    // What a user sees: a debug build would add its debug log to standard error.
    environment.insert("QT_LOGGING_RULES", "zeroziz.*.debug=false");
    if (withServer) {
        environment.insert("ZEROZIZ_API_BASE_URL", m_emulator.baseUrl());
        environment.insert("ZEROZIZ_CA_FILE", m_emulator.caFile());
    }
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.rawOut = process.readAllStandardOutput();
    run.rawErr = process.readAllStandardError();
    run.out = QString::fromUtf8(run.rawOut);
    run.err = QString::fromUtf8(run.rawErr);
    return run;
}

void TestCli::initTestCase()
{
    QVERIFY(m_config.isValid());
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

void TestCli::signInNeedsTheNumber200_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("text 200") << R"("200")" << 1;
    QTest::newRow("text with spaces") << R"(" 200 ")" << 1;
    QTest::newRow("200.4") << "200.4" << 1;
    QTest::newRow("true") << "true" << 1;
    QTest::newRow("the number 200") << "200" << 0;
    QTest::newRow("200 written with an exponent") << "2e2" << 0;
}

void TestCli::signInNeedsTheNumber200()
{
    QFETCH(QString, code);
    QFETCH(int, exitCode);
    cli({"logout"});
    m_emulator.setFault(
        {{"path", "/apiAppUser/login"},
         {"body",
          QStringLiteral(R"({"code":%1,"token":"T-cli","data":{"username":"Ann"}})").arg(code)},
         {"count", 1}});
    const Run login = cli({"login", "ann@example.com", "pw"});
    QCOMPARE(login.exitCode, exitCode);
    if (exitCode == 0) {
        QCOMPARE(login.out.trimmed(), QStringLiteral("Ann"));
        return;
    }
    QVERIFY2(login.err.contains("refused"), qPrintable(login.err));
    // Nothing was stored: a call goes out without a token.
    m_emulator.clearRequests();
    QCOMPARE(cli({"call", "getCameraList"}).exitCode, 0);
    QVERIFY(!m_emulator.requests().last().toObject().value("headers").toObject().contains("token"));
}

void TestCli::serverTextIsEscaped()
{
    // Clear the screen, set the window title, ring the bell, and the C1 form
    // of the control sequence introducer.
    const QString hostile =
        QStringLiteral("A\\u001b[2J\\u001b]0;owned\\u0007B\\u009b31m\\u007fC\\nD");
    m_emulator.setFault({{"path", "/apiAppUser/login"},
                         {"body", QStringLiteral(R"({"code":500,"msg":"%1"})").arg(hostile)},
                         {"count", 1}});
    const Run refused = cli({"login", "demo@zeroziz.com", "Demo1234"});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(!holdsControlCharacter(refused.rawErr), refused.rawErr.toHex(' ').constData());
    QVERIFY2(refused.err.contains(R"(A\e[2J\e]0;owned\x07B\u009b31m\x7fC\nD)"),
             qPrintable(refused.err));

    m_emulator.setFault(
        {{"path", "/apiAppUser/login"},
         {"body",
          QStringLiteral(R"({"code":200,"token":"T-cli","data":{"username":"%1"}})").arg(hostile)},
         {"count", 1}});
    const Run named = cli({"login", "demo@zeroziz.com", "Demo1234"});
    QCOMPARE(named.exitCode, 0);
    QVERIFY2(!holdsControlCharacter(named.rawOut), named.rawOut.toHex(' ').constData());

    // The JSON line of a call stays valid JSON with the same text in it.
    m_emulator.setFault(
        {{"path", "/apiAppCamera/listCamera"},
         {"body", QStringLiteral(R"({"code":200,"msg":"%1","rows":[]})").arg(hostile)},
         {"count", 1}});
    const Run listed = cli({"call", "getCameraList"});
    QCOMPARE(listed.exitCode, 0);
    QVERIFY2(!holdsControlCharacter(listed.rawOut), listed.rawOut.toHex(' ').constData());
    const QString msg = QJsonDocument::fromJson(listed.rawOut).object().value("msg").toString();
    QCOMPARE(msg, QJsonDocument::fromJson(QStringLiteral(R"({"m":"%1"})").arg(hostile).toUtf8())
                      .object()
                      .value("m")
                      .toString());
    cli({"logout"});
}

void TestCli::integerArguments_data()
{
    QTest::addColumn<QString>("pageNum");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("3.7") << "3.7" << 2;
    QTest::newRow("1e10") << "1e10" << 2;
    QTest::newRow("1e0") << "1e0" << 2;
    QTest::newRow("-1") << "-1" << 2;
    QTest::newRow("0") << "0" << 2;
    QTest::newRow("+1") << "+1" << 2;
    QTest::newRow("beyond int") << "2147483648" << 2;
    QTest::newRow("huge") << "99999999999999999999999" << 2;
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("1") << "1" << 0;
    QTest::newRow("largest") << "2147483647" << 0;
}

void TestCli::integerArguments()
{
    QFETCH(QString, pageNum);
    QFETCH(int, exitCode);
    m_emulator.clearRequests();
    const Run run = cli({"call", "getListSDMedias", "861234056000101", pageNum});
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 2) {
        QVERIFY2(run.err.contains("Usage: zeroziz-cli call getListSDMedias imei pageNum:integer"),
                 qPrintable(run.err));
        QVERIFY(m_emulator.requests().isEmpty());
    } else {
        QCOMPARE(m_emulator.requests().last().toObject().value("queryItems").toArray().at(1),
                 QJsonValue(QJsonArray{"pageNum", pageNum}));
    }
}

void TestCli::shortHelp()
{
    const Run longForm = cli({"--help"});
    const Run shortForm = cli({"-h"});
    QCOMPARE(shortForm.exitCode, 0);
    QCOMPARE(shortForm.out, longForm.out);
    QVERIFY(shortForm.out.contains("Usage:"));
    QVERIFY(shortForm.err.isEmpty());
    QCOMPARE(cli({"--api-base-url", m_emulator.baseUrl(), "-h"}).out, longForm.out);
}

void TestCli::tokenStaysWithItsOrigin()
{
    QCOMPARE(cli({"login", "demo@zeroziz.com", "Demo1234"}).exitCode, 0);
    m_emulator.clearRequests();
    const Run elsewhere =
        cli({"--api-base-url", m_emulator.secondBaseUrl(), "call", "getCameraList"});
    QCOMPARE(elsewhere.exitCode, 0);
    // Said in one line, and no token went there.
    QCOMPARE(elsewhere.err.count('\n'), 1);
    QVERIFY2(elsewhere.err.contains("not signed in at " + m_emulator.secondBaseUrl()),
             qPrintable(elsewhere.err));
    const QJsonArray arrived = m_emulator.requestsAt(m_emulator.secondBaseUrl());
    QCOMPARE(arrived.size(), 1);
    QVERIFY(!arrived.first().toObject().value("headers").toObject().contains("token"));

    // Signing out there leaves the first origin's session as it was.
    const Run logout = cli({"--api-base-url", m_emulator.secondBaseUrl(), "logout"});
    QCOMPARE(logout.exitCode, 0);
    QCOMPARE(logout.err.count('\n'), 1);
    m_emulator.clearRequests();
    const Run home = cli({"call", "getCameraList"});
    QCOMPARE(home.exitCode, 0);
    QVERIFY(home.err.isEmpty());
    QCOMPARE(QJsonDocument::fromJson(home.out.toUtf8()).object().value("code").toInt(), 200);
    QCOMPARE(cli({"logout"}).exitCode, 0);
}

void TestCli::fastSendersStayWithinMemory_data()
{
    QTest::addColumn<QString>("origin"); // "flood", else the service with `fault`
    QTest::addColumn<QJsonObject>("fault");

    // Over HTTP/2, when the client offers it, Qt takes a body off the connection as fast as
    // it comes, whatever the reply's read buffer.
    QTest::newRow("the flood origin") << "flood" << QJsonObject();
    QTest::newRow("endless body, fast")
        << "service" << QJsonObject{{"endless", true}, {"fast", true}};
    QTest::newRow("50 MB without a declared length, fast")
        << "service" << QJsonObject{{"bodyBytes", 50000000}, {"chunked", true}, {"fast", true}};
}

// Refused as too large, at any speed, with a bounded read-ahead: memory stays far below
// 100 MiB (the client keeps at most 8 MiB of a reply).
void TestCli::fastSendersStayWithinMemory()
{
    QFETCH(QString, origin);
    QFETCH(QJsonObject, fault);

    m_emulator.clearFaults();
    Run ordinary;
    const qint64 reference = peakKilobytes({"call", "getCameraList"}, &ordinary);
    QVERIFY2(reference > 0, "no peak memory measured (is /usr/bin/time there?)");
    QCOMPARE(ordinary.exitCode, 0);

    if (!fault.isEmpty()) {
        fault.insert("path", "/apiAppCamera/listCamera");
        QVERIFY(m_emulator.setFault(fault));
    }
    const QStringList arguments =
        origin == "flood" ? QStringList{"--api-base-url", m_emulator.floodBaseUrl()} : QStringList();
    Run flooded;
    const qint64 peak = peakKilobytes(arguments + QStringList{"call", "getCameraList"}, &flooded);
    m_emulator.clearFaults();
    QCOMPARE(flooded.exitCode, 1);
    QVERIFY2(flooded.err.contains("too large"), qPrintable(flooded.err));
    QVERIFY2(peak > 0 && peak < 100 * 1024,
             qPrintable(QStringLiteral("peak %1 KiB").arg(peak)));
    // Beyond the ordinary call: about the one reply's worth the client keeps.
    QVERIFY2(peak - reference < 2 * 8 * 1024,
             qPrintable(QStringLiteral("peak %1 KiB, %2 KiB for the ordinary list")
                            .arg(peak)
                            .arg(reference)));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
