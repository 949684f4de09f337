#include "DesktopNotifications.h"

#include "base/DebugLog.h"
#include "base/ProgramLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

ZZ_LOGGING_CATEGORY(lcNotifications, "zeroziz.notifications")

namespace {
// The desktop's own entry and icon (packaging/).
const QString DesktopEntry = QStringLiteral("io.zeroziz.Native");
const QString DefaultAction = QStringLiteral("default");
// A notification of the watch stays until the user deals with it.
constexpr int NeverExpires = 0;
} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent)
    : DesktopNotifications(QString::fromLatin1(StandardService), parent)
{}

DesktopNotifications::DesktopNotifications(const QString &service, QObject *parent)
    : QObject(parent), m_service(service)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString path = QString::fromLatin1(Path);
    const QString interface = QString::fromLatin1(Interface);
    // Only the service's signals count: another program cannot click ours.
    m_connected =
        bus.connect(m_service, path, interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString))) &&
        bus.connect(m_service, path, interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onClosed(uint, uint)));
}

DesktopNotifications::~DesktopNotifications() = default;

QString DesktopNotifications::plainBody(const QString &text)
{
    return text.toHtmlEscaped();
}

void DesktopNotifications::show(const QString &key, const QString &summary, const QString &body,
                                const QString &action)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        failed(QStringLiteral("there is no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, QString::fromLatin1(Path), QString::fromLatin1(Interface),
        QStringLiteral("Notify"));
    const QStringList actions{DefaultAction, action};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), DesktopEntry},
                            {QStringLiteral("category"), QStringLiteral("device")}};
    call << QCoreApplication::applicationName() << m_ids.value(key, 0u) << DesktopEntry << summary
         << plainBody(body) << actions << hints << NeverExpires;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    failed(reply.error().message());
                    return;
                }
                const uint id = reply.value();
                const uint previous = m_ids.value(key, 0u);
                if (previous != 0u && previous != id)
                    m_keys.remove(previous);
                m_ids.insert(key, id);
                m_keys.insert(id, key);
                Q_EMIT shown(key, id);
            });
}

void DesktopNotifications::close(const QString &key)
{
    const uint id = m_ids.value(key, 0u);
    if (id == 0u)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, QString::fromLatin1(Path), QString::fromLatin1(Interface),
        QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call);
}

void DesktopNotifications::onActionInvoked(uint id, const QString &action)
{
    const QString key = m_keys.value(id);
    if (key.isEmpty() || action != DefaultAction)
        return;
    Q_EMIT activated(key);
}

void DesktopNotifications::onClosed(uint id, uint reason)
{
    Q_UNUSED(reason)
    const QString key = m_keys.take(id);
    if (key.isEmpty())
        return;
    m_ids.remove(key);
    Q_EMIT closed(key);
}

void DesktopNotifications::failed(const QString &reason)
{
    qCDebug(lcNotifications) << "A notification could not be shown:" << reason;
    if (m_reported)
        return;
    m_reported = true;
    ProgramLog::write(QStringLiteral("Desktop notifications are not available: ") + reason);
    Q_EMIT unavailable(reason);
}
