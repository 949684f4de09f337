// The cloud client against the emulator over real HTTPS: what goes on the wire
// for every operation, the token header, and each kind of failure.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "base/AppConfig.h"
#include "l10n/AppLocalizations.h"
#include "platform/CredentialStore.h"
#include "platform/SessionToken.h"
#include "services/ApiService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <functional>

namespace {

using Invoke = std::function<ApiCall *(ApiService &)>;

struct Outcome {
    bool settled = false;
    bool failed = false;
    QVariantMap reply;
    QString error;
};

// Runs one call to the end (bounded) and reports how it settled.
Outcome await(ApiCall *call, int timeoutMs = 20000)
{
    Outcome outcome;
    QObject::connect(call, &ApiCall::finished, [&](const QVariantMap &reply) {
        outcome.settled = true;
        outcome.reply = reply;
    });
    QObject::connect(call, &ApiCall::errorOccurred, [&](const QString &error) {
        outcome.settled = true;
        outcome.failed = true;
        outcome.error = error;
    });
    (void)QTest::qWaitFor([&] { return outcome.settled; }, timeoutMs);
    return outcome;
}

#define AWAIT(var, call)                                                                           \
    const Outcome var = await(call);                                                               \
    QVERIFY2(var.settled, "the call did not settle")

QJsonObject lastRequest(EmulatorProcess &emulator)
{
    const QJsonArray requests = emulator.requests();
    return requests.isEmpty() ? QJsonObject() : requests.last().toObject();
}

} // namespace

Q_DECLARE_METATYPE(Invoke)

class TestApiService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void wireForm_data();
    void wireForm();
    void tokenHeader();
    void avatarUpload_data();
    void avatarUpload();
    void failures_data();
    void failures();
    void refusalIsAResult();
    void missingBaseUrl();
    void lateReplyAfterOwnerIsGone();
    void stopLiveCameraNeverFails();
    void untrustedCertificateRefused();
    void debugLogMasksSecrets();
    void hostileReplies_data();
    void hostileReplies();
    void rowsKeptToOnePage_data();
    void rowsKeptToOnePage();
    void storedTokenChecked_data();
    void storedTokenChecked();

private:
    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    QTemporaryDir m_files;
};

void TestApiService::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "api-test", &error), qPrintable(error));
}

void TestApiService::init()
{
    m_emulator.clearFaults();
    m_emulator.clearRequests();
}

