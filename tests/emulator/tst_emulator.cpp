// The cloud emulator's own behaviour, over real HTTPS on loopback: the rules
// the client's tests rely on (sessions, refusals, kept state, codes) and the
// switches they use (faults, the request log).

#include "EmulatorProcess.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QString DemoEmail = QStringLiteral("demo@zeroziz.com");
const QString DemoPassword = QStringLiteral("Demo1234");
const QString DemoCamera = QStringLiteral("861234056000101");  // 210 media
const QString OtherCamera = QStringLiteral("861234056000201"); // the second account's
const QString SpareCamera = QStringLiteral("861234056000305"); // bound to nobody
const QString SpareCamera2 = QStringLiteral("861234056000306");

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

struct Result {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray body;
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    int code() const { return object().value(QStringLiteral("code")).toInt(-1); }
};

} // namespace

class TestEmulator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void refusesUntrustedClients();
    void refusesMissingOrUnknownToken_data();
    void refusesMissingOrUnknownToken();
    void loginGivesSeparateWorkingSessions();
    void refusesBadBindings_data();
    void refusesBadBindings();
    void keepsStateBetweenCalls();
    void validatesInputs_data();
    void validatesInputs();
    void pagesAndDeletesMedia();
    void registersAndResetsWithEmailedCodes();
    void storesUploadedAvatar();
    void injectsFaults_data();
    void injectsFaults();
    void faultCountRunsOut();
    void heldAnswerWaitsForRelease();
    void logsOperationRequests();

private:
    Result send(const QByteArray &method, const QString &path, const QByteArray &body = {},
                const QString &token = {}, const QByteArray &contentType = "application/json");
    Result post(const QString &path, const QJsonObject &body, const QString &token)
    {
        return send("POST", path, json(body), token);
    }
    Result finish(QNetworkReply *reply);
    QString login(const QString &email = DemoEmail, const QString &password = DemoPassword);
    QStringList cameraOrder(const QString &token);

    EmulatorProcess m_emulator;
    QNetworkAccessManager m_network;
};

Result TestEmulator::finish(QNetworkReply *reply)
{
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, reply, &QNetworkReply::abort);
    if (!reply->isFinished())
        loop.exec();
    Result result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (reply->isOpen())
        result.body = reply->readAll();
    reply->deleteLater();
    return result;
}

