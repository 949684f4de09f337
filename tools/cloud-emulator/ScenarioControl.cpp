#include "ScenarioControl.h"

#include "CameraSimulator.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int MaxDelayMs = 24 * 60 * 60 * 1000;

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