void TestApiService::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestApiService::wireForm_data()
{
    QTest::addColumn<Invoke>("invoke");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("body");

    const QString none;
    auto row = [](const char *name, Invoke invoke, const char *method, const char *path,
                  const QString &query, const QString &body) {
        QTest::newRow(name) << invoke << QString::fromLatin1(method) << QString::fromLatin1(path)
                            << query << body;
    };
    // Key order and JSON types are part of what the service expects.
    row(
        "login", [](ApiService &a) { return a.login("a@b.c", "pw 1"); }, "POST",
        "/apiAppUser/login", none, R"({"email":"a@b.c","password":"pw 1"})");
    row(
        "register", [](ApiService &a) { return a.registerAccount("a@b.c", "pw", "123456"); },
        "POST", "/apiAppUser/register", none,
        R"({"email":"a@b.c","password":"pw","code":"123456"})");
    row(
        "sendRegisterCode", [](ApiService &a) { return a.sendRegisterCode("a@b.c"); }, "POST",
        "/apiAppUser/sendRegisterCode", none, R"({"email":"a@b.c"})");
    row(
        "sendResetPwdCode", [](ApiService &a) { return a.sendResetPwdCode("a@b.c"); }, "POST",
        "/apiAppUser/sendResetPwdCode", none, R"({"email":"a@b.c"})");
    row(
        "resetPassword", [](ApiService &a) { return a.resetPassword("a@b.c", "new", "654321"); },
        "POST", "/apiAppUser/resetPassword", none,
        R"({"email":"a@b.c","password":"new","code":"654321"})");
    row(
        "updatePassword", [](ApiService &a) { return a.updatePassword("old", "new"); }, "POST",
        "/apiAppUser/updatePassword", none, R"({"oldPassword":"old","newPassword":"new"})");
    row(
        "updateUserProfile",
        [](ApiService &a) {
            return a.updateUserProfile({{"username", "Ann"}, {"email", "a@b.c"}, {"age", 3}});
        },
        "POST", "/apiAppUser/updateUserProfile", none,
        R"({"age":3,"email":"a@b.c","username":"Ann"})");
    row(
        "getCameraList", [](ApiService &a) { return a.getCameraList(); }, "GET",
        "/apiAppCamera/listCamera", "pageNum=1&pageSize=100", none);
    row(
        "addCamera", [](ApiService &a) { return a.addCamera("860000000000001"); }, "POST",
        "/apiAppCamera/addCamera", none, R"({"imei":"860000000000001"})");
    row(
        "deleteCamera", [](ApiService &a) { return a.deleteCamera("0123"); }, "POST",
        "/apiAppCamera/delCamera", none, R"({"imei":"0123"})");
    row(
        "updateNameCamera", [](ApiService &a) { return a.updateNameCamera("0123", "Gate \"N\""); },
        "POST", "/apiAppCamera/updateNameCamera", none,
        R"({"imei":"0123","cameraName":"Gate \"N\""})");
    row(
        "updateSortOrderCamera",
        [](ApiService &a) {
            return a.updateSortOrderCamera({QVariantMap{{"sortIndex", 1}, {"imei", "b"}},
                                            QVariantMap{{"sortIndex", 2}, {"imei", "a"}}});
        },
        "POST", "/apiAppCamera/updateSortOrderCamera", none,
        R"([{"imei":"b","sortIndex":1},{"imei":"a","sortIndex":2}])");
    row(
        "getCameraSettings", [](ApiService &a) { return a.getCameraSettings("0123"); }, "POST",
        "/apiAppCamera/settingsCamera", none, R"({"imei":"0123"})");
    row(
        "updateCameraSettings",
        [](ApiService &a) {
            return a.updateCameraSettings({{"imei", "0123"}, {"timelapseIntervalS", 30}});
        },
        "POST", "/apiAppCamera/updateSettingsCamera", none,
        R"({"imei":"0123","timelapseIntervalS":30})");
    row(
        "getStatusCamera", [](ApiService &a) { return a.getStatusCamera("0123"); }, "POST",
        "/apiAppCamera/statusCamera", none, R"({"imei":"0123"})");
    row(
        "setLocationCamera",
        [](ApiService &a) { return a.setLocationCamera("0123", "Ridge", 30.25, 120.5); }, "POST",
        "/apiAppCamera/setLocationCamera", none,
        R"({"imei":"0123","longitude":120.5,"latitude":30.25,"locationName":"Ridge"})");
    row(
        "getLiveCamera", [](ApiService &a) { return a.getLiveCamera("0123"); }, "POST",
        "/apiAppCamera/liveCamera", none, R"({"imei":"0123"})");
    row(
        "stopLiveCamera", [](ApiService &a) { return a.stopLiveCamera("0123"); }, "POST",
        "/apiAppCamera/stopLiveCamera", none, R"({"imei":"0123"})");
    row(
        "getListSDMedias", [](ApiService &a) { return a.getListSDMedias("0123", 3); }, "GET",
        "/apiAppMedia/listSDMedias",
        "imei=0123&pageNum=3&pageSize=60&orderByColumn=capture_time&isAsc=desc", none);
    row(
        "deleteSDMedias all", [](ApiService &a) { return a.deleteSDMedias("0123", true); }, "POST",
        "/apiAppMedia/deleteSDMedias", none, R"({"imei":"0123","deleteAll":true,"ids":[]})");
    row(
        "deleteSDMedias some",
        [](ApiService &a) {
            return a.deleteSDMedias("0123", false, {"7", "9"});
        },
        "POST", "/apiAppMedia/deleteSDMedias", none,
        R"({"imei":"0123","deleteAll":false,"ids":["7","9"]})");
    row(
        "getHdFile", [](ApiService &a) { return a.getHdFile("0123", "m1", "1"); }, "POST",
        "/apiAppMedia/getHdFile", none, R"({"imei":"0123","mediaId":"m1","fileType":"1"})");
    row(
        "reqHdFile", [](ApiService &a) { return a.reqHdFile("0123", "m1", "2", "100", "7"); },
        "POST", "/apiAppMedia/reqHdFile", none,
        R"({"imei":"0123","mediaId":"m1","fileType":"2","dirNum":"100","mediaNum":"7"})");
    row(
        "takePhoto", [](ApiService &a) { return a.takePhoto("0123"); }, "POST",
        "/apiAppMedia/takePhoto", none, R"({"imei":"0123"})");
    row(
        "reportStatus", [](ApiService &a) { return a.reportStatus("0123"); }, "POST",
        "/apiAppMedia/reportStatus", none, R"({"imei":"0123"})");
    row(
        "formatSdCard", [](ApiService &a) { return a.formatSdCard("0123"); }, "POST",
        "/apiAppMedia/formatSdcard", none, R"({"imei":"0123"})");
    row(
        "fwDownload", [](ApiService &a) { return a.fwDownload("0123", "V2.1"); }, "POST",
        "/apiAppMedia/fwDownload", none, R"({"imei":"0123","fwVerName":"V2.1"})");
}