Result TestEmulator::send(const QByteArray &method, const QString &path, const QByteArray &body,
                          const QString &token, const QByteArray &contentType)
{
    QNetworkRequest request(m_emulator.url(path));
    request.setSslConfiguration(m_emulator.sslConfiguration());
    if (!token.isEmpty())
        request.setRawHeader("token", token.toUtf8());
    if (method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return finish(m_network.sendCustomRequest(request, method, body));
}

QString TestEmulator::login(const QString &email, const QString &password)
{
    const Result result =
        post(QStringLiteral("/apiAppUser/login"),
             {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}, {});
    return result.object().value(QStringLiteral("token")).toString();
}

QStringList TestEmulator::cameraOrder(const QString &token)
{
    const Result result =
        send("GET", QStringLiteral("/apiAppCamera/listCamera?pageNum=1&pageSize=100"), {}, token);
    QStringList order;
    for (const QJsonValue &row : result.object().value(QStringLiteral("rows")).toArray())
        order.append(row.toObject().value(QStringLiteral("bindImei")).toString());
    return order;
}

void TestEmulator::initTestCase()
{
    QVERIFY2(m_emulator.start(), qPrintable(m_emulator.lastError()));
}

void TestEmulator::init()
{
    QVERIFY2(m_emulator.reset(), qPrintable(m_emulator.lastError()));
}

void TestEmulator::refusesUntrustedClients()
{
    // A manager of its own: Qt keeps connections per host, and this one must
    // not share them with the trusting requests.
    QNetworkAccessManager untrusting;
    QNetworkRequest request(m_emulator.url(QStringLiteral("/apiAppUser/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    const Result result = finish(untrusting.post(request, QByteArray("{}")));
    QCOMPARE(result.error, QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(result.status, 0);
    QCOMPARE(m_emulator.requests().size(), 0);
}

void TestEmulator::refusesMissingOrUnknownToken_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("token");
    const QString unknown = QStringLiteral("0123456789abcdef0123456789abcdef");
    for (const QString &token : {QString(), unknown}) {
        const char *kind = token.isEmpty() ? "no token" : "unknown token";
        QTest::addRow("camera list, %s", kind)
            << QByteArray("GET")
            << QStringLiteral("/apiAppCamera/listCamera?pageNum=1&pageSize=100") << token;
        QTest::addRow("bind, %s", kind)
            << QByteArray("POST") << QStringLiteral("/apiAppCamera/addCamera") << token;
        QTest::addRow("media list, %s", kind)
            << QByteArray("GET")
            << QStringLiteral("/apiAppMedia/listSDMedias?imei=%1").arg(DemoCamera) << token;
        QTest::addRow("profile, %s", kind)
            << QByteArray("POST") << QStringLiteral("/apiAppUser/updateUserProfile") << token;
        QTest::addRow("stop live, %s", kind)
            << QByteArray("POST") << QStringLiteral("/apiAppCamera/stopLiveCamera") << token;
    }
    // A token with a scheme word in front is not the token.
    QTest::addRow("bearer prefix")
        << QByteArray("POST") << QStringLiteral("/apiAppCamera/statusCamera")
        << QStringLiteral("Bearer ") + unknown;
}

void TestEmulator::refusesMissingOrUnknownToken()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, token);
    const QByteArray body =
        method == "POST" ? json(QJsonObject{{QStringLiteral("imei"), DemoCamera}}) : QByteArray();
    const Result result = send(method, path, body, token);
    QCOMPARE(result.status, 200);
    QCOMPARE(result.code(), 401);
    QVERIFY(!result.object().value(QStringLiteral("msg")).toString().isEmpty());
    QVERIFY(!result.object().contains(QStringLiteral("rows")));
}

void TestEmulator::loginGivesSeparateWorkingSessions()
{
    const Result first = post(
        QStringLiteral("/apiAppUser/login"),
        {{QStringLiteral("email"), DemoEmail}, {QStringLiteral("password"), DemoPassword}}, {});
    QCOMPARE(first.status, 200);
    QVERIFY(first.contentType.startsWith("application/json"));
    QCOMPARE(first.code(), 200);
    const QJsonObject user = first.object().value(QStringLiteral("data")).toObject();
    QCOMPARE(user.value(QStringLiteral("username")).toString(), QStringLiteral("Demo Owner"));
    QCOMPARE(user.value(QStringLiteral("email")).toString(), DemoEmail);
    for (const char *key : {"avatar", "mobile", "phone", "userId", "createTime"})
        QVERIFY2(user.contains(QLatin1String(key)), key);

    const QString tokenA = first.object().value(QStringLiteral("token")).toString();
    const QString tokenB = login();
    QVERIFY(!tokenA.isEmpty());
    QVERIFY(tokenA != tokenB);
    QCOMPARE(cameraOrder(tokenA).size(), 13);
    QCOMPARE(cameraOrder(tokenB), cameraOrder(tokenA));
    // The other account sees only its own cameras.
    QCOMPARE(cameraOrder(login(QStringLiteral("ranger@zeroziz.com"), QStringLiteral("Ranger5678"))),
             (QStringList{OtherCamera, QStringLiteral("861234056000202")}));

    const Result wrong = post(QStringLiteral("/apiAppUser/login"),
                              {{QStringLiteral("email"), DemoEmail},
                               {QStringLiteral("password"), QStringLiteral("demo1234")}},
                              {});
    QCOMPARE(wrong.status, 200);
    QCOMPARE(wrong.code(), 500);
    QVERIFY(!wrong.object().value(QStringLiteral("msg")).toString().isEmpty());
    QVERIFY(!wrong.object().contains(QStringLiteral("token")));
}

void TestEmulator::refusesBadBindings_data()
{
    QTest::addColumn<QJsonValue>("imei");
    QTest::newRow("already mine") << QJsonValue(DemoCamera);
    QTest::newRow("another account's") << QJsonValue(OtherCamera);
    QTest::newRow("no such device") << QJsonValue(QStringLiteral("869999999999999"));
    QTest::newRow("empty") << QJsonValue(QString());
    QTest::newRow("number instead of text") << QJsonValue(861234056000305.0);
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
}

void TestEmulator::refusesBadBindings()
{
    QFETCH(QJsonValue, imei);
    const QString token = login();
    QJsonObject body;
    if (!imei.isUndefined())
        body.insert(QStringLiteral("imei"), imei);
    const Result result = post(QStringLiteral("/apiAppCamera/addCamera"), body, token);
    QCOMPARE(result.status, 200);
    QCOMPARE(result.code(), 500);
    QVERIFY(!result.object().value(QStringLiteral("msg")).toString().isEmpty());
    QCOMPARE(cameraOrder(token).size(), 13);
}

void TestEmulator::keepsStateBetweenCalls()
{
    const QString token = login();
    const QString bind = QStringLiteral("/apiAppCamera/addCamera");
    QCOMPARE(post(bind, {{QStringLiteral("imei"), SpareCamera}}, token).code(), 200);
    // The same device a second time is a duplicate now.
    QCOMPARE(post(bind, {{QStringLiteral("imei"), SpareCamera}}, token).code(), 500);
    QCOMPARE(post(QStringLiteral("/apiAppCamera/updateNameCamera"),
                  {{QStringLiteral("imei"), SpareCamera},
                   {QStringLiteral("cameraName"), QStringLiteral("Gate 7")}},
                  token)
                 .code(),
             200);
    QCOMPARE(post(QStringLiteral("/apiAppCamera/setLocationCamera"),
                  {{QStringLiteral("imei"), SpareCamera},
                   {QStringLiteral("longitude"), 119.75},
                   {QStringLiteral("latitude"), 30.5},
                   {QStringLiteral("locationName"), QStringLiteral("North gate")}},
                  token)
                 .code(),
             200);

    QStringList order = cameraOrder(token);
    QCOMPARE(order.size(), 14);
    QCOMPARE(order.last(), SpareCamera); // a new binding goes to the end
    const QJsonArray rows =
        send("GET", QStringLiteral("/apiAppCamera/listCamera?pageNum=1&pageSize=100"), {}, token)
            .object()
            .value(QStringLiteral("rows"))
            .toArray();
    const QJsonObject bound = rows.last().toObject();
    QCOMPARE(bound.value(QStringLiteral("cameraName")).toString(), QStringLiteral("Gate 7"));
    QCOMPARE(bound.value(QStringLiteral("latitude")).toDouble(), 30.5);
    QCOMPARE(bound.value(QStringLiteral("longitude")).toDouble(), 119.75);
    QCOMPARE(bound.value(QStringLiteral("locationName")).toString(), QStringLiteral("North gate"));

    // A new order is the one listed from then on.
    std::reverse(order.begin(), order.end());
    QJsonArray orderBody;
    for (qsizetype i = 0; i < order.size(); ++i)
        orderBody.append(QJsonObject{{QStringLiteral("imei"), order.at(i)},
                                     {QStringLiteral("sortIndex"), double(i + 1)}});
    QCOMPARE(
        send("POST", QStringLiteral("/apiAppCamera/updateSortOrderCamera"), json(orderBody), token)
            .code(),
        200);
    QCOMPARE(cameraOrder(token), order);
    QCOMPARE(cameraOrder(login()), order); // kept by the service, not the session

    // Saved settings come back, unknown keys included, awaiting the camera.
    const QString settingsPath = QStringLiteral("/apiAppCamera/settingsCamera");
    QJsonObject settings = post(settingsPath, {{QStringLiteral("imei"), DemoCamera}}, token)
                               .object()
                               .value(QStringLiteral("data"))
                               .toObject();
    QVERIFY(settings.contains(QStringLiteral("workMode")));
    settings.insert(QStringLiteral("pirSensitivity"), QStringLiteral("low"));
    settings.insert(QStringLiteral("workTimeStartHour"), QStringLiteral("07"));
    settings.insert(QStringLiteral("vendorExtra"), QStringLiteral("kept"));
    QCOMPARE(post(QStringLiteral("/apiAppCamera/updateSettingsCamera"), settings, token).code(),
             200);
    const QJsonObject saved = post(settingsPath, {{QStringLiteral("imei"), DemoCamera}}, token)
                                  .object()
                                  .value(QStringLiteral("data"))
                                  .toObject();
    QCOMPARE(saved.value(QStringLiteral("pirSensitivity")).toString(), QStringLiteral("low"));
    QCOMPARE(saved.value(QStringLiteral("workTimeStartHour")).toInt(), 7);
    QCOMPARE(saved.value(QStringLiteral("vendorExtra")).toString(), QStringLiteral("kept"));
    QCOMPARE(saved.value(QStringLiteral("waitSynced")).toInt(), 1);

    // The nickname is kept for the next sign-in.
    QJsonObject user =
        post(QStringLiteral("/apiAppUser/login"),
             {{QStringLiteral("email"), DemoEmail}, {QStringLiteral("password"), DemoPassword}}, {})
            .object()
            .value(QStringLiteral("data"))
            .toObject();
    user.insert(QStringLiteral("username"), QStringLiteral("Ranger Demo"));
    QCOMPARE(post(QStringLiteral("/apiAppUser/updateUserProfile"), user, token).code(), 200);
    const QJsonObject again =
        post(QStringLiteral("/apiAppUser/login"),
             {{QStringLiteral("email"), DemoEmail}, {QStringLiteral("password"), DemoPassword}}, {})
            .object()
            .value(QStringLiteral("data"))
            .toObject();
    QCOMPARE(again.value(QStringLiteral("username")).toString(), QStringLiteral("Ranger Demo"));

    // Unbinding takes the camera off the list; reset brings the seed back.
    QCOMPARE(post(QStringLiteral("/apiAppCamera/delCamera"),
                  {{QStringLiteral("imei"), SpareCamera}}, token)
                 .code(),
             200);
    QVERIFY(!cameraOrder(token).contains(SpareCamera));
    QVERIFY(m_emulator.reset());
    QCOMPARE(cameraOrder(token).size(), 0); // sessions end with a reset
    QCOMPARE(cameraOrder(login()).size(), 13);
}

void TestEmulator::validatesInputs_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    const QByteArray imei = DemoCamera.toLatin1();
    QTest::newRow("longitude as text")
        << QStringLiteral("/apiAppCamera/setLocationCamera")
        << QByteArray(R"({"imei":")" + imei +
                      R"(","longitude":"119.5","latitude":30.2,"locationName":"x"})");
    QTest::newRow("latitude out of range")
        << QStringLiteral("/apiAppCamera/setLocationCamera")
        << QByteArray(R"({"imei":")" + imei +
                      R"(","longitude":119.5,"latitude":95,"locationName":"x"})");
    QTest::newRow("settings without imei")
        << QStringLiteral("/apiAppCamera/settingsCamera") << QByteArray("{}");
    QTest::newRow("camera of another account")
        << QStringLiteral("/apiAppCamera/statusCamera")
        << QByteArray(R"({"imei":")" + OtherCamera.toLatin1() + R"("})");
    QTest::newRow("order as an object")
        << QStringLiteral("/apiAppCamera/updateSortOrderCamera")
        << QByteArray(R"({"imei":")" + imei + R"(","sortIndex":1})");
    QTest::newRow("order with an unknown camera")
        << QStringLiteral("/apiAppCamera/updateSortOrderCamera")
        << QByteArray(R"([{"imei":")" + imei +
                      R"(","sortIndex":1},{"imei":"869999999999999","sortIndex":2}])");
    QTest::newRow("deleteAll as text")
        << QStringLiteral("/apiAppMedia/deleteSDMedias")
        << QByteArray(R"({"imei":")" + imei + R"(","deleteAll":"true","ids":[]})");
    QTest::newRow("ids missing") << QStringLiteral("/apiAppMedia/deleteSDMedias")
                                 << QByteArray(R"({"imei":")" + imei + R"(","deleteAll":false})");
    QTest::newRow("no HD copy") << QStringLiteral("/apiAppMedia/getHdFile")
                                << QByteArray(R"({"imei":")" + imei +
                                              R"(","mediaId":"20002","fileType":"0"})");
    QTest::newRow("not JSON") << QStringLiteral("/apiAppCamera/addCamera") << QByteArray("imei=1");
    QTest::newRow("settings hour out of range")
        << QStringLiteral("/apiAppCamera/updateSettingsCamera")
        << QByteArray(R"({"imei":")" + imei + R"(","workTimeStartHour":"24"})");
    QTest::newRow("live view of an offline camera") << QStringLiteral("/apiAppCamera/liveCamera")
                                                    << QByteArray(R"({"imei":"861234056000103"})");
    QTest::newRow("live view of a Q530") << QStringLiteral("/apiAppCamera/liveCamera")
                                         << QByteArray(R"({"imei":"861234056000104"})");
}

