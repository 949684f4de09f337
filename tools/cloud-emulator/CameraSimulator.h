#pragma once

#include "CloudModel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The camera's side of the commands the cloud passes on: what a camera does
// with them and when. Work a command starts comes due after the delay in the
// options and is carried out by settle(), which every access to the camera
// runs first, so no timer is needed and a test sees the result the moment it
// is due. A camera that is offline does nothing until it is online again.
class CameraSimulator {
public:
    static bool isOnline(const CloudModel::Device &device);

    // Carries out what has come due by `now`.
    static void settle(CloudModel::Device &device, const QDateTime &now);

    // New settings are stored: the camera takes them over after the delay.
    static void settingsSaved(CloudModel::Device &device, const CloudModel::Options &options,
                              const QDateTime &now);
    // The camera reports at once: a fresh report time, its current readings,
    // and the stored settings taken over.
    static void report(CloudModel::Device &device, const QDateTime &now);
    // The card is emptied and healthy again; the gallery mirrors the card.
    static void format(CloudModel::Device &device);

    static bool photoPending(const CloudModel::Device &device) { return device.photoDue.isValid(); }
    static void requestPhoto(CloudModel::Device &device, const CloudModel::Options &options,
                             const QDateTime &now);

    static bool upgradePending(const CloudModel::Device &device)
    {
        return device.upgradeDue.isValid();
    }
    // Whether the camera's firmware already is `latest` (the model's newest).
    static bool runs(const CloudModel::Device &device, const QJsonObject &latest);
    static void requestUpgrade(CloudModel::Device &device, const QJsonObject &latest,
                               const CloudModel::Options &options, const QDateTime &now);

    // Notes a command the camera accepted, for tests to inspect.
    static void record(CloudModel::Device &device, const QString &command, const QDateTime &now,
                       QJsonObject details = {});
    // The camera's state beside its records, as the control endpoint shows it.
    static QJsonObject pending(const CloudModel::Device &device);

private:
    // The camera connected at `when`: both records show it.
    static void touch(CloudModel::Device &device, const QDateTime &when);
};