void TestApiService::wireForm()
{
    QFETCH(Invoke, invoke);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QString, body);

    QVERIFY(TestSession::storeToken(QStringLiteral("wire-token")));
    ApiService api;
    AWAIT(outcome, invoke(api));
    QVERIFY2(!outcome.failed, qPrintable(outcome.error));

    const QJsonObject request = lastRequest(m_emulator);
    QCOMPARE(request.value("method").toString(), method);
    QCOMPARE(request.value("path").toString(), path);
    QCOMPARE(request.value("query").toString(), query);
    QCOMPARE(request.value("body").toString(), body);
    const QJsonObject headers = request.value("headers").toObject();
    QCOMPARE(headers.value("token").toString(), QStringLiteral("wire-token"));
    if (method == QLatin1String("POST"))
        QCOMPARE(headers.value("content-type").toString(), QStringLiteral("application/json"));
    else
        QVERIFY(!headers.contains("content-type"));
}

void TestApiService::tokenHeader()
{
    ApiService first;
    ApiService second;

    QVERIFY(TestSession::storeToken(QString()));
    AWAIT(before, first.sendRegisterCode("nobody@example.com"));
    QVERIFY(!lastRequest(m_emulator).value("headers").toObject().contains("token"));

    // Sent exactly as stored: no scheme word, no trimming.
    const QString odd = QStringLiteral("tok en=+/1;~");
    QVERIFY(TestSession::storeToken(odd));
    AWAIT(after, first.getCameraList());
    QCOMPARE(lastRequest(m_emulator).value("headers").toObject().value("token").toString(), odd);

    // A change made elsewhere shows in the very next request of another instance.
    QVERIFY(TestSession::storeToken(QStringLiteral("second-token")));
    AWAIT(changed, second.getCameraList());
    QCOMPARE(lastRequest(m_emulator).value("headers").toObject().value("token").toString(),
             QStringLiteral("second-token"));

    // And after the keyring is read again from scratch.
    CredentialStore::instance().dropMirror();
    AWAIT(reread, first.getCameraList());
    QCOMPARE(lastRequest(m_emulator).value("headers").toObject().value("token").toString(),
             QStringLiteral("second-token"));

    QVERIFY(TestSession::storeToken(QString()));
    AWAIT(signedOut, second.getCameraList());
    QVERIFY(!lastRequest(m_emulator).value("headers").toObject().contains("token"));
}

void TestApiService::avatarUpload_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("contentType");
    QTest::newRow("png") << "my avatar.png"
                         << "image/png";
    QTest::newRow("jpeg upper case") << "Face.JPG"
                                     << "image/jpeg";
    QTest::newRow("unknown extension") << "picture.zzq"
                                       << "application/octet-stream";
    QTest::newRow("no extension") << "avatar"
                                  << "application/octet-stream";
}