void TestEmulator::validatesInputs()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    const QString token = login();
    m_emulator.clearRequests();
    const Result result = send("POST", path, body, token);
    QCOMPARE(result.status, 200);
    QCOMPARE(result.code(), 500);
    QVERIFY(!result.object().value(QStringLiteral("msg")).toString().isEmpty());
    QVERIFY(!result.object().contains(QStringLiteral("playUrl")));
    // A refused location leaves the camera where it was.
    const QJsonArray rows =
        send("GET", QStringLiteral("/apiAppCamera/listCamera?pageNum=1&pageSize=100"), {}, token)
            .object()
            .value(QStringLiteral("rows"))
            .toArray();
    QCOMPARE(rows.first().toObject().value(QStringLiteral("latitude")).toDouble(), 30.3456);
}

void TestEmulator::pagesAndDeletesMedia()
{
    const QString token = login();
    auto page = [&](int number) {
        return send("GET",
                    QStringLiteral("/apiAppMedia/listSDMedias?imei=%1&pageNum=%2&pageSize=60"
                                   "&orderByColumn=capture_time&isAsc=desc")
                        .arg(DemoCamera)
                        .arg(number),
                    {}, token)
            .object();
    };
    QJsonArray all;
    for (int number = 1; number <= 4; ++number) {
        const QJsonObject reply = page(number);
        QCOMPARE(reply.value(QStringLiteral("code")).toInt(), 200);
        QCOMPARE(reply.value(QStringLiteral("total")).toInt(), 210);
        for (const QJsonValue &row : reply.value(QStringLiteral("rows")).toArray())
            all.append(row);
        QCOMPARE(reply.value(QStringLiteral("rows")).toArray().size(), number < 4 ? 60 : 30);
    }
    QCOMPARE(page(5).value(QStringLiteral("rows")).toArray().size(), 0);
    for (qsizetype i = 1; i < all.size(); ++i) {
        QVERIFY(all.at(i - 1).toObject().value(QStringLiteral("captureTime")).toString() >=
                all.at(i).toObject().value(QStringLiteral("captureTime")).toString());
    }
    const QJsonObject newest = all.first().toObject();
    for (const char *key :
         {"id", "mediaId", "fileType", "filePath", "captureTime", "hasHd", "dirNum", "mediaNum"})
        QVERIFY2(newest.contains(QLatin1String(key)), key);
    QVERIFY(newest.value(QStringLiteral("filePath"))
                .toString()
                .startsWith(m_emulator.baseUrl() + "/files/"));

    const QString first =
        QString::number(all.at(0).toObject().value(QStringLiteral("id")).toInteger());
    const QString second =
        QString::number(all.at(1).toObject().value(QStringLiteral("id")).toInteger());
    QCOMPARE(post(QStringLiteral("/apiAppMedia/deleteSDMedias"),
                  {{QStringLiteral("imei"), DemoCamera},
                   {QStringLiteral("deleteAll"), false},
                   {QStringLiteral("ids"), QJsonArray{first, second}}},
                  token)
                 .code(),
             200);
    const QJsonObject after = page(1);
    QCOMPARE(after.value(QStringLiteral("total")).toInt(), 208);
    QCOMPARE(after.value(QStringLiteral("rows")).toArray().first(), all.at(2));

    QCOMPARE(post(QStringLiteral("/apiAppMedia/deleteSDMedias"),
                  {{QStringLiteral("imei"), DemoCamera},
                   {QStringLiteral("deleteAll"), true},
                   {QStringLiteral("ids"), QJsonArray()}},
                  token)
                 .code(),
             200);
    QCOMPARE(page(1).value(QStringLiteral("total")).toInt(), 0);
}

