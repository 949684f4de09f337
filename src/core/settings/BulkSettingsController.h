#pragma once

#include "providers/CameraProvider.h"
#include "services/PageController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The same settings on many cameras: the user picks which settings to change and their
// values, then they go to the cameras one after the other. Each camera's settings record is
// loaded, only the chosen keys change on it (SettingsRecord::withEdits, as the settings page
// keeps its edits on a reloaded record), and it is saved with the settings page's body
// (SettingsRecord::saveBody), so every other key of the camera goes back as it came. A camera
// whose record did not load is sent nothing.
//
// Each camera ends with a result: saved, saved and waiting for the camera to sync, refused
// (with the reply's message), failed (with the error), or not loaded. The failed ones can be
// tried again. Once every camera has its result the camera list is reloaded.
class BulkSettingsController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // The cameras to work on, each a map of `imei` and `name` (FleetHealthModel's selection).
    Q_PROPERTY(QVariantList cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    // Reloaded once a run has ended.
    Q_PROPERTY(
        CameraProvider *cameraList READ cameraList WRITE setCameraList NOTIFY cameraListChanged)
    // The settings that can be chosen, in the settings page's order.
    Q_PROPERTY(QStringList settingKeys READ settingKeys CONSTANT)
    // Those chosen, in the same order.
    Q_PROPERTY(QStringList chosen READ chosen NOTIFY choicesChanged)
    // The value of each setting, chosen or not: an option's value for a choice, seconds for
    // "timelapseIntervalS", and for "workTime" a map of `on`, `start` and `end` ("06:00").
    Q_PROPERTY(QVariantMap values READ values NOTIFY choicesChanged)
    // The same values, typed for the page.
    Q_PROPERTY(int intervalSeconds READ intervalSeconds NOTIFY choicesChanged)
    Q_PROPERTY(bool workTimeOn READ workTimeOn NOTIFY choicesChanged)
    Q_PROPERTY(QString workTimeStart READ workTimeStart NOTIFY choicesChanged)
    Q_PROPERTY(QString workTimeEnd READ workTimeEnd NOTIFY choicesChanged)
    // What goes onto each camera's record: the record keys of the chosen settings.
    Q_PROPERTY(QVariantMap edits READ edits NOTIFY choicesChanged)
    // One per camera, in order: `imei`, `name`, `state` ("waiting", "working", "saved",
    // "syncPending", "refused", "failed" or "notLoaded"), `detail` (the reply's message or
    // the error) and `text` (the state in the user's language).
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int finishedCount READ finishedCount NOTIFY resultsChanged)
    Q_PROPERTY(int failedCount READ failedCount NOTIFY resultsChanged)
public:
    explicit BulkSettingsController(QObject *parent = nullptr);
    ~BulkSettingsController() override;

    QVariantList cameras() const;
    void setCameras(const QVariantList &cameras);
    CameraProvider *cameraList() const { return m_cameraList; }
    void setCameraList(CameraProvider *cameraList);
    static QStringList settingKeys();
    QStringList chosen() const;
    QVariantMap values() const { return m_values; }
    QVariantMap edits() const;
    int intervalSeconds() const;
    bool workTimeOn() const;
    QString workTimeStart() const;
    QString workTimeEnd() const;
    QVariantList results() const;
    int finishedCount() const;
    int failedCount() const;

    // The label of a setting in the user's language.
    Q_INVOKABLE QString title(const QString &setting) const;
    // The options of a choice setting: each a map of `label` and `value`.
    Q_INVOKABLE QVariantList options(const QString &setting) const;
    // The option of a choice setting that holds its value; -1 for none.
    Q_INVOKABLE int optionIndex(const QString &setting) const;

    // A setting's value as the page shows it: the option's label, the interval's duration
    // ("30 minutes"), the work time's hours ("06:00 – 18:00") or the switch's word.
    Q_INVOKABLE QString valueText(const QString &setting) const;

    Q_INVOKABLE bool isChosen(const QString &setting) const { return m_chosen.contains(setting); }
    Q_INVOKABLE void setChosen(const QString &setting, bool chosen);
    // Takes option `index` of a choice setting's list and chooses the setting.
    Q_INVOKABLE void chooseOption(const QString &setting, int index);
    // The capture interval, with the settings page's 5-minute rule and its message.
    Q_INVOKABLE void setInterval(int hours, int minutes, int seconds);
    Q_INVOKABLE void setWorkTime(bool on, int startHour, int startMinute, int endHour,
                                 int endMinute);

    // Sends the chosen settings to every camera. Ignored while a run is under way; a message
    // when there is no camera or no setting chosen.
    Q_INVOKABLE void apply();
    // Runs again for the cameras that were refused, failed or did not load.
    Q_INVOKABLE void retryFailed();

    // The states of a result.
    static bool isFailure(const QString &state);

Q_SIGNALS:
    void camerasChanged();
    void cameraListChanged();
    void choicesChanged();
    void resultsChanged();
    // A run has ended: every camera has its result.
    void finished();

private:
    struct Result {
        QString imei;
        QString name;
        QString state;
        QString detail;
    };

    void run();
    void next();
    void load(int index);
    void save(int index, const QVariantMap &record);
    void checkSync(int index);
    void setResult(int index, const QString &state, const QString &detail = QString());
    void end();
    QString text(QStringView key) const;

    QList<Result> m_results;
    QPointer<CameraProvider> m_cameraList;
    QStringList m_chosen;
    QVariantMap m_values;
    // The edits of the run under way, fixed when it started.
    QVariantMap m_runEdits;
    int m_current = -1;
};