void TestApiService::avatarUpload()
{
    QFETCH(QString, fileName);
    QFETCH(QString, contentType);

    QVERIFY(TestSession::storeToken(QStringLiteral("upload-token")));
    const QString path = m_files.filePath(fileName);
    QByteArray bytes(70000, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ApiService api;
    AWAIT(outcome, api.updateAvatar(path));
    QVERIFY2(!outcome.failed, qPrintable(outcome.error));

    const QJsonObject request = lastRequest(m_emulator);
    QCOMPARE(request.value("path").toString(), QStringLiteral("/apiAppUser/updateAvatar"));
    const QJsonObject headers = request.value("headers").toObject();
    QVERIFY(headers.value("content-type").toString().startsWith("multipart/form-data; boundary="));
    QVERIFY(headers.contains("content-length"));
    const QJsonArray parts = request.value("parts").toArray();
    QCOMPARE(parts.size(), 1);
    const QJsonObject part = parts.first().toObject();
    QCOMPARE(part.value("name").toString(), QStringLiteral("file"));
    QCOMPARE(part.value("filename").toString(), fileName);
    QCOMPARE(part.value("contentType").toString(), contentType);
    QCOMPARE(part.value("size").toInteger(), bytes.size());
}

void TestApiService::failures_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("errorWords");

    QTest::newRow("time-out") << QJsonObject{{"delayMs", 13000}} << "10 seconds";
    QTest::newRow("status 500") << QJsonObject{{"status", 500}} << "HTTP status 500";
    QTest::newRow("status 299 with JSON: success")
        << QJsonObject{{"status", 299}, {"body", R"({"code":200})"}} << QString();
    QTest::newRow("status 300 with JSON")
        << QJsonObject{{"status", 300}, {"body", R"({"code":200})"}} << "HTTP status 300";
    QTest::newRow("status 404 with JSON")
        << QJsonObject{{"status", 404}, {"body", R"({"code":200})"}} << "HTTP status 404";
    QTest::newRow("plain text") << QJsonObject{{"body", "Service unavailable"},
                                               {"contentType", "text/plain"}}
                                << "not JSON";
    QTest::newRow("JSON under text/html")
        << QJsonObject{{"body", R"({"code":200})"}, {"contentType", "text/html"}} << "not JSON";
    QTest::newRow("JSON array") << QJsonObject{{"body", R"([{"code":200}])"},
                                               {"contentType", "application/json"}}
                                << "not a JSON object";
    QTest::newRow("broken JSON") << QJsonObject{{"body", R"({"code":2)"},
                                                {"contentType", "application/json"}}
                                 << "not a JSON object";
    QTest::newRow("dropped connection") << QJsonObject{{"drop", true}} << "Cannot reach";
    // In the interface's language, as the pages show them after their own words.
    QTest::newRow("zh: status 503")
        << QJsonObject{{"status", 503}, {"locale", "zh_CN"}} << "云服务返回了 HTTP 状态 503";
    QTest::newRow("zh: plain text")
        << QJsonObject{{"body", "busy"}, {"contentType", "text/plain"}, {"locale", "zh_CN"}}
        << "云服务的应答不是 JSON";
    QTest::newRow("zh: JSON array")
        << QJsonObject{{"body", "[]"}, {"contentType", "application/json"}, {"locale", "zh_CN"}}
        << "云服务的应答不是 JSON 对象";
    QTest::newRow("zh: dropped connection")
        << QJsonObject{{"drop", true}, {"locale", "zh_CN"}} << "无法连接云服务: ";
}

