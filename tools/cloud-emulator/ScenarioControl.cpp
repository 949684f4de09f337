#include "ScenarioControl.h"

#include "CameraSimulator.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int MaxDelayMs = 24 * 60 * 60 * 1000;
constexpr int MaxCaptures = 1000;

HttpReply failure(int status, const QString &msg)
{
    return HttpReply::json(
        QJsonObject{{QStringLiteral("code"), status}, {QStringLiteral("msg"), msg}}, status);
}

bool readObject(const ApiRequest &request, QJsonObject &object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    object = document.object();
    return true;
}

QJsonObject optionsJson(CloudModel::Options &options)
{
    return QJsonObject{{QStringLiteral("syncDelayMs"), options.syncDelayMs},
                       {QStringLiteral("photoDelayMs"), options.photoDelayMs},
                       {QStringLiteral("upgradeDelayMs"), options.upgradeDelayMs},
                       {QStringLiteral("avatarReply"), options.avatarReply}};
}

// Merges `patch` into `record`; a null member removes the key.
void merge(QJsonObject &record, const QJsonObject &patch)
{
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (it.value().isNull())
            record.remove(it.key());
        else
            record.insert(it.key(), it.value());
    }
}

QJsonObject deviceJson(const CloudModel::Device &device)
{
    QJsonObject refusals;
    for (auto it = device.refusals.cbegin(); it != device.refusals.cend(); ++it)
        refusals.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("imei"), device.imei},
                       {QStringLiteral("owner"), device.owner},
                       {QStringLiteral("camera"), device.camera},
                       {QStringLiteral("settings"), device.settings},
                       {QStringLiteral("status"), device.status},
                       {QStringLiteral("mediaCount"), double(device.media.size())},
                       {QStringLiteral("pending"), CameraSimulator::pending(device)},
                       {QStringLiteral("commands"), device.commands},
                       {QStringLiteral("refusals"), refusals}};
}

} // namespace

std::optional<HttpReply> ScenarioControl::handle(CloudModel &model, const QString &path,
                                                 const ApiRequest &request)
{
    if (path == QLatin1String("options"))
        return options(model, request);
    const QString devicesPrefix = QStringLiteral("devices/");
    const QString capturesSuffix = QStringLiteral("/captures");
    if (path.startsWith(devicesPrefix) && path.endsWith(capturesSuffix))
        return captures(model,
                        path.mid(devicesPrefix.size(),
                                 path.size() - devicesPrefix.size() - capturesSuffix.size()),
                        request);
    if (path.startsWith(devicesPrefix))
        return device(model, path.mid(devicesPrefix.size()), request);
    return std::nullopt;
}

HttpReply ScenarioControl::options(CloudModel &model, const ApiRequest &request)
{
    CloudModel::Options &options = model.options();
    if (request.method == QLatin1String("GET"))
        return HttpReply::json(optionsJson(options));
    if (request.method != QLatin1String("POST"))
        return failure(405, QStringLiteral("GET or POST"));
    QJsonObject body;
    if (!readObject(request, body))
        return failure(400, QStringLiteral("the body must be a JSON object"));
    // Checked whole before anything changes.
    CloudModel::Options changed = options;
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        int *delay = key == QLatin1String("syncDelayMs")      ? &changed.syncDelayMs
                     : key == QLatin1String("photoDelayMs")   ? &changed.photoDelayMs
                     : key == QLatin1String("upgradeDelayMs") ? &changed.upgradeDelayMs
                                                              : nullptr;
        if (delay) {
            const double ms = value.toDouble(-1);
            if (!value.isDouble() || ms < 0 || ms > MaxDelayMs || ms != double(qint64(ms)))
                return failure(400, QStringLiteral("%1 must be whole milliseconds from 0 to %2")
                                        .arg(key)
                                        .arg(MaxDelayMs));
            *delay = int(ms);
        } else if (key == QLatin1String("avatarReply")) {
            static const QStringList forms{QStringLiteral("account"), QStringLiteral("object"),
                                           QStringLiteral("text"), QStringLiteral("null")};
            if (!forms.contains(value.toString()))
                return failure(400, QStringLiteral("avatarReply must be one of %1")
                                        .arg(forms.join(QStringLiteral(", "))));
            changed.avatarReply = value.toString();
        } else {
            return failure(400, QStringLiteral("unknown option %1").arg(key));
        }
    }
    options = changed;
    return HttpReply::json(optionsJson(options));
}

