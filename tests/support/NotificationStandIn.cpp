#include "NotificationStandIn.h"

#include <QAtomicInt>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {
QAtomicInt connections;
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

NotificationStandIn::NotificationStandIn(QObject *parent)
    : QObject(parent),
      m_bus(QDBusConnection::connectToBus(
          QDBusConnection::SessionBus,
          QStringLiteral("zz-notification-stand-in-%1").arg(connections.fetchAndAddRelaxed(1))))
{}

NotificationStandIn::~NotificationStandIn()
{
    if (!m_service.isEmpty())
        m_bus.unregisterService(m_service);
    m_bus.unregisterObject(Path);
    QDBusConnection::disconnectFromBus(m_bus.name());
}

bool NotificationStandIn::start(const QString &service)
{
    if (!m_bus.isConnected()) {
        m_error = QStringLiteral("no session bus: ") + m_bus.lastError().message();
        return false;
    }
    if (!m_bus.registerObject(Path, this, QDBusConnection::ExportAllSlots)) {
        m_error = QStringLiteral("the object cannot be registered");
        return false;
    }
    if (!m_bus.registerService(service)) {
        m_error = QStringLiteral("the name %1 is taken: %2").arg(service, m_bus.lastError().message());
        return false;
    }
    m_service = service;
    return true;
}

uint NotificationStandIn::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                 const QString &summary, const QString &body,
                                 const QStringList &actions, const QVariantMap &hints,
                                 int expireTimeout)
{
    // As the notification service does: a known id is replaced in place.
    const uint id = replacesId != 0 && m_open.contains(replacesId) ? replacesId : ++m_lastId;
    if (!m_open.contains(id))
        m_open.append(id);
    Shown shown{id, replacesId, appName, appIcon, summary, body, actions, hints, expireTimeout};
    m_shown.append(shown);
    Q_EMIT notified(shown);
    return id;
}

void NotificationStandIn::CloseNotification(uint id)
{
    if (m_open.removeAll(id) > 0)
        emitSignal(QStringLiteral("NotificationClosed"), {id, 3u});
}

QStringList NotificationStandIn::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
}

QString NotificationStandIn::GetServerInformation(QString &vendor, QString &version,
                                                  QString &specVersion)
{
    vendor = QStringLiteral("Zeroziz tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("stand-in");
}

void NotificationStandIn::click(uint id)
{
    emitSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    if (m_open.removeAll(id) > 0)
        emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
}

void NotificationStandIn::dismiss(uint id)
{
    if (m_open.removeAll(id) > 0)
        emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
}

void NotificationStandIn::emitSignal(const QString &name, const QVariantList &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(Path, Interface, name);
    signal.setArguments(arguments);
    m_bus.send(signal);
}
