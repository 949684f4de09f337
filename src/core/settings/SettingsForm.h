#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The settings page's working copy of a camera's settings record, and how a reload meets
// the user's edits. The page's controller reads `record` (through SettingsView for what the
// page shows) and writes through the setters; nothing is sent until Save.
//
// A reload (after the report-status command) does not throw edits away: the reloaded
// record replaces the copy, and every key the user changed since the last load keeps the
// user's value. A reload that arrives while a save is under way waits for it: it is taken
// when the save fails (the edits stay on top of it) and dropped when the save succeeds,
// since it may predate what was just saved and the page closes anyway.
class SettingsForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap record READ record NOTIFY recordChanged)
    // True once a record has been taken; the page shows its progress indicator until then.
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
    // True while the copy holds changes the cloud has not been sent.
    Q_PROPERTY(bool edited READ isEdited NOTIFY editedChanged)
public:
    explicit SettingsForm(QObject *parent = nullptr);

    QVariantMap record() const { return m_record; }
    bool isLoaded() const { return m_loaded; }
    bool isSaving() const { return m_saving; }
    bool isEdited() const { return !m_edited.isEmpty(); }

    // Takes a reply of the settings request. Returns the text that goes after the
    // "Failed to get settings: " prefix when the reply cannot be used (the copy stays as
    // it was); the empty text when the record was taken, held for a running save, or the
    // reply had no `data` (nothing to show).
    QString takeReply(const QVariantMap &reply);

    // Writes one value into the copy, with its JSON type.
    void setValue(const QString &key, const QVariant &value);
    // Writes the value of option `index` of the choice list of `key`, as
    // SettingsChoice lists it for the current copy.
    void choose(const QString &key, int index);
    // The capture-interval picker's Confirm with the pending duration in seconds; returns
    // true when it was below the minimum and 300 was stored (the page says so).
    bool confirmInterval(qint64 seconds);
    // A time-of-day picker's result for "workTimeStart" or "workTimeEnd".
    void setWorkTime(const QString &key, int hour, int minute);

    // Save: beginSave() when the user presses Save, saveBody() after the rename step,
    // endSave() with the outcome of the settings request.
    void beginSave();
    QVariantMap saveBody(const QString &imei) const;
    void endSave(bool succeeded);

Q_SIGNALS:
    void recordChanged();
    void loadedChanged();
    void savingChanged();
    void editedChanged();

private:
    void take(const QVariantMap &loaded);
    void setEdited(const QSet<QString> &edited);

    QVariantMap m_record;
    QSet<QString> m_edited;
    // A reload that arrived during a save.
    std::optional<QVariantMap> m_held;
    bool m_loaded = false;
    bool m_saving = false;
};