void TestApiService::failures()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, errorWords);

    const QString locale = fault.take("locale").toString(QStringLiteral("en_US"));
    fault.insert("path", "/apiAppCamera/listCamera");
    m_emulator.setFault(fault);
    AppLocalizations::instance()->setLocaleName(locale);
    const auto english =
        qScopeGuard([] { AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US")); });
    ApiService api;
    AWAIT(outcome, api.getCameraList());
    if (errorWords.isEmpty()) { // a row at the edge of the success range
        QVERIFY2(!outcome.failed, qPrintable(outcome.error));
        QCOMPARE(outcome.reply.value("code").toInt(), 200);
        return;
    }
    QVERIFY(outcome.failed);
    QVERIFY2(outcome.error.contains(errorWords), qPrintable(outcome.error));
    QVERIFY(outcome.reply.isEmpty());
}

void TestApiService::refusalIsAResult()
{
    m_emulator.setFault({{"path", "/apiAppCamera/listCamera"},
                         {"refusal", QJsonObject{{"code", 500}, {"msg", "Busy"}}}});
    ApiService api;
    AWAIT(outcome, api.getCameraList());
    QVERIFY(!outcome.failed);
    QCOMPARE(outcome.reply.value("code").toInt(), 500);
    QCOMPARE(outcome.reply.value("msg").toString(), QStringLiteral("Busy"));

    // A "+json" subtype is JSON too.
    m_emulator.setFault({{"path", "/apiAppCamera/listCamera"},
                         {"body", R"({"code":200,"rows":[]})"},
                         {"contentType", "application/problem+json; charset=utf-8"}});
    AWAIT(typed, api.getCameraList());
    QVERIFY2(!typed.failed, qPrintable(typed.error));
    QCOMPARE(typed.reply.value("code").toInt(), 200);
}

void TestApiService::missingBaseUrl()
{
    const AppConfig saved = AppConfig::current();
    AppConfig config = saved;
    config.apiBaseUrl.clear();
    AppConfig::setCurrent(config);
    ApiService api;
    AppConfig::setCurrent(saved);

    AWAIT(outcome, api.getCameraList());
    QVERIFY(outcome.failed);
    QVERIFY2(outcome.error.contains("--api-base-url"), qPrintable(outcome.error));
    QVERIFY(m_emulator.requests().isEmpty());
}

void TestApiService::lateReplyAfterOwnerIsGone()
{
    const QString path = QStringLiteral("/apiAppCamera/listCamera");
    QVERIFY(m_emulator.hold(path));
    auto *api = new ApiService;
    ApiCall *call = api->getCameraList();
    bool heard = false;
    QObject::connect(call, &ApiCall::settled, [&] { heard = true; });
    QPointer<ApiCall> watch(call);
    QTRY_COMPARE(m_emulator.heldCount(path), 1);
    delete api;
    QVERIFY(watch.isNull());
    QCOMPARE(m_emulator.release(path), 1);
    // A second request to the same service, answered after the held one was sent.
    ApiService other;
    AWAIT(later, other.getCameraList());
    QVERIFY2(!later.failed, qPrintable(later.error));
    QVERIFY(!heard);
}

void TestApiService::stopLiveCameraNeverFails()
{
    ApiService api;
    m_emulator.setFault({{"path", "/apiAppCamera/stopLiveCamera"}, {"status", 503}});
    AWAIT(refused, api.stopLiveCamera("0123"));
    QVERIFY(!refused.failed);

    // With nothing listening any more.
    EmulatorProcess gone;
    QString error;
    QVERIFY2(gone.start(&error), qPrintable(error));
    const AppConfig saved = AppConfig::current();
    AppConfig config = saved;
    config.apiBaseUrl = gone.baseUrl();
    AppConfig::setCurrent(config);
    ApiService orphan;
    AppConfig::setCurrent(saved);
    gone.stop();
    AWAIT(quiet, orphan.stopLiveCamera("0123"));
    QVERIFY(!quiet.failed);
    QVERIFY(quiet.reply.isEmpty());
}

void TestApiService::untrustedCertificateRefused()
{
    // A second emulator makes its own CA, which this process does not trust.
    EmulatorProcess stranger;
    QString error;
    QVERIFY2(stranger.start(&error), qPrintable(error));
    const AppConfig saved = AppConfig::current();
    AppConfig config = saved;
    config.apiBaseUrl = stranger.baseUrl();
    AppConfig::setCurrent(config);
    ApiService api;
    AppConfig::setCurrent(saved);

    AWAIT(outcome, api.getCameraList());
    QVERIFY(outcome.failed);
    QVERIFY2(outcome.error.contains("Cannot reach"), qPrintable(outcome.error));
    QVERIFY(stranger.requests().isEmpty());
}

#ifdef ZEROZIZ_DEBUG_LOG
namespace {
QStringList capturedLog;
QtMessageHandler previousHandler = nullptr;
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category).startsWith("zeroziz."))
        capturedLog << message;
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace
#endif

