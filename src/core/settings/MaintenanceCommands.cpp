#include "MaintenanceCommands.h"

#include "MaintenanceCommand.h"
#include "l10n/AppLocalizations.h"

namespace {

QVariantMap mapOf(const MaintenanceCommand::Command &command)
{
    return {{QStringLiteral("id"), command.id},
            {QStringLiteral("controlKey"), command.controlKey},
            {QStringLiteral("controlLevel"), command.controlLevel},
            {QStringLiteral("confirms"), MaintenanceCommand::confirms(command)},
            {QStringLiteral("titleKey"), command.titleKey},
            {QStringLiteral("textKey"), command.textKey},
            {QStringLiteral("confirmKey"), command.confirmKey},
            {QStringLiteral("confirmLevel"), command.confirmLevel},
            {QStringLiteral("successKey"), command.successKey}};
}

} // namespace

MaintenanceCommands::MaintenanceCommands(QObject *parent) : QObject(parent)
{}

QVariantList MaintenanceCommands::commands() const
{
    QVariantList list;
    for (const MaintenanceCommand::Command &command : MaintenanceCommand::all())
        list.append(mapOf(command));
    return list;
}

int MaintenanceCommands::reloadDelayMs() const
{
    return MaintenanceCommand::ReloadDelayMs;
}

QVariant MaintenanceCommands::command(const QString &id) const
{
    const std::optional<MaintenanceCommand::Command> command = MaintenanceCommand::find(id);
    return command ? QVariant(mapOf(*command)) : QVariant();
}

QString MaintenanceCommands::failureMessage(const QString &id, const QString &error,
                                            const QString &language) const
{
    return MaintenanceCommand::failureMessage(id, error, AppLocalizations::languageFor(language));
}
