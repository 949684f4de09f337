#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// FirmwareUpgrade for QML. The current version is a text, or undefined while none has
// been read. The page's button is enabled exactly while neither the version read nor the
// upgrade request is under way, and shows a progress indicator meanwhile.
class FirmwareUpgrades : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit FirmwareUpgrades(QObject *parent = nullptr);

    // { version } when the status reply carries a record, else { message }.
    Q_INVOKABLE QVariantMap readVersion(const QVariantMap &reply, const QString &language) const;
    // The message after a reply of the upgrade request.
    Q_INVOKABLE QString upgradeMessage(const QVariantMap &reply, const QString &language) const;
    // "success" (green box) or "warning" (orange box).
    Q_INVOKABLE QString messageLevel(const QString &message) const;
    Q_INVOKABLE QString fwVerName(const QVariant &version) const;
    Q_INVOKABLE QString versionLine(const QVariant &version, const QString &language) const;
};
