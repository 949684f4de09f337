#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A stand-in for the desktop's notification service (org.freedesktop.Notifications) on the
// test's session bus, over a connection of its own in the test's process: it keeps what it
// is asked to show, and clicks and dismisses as a user would.
class NotificationStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint id = 0;
        uint replacesId = 0;
        QString appName;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    explicit NotificationStandIn(QObject *parent = nullptr);
    ~NotificationStandIn() override;

    // Takes `service` on the session bus; false, with the reason in error(), when it cannot.
    bool start(const QString &service = QStringLiteral("org.freedesktop.Notifications"));
    QString error() const { return m_error; }

    // Every Notify call, oldest first.
    const QList<Shown> &shown() const { return m_shown; }
    // The ones still open (not closed or replaced away).
    QList<uint> open() const { return m_open; }

    // The user clicks the notification `id` (its default action), and it closes.
    void click(uint id);
    // The user dismisses it.
    void dismiss(uint id);

public Q_SLOTS:
    // The service's interface.
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

Q_SIGNALS:
    void notified(const NotificationStandIn::Shown &shown);

private:
    void emitSignal(const QString &name, const QVariantList &arguments);

    QDBusConnection m_bus;
    QString m_service;
    QList<Shown> m_shown;
    QList<uint> m_open;
    uint m_lastId = 0;
    QString m_error;
};
