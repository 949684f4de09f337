#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// MaintenanceCommand for QML. Each command is a map { id, controlKey, controlLevel,
// confirms, titleKey, textKey, confirmKey, confirmLevel, successKey }: keys of
// AppLocalizations, levels "danger" (red), "warning" (orange) or "" (plain).
class MaintenanceCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // In the order of the controls on the page.
    Q_PROPERTY(QVariantList commands READ commands CONSTANT)
    Q_PROPERTY(int reloadDelayMs READ reloadDelayMs CONSTANT)
public:
    explicit MaintenanceCommands(QObject *parent = nullptr);

    QVariantList commands() const;
    int reloadDelayMs() const;

    // The command's map, or undefined for an unknown id.
    Q_INVOKABLE QVariant command(const QString &id) const;
    // The failure snack message in `language` ("en" or "zh").
    Q_INVOKABLE QString failureMessage(const QString &id, const QString &error,
                                       const QString &language) const;
};
