#include "CameraSimulator.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QString ReportTime = QStringLiteral("reportTime");
const QString WaitSynced = QStringLiteral("waitSynced");
const QString Upgrading = QStringLiteral("upgradeStatus");
const QString UpgradeVersion = QStringLiteral("upgradeVersion");

// A reading that moves a little with each report and comes back to where it
// started after a full round, so that a long demo does not drift away.
constexpr int SignalSteps[] = {3, -5, 4, -4, 2};
constexpr int TemperatureSteps[] = {1, -1, 1, 0, -1};

void step(QJsonObject &status, const QString &key, int delta, double low, double high)
{
    const QJsonValue value = status.value(key);
    // A reading the camera sends as text stays as it came.
    if (!value.isDouble())
        return;
    status.insert(key, std::clamp(value.toDouble() + delta, low, high));
}

QDateTime later(const QDateTime &now, int delayMs)
{
    return now.addMSecs(delayMs);
}

QJsonValue when(const QDateTime &moment)
{
    return moment.isValid() ? QJsonValue(CloudModel::timestamp(moment)) : QJsonValue();
}

} // namespace

bool CameraSimulator::isOnline(const CloudModel::Device &device)
{
    return device.camera.value(QStringLiteral("isOnline")).toBool();
}

void CameraSimulator::touch(CloudModel::Device &device, const QDateTime &when)
{
    const QString time = CloudModel::timestamp(when);
    device.status.insert(ReportTime, time);
    device.camera.insert(ReportTime, time);
}

void CameraSimulator::settle(CloudModel::Device &device, const QDateTime &now)
{
    if (!isOnline(device))
        return;
    if (device.syncDue.isValid() && device.syncDue <= now) {
        device.settings.insert(WaitSynced, 0);
        touch(device, device.syncDue);
        device.syncDue = QDateTime();
    }
    if (device.photoDue.isValid() && device.photoDue <= now) {
        touch(device, device.photoDue);
        device.photoDue = QDateTime();
    }
    if (device.upgradeDue.isValid() && device.upgradeDue <= now) {
        // The version fields the record carries are replaced; a record that
        // carried none gets all of them.
        const QStringList keys = device.upgradeTarget.keys();
        const bool carriesAny = std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) {
            return device.status.contains(key);
        });
        for (auto it = device.upgradeTarget.begin(); it != device.upgradeTarget.end(); ++it) {
            if (!carriesAny || device.status.contains(it.key()))
                device.status.insert(it.key(), it.value());
        }
        device.status.remove(Upgrading);
        device.status.remove(UpgradeVersion);
        touch(device, device.upgradeDue);
        device.upgradeDue = QDateTime();
        device.upgradeTarget = QJsonObject();
    }
}

void CameraSimulator::settingsSaved(CloudModel::Device &device, const CloudModel::Options &options,
                                    const QDateTime &now)
{
    device.settings.insert(WaitSynced, 1);
    // An offline camera takes them over at its next report.
    device.syncDue = isOnline(device) ? later(now, options.syncDelayMs) : QDateTime();
}

void CameraSimulator::report(CloudModel::Device &device, const QDateTime &now)
{
    const int round = device.reports % int(std::size(SignalSteps));
    ++device.reports;
    QJsonObject &status = device.status;
    step(status, QStringLiteral("signalPercent"), SignalSteps[round], 0, 100);
    step(status, QStringLiteral("mainBatPercent"), -1, 0, 100);
    step(status, QStringLiteral("temperature"), TemperatureSteps[round], -40, 85);
    touch(device, now);
    for (const char *key : {"signalPercent", "mainBatPercent"}) {
        const QJsonValue value = status.value(QLatin1String(key));
        if (value.isDouble())
            device.camera.insert(QLatin1String(key), value);
    }
    device.settings.insert(WaitSynced, 0);
    device.syncDue = QDateTime();
}

void CameraSimulator::format(CloudModel::Device &device)
{
    device.camera.insert(QStringLiteral("memoryCardStatus"), QStringLiteral("normal"));
    device.status.insert(QStringLiteral("memoryCardStatus"), QStringLiteral("normal"));
    device.media.clear();
}

void CameraSimulator::requestPhoto(CloudModel::Device &device, const CloudModel::Options &options,
                                   const QDateTime &now)
{
    device.photoDue = later(now, options.photoDelayMs);
    record(device, QStringLiteral("takePhoto"), now);
    settle(device, now);
}

bool CameraSimulator::runs(const CloudModel::Device &device, const QJsonObject &latest)
{
    for (const char *key : {"fwVer", "firmwareVersion"}) {
        const QJsonValue current = device.status.value(QLatin1String(key));
        if (current.isString() && latest.contains(QLatin1String(key)))
            return current == latest.value(QLatin1String(key));
    }
    return false;
}

void CameraSimulator::requestUpgrade(CloudModel::Device &device, const QJsonObject &latest,
                                     const CloudModel::Options &options, const QDateTime &now)
{
    device.upgradeDue = later(now, options.upgradeDelayMs);
    device.upgradeTarget = latest;
    device.status.insert(Upgrading, QStringLiteral("downloading"));
    device.status.insert(UpgradeVersion, latest.value(QStringLiteral("fwVer")));
    settle(device, now);
}

void CameraSimulator::record(CloudModel::Device &device, const QString &command,
                             const QDateTime &now, QJsonObject details)
{
    details.insert(QStringLiteral("command"), command);
    details.insert(QStringLiteral("time"), CloudModel::timestamp(now));
    device.commands.append(details);
    // A demo left running for days must not grow without end.
    constexpr qsizetype Kept = 100;
    while (device.commands.size() > Kept)
        device.commands.removeFirst();
}

QJsonObject CameraSimulator::pending(const CloudModel::Device &device)
{
    return QJsonObject{{QStringLiteral("settingsSync"), when(device.syncDue)},
                       {QStringLiteral("photo"), when(device.photoDue)},
                       {QStringLiteral("upgrade"), when(device.upgradeDue)},
                       {QStringLiteral("upgradeTarget"), device.upgradeTarget},
                       {QStringLiteral("reports"), device.reports}};
}
