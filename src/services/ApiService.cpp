#include "ApiService.h"

#include "ApiLogFormatter.h"
#include "OrderedJson.h"
#include "app/AppConfig.h"
#include "platform/CredentialStore.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

Q_LOGGING_CATEGORY(lcApi, "zeroziz.api", QtInfoMsg)

namespace {

bool isJsonContentType(const QByteArray &header)
{
    const QByteArray type = header.split(';').first().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type.endsWith("+json");
}

// Quotes a file name for a Content-Disposition parameter.
QByteArray quotedFileName(const QString &name)
{
    QByteArray utf8 = name.toUtf8();
    utf8.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + utf8 + '"';
}

} // namespace

struct ApiService::Request {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QByteArray body;
    QByteArray contentType;              // empty: none of its own
    bool jsonBody = false;               // body is a JSON object or array
    QHttpMultiPart *multipart = nullptr; // owned by the call once sent
    bool neverFails = false;
};

ApiService::ApiService(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)),
      m_baseUrl(AppConfig::current().apiBaseUrl)
{
    m_network->setTransferTimeout(TimeoutMs);
}

ApiService::~ApiService() = default;

// --- operations, in the order of the cloud's catalogue ---

ApiCall *ApiService::login(const QString &email, const QString &password)
{
    return postObject(QStringLiteral("/apiAppUser/login"),
                      {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
}

ApiCall *ApiService::registerAccount(const QString &email, const QString &password,
                                     const QString &code)
{
    return postObject(QStringLiteral("/apiAppUser/register"),
                      {{QStringLiteral("email"), email},
                       {QStringLiteral("password"), password},
                       {QStringLiteral("code"), code}});
}

ApiCall *ApiService::sendRegisterCode(const QString &email)
{
    return postObject(QStringLiteral("/apiAppUser/sendRegisterCode"),
                      {{QStringLiteral("email"), email}});
}

ApiCall *ApiService::sendResetPwdCode(const QString &email)
{
    return postObject(QStringLiteral("/apiAppUser/sendResetPwdCode"),
                      {{QStringLiteral("email"), email}});
}

ApiCall *ApiService::resetPassword(const QString &email, const QString &password,
                                   const QString &code)
{
    return postObject(QStringLiteral("/apiAppUser/resetPassword"),
                      {{QStringLiteral("email"), email},
                       {QStringLiteral("password"), password},
                       {QStringLiteral("code"), code}});
}

ApiCall *ApiService::updatePassword(const QString &oldPassword, const QString &newPassword)
{
    return postObject(QStringLiteral("/apiAppUser/updatePassword"),
                      {{QStringLiteral("oldPassword"), oldPassword},
                       {QStringLiteral("newPassword"), newPassword}});
}

ApiCall *ApiService::updateUserProfile(const QVariantMap &profile)
{
    return postJson(
        QStringLiteral("/apiAppUser/updateUserProfile"),
        QJsonDocument(QJsonObject::fromVariantMap(profile)).toJson(QJsonDocument::Compact));
}

ApiCall *ApiService::updateAvatar(const QString &filePath)
{
    Request request;
    request.method = "POST";
    request.path = QStringLiteral("/apiAppUser/updateAvatar");

    auto *file = new QFile(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        const QString error =
            QStringLiteral("Cannot read the picture %1: %2").arg(filePath, file->errorString());
        delete file;
        auto *call = new ApiCall(this);
        QTimer::singleShot(0, call, [this, call, error] { raise(call, error); });
        return call;
    }
    const QString fileName = QFileInfo(filePath).fileName();
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const QString contentType =
        mime.isDefault() ? QStringLiteral("application/octet-stream") : mime.name();

    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      "form-data; name=\"file\"; filename=" + quotedFileName(fileName));
    part.setRawHeader("Content-Type", contentType.toLatin1());
    part.setBodyDevice(file);
    file->setParent(multipart);
    multipart->append(part);
    request.multipart = multipart;
    return send(std::move(request));
}

ApiCall *ApiService::getCameraList()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("pageNum"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("100"));
    return get(QStringLiteral("/apiAppCamera/listCamera"), query);
}

ApiCall *ApiService::addCamera(const QString &imei)
{
    return postObject(QStringLiteral("/apiAppCamera/addCamera"), {{QStringLiteral("imei"), imei}});
}

ApiCall *ApiService::deleteCamera(const QString &imei)
{
    return postObject(QStringLiteral("/apiAppCamera/delCamera"), {{QStringLiteral("imei"), imei}});
}

ApiCall *ApiService::updateNameCamera(const QString &imei, const QString &cameraName)
{
    return postObject(QStringLiteral("/apiAppCamera/updateNameCamera"),
                      {{QStringLiteral("imei"), imei}, {QStringLiteral("cameraName"), cameraName}});
}

