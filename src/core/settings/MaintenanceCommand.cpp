#include "MaintenanceCommand.h"

QList<MaintenanceCommand::Command> MaintenanceCommand::all()
{
    const QString danger = QString::fromLatin1(DangerLevel);
    const QString warning = QString::fromLatin1(WarningLevel);
    return {
        {"formatSdCard", "formatSdCard", "", "formatSdCardTitle", "formatSdCardConfirm", "confirm",
         danger, "formatRequestSent"},
        {"reportStatus", "updateCameraStatus", "", "", "", "", "", "statusUpdateRequested"},
        {"clearGallery", "clearGallery", warning, "clearGallery", "clearGalleryConfirm", "confirm",
         warning, "clearGallerySuccess"},
        {"unbind", "unbindDevice", danger, "unbindCamera", "unbindCameraConfirm", "unbind", danger,
         ""},
    };
}

std::optional<MaintenanceCommand::Command> MaintenanceCommand::find(const QString &id)
{
    for (const Command &command : all()) {
        if (command.id == id)
            return command;
    }
    return std::nullopt;
}

QString MaintenanceCommand::failureMessage(const QString &id, const QString &error,
                                           StringCatalogue::Language language)
{
    if (id == QLatin1String("reportStatus"))
        return StringCatalogue::fixedText(language, u"reportStatusFailedPrefix") + error;
    if (id == QLatin1String("unbind"))
        return StringCatalogue::value(language, u"unbindFailedWithError", error);
    return StringCatalogue::value(language, u"requestFailed", error);
}
