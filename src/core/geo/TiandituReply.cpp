#include "TiandituReply.h"

#include "cameras/CameraRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <optional>

namespace {

// `key` of `object` as text; the empty text when absent or of a type that has none.
QString textIn(const QVariantMap &object, const QString &key)
{
    return CameraRecord::textOf(object.value(key)).value_or(QString());
}

bool isObject(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

// The one JSON value a body holds, of any kind; nullopt when it is no JSON.
std::optional<QJsonValue> jsonValueOf(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArrayLiteral("[") + body + QByteArrayLiteral("]"), &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

QString httpStatusError(int httpStatus)
{
    return QStringLiteral("The map service answered with HTTP status %1").arg(httpStatus);
}

} // namespace

TiandituReply::Geocode TiandituReply::readGeocode(int httpStatus, const QByteArray &body)
{
    Geocode geocode;
    if (httpStatus < 200 || httpStatus > 299) {
        geocode.kind = Geocode::Kind::Failed;
        geocode.error = httpStatusError(httpStatus);
        return geocode;
    }
    if (httpStatus != 200)
        return geocode;

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        geocode.kind = Geocode::Kind::Failed;
        geocode.error = QStringLiteral("The geocoder sent a reply that is not a JSON object");
        return geocode;
    }
    const QVariantMap reply = document.object().toVariantMap();
    const QVariant status = reply.value(QStringLiteral("status"));
    const QVariant result = reply.value(QStringLiteral("result"));
    if (status.typeId() != QMetaType::QString || status.toString() != QLatin1String("0") ||
        !isObject(result))
        return geocode;

    const QVariantMap fields = result.toMap();
    geocode.kind = Geocode::Kind::Address;
    geocode.address = textIn(fields, QStringLiteral("formatted_address"));
    const QVariant component = fields.value(QStringLiteral("addressComponent"));
    if (geocode.address.isEmpty() && component.isValid() && !component.isNull())
        geocode.address =
            isObject(component) ? textIn(component.toMap(), QStringLiteral("address")) : QString();
    return geocode;
}

QString TiandituReply::infocodeText(const QVariant &status)
{
    if (!isObject(status))
        return QString();
    return textIn(status.toMap(), QStringLiteral("infocode"));
}

TiandituReply::Search TiandituReply::readSearch(int httpStatus, const QByteArray &body)
{
    Search search;
    search.log.append(QStringLiteral("Search Response: ") + QString::fromUtf8(body));
    if (httpStatus < 200 || httpStatus > 299) {
        Search failed = searchFailed(httpStatusError(httpStatus), body);
        failed.log.prepend(search.log.first());
        return failed;
    }
    if (httpStatus != 200) {
        search.kind = Search::Kind::Emptied;
        return search;
    }

    const std::optional<QJsonValue> value = jsonValueOf(body);
    // A body that is no JSON at all, or a JSON string, is a text answer (an error page,
    // a quota notice): the list is emptied.
    if (!value || value->isString()) {
        search.kind = Search::Kind::Emptied;
        search.log.append(QStringLiteral("Response is string: ") +
                          (value ? value->toString() : QString::fromUtf8(body)));
        return search;
    }
    if (!value->isObject())
        return search;

    const QVariantMap reply = value->toObject().toVariantMap();
    const QString infocode = infocodeText(reply.value(QStringLiteral("status")));
    const QVariant pois = reply.value(QStringLiteral("pois"));
    const bool isList = pois.typeId() == QMetaType::QVariantList;
    if (infocode == QLatin1String("1000") && isList) {
        search.kind = Search::Kind::Places;
        search.places = pois.toList();
        return search;
    }
    search.kind = Search::Kind::Emptied;
    search.log.append(QStringLiteral("Search failed or no results: infocode=%1, pois=%2")
                          .arg(infocode)
                          .arg(isList ? pois.toList().size() : 0));
    return search;
}

TiandituReply::Search TiandituReply::searchFailed(const QString &error, const QByteArray &body)
{
    Search search;
    search.kind = Search::Kind::Emptied;
    search.log.append(QStringLiteral("Search error: ") + error);
    if (!body.isEmpty())
        search.log.append(QStringLiteral("Search error body: ") + QString::fromUtf8(body));
    return search;
}
