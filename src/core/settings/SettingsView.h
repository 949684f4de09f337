#pragma once

#include "SettingsChoiceView.h"
#include "l10n/StringCatalogue.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The settings page's working copy as the page shows it, read through SettingsRecord's
// rules: which controls show, what the switches, the time fields and the capture interval
// say, and each choice list. Words are in the language the view was made in; the controller
// makes a new view when the copy or the language changes. The copy itself stays the wire
// form (record()), so keys the page does not know travel back whole.
class SettingsView {
    Q_GADGET
    QML_VALUE_TYPE(settingsView)
    // The camera has not taken over the stored settings yet: the sync notice shows.
    Q_PROPERTY(bool waitingForSync READ waitingForSync CONSTANT)
    // Detection sensitivity and interval, for the work mode "motionDetection" exactly; the
    // capture interval for any other.
    Q_PROPERTY(bool showsDetectionControls READ showsDetectionControls CONSTANT)
    Q_PROPERTY(bool showsCaptureInterval READ showsCaptureInterval CONSTANT)
    // "10 minutes", "1h 1m 1s"; 5 minutes when the record has none.
    Q_PROPERTY(QString captureIntervalText READ captureIntervalText CONSTANT)
    // Where the capture-interval wheels start.
    Q_PROPERTY(int intervalHours READ intervalHours CONSTANT)
    Q_PROPERTY(int intervalMinutes READ intervalMinutes CONSTANT)
    Q_PROPERTY(int intervalSeconds READ intervalSeconds CONSTANT)
    // Unless the capture mode is exactly "video" (photo), exactly "photo" (video).
    Q_PROPERTY(bool showsPhotoControls READ showsPhotoControls CONSTANT)
    Q_PROPERTY(bool showsVideoControls READ showsVideoControls CONSTANT)
    // The switches: on only for the JSON boolean true.
    Q_PROPERTY(bool recordAudio READ recordAudio CONSTANT)
    Q_PROPERTY(bool workTimeOn READ workTimeOn CONSTANT)
    Q_PROPERTY(bool loopRecording READ loopRecording CONSTANT)
    // The time fields: "18:30", or "00:00" when the copy has no time text.
    Q_PROPERTY(QString workTimeStartText READ workTimeStartText CONSTANT)
    Q_PROPERTY(QString workTimeEndText READ workTimeEndText CONSTANT)
public:
    SettingsView() = default;
    SettingsView(const QVariantMap &record, StringCatalogue::Language language);

    // The working copy as it came and as the user changed it.
    const QVariantMap &record() const { return m_record; }

    bool waitingForSync() const;
    bool showsDetectionControls() const;
    bool showsCaptureInterval() const;
    QString captureIntervalText() const;
    int intervalHours() const;
    int intervalMinutes() const;
    int intervalSeconds() const;
    bool showsPhotoControls() const;
    bool showsVideoControls() const;
    bool recordAudio() const;
    bool workTimeOn() const;
    bool loopRecording() const;
    QString workTimeStartText() const;
    QString workTimeEndText() const;

    // The choice list of the record key `key` ("workMode"); an empty list for a key that has
    // none.
    Q_INVOKABLE SettingsChoiceView choice(const QString &key) const;

private:
    QVariantMap m_record;
    StringCatalogue::Language m_language = StringCatalogue::Language::English;
};
