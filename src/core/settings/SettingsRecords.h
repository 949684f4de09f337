#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// SettingsRecord's and SettingsChoice's rules for QML. Functions that produce words take
// the language code ("en" or "zh", i.e. `AppLocalizations.language`) so that a binding
// that passes it follows a change of language:
//
//     readonly property var modes: SettingsRecords.dropdown("workMode", form.record,
//                                                           AppLocalizations.language)
//     ComboBox { model: modes.options; textRole: "label"; currentIndex: modes.currentIndex
//                onActivated: index => form.choose("workMode", index) }
class SettingsRecords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The record keys that have a choice list, in page order.
    Q_PROPERTY(QStringList choiceKeys READ choiceKeys CONSTANT)
    Q_PROPERTY(int minimumIntervalS READ minimumIntervalS CONSTANT)
public:
    explicit SettingsRecords(QObject *parent = nullptr);

    QStringList choiceKeys() const;
    int minimumIntervalS() const;

    // { key, titleKey, title, options: [{ value, label }], currentIndex }; currentIndex is
    // -1 when nothing is selected. A record value that is none of the options adds a last
    // option "<value> (Current)", selected.
    Q_INVOKABLE QVariantMap dropdown(const QString &key, const QVariantMap &record,
                                     const QString &language) const;

    Q_INVOKABLE bool isOn(const QVariantMap &record, const QString &key) const;
    Q_INVOKABLE bool showsSyncNotice(const QVariantMap &record) const;
    Q_INVOKABLE bool showsDetectionControls(const QVariantMap &record) const;
    Q_INVOKABLE bool showsCaptureInterval(const QVariantMap &record) const;
    Q_INVOKABLE bool showsPhotoControls(const QVariantMap &record) const;
    Q_INVOKABLE bool showsVideoControls(const QVariantMap &record) const;
    Q_INVOKABLE bool showsWorkTimes(const QVariantMap &record) const;
    // The shown controls top to bottom, named by record key or "syncNotice", "cameraName",
    // "location".
    Q_INVOKABLE QStringList visibleControls(const QVariantMap &record) const;

    // "08:00", or "00:00" when `key` ("workTimeStart", "workTimeEnd") is absent.
    Q_INVOKABLE QString workTimeText(const QVariantMap &record, const QString &key) const;
    // Where a time-of-day picker starts: { hour, minute } of the clock now.
    Q_INVOKABLE QVariantMap timePickerStart() const;

    // The capture interval in seconds (300 when absent) and as the field shows it.
    Q_INVOKABLE qint64 captureInterval(const QVariantMap &record) const;
    Q_INVOKABLE QString captureIntervalText(const QVariantMap &record,
                                            const QString &language) const;
    Q_INVOKABLE QString formatDuration(qint64 seconds, const QString &language) const;
    // Where the capture-interval wheels start: { hours, minutes, seconds }.
    Q_INVOKABLE QVariantMap intervalWheels(qint64 seconds) const;
    Q_INVOKABLE qint64 secondsOf(int hours, int minutes, int seconds) const;

    // The location line's coordinates, "22.5, 114.0"; the empty text unless both are
    // numbers or texts holding one (the page then shows `locationNotSet`).
    Q_INVOKABLE QString positionLine(const QVariant &latitude, const QVariant &longitude) const;

    Q_INVOKABLE QVariantMap saveBody(const QVariantMap &record, const QString &imei) const;
};
