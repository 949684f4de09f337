#include "FloodOrigin.h"

#include <QSslSocket>

#include <algorithm>

namespace {

// What is kept queued on a connection: enough that the socket never waits for the writer.
constexpr qint64 QueuedBytes = 16 * 1024 * 1024;
constexpr qsizetype BlockBytes = 1024 * 1024;

const QByteArray Http2Preface("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n");
constexpr quint8 Data = 0x0;
constexpr quint8 Headers = 0x1;
constexpr quint8 ResetStream = 0x3;
constexpr quint8 Settings = 0x4;
constexpr quint8 Ping = 0x6;
constexpr quint8 GoAway = 0x7;
constexpr quint8 WindowUpdate = 0x8;
constexpr quint8 Ack = 0x1;
constexpr quint8 EndHeaders = 0x4;

const QByteArray ListHead = R"({"code":200,"msg":"ok","rows":[{"bindImei":"861000000000000"})";
const QByteArray Row = R"(,{"bindImei":"861000000000000","cameraName":"Flood","isOnline":true})";

const QByteArray &rowBlock()
{
    static const QByteArray block = Row.repeated(BlockBytes / Row.size());
    return block;
}

quint32 big32(const QByteArray &bytes, qsizetype at)
{
    return quint32(quint8(bytes.at(at))) << 24 | quint32(quint8(bytes.at(at + 1))) << 16 |
           quint32(quint8(bytes.at(at + 2))) << 8 | quint32(quint8(bytes.at(at + 3)));
}

} // namespace

struct FloodOrigin::Connection {
    QPointer<QSslSocket> socket;
    bool http2 = false;
    bool answering = false;
    bool prefaceRead = false;
    QByteArray received;
    // HTTP/2: the stream answered and the flow-control windows the client grants.
    quint32 stream = 0;
    qint64 connectionWindow = 65535;
    qint64 streamWindow = 65535;
    qint64 initialWindow = 65535;
    qint64 maxFrame = 16384;
    qsizetype sent = 0; // of the current block
    bool headSent = false;
};

FloodOrigin::FloodOrigin(QObject *parent) : QTcpServer(parent)
{}

bool FloodOrigin::start(const QSslConfiguration &tls, QString &error)
{
    m_tls = tls;
    m_tls.setAllowedNextProtocols({QSslConfiguration::ALPNProtocolHTTP2, "http/1.1"});
    if (!listen(QHostAddress::LocalHost, 0)) {
        error = QStringLiteral("cannot listen for the flood origin: %1").arg(errorString());
        return false;
    }
    return true;
}

QString FloodOrigin::origin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(serverPort());
}

void FloodOrigin::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto *connection = new Connection;
    connection->socket = socket;
    m_connections.insert(socket, connection);
    socket->setSslConfiguration(m_tls);
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        Connection &c = *m_connections.value(socket);
        c.http2 = socket->sslConfiguration().nextNegotiatedProtocol() ==
                  QSslConfiguration::ALPNProtocolHTTP2;
        if (c.http2)
            sendFrame(c, Settings, 0, 0, QByteArray());
    });
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readable(socket); });
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [this, socket] { fill(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        delete m_connections.take(socket);
        socket->deleteLater();
    });
    connect(socket, &QSslSocket::errorOccurred, socket, &QSslSocket::abort);
    socket->startServerEncryption();
}

void FloodOrigin::readable(QSslSocket *socket)
{
    Connection *connection = m_connections.value(socket);
    if (!connection)
        return;
    connection->received += socket->readAll();
    if (connection->http2) {
        readHttp2(*connection);
        return;
    }
    if (connection->answering) {
        connection->received.clear();
    } else if (connection->received.contains("\r\n\r\n")) {
        // Whatever was asked: the flood.
        connection->answering = true;
        connection->received.clear();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n");
        socket->write(QByteArray::number(ListHead.size(), 16) + "\r\n" + ListHead + "\r\n");
        fill(socket);
    }
}

