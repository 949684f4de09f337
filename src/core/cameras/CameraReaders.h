#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// CameraRecord's position readers for QML, for the one screen that still holds a bare
// record (the settings page reading back the reloaded position). Every other screen reads
// a camera through CameraView.
class CameraReaders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit CameraReaders(QObject *parent = nullptr);

    // Each a number, or undefined.
    Q_INVOKABLE QVariant latitude(const QVariantMap &record) const;
    Q_INVOKABLE QVariant longitude(const QVariantMap &record) const;
    // The text, or undefined.
    Q_INVOKABLE QVariant locationName(const QVariantMap &record) const;
};
