#include "MediaSeries.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>

#include <algorithm>

namespace {

const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The same small spread of capture moments every time the seed loads.
quint32 scramble(quint32 value)
{
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

// From one in the morning of the first day to `last`, in even steps shaken by up to a third
// of a step.
QList<QDateTime> evenMoments(int count, const QDateTime &last, int days)
{
    const QDateTime first(last.date().addDays(-(days - 1)), QTime(1, 0));
    const qint64 span = qMax<qint64>(0, first.secsTo(last));
    const qint64 step = count > 1 ? span / (count - 1) : 0;
    QList<QDateTime> moments;
    for (int n = 0; n < count; ++n) {
        const int number = n + 1;
        qint64 offset = qint64(n) * step;
        if (n > 0 && n < count - 1 && step >= 3)
            offset +=
                qint64(scramble(quint32(number) * 2654435761U) % quint32(step / 3)) - step / 6;
        moments.append(n == count - 1 ? last : first.addSecs(offset));
    }
    return moments;
}

// A trail camera's day: bursts of one to `burstMax` captures `spacing` seconds apart (give or
// take a third), when animals pass at dawn and dusk and now and then at night, and long empty
// stretches between; the newest capture is `last`.
QList<QDateTime> burstMoments(int count, const QDateTime &last, int days, int burstMax,
                              int spacing)
{
    // Hours an animal passes, the busy ones more than once.
    static const int hours[] = {5, 5, 6, 6, 6, 7, 7, 8, 17, 18, 18, 19, 19, 19, 20, 20, 21, 22,
                                23, 0, 2, 3, 11, 14};
    const QDate firstDay = last.date().addDays(-(days - 1));
    QList<QDateTime> moments;
    quint32 visit = 0;
    while (moments.size() < count) {
        ++visit;
        const quint32 seed = scramble(visit * 2246822519U);
        const int size = int(1 + seed % quint32(burstMax));
        const int dayIndex = int(scramble(seed ^ 0x9e3779b9U) % quint32(days));
        const int hour = hours[scramble(seed + 7) % (sizeof(hours) / sizeof(hours[0]))];
        const QDateTime start(firstDay.addDays(dayIndex),
                              QTime(hour, int(scramble(seed + 11) % 60),
                                    int(scramble(seed + 13) % 60)));
        QDateTime at = start;
        for (int k = 0; k < size && moments.size() < count; ++k) {
            if (at < last)
                moments.append(at);
            const int jitter = int(scramble(seed + 17 + quint32(k)) % quint32(qMax(1, spacing / 3)));
            at = at.addSecs(spacing + jitter);
        }
        if (visit > quint32(count) * 8)
            break; // `last` leaves too little room: the even spread fills the rest
    }
    while (moments.size() < count)
        moments.append(last.addSecs(-qint64(moments.size())));
    std::sort(moments.begin(), moments.end());
    moments.last() = last;
    return moments;
}

bool positiveInteger(const QJsonObject &series, const char *key, int fallback, int &out,
                     QString &error)
{
    const QJsonValue value = series.value(QLatin1String(key));
    if (value.isUndefined()) {
        out = fallback;
        return true;
    }
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 1 || number > 1e9 || number != qint64(number)) {
        error =
            QStringLiteral("mediaSeries.%1 must be a whole number above 0").arg(QLatin1String(key));
        return false;
    }
    out = int(number);
    return true;
}

QJsonArray records(const QString &imei, const QJsonObject &series, QString &error)
{
    int count = 0;
    int firstId = 0;
    int firstMediaId = 0;
    int days = 0;
    int videoEvery = 0;
    int hdEvery = 0;
    int firstDir = 0;
    int perDir = 0;
    if (!series.contains(QStringLiteral("count"))) {
        error = QStringLiteral("mediaSeries needs a count");
        return {};
    }
    if (!positiveInteger(series, "count", 0, count, error) ||
        !positiveInteger(series, "firstId", 1, firstId, error) ||
        !positiveInteger(series, "firstMediaId", 1, firstMediaId, error) ||
        !positiveInteger(series, "days", 10, days, error) ||
        !positiveInteger(series, "videoEvery", 7, videoEvery, error) ||
        !positiveInteger(series, "hdEvery", 3, hdEvery, error) ||
        !positiveInteger(series, "firstDir", 100, firstDir, error) ||
        !positiveInteger(series, "perDir", 100, perDir, error))
        return {};
    const QDateTime last =
        QDateTime::fromString(series.value(QStringLiteral("last")).toString(), TimeFormat);
    if (!last.isValid()) {
        error = QStringLiteral("mediaSeries.last must be a time like 2026-12-23 21:40:12");
        return {};
    }

    int burstMax = 0;
    int burstSpacing = 0;
    if (series.contains(QStringLiteral("burstMax")) &&
        (!positiveInteger(series, "burstMax", 1, burstMax, error) ||
         !positiveInteger(series, "burstSpacingS", 12, burstSpacing, error)))
        return {};
    const QList<QDateTime> moments = burstMax > 0
                                         ? burstMoments(count, last, days, burstMax, burstSpacing)
                                         : evenMoments(count, last, days);
    QJsonArray out;
    for (int n = 0; n < count; ++n) {
        const int number = n + 1; // the camera's running file number
        const QDateTime &captured = moments.at(n);
        const bool video = number % videoEvery == 0;
        const bool hd = number % hdEvery == 0;
        const int dir = firstDir + n / perDir;
        const int mediaNum = n % perDir + 1;
        const QString name = QStringLiteral("%1_%2.%3")
                                 .arg(video ? QStringLiteral("MOV") : QStringLiteral("IMG"))
                                 .arg(mediaNum, 4, 10, QLatin1Char('0'))
                                 .arg(video ? QStringLiteral("MP4") : QStringLiteral("JPG"));
        const QString folder = QStringLiteral("{origin}/files/media/%1/%2/").arg(imei).arg(dir);
        QJsonObject record{
            {QStringLiteral("id"), firstId + n},
            {QStringLiteral("mediaId"), firstMediaId + n},
            {QStringLiteral("imei"), imei},
            {QStringLiteral("fileType"), video ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("fileName"), name},
            {QStringLiteral("filePath"), folder + name},
            {QStringLiteral("captureTime"), captured.toString(TimeFormat)},
            {QStringLiteral("hasHd"), hd ? 1 : 0},
            {QStringLiteral("dirNum"), dir},
            {QStringLiteral("mediaNum"), mediaNum},
            {QStringLiteral("uploadTime"), captured.addSecs(120).toString(TimeFormat)},
        };
        if (hd)
            record.insert(QStringLiteral("hdFilePath"), folder + QStringLiteral("hd/") + name);
        out.prepend(record); // newest first, as the explicit lists are written
    }
    return out;
}

} // namespace

QJsonObject MediaSeries::expand(const QJsonObject &seed, QString &error)
{
    QJsonObject out = seed;
    QJsonArray devices = seed.value(QStringLiteral("devices")).toArray();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        QJsonObject device = devices.at(i).toObject();
        const QJsonValue series = device.value(QStringLiteral("mediaSeries"));
        if (series.isUndefined())
            continue;
        const QString imei = device.value(QStringLiteral("camera"))
                                 .toObject()
                                 .value(QStringLiteral("bindImei"))
                                 .toString();
        if (!series.isObject()) {
            error = QStringLiteral("mediaSeries of %1 must be an object").arg(imei);
            return {};
        }
        const QJsonArray generated = records(imei, series.toObject(), error);
        if (!error.isEmpty()) {
            error = QStringLiteral("device %1: %2").arg(imei, error);
            return {};
        }
        QJsonArray media = device.value(QStringLiteral("media")).toArray();
        for (const QJsonValue &record : generated)
            media.append(record);
        device.insert(QStringLiteral("media"), media);
        device.remove(QStringLiteral("mediaSeries"));
        devices.replace(i, device);
    }
    out.insert(QStringLiteral("devices"), devices);
    return out;
}
