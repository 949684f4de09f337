#include "MediaSeries.h"

#include <QDateTime>
#include <QJsonArray>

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

    // From one in the morning of the first day to `last`, in even steps
    // shaken by up to a third of a step.
    const QDateTime first(last.date().addDays(-(days - 1)), QTime(1, 0));
    const qint64 span = qMax<qint64>(0, first.secsTo(last));
    const qint64 step = count > 1 ? span / (count - 1) : 0;
    QJsonArray out;
    for (int n = 0; n < count; ++n) {
        const int number = n + 1; // the camera's running file number
        qint64 offset = qint64(n) * step;
        if (n > 0 && n < count - 1 && step >= 3)
            offset +=
                qint64(scramble(quint32(number) * 2654435761U) % quint32(step / 3)) - step / 6;
        const QDateTime captured = n == count - 1 ? last : first.addSecs(offset);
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
