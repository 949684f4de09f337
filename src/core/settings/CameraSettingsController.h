#pragma once

#include "MaintenanceCommandView.h"
#include "SettingsView.h"
#include "providers/CameraProvider.h"
#include "services/PageController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QTimer;
class SettingsForm;

// The camera settings page's work: loading the camera's settings record into the working
// copy, the user's edits, Save (the rename first when the name changed, then the settings,
// then the camera list), the location line with its copy and its reload after the location
// picker stored a position, and the four maintenance commands with the settings reload one
// second after a status report. Every message goes out through message(); the page closes
// on closeRequested().
//
// A refusal inside the reply (a `code` other than 200) of the rename, the settings update or
// the unbind is a failure carrying the reply's `msg`: the edits stay and the page stays
// open. The format, status report and clear gallery replies are not examined.
class CameraSettingsController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // The camera record's `bindImei`, sent as `imei` in every request of the page.
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    // The camera's name as the list has it (the empty text when none): Save renames only when
    // the name field differs from it.
    Q_PROPERTY(QString cameraName READ cameraName WRITE setCameraName NOTIFY cameraNameChanged)
    // The camera list, reloaded after a save, an unbind and a stored location.
    Q_PROPERTY(CameraProvider *cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    // The stored position, each a number (or a text holding one) or undefined; the place
    // name a text or undefined. Replaced by what the camera list says after the location
    // picker stored a new one.
    Q_PROPERTY(QVariant latitude READ latitude WRITE setLatitude RESET resetLatitude NOTIFY
                   positionChanged)
    Q_PROPERTY(QVariant longitude READ longitude WRITE setLongitude RESET resetLongitude NOTIFY
                   positionChanged)
    Q_PROPERTY(QVariant locationName READ locationName WRITE setLocationName RESET resetLocationName
                   NOTIFY positionChanged)
    // The location line: "22.5, 114.0", empty unless both coordinates are known; the place
    // name, empty when there is none.
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionChanged)
    Q_PROPERTY(QString placeName READ placeName NOTIFY positionChanged)
    // What the location picker opens with: the coordinate, or 0 when it is unknown.
    Q_PROPERTY(double pickerLatitude READ pickerLatitude NOTIFY positionChanged)
    Q_PROPERTY(double pickerLongitude READ pickerLongitude NOTIFY positionChanged)

    // The working copy as the page shows it, in the user's language.
    Q_PROPERTY(SettingsView settings READ settings NOTIFY settingsChanged)
    // The record has not arrived yet, or a save is under way (or has ended and the page is
    // about to close): the page shows its progress indicator and Save is disabled.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    // How long after a successful status report the settings are read again.
    Q_PROPERTY(
        int reloadDelayMs READ reloadDelayMs WRITE setReloadDelayMs NOTIFY reloadDelayMsChanged)
    // Settings reloads after status reports that have not been sent yet.
    Q_PROPERTY(int scheduledReloads READ scheduledReloads NOTIFY scheduledReloadsChanged)
public:
    explicit CameraSettingsController(QObject *parent = nullptr);
    ~CameraSettingsController() override;

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    QString cameraName() const { return m_cameraName; }
    void setCameraName(const QString &name);
    CameraProvider *cameras() const { return m_cameras; }
    void setCameras(CameraProvider *cameras);
    QVariant latitude() const;
    void setLatitude(const QVariant &latitude);
    void resetLatitude() { setLatitude(QVariant()); }
    QVariant longitude() const;
    void setLongitude(const QVariant &longitude);
    void resetLongitude() { setLongitude(QVariant()); }
    QVariant locationName() const { return m_locationName; }
    void setLocationName(const QVariant &name);
    void resetLocationName() { setLocationName(QVariant()); }
    QString positionText() const;
    QString placeName() const;
    double pickerLatitude() const { return m_latitude.value_or(0.0); }
    double pickerLongitude() const { return m_longitude.value_or(0.0); }

    SettingsView settings() const { return m_view; }
    bool isLoading() const;
    int reloadDelayMs() const { return m_reloadDelayMs; }
    void setReloadDelayMs(int ms);
    int scheduledReloads() const { return int(m_reloads.size()); }

    // Asks for the settings record (`_fetchSettings`): on opening, and after a status report.
    Q_INVOKABLE void load();

    // The user's edits of the working copy.
    Q_INVOKABLE void choose(const QString &key, int index);
    Q_INVOKABLE void setSwitch(const QString &key, bool on);
    // The capture-interval picker's Confirm: the 5-minute rule, with its message when the
    // duration was raised to the minimum.
    Q_INVOKABLE void confirmInterval(int hours, int minutes, int seconds);
    // A time-of-day picker's result for "workTimeStart" or "workTimeEnd".
    Q_INVOKABLE void setWorkTime(const QString &key, int hour, int minute);
    // Where a time-of-day picker starts: the clock now, in minutes since midnight.
    Q_INVOKABLE int clockMinutes() const;

    // Save with the name field's text. Ignored while loading.
    Q_INVOKABLE void save(const QString &name);

    // A double click on the location line: the coordinates text for the clipboard, with the
    // "Copied" message for one second; empty, and no message, unless both are known.
    Q_INVOKABLE QString copyCoordinates();
    // The location picker stored a new position: the line shows what the reloaded camera
    // list says of the camera.
    Q_INVOKABLE void locationStored();

    // A maintenance command's control was pressed: confirmationRequested() for a command that
    // asks first, else the command runs.
    Q_INVOKABLE void startCommand(const QString &id);
    // Runs the command (after its confirmation): "formatSdCard", "reportStatus",
    // "clearGallery", "unbind".
    Q_INVOKABLE void runCommand(const QString &id);

    // How long the "Copied" message stays.
    static constexpr int CopiedMessageMs = 1000;

Q_SIGNALS:
    void imeiChanged();
    void cameraNameChanged();
    void camerasChanged();
    void positionChanged();
    void settingsChanged();
    void loadingChanged();
    void reloadDelayMsChanged();
    void scheduledReloadsChanged();
    // Ask the user before running `command`; on yes the page calls runCommand().
    void confirmationRequested(const MaintenanceCommandView &command);
    // The page closes with the result true: the settings were saved or the camera unbound.
    void closeRequested();

protected:
    void leaving() override;

private:
    void sendSettings();
    void saveFailed(const QString &error);
    void finishWithCameraList(const std::function<void()> &done);
    void scheduleReload();
    void updateView();
    void setClosing(bool closing);
    QString text(QStringView key) const;
    QString text(QStringView key, const QString &inserted) const;

    QString m_imei;
    QString m_cameraName;
    QPointer<CameraProvider> m_cameras;
    std::optional<double> m_latitude;
    std::optional<double> m_longitude;
    QVariant m_locationName;
    SettingsForm *m_form;
    SettingsView m_view;
    bool m_closing = false;
    int m_reloadDelayMs;
    QList<QTimer *> m_reloads;
};
