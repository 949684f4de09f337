#include "TiandituService.h"

#include "base/AppConfig.h"
#include "base/DebugLog.h"
#include "geo/TiandituQuery.h"
#include "geo/TiandituReply.h"
#include "mapcontent/TiandituLayers.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QVariantMap>

#include <memory>

ZZ_LOGGING_CATEGORY(lcTianditu, "zeroziz.tianditu")

namespace {

void debugLog(const QString &line)
{
#ifdef ZEROZIZ_DEBUG_LOG
    qCDebug(lcTianditu).noquote() << line;
#else
    Q_UNUSED(line)
#endif
}

} // namespace

TiandituService::TiandituService(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)),
      m_host(AppConfig::current().tiandituHost), m_key(AppConfig::current().tileKey)
{}

TiandituService::~TiandituService() = default;

ApiCall *TiandituService::geocode(double latitude, double longitude)
{
    auto *call = new ApiCall(this);
    const QUrl url = TiandituQuery::geocoderUrl(m_host, latitude, longitude, m_key);
    fetch(call, url, [call](int status, const QByteArray &body, const QString &error) {
        TiandituReply::Geocode geocode;
        if (error.isEmpty()) {
            geocode = TiandituReply::readGeocode(status, body);
        } else {
            geocode.kind = TiandituReply::Geocode::Kind::Failed;
            geocode.error = error;
        }
        if (geocode.kind == TiandituReply::Geocode::Kind::Failed)
            debugLog(QStringLiteral("Geocoding error: ") + geocode.error);
        if (geocode.kind == TiandituReply::Geocode::Kind::Address)
            call->succeed({{QStringLiteral("address"), geocode.address}});
        else
            call->succeed({});
    });
    return call;
}

ApiCall *TiandituService::search(const QString &keyword, const QString &bounds)
{
    auto *call = new ApiCall(this);
    debugLog(QStringLiteral("Search Request: ") +
             TiandituQuery::searchLogText(m_host, keyword, bounds));
    const QUrl url = TiandituQuery::searchUrl(m_host, keyword, bounds, m_key);
    fetch(call, url, [call](int status, const QByteArray &body, const QString &error) {
        const TiandituReply::Search search = error.isEmpty()
                                                 ? TiandituReply::readSearch(status, body)
                                                 : TiandituReply::searchFailed(error, body);
        for (const QString &line : search.log)
            debugLog(line);
        if (search.kind == TiandituReply::Search::Kind::Unchanged)
            call->succeed({});
        else
            call->succeed({{QStringLiteral("places"), search.places}});
    });
    return call;
}

void TiandituService::fetch(ApiCall *call, const QUrl &url, Handler handler)
{
    if (!url.isValid()) {
        const QString error =
            m_host.isEmpty()
                ? QStringLiteral("No map service host is configured")
                : QStringLiteral("Cannot build a map service request for host \"%1\"").arg(m_host);
        // Settle on the next turn, so the caller has attached its handlers.
        QTimer::singleShot(0, call, [handler, error] { handler(0, QByteArray(), error); });
        return;
    }

    QNetworkRequest request(url);
    request.setHeader(
        QNetworkRequest::UserAgentHeader,
        TiandituLayers::userAgent(QString::fromLatin1(TiandituLayers::PickerApplicationId)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    reply->setParent(call);

    // Why the reply was cut off by us, if it was.
    const auto cutOff = std::make_shared<QString>();
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    const int deadlineMs = m_deadlineMs;
    connect(deadline, &QTimer::timeout, reply, [reply, cutOff, deadlineMs] {
        *cutOff = QStringLiteral("The map service did not answer within %1 ms").arg(deadlineMs);
        reply->abort();
    });
    deadline->start(deadlineMs);

    const auto guardSize = [reply, cutOff] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > MaxReplyBytes || reply->bytesAvailable() > MaxReplyBytes) {
            *cutOff = QStringLiteral("The map service sent a reply larger than %1 bytes")
                          .arg(MaxReplyBytes);
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, guardSize);
    connect(reply, &QNetworkReply::readyRead, reply, guardSize);

    connect(reply, &QNetworkReply::finished, call, [reply, cutOff, handler] {
        reply->deleteLater();
        if (!cutOff->isEmpty()) {
            handler(0, QByteArray(), *cutOff);
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int code = status.toInt();
        // No HTTP answer at all, or a 2xx whose transfer broke off midway.
        if (!status.isValid() ||
            (code >= 200 && code <= 299 && reply->error() != QNetworkReply::NoError)) {
            handler(0, QByteArray(),
                    QStringLiteral("Cannot reach the map service: %1").arg(reply->errorString()));
            return;
        }
        handler(code, reply->readAll(), QString());
    });
}
