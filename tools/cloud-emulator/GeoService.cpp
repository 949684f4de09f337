#include "GeoService.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

const QByteArray JsonType = "application/json;charset=UTF-8";

HttpReply jsonReply(const QJsonObject &object, int status = 200)
{
    HttpReply reply = HttpReply::json(object, status);
    reply.contentType = JsonType;
    return reply;
}

// The geocoder's refusal: HTTP 200 with its status "1" (a wrong request).
HttpReply geocoderError(const QString &msg)
{
    return jsonReply(
        {{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("msg"), msg}});
}

// The search's refusal: HTTP 400 with an empty result and its info code.
HttpReply searchError(int infocode, const QString &cause)
{
    return jsonReply({{QStringLiteral("count"), 0},
                      {QStringLiteral("resultType"), 1},
                      {QStringLiteral("status"), QJsonObject{{QStringLiteral("infocode"), infocode},
                                                             {QStringLiteral("cndesc"), cause}}}},
                     400);
}

QString missing(const QString &key)
{
    return QStringLiteral("缺少参数：%1").arg(key);
}

QString invalid(const QString &key)
{
    return QStringLiteral("参数错误：%1").arg(key);
}

// The parameters come as JSON numbers or as their text; both are taken.
std::optional<double> numberOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

std::optional<int> wholeNumberOf(const QJsonValue &value)
{
    const std::optional<double> number = numberOf(value);
    if (!number || *number != std::floor(*number) || std::abs(*number) > 1e6)
        return std::nullopt;
    return int(*number);
}

bool absent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull() ||
           (value.isString() && value.toString().isEmpty());
}