void TestEmulator::registersAndResetsWithEmailedCodes()
{
    const QString email = QStringLiteral("new.ranger+1@example.org");
    const QString sendRegister = QStringLiteral("/apiAppUser/sendRegisterCode");
    const QString registerPath = QStringLiteral("/apiAppUser/register");
    QCOMPARE(post(sendRegister, {{QStringLiteral("email"), DemoEmail}}, {}).code(), 500); // taken
    QCOMPARE(
        post(sendRegister, {{QStringLiteral("email"), QStringLiteral("no-at-sign")}}, {}).code(),
        500);
    QVERIFY(m_emulator.lastCode(DemoEmail).isEmpty());

    QCOMPARE(post(sendRegister, {{QStringLiteral("email"), email}}, {}).code(), 200);
    const QString code = m_emulator.lastCode(email);
    QCOMPARE(code.size(), 6);
    QVERIFY(code.toInt() >= 0 && code.count(QRegularExpression(QStringLiteral("\\d"))) == 6);
    QCOMPARE(m_emulator.waitForConsoleLine(QStringLiteral("verification code for %1").arg(email)),
             QStringLiteral("verification code for %1 (register): %2").arg(email, code));

    const QString wrongCode =
        code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    const auto registration = [&](const QString &withCode) {
        return post(registerPath,
                    {{QStringLiteral("email"), email},
                     {QStringLiteral("password"), QStringLiteral("Trail2026")},
                     {QStringLiteral("code"), withCode}},
                    {});
    };
    QCOMPARE(registration(wrongCode).code(), 500);
    QVERIFY(login(email, QStringLiteral("Trail2026")).isEmpty());
    QCOMPARE(registration(code).code(), 200);
    QVERIFY(!login(email, QStringLiteral("Trail2026")).isEmpty());
    QCOMPARE(registration(code).code(), 500); // registered already, and the code is spent

    QCOMPARE(
        post(QStringLiteral("/apiAppUser/sendResetPwdCode"), {{QStringLiteral("email"), email}}, {})
            .code(),
        200);
    const QString resetCode = m_emulator.lastCode(email);
    QVERIFY(!resetCode.isEmpty());
    QCOMPARE(post(QStringLiteral("/apiAppUser/resetPassword"),
                  {{QStringLiteral("email"), email},
                   {QStringLiteral("password"), QStringLiteral("Forest2027")},
                   {QStringLiteral("code"), resetCode}},
                  {})
                 .code(),
             200);
    QVERIFY(login(email, QStringLiteral("Trail2026")).isEmpty());
    QVERIFY(!login(email, QStringLiteral("Forest2027")).isEmpty());
}