void TestApiService::debugLogMasksSecrets()
{
#ifndef ZEROZIZ_DEBUG_LOG
    QSKIP("the request log exists only in debug builds");
#else
    QVERIFY(TestSession::storeToken(QStringLiteral("stored-SECRET-token")));
    QLoggingCategory::setFilterRules(QStringLiteral("zeroziz.*.debug=true"));
    capturedLog.clear();
    previousHandler = qInstallMessageHandler(captureLog);
    ApiService api;
    const Outcome signedIn = await(api.login("demo@zeroziz.com", "Demo1234"));
    const Outcome changed = await(api.updatePassword("Demo1234", "New-SECRET-pw"));
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(signedIn.settled && changed.settled);
    QCOMPARE(signedIn.reply.value("code").toInt(), 200);

    const QString replyToken = signedIn.reply.value("token").toString();
    QVERIFY(!replyToken.isEmpty());
    const QString log = capturedLog.join('\n');
    QVERIFY2(log.contains("/apiAppUser/login"), qPrintable(log));
    QVERIFY(log.contains("***"));
    for (const QString &secret : {QStringLiteral("stored-SECRET-token"), QStringLiteral("Demo1234"),
                                  QStringLiteral("New-SECRET-pw"), replyToken})
        QVERIFY2(!log.contains(secret), qPrintable(secret));
    m_emulator.reset();
#endif
}

void TestApiService::hostileReplies_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("signIn"); // else the camera list
    QTest::addColumn<QString>("error");

    const QString timeout = ApiService::timeoutMessage();
    const QString tooLarge = ApiService::tooLargeMessage();
    const auto status = [](int code) {
        return QStringLiteral("The cloud service answered with HTTP status %1").arg(code);
    };
    // A redirect is never followed, so the second origin must see nothing:
    // not the token, and on sign-in not the e-mail and password.
    for (const int code : {301, 302, 303, 307, 308}) {
        QTest::addRow("list redirected %d to the second origin", code)
            << QJsonObject{{"redirectTo", "second"}, {"status", code}} << false << status(code);
        QTest::addRow("sign-in redirected %d to the second origin", code)
            << QJsonObject{{"redirectTo", "second"}, {"status", code}} << true << status(code);
    }
    QTest::newRow("redirect to plain http")
        << QJsonObject{{"redirectTo", "http://127.0.0.1:9/apiAppCamera/listCamera"},
                       {"status", 302}}
        << false << status(302);
    QTest::newRow("declared 50 MB") << QJsonObject{{"bodyBytes", 50000000}} << false << tooLarge;
    QTest::newRow("declared one byte over 8 MiB")
        << QJsonObject{{"bodyBytes", 8 * 1024 * 1024 + 1}} << false << tooLarge;
    QTest::newRow("50 MB without a declared length")
        << QJsonObject{{"bodyBytes", 50000000}, {"chunked", true}} << false << tooLarge;
    QTest::newRow("sign-in reply of 50 MB")
        << QJsonObject{{"bodyBytes", 50000000}, {"chunked", true}} << true << tooLarge;
    QTest::newRow("endless body") << QJsonObject{{"endless", true}} << false << tooLarge;
    QTest::newRow("drip of a byte a second") << QJsonObject{{"dripMs", 1000}} << false << timeout;
    QTest::newRow("drip of a byte every 9 s") << QJsonObject{{"dripMs", 9000}} << true << timeout;
}

