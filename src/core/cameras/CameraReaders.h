#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// CameraRecord's readers for QML, for screens that hold a single record (the
// camera card, the screens it opens) rather than a row of the list model.
// Words come back as string-table keys, e.g.
// `AppLocalizations[memoryCardKey(record.memoryCardStatus)]`, or the value's
// own text from memoryCardText() when the key is empty; each word's colour is
// its level (StatusLevel) through the palette, e.g.
// `AppPalette.colors.statusColor(CameraReaders.signalLevel(record))`. The memory-card
// readers take the bare value, so the device status record can use them too.
class CameraReaders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString defaultAvatarUrl READ defaultAvatarUrl CONSTANT)
public:
    explicit CameraReaders(QObject *parent = nullptr);

    QString defaultAvatarUrl() const;

    Q_INVOKABLE QString bindImei(const QVariantMap &record) const;
    Q_INVOKABLE bool hasBindImei(const QVariantMap &record) const;
    // The name, or undefined.
    Q_INVOKABLE QVariant cameraName(const QVariantMap &record) const;
    Q_INVOKABLE QVariant modelName(const QVariantMap &record) const;
    Q_INVOKABLE QVariant locationName(const QVariantMap &record) const;
    Q_INVOKABLE QVariant reportTime(const QVariantMap &record) const;
    Q_INVOKABLE QString avatarSource(const QVariantMap &record) const;

    Q_INVOKABLE QString panelRowName(const QVariantMap &record) const;
    Q_INVOKABLE QString listRowName(const QVariantMap &record) const;
    // In the string table's current language; a binding that should follow a
    // change of language also reads AppLocalizations.language.
    Q_INVOKABLE QString desktopCardTitle(const QVariantMap &record) const;
    Q_INVOKABLE QString mobileCardTitle(const QVariantMap &record) const;
    Q_INVOKABLE QString screenName(const QVariantMap &record) const;
    Q_INVOKABLE QVariant mobileLiveName(const QVariantMap &record) const;
    Q_INVOKABLE QString settingsName(const QVariantMap &record) const;
    Q_INVOKABLE QString markerLabel(const QVariantMap &record) const;
    Q_INVOKABLE QString placeholderLetter(const QVariantMap &record) const;

    Q_INVOKABLE bool showsOnlineBadge(const QVariantMap &record) const;
    Q_INVOKABLE bool hasLiveView(const QVariantMap &record) const;
    Q_INVOKABLE bool isOnline(const QVariantMap &record) const;
    Q_INVOKABLE QString onlineKey(const QVariantMap &record) const;
    // Each level a StatusLevel::Level.
    Q_INVOKABLE int onlineLevel(const QVariantMap &record) const;
    Q_INVOKABLE QString signalText(const QVariantMap &record) const;
    Q_INVOKABLE int signalLevel(const QVariantMap &record) const;
    Q_INVOKABLE QString batteryText(const QVariantMap &record) const;
    Q_INVOKABLE int batteryLevel(const QVariantMap &record) const;
    Q_INVOKABLE QString memoryCardKey(const QVariant &value) const;
    Q_INVOKABLE QString memoryCardText(const QVariant &value) const;
    Q_INVOKABLE int memoryCardLevel(const QVariant &value) const;

    // The last-update line at this moment, in the current language:
    // {shown, text, level}; `shown` is false when the record has no report time.
    Q_INVOKABLE QVariantMap lastUpdate(const QVariantMap &record) const;

    // Each a number, or undefined.
    Q_INVOKABLE QVariant latitude(const QVariantMap &record) const;
    Q_INVOKABLE QVariant longitude(const QVariantMap &record) const;
    Q_INVOKABLE bool hasPosition(const QVariantMap &record) const;
};