ApiCall *ApiService::updateSortOrderCamera(const QVariantList &order)
{
    // A bare array; each entry names the camera first, then its place.
    QByteArray json("[");
    bool first = true;
    for (const QVariant &entry : order) {
        const QJsonObject object = QJsonObject::fromVariantMap(entry.toMap());
        OrderedJson::Members members;
        for (const QString &key : {QStringLiteral("imei"), QStringLiteral("sortIndex")}) {
            if (object.contains(key))
                members.append({key, object.value(key)});
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() != QLatin1String("imei") && it.key() != QLatin1String("sortIndex"))
                members.append({it.key(), it.value()});
        }
        if (!first)
            json += ',';
        first = false;
        json += OrderedJson::encodeObject(members);
    }
    json += ']';
    return postJson(QStringLiteral("/apiAppCamera/updateSortOrderCamera"), json);
}

ApiCall *ApiService::getCameraSettings(const QString &imei)
{
    return postObject(QStringLiteral("/apiAppCamera/settingsCamera"),
                      {{QStringLiteral("imei"), imei}});
}

ApiCall *ApiService::updateCameraSettings(const QVariantMap &settings)
{
    return postJson(
        QStringLiteral("/apiAppCamera/updateSettingsCamera"),
        QJsonDocument(QJsonObject::fromVariantMap(settings)).toJson(QJsonDocument::Compact));
}

ApiCall *ApiService::getStatusCamera(const QString &imei)
{
    return postObject(QStringLiteral("/apiAppCamera/statusCamera"),
                      {{QStringLiteral("imei"), imei}});
}

ApiCall *ApiService::setLocationCamera(const QString &imei, const QString &locationName,
                                       double latitude, double longitude)
{
    return postObject(QStringLiteral("/apiAppCamera/setLocationCamera"),
                      {{QStringLiteral("imei"), imei},
                       {QStringLiteral("longitude"), longitude},
                       {QStringLiteral("latitude"), latitude},
                       {QStringLiteral("locationName"), locationName}});
}

ApiCall *ApiService::getLiveCamera(const QString &imei)
{
    return postObject(QStringLiteral("/apiAppCamera/liveCamera"), {{QStringLiteral("imei"), imei}});
}

ApiCall *ApiService::stopLiveCamera(const QString &imei)
{
    Request request;
    request.method = "POST";
    request.path = QStringLiteral("/apiAppCamera/stopLiveCamera");
    request.body = OrderedJson::encodeObject({{QStringLiteral("imei"), imei}});
    request.jsonBody = true;
    request.neverFails = true;
    return send(std::move(request));
}

ApiCall *ApiService::getListSDMedias(const QString &imei, int pageNum)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("imei"), imei);
    query.addQueryItem(QStringLiteral("pageNum"), QString::number(pageNum));
    query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("60"));
    query.addQueryItem(QStringLiteral("orderByColumn"), QStringLiteral("capture_time"));
    query.addQueryItem(QStringLiteral("isAsc"), QStringLiteral("desc"));
    return get(QStringLiteral("/apiAppMedia/listSDMedias"), query);
}

ApiCall *ApiService::deleteSDMedias(const QString &imei, bool deleteAll, const QStringList &ids)
{
    return postObject(QStringLiteral("/apiAppMedia/deleteSDMedias"),
                      {{QStringLiteral("imei"), imei},
                       {QStringLiteral("deleteAll"), deleteAll},
                       {QStringLiteral("ids"), QJsonArray::fromStringList(ids)}});
}

ApiCall *ApiService::getHdFile(const QString &imei, const QString &mediaId, const QString &fileType)
{
    return postObject(QStringLiteral("/apiAppMedia/getHdFile"),
                      {{QStringLiteral("imei"), imei},
                       {QStringLiteral("mediaId"), mediaId},
                       {QStringLiteral("fileType"), fileType}});
}

ApiCall *ApiService::reqHdFile(const QString &imei, const QString &mediaId, const QString &fileType,
                               const QString &dirNum, const QString &mediaNum)
{
    return postObject(QStringLiteral("/apiAppMedia/reqHdFile"),
                      {{QStringLiteral("imei"), imei},
                       {QStringLiteral("mediaId"), mediaId},
                       {QStringLiteral("fileType"), fileType},
                       {QStringLiteral("dirNum"), dirNum},
                       {QStringLiteral("mediaNum"), mediaNum}});
}

ApiCall *ApiService::takePhoto(const QString &imei)
{
    return postObject(QStringLiteral("/apiAppMedia/takePhoto"), {{QStringLiteral("imei"), imei}});
}

ApiCall *ApiService::reportStatus(const QString &imei)
{
    return postObject(QStringLiteral("/apiAppMedia/reportStatus"),
                      {{QStringLiteral("imei"), imei}});
}

ApiCall *ApiService::formatSdCard(const QString &imei)
{
    return postObject(QStringLiteral("/apiAppMedia/formatSdcard"),
                      {{QStringLiteral("imei"), imei}});
}

ApiCall *ApiService::fwDownload(const QString &imei, const QString &fwVerName)
{
    return postObject(QStringLiteral("/apiAppMedia/fwDownload"),
                      {{QStringLiteral("imei"), imei}, {QStringLiteral("fwVerName"), fwVerName}});
}

// --- the request pipeline ---