void TestApiService::hostileReplies()
{
    QFETCH(QJsonObject, fault);
    QFETCH(bool, signIn);
    QFETCH(QString, error);

    QVERIFY(TestSession::storeToken(QStringLiteral("hostile-test-token")));
    fault.insert("path", signIn ? "/apiAppUser/login" : "/apiAppCamera/listCamera");
    QVERIFY(m_emulator.setFault(fault));
    ApiService api;
    // Bounded well above the deadline: a drip would go on for minutes.
    const Outcome outcome =
        await(signIn ? api.login("demo@zeroziz.com", "Demo1234") : api.getCameraList(), 25000);
    QVERIFY2(outcome.settled, "the call did not settle");
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.error, error);
    QVERIFY(outcome.reply.isEmpty());
    QCOMPARE(m_emulator.requestsAt(m_emulator.baseUrl()).size(), 1);
    QCOMPARE(m_emulator.requestsAt(m_emulator.secondBaseUrl()).size(), 0);
}

void TestApiService::rowsKeptToOnePage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("rows");

    // About 14000 rows in one reply.
    QTest::newRow("camera list") << "/apiAppCamera/listCamera"
                                 << QJsonObject{{"bodyBytes", 1 << 20}} << 100;
    QTest::newRow("media list") << "/apiAppMedia/listSDMedias"
                                << QJsonObject{{"bodyBytes", 1 << 20}, {"chunked", true}} << 60;
    QTest::newRow("exactly the size limit")
        << "/apiAppCamera/listCamera"
        << QJsonObject{{"bodyBytes", double(ApiService::MaxReplyBytes)}} << 100;
    QJsonArray many;
    for (int i = 0; i < 250; ++i)
        many.append(QJsonObject{{"bindImei", QString::number(i)}});
    QTest::newRow("rows inside data")
        << "/apiAppCamera/listCamera"
        << QJsonObject{{"body",
                        QString::fromUtf8(QJsonDocument(QJsonObject{
                                                            {"code", 200},
                                                            {"data", QJsonObject{{"rows", many}}},
                                                        })
                                              .toJson(QJsonDocument::Compact))}}
        << 100;
}

void TestApiService::rowsKeptToOnePage()
{
    QFETCH(QString, path);
    QFETCH(QJsonObject, fault);
    QFETCH(int, rows);

    fault.insert("path", path);
    QVERIFY(m_emulator.setFault(fault));
    ApiService api;
    AWAIT(outcome,
          path.contains("Media") ? api.getListSDMedias("861234056000101", 1) : api.getCameraList());
    QVERIFY2(!outcome.failed, qPrintable(outcome.error));
    QVariantList kept = outcome.reply.value("rows").toList();
    if (kept.isEmpty())
        kept = outcome.reply.value("data").toMap().value("rows").toList();
    QCOMPARE(kept.size(), rows);
    // The first ones, in the order sent.
    QVERIFY(kept.first().toMap().value("bindImei").toString().endsWith("0"));
}

void TestApiService::storedTokenChecked_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("sent");

    QTest::newRow("CR LF and a header") << "T\r\nX-Evil: yes" << false;
    QTest::newRow("tab") << "tok\ten" << false;
    QTest::newRow("space at the start") << " token" << false;
    QTest::newRow("space at the end") << "token " << false;
    QTest::newRow("not ASCII") << "tök" << false;
    QTest::newRow("DEL") << "tok\x7f" << false;
    QTest::newRow("over 4096 characters") << QString(4097, 'x') << false;
    QTest::newRow("4096 characters") << QString(4096, 'x') << true;
    QTest::newRow("visible ASCII and inner spaces")
        << "a !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ z" << true;
}

void TestApiService::storedTokenChecked()
{
    QFETCH(QString, token);
    QFETCH(bool, sent);

    // Stored behind the session's back, as an older or damaged entry would be.
    QVERIFY(TestSession::storeToken(token));
    ApiService api;
    AWAIT(outcome, api.getCameraList());
    const QJsonObject headers = lastRequest(m_emulator).value("headers").toObject();
    QCOMPARE(headers.contains("token"), sent);
    if (sent)
        QCOMPARE(headers.value("token").toString(), token);
    QVERIFY(!headers.contains("x-evil"));
}

QTEST_GUILESS_MAIN(TestApiService)
#include "tst_apiservice.moc"