HttpReply ScenarioControl::device(CloudModel &model, const QString &imei, const ApiRequest &request)
{
    CloudModel::Device *device = model.device(imei);
    if (!device)
        return failure(404, QStringLiteral("no device %1").arg(imei));
    const QDateTime now = QDateTime::currentDateTime();
    CameraSimulator::settle(*device, now);
    if (request.method == QLatin1String("GET"))
        return HttpReply::json(deviceJson(*device));
    if (request.method != QLatin1String("POST"))
        return failure(405, QStringLiteral("GET or POST"));
    QJsonObject body;
    if (!readObject(request, body))
        return failure(400, QStringLiteral("the body must be a JSON object"));
    static const QStringList parts{QStringLiteral("camera"), QStringLiteral("settings"),
                                   QStringLiteral("status"), QStringLiteral("refusals")};
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (!parts.contains(it.key()) || !it.value().isObject())
            return failure(400, QStringLiteral("the body may hold the objects %1")
                                    .arg(parts.join(QStringLiteral(", "))));
    }
    const QJsonObject refusals = body.value(QStringLiteral("refusals")).toObject();
    for (auto it = refusals.begin(); it != refusals.end(); ++it) {
        if (!it.value().isString() && !it.value().isNull())
            return failure(400, QStringLiteral("a refusal is a msg text, or null to end it"));
    }

    const bool wasOnline = CameraSimulator::isOnline(*device);
    merge(device->camera, body.value(QStringLiteral("camera")).toObject());
    merge(device->settings, body.value(QStringLiteral("settings")).toObject());
    merge(device->status, body.value(QStringLiteral("status")).toObject());
    // The records name their camera whatever a patch says.
    device->camera.insert(QStringLiteral("bindImei"), device->imei);
    for (auto it = refusals.begin(); it != refusals.end(); ++it) {
        if (it.value().isNull())
            device->refusals.remove(it.key());
        else
            device->refusals.insert(it.key(), it.value().toString());
    }
    // A camera coming online takes over settings that wait for it.
    if (!wasOnline && CameraSimulator::isOnline(*device) && !device->syncDue.isValid() &&
        device->settings.value(QStringLiteral("waitSynced")).toInt() == 1)
        device->syncDue = now.addMSecs(model.options().syncDelayMs);
    CameraSimulator::settle(*device, now);
    return HttpReply::json(deviceJson(*device));
}

HttpReply ScenarioControl::captures(CloudModel &model, const QString &imei,
                                    const ApiRequest &request)
{
    CloudModel::Device *device = model.device(imei);
    if (!device)
        return failure(404, QStringLiteral("no device %1").arg(imei));
    if (request.method != QLatin1String("POST"))
        return failure(405, QStringLiteral("POST"));
    QJsonObject body;
    if (!readObject(request, body))
        return failure(400, QStringLiteral("the body must be a JSON object"));
    const QJsonValue countValue = body.value(QStringLiteral("count"));
    const double count = countValue.isUndefined() ? 1 : countValue.toDouble(-1);
    if (count < 1 || count > MaxCaptures || count != double(int(count)))
        return failure(400,
                       QStringLiteral("count must be a whole number from 1 to %1").arg(MaxCaptures));
    const QString kind = body.value(QStringLiteral("kind")).toString(QStringLiteral("photo"));
    if (kind != QLatin1String("photo") && kind != QLatin1String("video"))
        return failure(400, QStringLiteral("kind must be photo or video"));

    // Numbered on from the camera's newest file, in the folder it writes to, and captured
    // now: what a camera uploads as it takes them.
    int lastNumber = 0;
    int lastDir = 100;
    for (const QJsonObject &record : std::as_const(device->media)) {
        const int dir = record.value(QStringLiteral("dirNum")).toInt();
        const int number = record.value(QStringLiteral("mediaNum")).toInt();
        if (dir > lastDir || (dir == lastDir && number > lastNumber)) {
            lastDir = dir;
            lastNumber = number;
        }
    }
    // Captured now, one second apart, and after whatever the camera took before (two calls
    // within a second still come one after the other).
    const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime last = now.addSecs(-int(count));
    for (const QJsonObject &record : std::as_const(device->media)) {
        const QDateTime captured = QDateTime::fromString(
            record.value(QStringLiteral("captureTime")).toString(), timeFormat);
        if (captured.isValid() && captured > last && captured <= now.addDays(1))
            last = captured;
    }
    const bool video = kind == QLatin1String("video");
    QJsonArray added;
    for (int i = 0; i < int(count); ++i) {
        const int number = lastNumber + 1 + i;
        const qint64 id = model.nextMediaId();
        const QString fileName = QStringLiteral("%1_%2.%3")
                                     .arg(video ? QStringLiteral("MOV") : QStringLiteral("IMG"))
                                     .arg(number, 4, 10, QLatin1Char('0'))
                                     .arg(video ? QStringLiteral("MP4") : QStringLiteral("JPG"));
        const QString time = last.addSecs(i + 1).toString(timeFormat);
        const QJsonObject record{
            {QStringLiteral("id"), double(id)},
            {QStringLiteral("mediaId"), double(id)},
            {QStringLiteral("imei"), imei},
            {QStringLiteral("fileType"), video ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("fileName"), fileName},
            {QStringLiteral("filePath"), QStringLiteral("%1/files/media/%2/%3/%4")
                                             .arg(model.origin(), imei)
                                             .arg(lastDir)
                                             .arg(fileName)},
            {QStringLiteral("captureTime"), time},
            {QStringLiteral("uploadTime"), time},
            {QStringLiteral("hasHd"), 0},
            {QStringLiteral("dirNum"), lastDir},
            {QStringLiteral("mediaNum"), number},
            {QStringLiteral("fileSize"), 389120},
        };
        device->media.append(record);
        added.append(record);
    }
    // A camera that uploads has just reported.
    device->camera.insert(QStringLiteral("reportTime"), now.toString(timeFormat));
    return HttpReply::json(QJsonObject{{QStringLiteral("code"), 200},
                                       {QStringLiteral("added"), added},
                                       {QStringLiteral("mediaCount"), double(device->media.size())}});
}