void FloodOrigin::readHttp2(Connection &connection)
{
    QByteArray &in = connection.received;
    if (!connection.prefaceRead) {
        if (in.size() < Http2Preface.size())
            return;
        in.remove(0, Http2Preface.size());
        connection.prefaceRead = true;
    }
    while (in.size() >= 9) {
        const qsizetype length = qsizetype(big32(in, 0) >> 8);
        if (in.size() < 9 + length)
            return;
        const quint8 type = quint8(in.at(3));
        const quint8 flags = quint8(in.at(4));
        const quint32 stream = big32(in, 5) & 0x7fffffffu;
        const QByteArray payload = in.mid(9, length);
        in.remove(0, 9 + length);
        switch (type) {
        case Settings:
            if (flags & Ack)
                break;
            for (qsizetype at = 0; at + 6 <= payload.size(); at += 6) {
                const quint32 id = quint32(quint8(payload.at(at))) << 8 | quint8(payload.at(at + 1));
                const qint64 value = big32(payload, at + 2);
                if (id == 0x4) {
                    connection.streamWindow += value - connection.initialWindow;
                    connection.initialWindow = value;
                } else if (id == 0x5) {
                    connection.maxFrame = value;
                }
            }
            sendFrame(connection, Settings, Ack, 0, QByteArray());
            break;
        case WindowUpdate:
            if (payload.size() == 4) {
                const qint64 increment = big32(payload, 0) & 0x7fffffffu;
                if (stream == 0)
                    connection.connectionWindow += increment;
                else if (stream == connection.stream)
                    connection.streamWindow += increment;
            }
            break;
        case Headers:
            if (!connection.answering) {
                connection.answering = true;
                connection.stream = stream;
                // :status 200 (static table entry 8), then content-type (entry 31) as a
                // literal without indexing.
                const QByteArray block =
                    QByteArray("\x88\x0f\x10", 3) + char(16) + QByteArray("application/json");
                sendFrame(connection, Headers, EndHeaders, stream, block);
            }
            break;
        case Ping:
            if (!(flags & Ack))
                sendFrame(connection, Ping, Ack, 0, payload);
            break;
        case ResetStream:
        case GoAway:
            if (stream == connection.stream || type == GoAway) {
                connection.answering = false;
                connection.stream = 0;
            }
            break;
        default:
            break;
        }
    }
    if (connection.socket)
        fill(connection.socket);
}

void FloodOrigin::sendFrame(Connection &connection, quint8 type, quint8 flags, quint32 stream,
                            const QByteArray &payload)
{
    QByteArray frame;
    frame.reserve(9 + payload.size());
    const auto length = quint32(payload.size());
    frame += char(length >> 16);
    frame += char(length >> 8);
    frame += char(length);
    frame += char(type);
    frame += char(flags);
    frame += char(stream >> 24);
    frame += char(stream >> 16);
    frame += char(stream >> 8);
    frame += char(stream);
    frame += payload;
    connection.socket->write(frame);
}

void FloodOrigin::fill(QSslSocket *socket)
{
    Connection *connection = m_connections.value(socket);
    if (!connection || !connection->answering ||
        socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (connection->http2)
        fillHttp2(*connection);
    else
        fillHttp1(*connection);
}

void FloodOrigin::fillHttp1(Connection &connection)
{
    static const QByteArray chunk =
        QByteArray::number(rowBlock().size(), 16) + "\r\n" + rowBlock() + "\r\n";
    while (connection.socket->encryptedBytesToWrite() + connection.socket->bytesToWrite() <
           QueuedBytes)
        connection.socket->write(chunk);
}

void FloodOrigin::fillHttp2(Connection &connection)
{
    const QByteArray &block = rowBlock();
    while (connection.socket->encryptedBytesToWrite() + connection.socket->bytesToWrite() <
           QueuedBytes) {
        const QByteArray &source = connection.headSent ? block : ListHead;
        const qint64 room =
            std::min({connection.connectionWindow, connection.streamWindow, connection.maxFrame});
        if (room <= 0)
            return; // until the client grants more
        const qsizetype size = qsizetype(qMin<qint64>(room, source.size() - connection.sent));
        sendFrame(connection, Data, 0, connection.stream, source.mid(connection.sent, size));
        connection.connectionWindow -= size;
        connection.streamWindow -= size;
        connection.sent += size;
        if (connection.sent == source.size()) {
            connection.sent = 0;
            connection.headSent = true;
        }
    }
}