ApiCall *ApiService::get(const QString &path, const QUrlQuery &query)
{
    Request request;
    request.method = "GET";
    request.path = path;
    request.query = query;
    return send(std::move(request));
}

ApiCall *ApiService::postObject(const QString &path, const OrderedBody &body)
{
    return postJson(path, OrderedJson::encodeObject(body));
}

ApiCall *ApiService::postJson(const QString &path, const QByteArray &json)
{
    Request request;
    request.method = "POST";
    request.path = path;
    request.body = json;
    request.jsonBody = true;
    return send(std::move(request));
}

ApiCall *ApiService::send(Request request)
{
    auto *call = new ApiCall(this);
    if (request.multipart)
        request.multipart->setParent(call);

    if (m_baseUrl.isEmpty()) {
        const QString error = AppConfig::missingBaseUrlMessage();
        const bool quiet = request.neverFails;
        QTimer::singleShot(0, call, [this, call, error, quiet] {
            if (quiet)
                call->succeed({});
            else
                raise(call, error);
        });
        return call;
    }

    // Asked afresh for every request, so a sign-in or sign-out through any
    // instance applies to the very next request of all of them.
    CredentialStore::instance().readToken(call,
                                          [this, call, request](const QString &token, bool found) {
                                              dispatch(call, request, found ? token : QString());
                                          });
    return call;
}

void ApiService::dispatch(ApiCall *call, const Request &request, const QString &token)
{
    QUrl url(m_baseUrl + request.path);
    if (!request.query.isEmpty())
        url.setQuery(request.query);

    QNetworkRequest networkRequest(url);
    networkRequest.setTransferTimeout(TimeoutMs);
    // 1. Content type: JSON bodies get one unless they carry their own; the
    //    multipart body sets its own with the boundary.
    if (request.jsonBody) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 request.contentType.isEmpty() ? QByteArray("application/json")
                                                               : request.contentType);
    }
    // 2. Token, exactly as stored; no header at all without one.
    if (!token.isEmpty())
        networkRequest.setRawHeader("token", token.toUtf8());

        // 3. Debug log.
#ifdef ZEROZIZ_DEBUG_LOG
    qCDebug(lcApi).noquote() << ApiLogFormatter::describeRequest(
        QString::fromLatin1(request.method), url.toString(),
        ApiLogFormatter::requestHeaders(networkRequest),
        request.multipart ? QByteArray("<multipart>") : request.body);
#endif

    // 4. Send, trusting what the deployment trusts.
    AppConfig::awaitTlsTrust();
    QNetworkReply *reply = nullptr;
    if (request.multipart)
        reply = m_network->post(networkRequest, request.multipart);
    else if (request.method == "GET")
        reply = m_network->get(networkRequest);
    else
        reply = m_network->post(networkRequest, request.body);
    reply->setParent(call);

    const QString method = QString::fromLatin1(request.method);
    const bool neverFails = request.neverFails;
    connect(reply, &QNetworkReply::finished, call, [this, call, reply, method, neverFails] {
        if (neverFails) {
            // Leaving a live view must never report a failure, whatever happened.
            reply->deleteLater();
            call->succeed({});
            return;
        }
        handleReply(call, reply, method);
    });
}

void ApiService::handleReply(ApiCall *call, QNetworkReply *reply, const QString &method)
{
    reply->deleteLater();
    const QString url = reply->url().toString();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = reply->readAll();

    if (!statusAttribute.isValid()) {
        // No HTTP answer at all: the connection failed, was dropped or timed out.
        QString error;
        if (reply->error() == QNetworkReply::OperationCanceledError ||
            reply->error() == QNetworkReply::TimeoutError) {
            error = QStringLiteral("The cloud service did not answer within %1 seconds")
                        .arg(TimeoutMs / 1000);
        } else {
            error = QStringLiteral("Cannot reach the cloud service: %1").arg(reply->errorString());
        }
#ifdef ZEROZIZ_DEBUG_LOG
        qCDebug(lcApi).noquote() << ApiLogFormatter::describeError(method, url, error);
#endif
        raise(call, error);
        return;
    }

    const int status = statusAttribute.toInt();
#ifdef ZEROZIZ_DEBUG_LOG
    qCDebug(lcApi).noquote() << ApiLogFormatter::describeReply(
        status, ApiLogFormatter::replyHeaders(reply), body);
#else
    Q_UNUSED(method)
#endif
    if (status < 200 || status > 299) {
        raise(call, QStringLiteral("The cloud service answered with HTTP status %1").arg(status));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A 2xx whose transfer broke off midway.
        raise(call, QStringLiteral("Cannot reach the cloud service: %1").arg(reply->errorString()));
        return;
    }
    if (!isJsonContentType(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray())) {
        raise(call, QStringLiteral("The cloud service sent a reply that is not JSON"));
        return;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        raise(call, QStringLiteral("The cloud service sent a reply that is not a JSON object"));
        return;
    }
    call->succeed(document.object().toVariantMap());
}

void ApiService::raise(ApiCall *call, const QString &error)
{
    // The one place every failure passes through; it hands the error on
    // unchanged: no retry, no token refresh, no automatic sign-out.
    call->fail(error);
}
