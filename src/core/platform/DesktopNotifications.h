#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QDBusMessage;

// Desktop notifications through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications): one notification per key, a later one of the same key
// replacing it, and the click on one told back by its key. The texts are shown as plain text
// (a service that reads markup in the body gets it escaped). A service that is absent or
// fails is reported once through unavailable(); showing goes on being tried, quietly, so a
// service that appears later is used.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr const char *StandardService = "org.freedesktop.Notifications";
    static constexpr const char *Path = "/org/freedesktop/Notifications";
    static constexpr const char *Interface = "org.freedesktop.Notifications";

    // `service` is the bus name of the notification service (tests give a stand-in's).
    explicit DesktopNotifications(QObject *parent = nullptr);
    DesktopNotifications(const QString &service, QObject *parent);
    ~DesktopNotifications() override;

    // Shows the notification of `key`, replacing the one shown under it before. `action`
    // labels the click (the default action).
    void show(const QString &key, const QString &summary, const QString &body,
              const QString &action);
    // Closes the notification of `key`, if one is shown.
    void close(const QString &key);

    bool hasReportedUnavailable() const { return m_reported; }

    // Plain text as the body of a notification: what a service would read as markup is
    // written as entities.
    static QString plainBody(const QString &text);

Q_SIGNALS:
    // The user clicked the notification of `key`.
    void activated(const QString &key);
    // The notification of `key` went (dismissed, expired, or closed after a click).
    void closed(const QString &key);
    // Once: no notification could be shown, with the reason.
    void unavailable(const QString &reason);
    // A notification was handed to the service (its id), for whoever waits on it.
    void shown(const QString &key, uint id);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    void failed(const QString &reason);

    QString m_service;
    QHash<QString, uint> m_ids;
    QHash<uint, QString> m_keys;
    bool m_reported = false;
    bool m_connected = false;
};
