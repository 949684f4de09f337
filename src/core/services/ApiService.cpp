#include "ApiService.h"

#include "ApiLogFormatter.h"
#include "OrderedJson.h"
#include "base/AppConfig.h"
#include "base/DebugLog.h"
#include "l10n/AppLocalizations.h"
#include "platform/CredentialStore.h"
#include "platform/SessionToken.h"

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

#include <memory>

ZZ_LOGGING_CATEGORY(lcApi, "zeroziz.api")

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

// Keeps at most `limit` entries of the object's `rows`; true when it cut some.
bool capRows(QJsonObject &object, int limit)
{
    const QJsonValue rows = object.value(QStringLiteral("rows"));
    if (!rows.isArray() || rows.toArray().size() <= limit)
        return false;
    const QJsonArray all = rows.toArray();
    QJsonArray kept;
    for (int i = 0; i < limit; ++i)
        kept.append(all.at(i));
    object.insert(QStringLiteral("rows"), kept);
    return true;
}

// What Qt keeps buffered per reply before it stops reading from the socket;
// the client moves the data into its own bounded buffer as it arrives.
constexpr qint64 ReadBufferBytes = 256 * 1024;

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
    // A paged list: no more rows than one page are kept from a reply.
    int maxRows = 0;
    // The sign-in reply holds the session token in any of several shapes:
    // the debug log gets its status and size only.
    bool secretReply = false;
};

