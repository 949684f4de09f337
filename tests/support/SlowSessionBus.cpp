#include "SlowSessionBus.h"

#include <QDir>
#include <QLocalSocket>

#include <deque>

namespace {

struct Held {
    qint64 due;
    QByteArray bytes;
};

} // namespace

struct SlowSessionBus::Connection {
    QLocalSocket *client = nullptr; // owned by the server
    std::unique_ptr<QLocalSocket> upstream = std::make_unique<QLocalSocket>();
    std::deque<Held> toBus;
    std::deque<Held> toClient;
};

SlowSessionBus::SlowSessionBus() : m_dir(QDir::tempPath() + QStringLiteral("/zz-bus-XXXXXX"))
{
    m_clock.start();
    m_pump.setInterval(5);
    connect(&m_pump, &QTimer::timeout, this, &SlowSessionBus::flush);
    connect(&m_server, &QLocalServer::newConnection, this, &SlowSessionBus::accept);
}

SlowSessionBus::~SlowSessionBus()
{
    for (const std::unique_ptr<Connection> &connection : m_connections)
        connection->upstream->abort();
    m_connections.clear();
    m_server.close();
}

bool SlowSessionBus::start(QString *error)
{
    // The first address the session bus offers, in either unix form.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    for (const QString &part : address.section(QLatin1Char(';'), 0, 0).split(QLatin1Char(','))) {
        if (part.startsWith(QLatin1String("unix:path=")))
            m_upstream = part.mid(10);
        else if (part.startsWith(QLatin1String("unix:abstract="))) {
            m_upstream = part.mid(14);
            m_upstreamAbstract = true;
        }
    }
    if (m_upstream.isEmpty()) {
        *error = QStringLiteral("the session bus address '%1' is not a unix socket").arg(address);
        return false;
    }
    if (!m_dir.isValid() || !m_server.listen(m_dir.filePath(QStringLiteral("bus")))) {
        *error = QStringLiteral("cannot listen for the slow bus: %1").arg(m_server.errorString());
        return false;
    }
    m_pump.start();
    return true;
}

QString SlowSessionBus::address() const
{
    return QStringLiteral("unix:path=") + m_server.fullServerName();
}

void SlowSessionBus::accept()
{
    while (QLocalSocket *client = m_server.nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        Connection *raw = connection.get();
        raw->client = client;
        if (m_upstreamAbstract)
            raw->upstream->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        raw->upstream->connectToServer(m_upstream);
        connect(client, &QLocalSocket::readyRead, this, [this, raw] {
            raw->toBus.push_back({m_clock.elapsed() + m_delayMs, raw->client->readAll()});
        });
        connect(raw->upstream.get(), &QLocalSocket::readyRead, this, [this, raw] {
            raw->toClient.push_back({m_clock.elapsed() + m_delayMs, raw->upstream->readAll()});
        });
        // Queued: the sockets must not go while they are still emitting.
        connect(
            client, &QLocalSocket::disconnected, this, [this, raw] { drop(raw); },
            Qt::QueuedConnection);
        connect(
            raw->upstream.get(), &QLocalSocket::disconnected, this, [this, raw] { drop(raw); },
            Qt::QueuedConnection);
        m_connections.push_back(std::move(connection));
    }
}

void SlowSessionBus::flush()
{
    const qint64 now = m_clock.elapsed();
    for (const std::unique_ptr<Connection> &connection : m_connections) {
        const auto pass = [now](std::deque<Held> &held, QLocalSocket *to) {
            if (to->state() != QLocalSocket::ConnectedState)
                return;
            while (!held.empty() && held.front().due <= now) {
                to->write(held.front().bytes);
                held.pop_front();
            }
        };
        pass(connection->toBus, connection->upstream.get());
        pass(connection->toClient, connection->client);
    }
}

void SlowSessionBus::drop(Connection *connection)
{
    const auto found =
        std::find_if(m_connections.begin(), m_connections.end(),
                     [connection](const auto &entry) { return entry.get() == connection; });
    if (found == m_connections.end())
        return;
    std::unique_ptr<Connection> owned = std::move(*found);
    m_connections.erase(found);
    // What was still held is lost with the connection.
    owned->client->disconnect(this);
    owned->upstream->disconnect(this);
    owned->client->abort();
    owned->client->deleteLater();
    owned->upstream->abort();
    owned->upstream.release()->deleteLater();
}