void TestEmulator::storesUploadedAvatar()
{
    const QString token = login();
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(300, '\x07');
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"me.png\""));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    part.setBody(picture);
    multiPart->append(part);
    QNetworkRequest request(m_emulator.url(QStringLiteral("/apiAppUser/updateAvatar")));
    request.setSslConfiguration(m_emulator.sslConfiguration());
    request.setRawHeader("token", token.toUtf8());
    QNetworkReply *reply = m_network.post(request, multiPart);
    multiPart->setParent(reply);
    const Result result = finish(reply);
    QCOMPARE(result.code(), 200);
    const QString avatar = result.object()
                               .value(QStringLiteral("data"))
                               .toObject()
                               .value(QStringLiteral("avatar"))
                               .toString();
    QVERIFY(avatar.startsWith(m_emulator.baseUrl() + QStringLiteral("/files/avatars/")));

    const Result file = send("GET", QUrl(avatar).path());
    QCOMPARE(file.status, 200);
    QCOMPARE(file.body, picture);
    QCOMPARE(file.contentType, QByteArray("image/png"));

    const QJsonObject user =
        post(QStringLiteral("/apiAppUser/login"),
             {{QStringLiteral("email"), DemoEmail}, {QStringLiteral("password"), DemoPassword}}, {})
            .object()
            .value(QStringLiteral("data"))
            .toObject();
    QCOMPARE(user.value(QStringLiteral("avatar")).toString(), avatar);
}