ApiService::ApiService(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)),
      m_baseUrl(AppConfig::current().apiBaseUrl), m_origin(SessionToken::originOf(m_baseUrl))
{
    m_network->setTransferTimeout(TimeoutMs);
    // A redirect would carry the token header, and on sign-in or a password
    // change the e-mail and passwords, to whatever host the server names. Any
    // 3xx is therefore an answer like any other status outside 200 to 299.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ApiService::~ApiService() = default;

namespace {

// The failures are shown to the user after a page's own words, so they are in the same
// language.
StringCatalogue::Language language()
{
    return AppLocalizations::instance()->currentLanguage();
}

QString failureText(QStringView key)
{
    return StringCatalogue::value(language(), key);
}

QString failureText(QStringView key, const QString &detail)
{
    return StringCatalogue::value(language(), key, detail);
}

} // namespace

// --- operations, in the order of the cloud's catalogue ---

QString ApiService::timeoutMessage()
{
    return StringCatalogue::value(language(), u"cloudNoAnswer", qint64(TimeoutMs / 1000));
}

QString ApiService::tooLargeMessage()
{
    return failureText(u"cloudReplyTooLarge");
}

ApiCall *ApiService::login(const QString &email, const QString &password)
{
    Request request;
    request.method = "POST";
    request.path = QStringLiteral("/apiAppUser/login");
    request.body = OrderedJson::encodeObject(
        {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
    request.jsonBody = true;
    request.secretReply = true;
    return send(std::move(request));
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
        const QString error = failureText(u"cloudPictureUnreadable",
                                          filePath + QStringLiteral(": ") + file->errorString());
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
    return get(QStringLiteral("/apiAppCamera/listCamera"), query, 100);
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
    return get(QStringLiteral("/apiAppMedia/listSDMedias"), query, 60);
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

ApiCall *ApiService::get(const QString &path, const QUrlQuery &query, int maxRows)
{
    Request request;
    request.method = "GET";
    request.path = path;
    request.query = query;
    request.maxRows = maxRows;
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
    // Only the token this service issued is sent to it.
    CredentialStore::instance().readToken(m_origin, call,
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
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 only: over HTTP/2 Qt takes the body off the connection as fast as the server
    // sends it, whatever the reply's read buffer, and a fast server fills the memory with it
    // before the size check below has run.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // 1. Content type: JSON bodies get one unless they carry their own; the
    //    multipart body sets its own with the boundary.
    if (request.jsonBody) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 request.contentType.isEmpty() ? QByteArray("application/json")
                                                               : request.contentType);
    }
    // 2. Token, exactly as stored; no header at all without one. A stored
    //    token that could break the header is never sent.
    const bool sendToken = !token.isEmpty() && SessionToken::isValid(token);
    if (sendToken)
        networkRequest.setRawHeader("token", token.toLatin1());

        // 3. Debug log.
#ifdef ZEROZIZ_DEBUG_LOG
    if (!token.isEmpty() && !sendToken)
        qCDebug(lcApi) << "the stored token is not a valid token and is not sent";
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

    // The reply is moved into a buffer of our own as it arrives, so Qt holds
    // little of it and the size is known at every step.
    struct Transfer {
        Abort abort = Abort::None;
        QByteArray body;
    };
    auto transfer = std::make_shared<Transfer>();
    reply->setReadBufferSize(ReadBufferBytes);
    const auto stop = [reply, transfer](Abort why) {
        if (transfer->abort != Abort::None || reply->isFinished())
            return;
        transfer->abort = why;
        transfer->body.clear();
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > MaxReplyBytes)
            stop(Abort::TooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, stop] {
        if (transfer->abort != Abort::None)
            return;
        if (transfer->body.size() + reply->bytesAvailable() > MaxReplyBytes) {
            stop(Abort::TooLarge);
            return;
        }
        transfer->body += reply->readAll();
    });

    // One deadline for the whole exchange: a server that drips a byte now and
    // then keeps a transfer time-out from ever firing.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [stop] { stop(Abort::Deadline); });
    if (request.multipart) {
        // There is no send time-out: a picture may take long to go up a slow
        // line. The deadline runs from when the body has gone out.
        connect(reply, &QNetworkReply::uploadProgress, deadline,
                [deadline](qint64 sent, qint64 total) {
                    if (total > 0 && sent >= total && !deadline->isActive())
                        deadline->start(TimeoutMs);
                });
    } else {
        deadline->start(TimeoutMs);
    }

    connect(reply, &QNetworkReply::finished, call, [this, call, reply, request, transfer] {
        if (transfer->abort == Abort::None)
            transfer->body += reply->readAll();
        if (request.neverFails) {
            // Leaving a live view must never report a failure, whatever happened.
            reply->deleteLater();
            call->succeed({});
            return;
        }
        const QByteArray body = std::exchange(transfer->body, QByteArray());
        handleReply(call, reply, request, transfer->abort, body);
    });
}

void ApiService::handleReply(ApiCall *call, QNetworkReply *reply, const Request &request,
                             Abort abort, const QByteArray &body)
{
    reply->deleteLater();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const auto failWith = [&](const QString &error) {
#ifdef ZEROZIZ_DEBUG_LOG
        qCDebug(lcApi).noquote() << ApiLogFormatter::describeError(
            QString::fromLatin1(request.method), reply->url().toString(), error);
#endif
        raise(call, error);
    };

    // The client's own limits come first: what Qt reports for them is only
    // "Operation canceled".
    if (abort == Abort::Deadline) {
        failWith(timeoutMessage());
        return;
    }
    if (abort == Abort::TooLarge) {
        failWith(tooLargeMessage());
        return;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError ||
        reply->error() == QNetworkReply::TimeoutError) {
        // The transfer time-out: nothing arrived for that long.
        failWith(timeoutMessage());
        return;
    }
    if (!statusAttribute.isValid()) {
        // No HTTP answer at all: the connection failed or was dropped.
        failWith(failureText(u"cloudUnreachable", reply->errorString()));
        return;
    }

    const int status = statusAttribute.toInt();
#ifdef ZEROZIZ_DEBUG_LOG
    qCDebug(lcApi).noquote() << ApiLogFormatter::describeReply(
        status, ApiLogFormatter::replyHeaders(reply), body,
        request.secretReply ? ApiLogFormatter::Body::SizeOnly : ApiLogFormatter::Body::Masked);
#endif
    // A 3xx lands here too: redirects are never followed.
    if (status < 200 || status > 299) {
        raise(call, StringCatalogue::value(language(), u"cloudHttpStatus", qint64(status)));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A 2xx whose transfer broke off midway.
        raise(call, failureText(u"cloudUnreachable", reply->errorString()));
        return;
    }
    if (!isJsonContentType(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray())) {
        raise(call, failureText(u"cloudReplyNotJson"));
        return;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        raise(call, failureText(u"cloudReplyNotObject"));
        return;
    }
    QJsonObject object = document.object();
    if (request.maxRows > 0) {
        // The rows sit at the top or, in some replies, inside `data`.
        capRows(object, request.maxRows);
        QJsonObject data = object.value(QStringLiteral("data")).toObject();
        if (capRows(data, request.maxRows))
            object.insert(QStringLiteral("data"), data);
    }
    call->succeed(object.toVariantMap());
}

void ApiService::raise(ApiCall *call, const QString &error)
{
    // The one place every failure passes through; it hands the error on
    // unchanged: no retry, no token refresh, no automatic sign-out.
    call->fail(error);
}