std::optional<QJsonObject> postStr(const ApiRequest &request)
{
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(request.queryItem(QStringLiteral("postStr")).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

int rounded(double metres)
{
    return int(std::lround(metres));
}

} // namespace

bool GeoService::isPath(const QString &path)
{
    return path == QLatin1String(GeocoderPath) || path == QLatin1String(SearchPath);
}

HttpReply GeoService::handle(const ApiRequest &request) const
{
    if (request.method != QLatin1String("GET")) {
        HttpReply reply;
        reply.status = 405;
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = "method not allowed\n";
        return reply;
    }
    if (std::optional<HttpReply> refusal = keyRefusal(request))
        return *refusal;
    return request.path == QLatin1String(GeocoderPath) ? geocode(request) : search(request);
}

std::optional<HttpReply> GeoService::keyRefusal(const ApiRequest &request) const
{
    const QString key = request.queryItem(QStringLiteral("tk"));
    if (key.isEmpty()) {
        // The service's firewall stops a request without a key before the
        // service sees it.
        HttpReply reply;
        reply.status = 418;
        reply.contentType = "text/html;charset=utf-8";
        reply.body = QStringLiteral("<!DOCTYPE html><html><head><title>访问被拦截！</title></head>"
                                    "<body><p>您的访问请求被拦截。</p></body></html>\n")
                         .toUtf8();
        return reply;
    }
    if (key.size() != m_key.size())
        return jsonReply({{QStringLiteral("code"), 308011},
                          {QStringLiteral("message"), QStringLiteral("请求参数非法长度或不合规")}},
                         400);
    if (key != m_key)
        return jsonReply({{QStringLiteral("code"), 301001},
                          {QStringLiteral("msg"), QStringLiteral("非法key")},
                          {QStringLiteral("resolve"), QStringLiteral("请到API控制台重新申请Key")}},
                         403);
    return std::nullopt;
}

QJsonObject GeoService::address(const Gazetteer::Nearest &nearest, double latitude,
                                double longitude)
{
    const QJsonObject location{{QStringLiteral("lon"), longitude},
                               {QStringLiteral("lat"), latitude}};
    const Gazetteer::Place *place = nearest.place;
    if (!place || nearest.metres > MaxDistanceMetres) {
        // Nothing named near enough: the fields are there, with nothing in them.
        QJsonObject component;
        for (const char *key :
             {"address", "city", "county", "nation", "poi", "province", "road", "town"})
            component.insert(QLatin1String(key), QString());
        return {{QStringLiteral("formatted_address"), QString()},
                {QStringLiteral("location"), location},
                {QStringLiteral("addressComponent"), component}};
    }
    // Where the position lies seen from the place, as the service words it.
    const QString position =
        Gazetteer::direction(place->latitude, place->longitude, latitude, longitude);
    const int metres = rounded(nearest.metres);
    const QJsonObject component{
        {QStringLiteral("address"), place->address},
        {QStringLiteral("address_distance"), metres},
        {QStringLiteral("address_position"), position},
        {QStringLiteral("city"), place->city},
        {QStringLiteral("city_code"), place->cityCode},
        {QStringLiteral("county"), place->county},
        {QStringLiteral("county_code"), place->countyCode},
        {QStringLiteral("nation"), QStringLiteral("中国")},
        {QStringLiteral("poi"), place->name},
        {QStringLiteral("poi_distance"), metres},
        {QStringLiteral("poi_position"), position},
        {QStringLiteral("province"), place->province},
        {QStringLiteral("province_code"), place->provinceCode},
        {QStringLiteral("road"), place->road},
        // Roads run nearer than the place itself.
        {QStringLiteral("road_distance"), rounded(nearest.metres * 0.6)},
        {QStringLiteral("town"), place->town},
    };
    QString formatted = place->province;
    if (place->city != place->province)
        formatted += place->city;
    formatted += place->county + place->address + place->name;
    return {{QStringLiteral("formatted_address"), formatted},
            {QStringLiteral("location"), location},
            {QStringLiteral("addressComponent"), component}};
}

HttpReply GeoService::geocode(const ApiRequest &request) const
{
    // The service also geocodes addresses (without type=geocode); only the
    // reverse form is answered here.
    if (request.queryItem(QStringLiteral("type")) != QLatin1String("geocode"))
        return geocoderError(invalid(QStringLiteral("type")));
    if (request.queryItem(QStringLiteral("postStr")).isEmpty())
        return geocoderError(missing(QStringLiteral("postStr")));
    // Strict JSON: the service also takes single-quoted keys, but a client
    // that sends them has a fault worth seeing.
    const std::optional<QJsonObject> post = postStr(request);
    if (!post)
        return geocoderError(invalid(QStringLiteral("postStr")));
    std::optional<double> coordinates[2];
    const char *const keys[] = {"lon", "lat"};
    const double limits[] = {180, 90};
    for (int i = 0; i < 2; ++i) {
        const QString key = QLatin1String(keys[i]);
        const QJsonValue value = post->value(key);
        if (absent(value))
            return geocoderError(missing(key));
        coordinates[i] = numberOf(value);
        if (!coordinates[i] || std::abs(*coordinates[i]) > limits[i])
            return geocoderError(invalid(key));
    }
    const double longitude = *coordinates[0];
    const double latitude = *coordinates[1];
    return jsonReply(
        {{QStringLiteral("result"),
          address(Gazetteer::builtIn().nearest(latitude, longitude), latitude, longitude)},
         {QStringLiteral("msg"), QStringLiteral("ok")},
         {QStringLiteral("status"), QStringLiteral("0")}});
}

HttpReply GeoService::search(const ApiRequest &request) const
{
    if (request.queryItem(QStringLiteral("type")).isEmpty())
        return searchError(2003, missing(QStringLiteral("type")));
    if (request.queryItem(QStringLiteral("type")) != QLatin1String("query"))
        return searchError(2004, invalid(QStringLiteral("type")));
    if (request.queryItem(QStringLiteral("postStr")).isEmpty())
        return searchError(2003, missing(QStringLiteral("postStr")));
    const std::optional<QJsonObject> post = postStr(request);
    if (!post)
        return searchError(2004, invalid(QStringLiteral("postStr")));

    const QJsonValue keyWordValue = post->value(QStringLiteral("keyWord"));
    if (absent(keyWordValue))
        return searchError(2003, missing(QStringLiteral("keyWord")));
    if (!keyWordValue.isString() || keyWordValue.toString().size() > 100)
        return searchError(2004, invalid(QStringLiteral("keyWord")));
    const QString keyWord = keyWordValue.toString();

    struct Range {
        const char *key;
        int low;
        int high;
        int value = 0;
    };
    Range ranges[] = {{"queryType", 1, 7}, {"level", 1, 20}, {"start", 0, 300}, {"count", 1, 300}};
    for (Range &range : ranges) {
        const QString key = QLatin1String(range.key);
        const QJsonValue value = post->value(key);
        if (absent(value))
            return searchError(2003, missing(key));
        const std::optional<int> number = wholeNumberOf(value);
        if (!number || *number < range.low || *number > range.high)
            return searchError(2004, invalid(key));
        range.value = *number;
    }
    const int queryType = ranges[0].value;
    const int start = ranges[2].value;
    const int count = ranges[3].value;
    // 1: the ordinary search, 2: within the view only, 7: place names only.
    if (queryType != 1 && queryType != 2 && queryType != 7)
        return searchError(2004, invalid(QStringLiteral("queryType")));

    const QJsonValue boundValue = post->value(QStringLiteral("mapBound"));
    if (absent(boundValue))
        return searchError(2003, missing(QStringLiteral("mapBound")));
    const QStringList pieces = boundValue.toString().split(QLatin1Char(','));
    double bound[4] = {};
    bool boundOk = boundValue.isString() && pieces.size() == 4;
    for (int i = 0; boundOk && i < 4; ++i)
        bound[i] = pieces.at(i).trimmed().toDouble(&boundOk);
    const double west = bound[0], south = bound[1], east = bound[2], north = bound[3];
    if (!boundOk || west > east || south > north || west < -180 || east > 180 || south < -90 ||
        north > 90)
        return searchError(2004, invalid(QStringLiteral("mapBound")));

    const QString trimmed = keyWord.trimmed();
    QList<const Gazetteer::Place *> found;
    if (!trimmed.isEmpty())
        found = Gazetteer::builtIn().matching(trimmed);
    if (queryType == 2) {
        found.removeIf([&](const Gazetteer::Place *place) {
            return place->longitude < west || place->longitude > east || place->latitude < south ||
                   place->latitude > north;
        });
    }
    // A place named exactly as asked comes first, then the nearest to the view.
    const double centreLat = (south + north) / 2;
    const double centreLon = (west + east) / 2;
    std::stable_sort(
        found.begin(), found.end(), [&](const Gazetteer::Place *a, const Gazetteer::Place *b) {
            const bool exactA = a->name == trimmed;
            const bool exactB = b->name == trimmed;
            if (exactA != exactB)
                return exactA;
            return Gazetteer::distanceMetres(centreLat, centreLon, a->latitude, a->longitude) <
                   Gazetteer::distanceMetres(centreLat, centreLon, b->latitude, b->longitude);
        });

    QJsonArray pois;
    for (qsizetype i = start; i < found.size() && i < qsizetype(start) + count; ++i) {
        const Gazetteer::Place *place = found.at(i);
        QJsonObject poi{
            {QStringLiteral("name"), place->name},
            {QStringLiteral("lonlat"), place->lonlat},
            {QStringLiteral("phone"), QString()},
            {QStringLiteral("eaddress"), QString()},
            {QStringLiteral("poiType"), QStringLiteral("101")},
            {QStringLiteral("source"), QStringLiteral("0")},
            {QStringLiteral("hotPointID"),
             QString::fromLatin1(
                 QCryptographicHash::hash(place->lonlat.toUtf8(), QCryptographicHash::Sha1)
                     .toHex()
                     .left(16)
                     .toUpper())},
            {QStringLiteral("province"), place->province},
            {QStringLiteral("provinceCode"), place->provinceCode},
            {QStringLiteral("city"), place->city},
            {QStringLiteral("cityCode"), place->cityCode},
            {QStringLiteral("county"), place->county},
            {QStringLiteral("countyCode"), place->countyCode},
        };
        if (!place->address.isEmpty())
            poi.insert(QStringLiteral("address"), place->address);
        pois.append(poi);
    }
    QJsonObject reply{{QStringLiteral("count"), double(found.size())},
                      {QStringLiteral("resultType"), 1},
                      {QStringLiteral("keyWord"), keyWord},
                      {QStringLiteral("status"),
                       QJsonObject{{QStringLiteral("infocode"), 1000},
                                   {QStringLiteral("cndesc"), QStringLiteral("服务正常")}}}};
    if (!pois.isEmpty())
        reply.insert(QStringLiteral("pois"), pois);
    return jsonReply(reply);
}
