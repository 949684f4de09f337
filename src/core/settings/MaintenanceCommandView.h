#pragma once

#include "MaintenanceCommand.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A maintenance command's confirmation as the settings page asks it: string-table keys of
// its title, text and confirming button, and the button's mark ("danger" red, "warning"
// orange). The default view is no command at all (an empty id).
class MaintenanceCommandView {
    Q_GADGET
    QML_VALUE_TYPE(maintenanceCommandView)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString titleKey READ titleKey CONSTANT)
    Q_PROPERTY(QString textKey READ textKey CONSTANT)
    Q_PROPERTY(QString confirmKey READ confirmKey CONSTANT)
    Q_PROPERTY(QString confirmLevel READ confirmLevel CONSTANT)
public:
    MaintenanceCommandView() = default;
    explicit MaintenanceCommandView(const MaintenanceCommand::Command &command) : m_command(command)
    {}

    QString id() const { return m_command.id; }
    QString titleKey() const { return m_command.titleKey; }
    QString textKey() const { return m_command.textKey; }
    QString confirmKey() const { return m_command.confirmKey; }
    QString confirmLevel() const { return m_command.confirmLevel; }

private:
    MaintenanceCommand::Command m_command;
};