void TestEmulator::injectsFaults_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body"); // empty: the normal sign-in reply

    QTest::newRow("delay") << QJsonObject{{QStringLiteral("delayMs"), 1500}} << 200
                           << QNetworkReply::NoError << QByteArray("application/json")
                           << QByteArray();
    QTest::newRow("status") << QJsonObject{{QStringLiteral("status"), 503}} << 503
                            << QNetworkReply::ServiceUnavailableError
                            << QByteArray("application/json")
                            << QByteArray(R"({"code":503,"msg":"injected"})");
    QTest::newRow("text body")
        << QJsonObject{{QStringLiteral("body"), QStringLiteral("<html>busy</html>")},
                       {QStringLiteral("contentType"), QStringLiteral("text/html")}}
        << 200 << QNetworkReply::NoError << QByteArray("text/html")
        << QByteArray("<html>busy</html>");
    QTest::newRow("refusal") << QJsonObject{{QStringLiteral("refusal"),
                                             QJsonObject{{QStringLiteral("code"), 500},
                                                         {QStringLiteral("msg"),
                                                          QStringLiteral("Server busy")}}}}
                             << 200 << QNetworkReply::NoError << QByteArray("application/json")
                             << QByteArray(R"({"code":500,"msg":"Server busy"})");
    QTest::newRow("drop") << QJsonObject{{QStringLiteral("drop"), true}} << 0
                          << QNetworkReply::RemoteHostClosedError << QByteArray() << QByteArray();
    QTest::newRow("delay then drop")
        << QJsonObject{{QStringLiteral("drop"), true}, {QStringLiteral("delayMs"), 300}} << 0
        << QNetworkReply::RemoteHostClosedError << QByteArray() << QByteArray();
}

