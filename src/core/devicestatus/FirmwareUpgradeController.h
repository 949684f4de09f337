#pragma once

#include "services/PageController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The firmware upgrade page's work: reading the camera's current version when the page
// opens, sending the firmware download request with that version, and the outcome the page
// shows in its box. `busy` is raised while the version read or the request runs; no request
// starts meanwhile, so only one runs at a time.
class FirmwareUpgradeController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // The camera's `bindImei`.
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    // The current version, or "Loading..." while none was read (also after a failed read).
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY versionChanged)
    // What the last read or request led to, in the words to show; empty when there is
    // nothing to say, and while a request runs.
    Q_PROPERTY(QString outcome READ outcome NOTIFY outcomeChanged)
    // The outcome is shown as a success (the green box), else as a warning (the orange one).
    Q_PROPERTY(bool outcomeIsSuccess READ outcomeIsSuccess NOTIFY outcomeChanged)
public:
    explicit FirmwareUpgradeController(QObject *parent = nullptr);

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    QString versionLine() const;
    QString outcome() const { return m_outcome; }
    bool outcomeIsSuccess() const;

    // Reads the current version from the camera's status record.
    Q_INVOKABLE void load();
    // Asks the cloud to have the camera download firmware, naming the version shown (the
    // empty text when none was read). Does nothing while busy.
    Q_INVOKABLE void startUpgrade();

Q_SIGNALS:
    void imeiChanged();
    void versionChanged();
    void outcomeChanged();

private:
    void setOutcome(const QString &outcome);

    QString m_imei;
    std::optional<QString> m_version;
    QString m_outcome;
};