void TestEmulator::injectsFaults()
{
    QFETCH(QJsonObject, fault);
    QFETCH(int, status);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    fault.insert(QStringLiteral("path"), QStringLiteral("/apiAppUser/login"));
    QVERIFY2(m_emulator.setFault(fault), qPrintable(m_emulator.lastError()));
    const Result result = post(
        QStringLiteral("/apiAppUser/login"),
        {{QStringLiteral("email"), DemoEmail}, {QStringLiteral("password"), DemoPassword}}, {});
    QCOMPARE(result.error, error);
    QCOMPARE(result.status, status);
    QCOMPARE(result.contentType, contentType);
    if (body.isEmpty() && status == 200)
        QVERIFY(!result.object().value(QStringLiteral("token")).toString().isEmpty());
    else
        QCOMPARE(result.body, body);
    // Faulted or not, the request was received and logged. Qt sends a
    // request again when a kept-alive connection closes without a reply, so a
    // drop may be seen more than once.
    const qsizetype received = m_emulator.requestsTo(QStringLiteral("/apiAppUser/login")).size();
    QVERIFY(received >= 1);
    if (error != QNetworkReply::RemoteHostClosedError)
        QCOMPARE(received, 1);
    // Only the faulted path misbehaves, and clearing ends it.
    QCOMPARE(post(QStringLiteral("/apiAppUser/sendResetPwdCode"),
                  {{QStringLiteral("email"), DemoEmail}}, {})
                 .code(),
             200);
    m_emulator.clearFaults();
    QVERIFY(!login().isEmpty());
}

void TestEmulator::faultCountRunsOut()
{
    QVERIFY(m_emulator.setFault({{QStringLiteral("path"), QStringLiteral("/apiAppUser/login")},
                                 {QStringLiteral("status"), 502},
                                 {QStringLiteral("count"), 2}}));
    const QJsonObject credentials{{QStringLiteral("email"), DemoEmail},
                                  {QStringLiteral("password"), DemoPassword}};
    QCOMPARE(post(QStringLiteral("/apiAppUser/login"), credentials, {}).status, 502);
    QCOMPARE(post(QStringLiteral("/apiAppUser/login"), credentials, {}).status, 502);
    QCOMPARE(post(QStringLiteral("/apiAppUser/login"), credentials, {}).code(), 200);

    // A delayed reply holds back only its own request, and a client that
    // gives up on it leaves the emulator serving.
    QVERIFY(m_emulator.setFault({{QStringLiteral("path"), QStringLiteral("/apiAppUser/login")},
                                 {QStringLiteral("delayMs"), 120000}}));
    QNetworkRequest request(m_emulator.url(QStringLiteral("/apiAppUser/login")));
    request.setSslConfiguration(m_emulator.sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply *slow = m_network.post(request, json(credentials));
    QSignalSpy slowFinished(slow, &QNetworkReply::finished);
    QCOMPARE(post(QStringLiteral("/apiAppUser/sendResetPwdCode"),
                  {{QStringLiteral("email"), DemoEmail}}, {})
                 .code(),
             200);
    QCOMPARE(slowFinished.count(), 0);
    slow->abort();
    QCOMPARE(finish(slow).error, QNetworkReply::OperationCanceledError);
    m_emulator.clearFaults();
    QVERIFY(!login().isEmpty());
}

// A held request reaches the model only when it is released, and holds back nothing else.
void TestEmulator::heldAnswerWaitsForRelease()
{
    const QString token = login();
    const QString path = QStringLiteral("/apiAppCamera/updateNameCamera");
    const QString imei = QStringLiteral("861234056000101");
    QVERIFY2(m_emulator.hold(path), qPrintable(m_emulator.lastError()));

    QNetworkRequest request(m_emulator.url(path));
    request.setSslConfiguration(m_emulator.sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    request.setRawHeader("token", token.toUtf8());
    QNetworkReply *held = m_network.post(
        request, json({{QStringLiteral("imei"), imei}, {QStringLiteral("cameraName"), "Held"}}));
    QTRY_COMPARE(m_emulator.heldCount(path), 1);
    QCOMPARE(m_emulator.requestsTo(path).size(), 1);
    QVERIFY(!held->isFinished());
    QCOMPARE(m_emulator.device(imei)
                 .value(QStringLiteral("camera"))
                 .toObject()
                 .value(QStringLiteral("cameraName"))
                 .toString(),
             QStringLiteral("Ridge Trail North"));
    // The hold was for one request: the next one of the path answers at once.
    QCOMPARE(post(path, {{QStringLiteral("imei"), imei}, {QStringLiteral("cameraName"), "Next"}},
                  token)
                 .code(),
             200);

    QCOMPARE(m_emulator.release(path), 1);
    const Result result = finish(held);
    QCOMPARE(result.code(), 200);
    QCOMPARE(m_emulator.device(imei)
                 .value(QStringLiteral("camera"))
                 .toObject()
                 .value(QStringLiteral("cameraName"))
                 .toString(),
             QStringLiteral("Held"));
    QCOMPARE(m_emulator.heldCount(path), 0);
    QCOMPARE(m_emulator.release(), 0);
}

void TestEmulator::logsOperationRequests()
{
    const QString token = login();
    m_emulator.clearRequests();
    send("GET", QStringLiteral("/apiAppCamera/listCamera?pageNum=1&pageSize=100"), {}, token);
    const QByteArray orderBody = R"([{"imei":"861234056000101","sortIndex":1}])";
    send("POST", QStringLiteral("/apiAppCamera/updateSortOrderCamera"), orderBody, token);
    m_emulator.requests(); // control requests are not logged
    send("GET", QStringLiteral("/files/nothing-here.jpg"));

    const QJsonArray log = m_emulator.requests();
    QCOMPARE(log.size(), 2);
    const QJsonObject list = log.at(0).toObject();
    QCOMPARE(list.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    QCOMPARE(list.value(QStringLiteral("path")).toString(),
             QStringLiteral("/apiAppCamera/listCamera"));
    QCOMPARE(list.value(QStringLiteral("query")).toString(),
             QStringLiteral("pageNum=1&pageSize=100"));
    QCOMPARE(list.value(QStringLiteral("queryItems")).toArray(),
             (QJsonArray{QJsonArray{QStringLiteral("pageNum"), QStringLiteral("1")},
                         QJsonArray{QStringLiteral("pageSize"), QStringLiteral("100")}}));
    QCOMPARE(
        list.value(QStringLiteral("headers")).toObject().value(QStringLiteral("token")).toString(),
        token);

    const QJsonObject order = log.at(1).toObject();
    QCOMPARE(order.value(QStringLiteral("body")).toString().toUtf8(), orderBody);
    QCOMPARE(
        QByteArray::fromBase64(order.value(QStringLiteral("bodyBase64")).toString().toLatin1()),
        orderBody);
    QCOMPARE(order.value(QStringLiteral("contentType")).toString(),
             QStringLiteral("application/json"));
    QCOMPARE(order.value(QStringLiteral("headers"))
                 .toObject()
                 .value(QStringLiteral("content-type"))
                 .toString(),
             QStringLiteral("application/json"));
}

QTEST_GUILESS_MAIN(TestEmulator)
#include "tst_emulator.moc"
