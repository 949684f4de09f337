#include "TileTestServer.h"

#include <QSet>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTcpSocket>

TileTestServer::TileTestServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TileTestServer::onConnection);
}

bool TileTestServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString TileTestServer::urlTemplate(const QString &layer, const QString &tag) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2/{s}/{z}/{x}/{y}.png?run=%3")
        .arg(m_server.serverPort())
        .arg(layer, tag);
}

QString TileTestServer::keyOf(const QString &layer, int z, int x, int y)
{
    return QStringLiteral("%1/%2/%3/%4").arg(layer).arg(z).arg(x).arg(y);
}

void TileTestServer::failWithStatus(const QString &layer, int z, int x, int y)
{
    m_faults.insert(keyOf(layer, z, x, y), Fault::Status);
}

void TileTestServer::failWithGarbage(const QString &layer, int z, int x, int y)
{
    m_faults.insert(keyOf(layer, z, x, y), Fault::Garbage);
}

void TileTestServer::releaseLevel(int z)
{
    m_heldLevels.remove(z);
    m_trickledLevels.remove(z);
    const QList<Held> held = m_held;
    m_held.clear();
    for (const Held &h : held) {
        if (h.request.z != z) {
            m_held.append(h);
        } else if (h.socket && !h.rest.isEmpty()) {
            h.socket->write(h.rest);
            h.socket->disconnectFromHost();
            ++m_answered;
        } else if (h.socket) {
            answer(h.socket, h.request);
        }
    }
}

int TileTestServer::countOf(const QString &layer, int z, int x, int y) const
{
    return static_cast<int>(
        std::count_if(m_requests.cbegin(), m_requests.cend(), [&](const Request &r) {
            return r.layer == layer && r.z == z && r.x == x && r.y == y;
        }));
}

int TileTestServer::countOfLevel(int z) const
{
    return static_cast<int>(std::count_if(m_requests.cbegin(), m_requests.cend(),
                                          [&](const Request &r) { return r.z == z; }));
}

int TileTestServer::repeats() const
{
    QSet<QString> seen;
    int repeated = 0;
    for (const Request &r : m_requests) {
        const QString key = keyOf(r.layer, r.z, r.x, r.y);
        if (seen.contains(key))
            ++repeated;
        seen.insert(key);
    }
    return repeated;
}

QColor TileTestServer::colourOf(int z, int x, int y)
{
    // Neighbours and parents differ clearly in hue.
    const int hue = ((x * 7 + y * 13 + z * 5) % 36) * 10;
    return QColor::fromHsv(hue, 150, 230);
}

QImage TileTestServer::drawTile(const QString &layer, int z, int x, int y)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    const bool base = layer.startsWith(u"base");
    image.fill(base ? colourOf(z, x, y) : QColor(Qt::transparent));
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(base ? 28 : 14);
    painter.setFont(font);
    if (base) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(QRectF(1, 1, 254, 254));
        painter.drawText(QRectF(0, 20, 256, 60), Qt::AlignCenter,
                         QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y));
    } else {
        painter.setPen(Qt::white);
        painter.drawText(QRectF(6, 232, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1 %2/%3/%4").arg(layer).arg(z).arg(x).arg(y));
    }
    painter.end();
    return image;
}

void TileTestServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            for (qsizetype i = 0; i < m_held.size(); ++i) {
                if (m_held.at(i).socket == socket) {
                    ++m_abandoned[m_held.at(i).request.z];
                    m_held.removeAt(i);
                    break;
                }
            }
            socket->deleteLater();
        });
    }
}

void TileTestServer::onReadable(QTcpSocket *socket)
{
    // One request per connection: wait for the end of its head.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0 || socket->property("seen").toBool())
        return;
    socket->setProperty("seen", true);

    const QList<QByteArray> lines = head.left(end).split('\n');
    static const QRegularExpression path(QStringLiteral(
        R"(^GET /([^/]+)/([^/]*)/(\d+)/(\d+)/(\d+)\.png(\?[^ ]*)? HTTP/1\.[01]\s*$)"));
    const QRegularExpressionMatch match = path.match(QString::fromLatin1(lines.value(0)));
    if (!match.hasMatch()) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    Request request;
    request.layer = match.captured(1);
    request.subdomain = match.captured(2);
    request.z = match.captured(3).toInt();
    request.x = match.captured(4).toInt();
    request.y = match.captured(5).toInt();
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("user-agent:"))
            request.userAgent = line.mid(11).trimmed();
    }
    m_requests.append(request);
    if (m_heldLevels.contains(request.z)) {
        m_held.append({socket, request, {}});
        return;
    }
    if (m_trickledLevels.contains(request.z)) {
        const QByteArray whole = answerOf(request);
        const qsizetype body = whole.indexOf("\r\n\r\n") + 4;
        const qsizetype sent = body + (whole.size() - body) / 2;
        socket->write(whole.left(sent));
        m_held.append({socket, request, whole.mid(sent)});
        return;
    }
    answer(socket, request);
}

void TileTestServer::answer(QTcpSocket *socket, const Request &request)
{
    socket->write(answerOf(request));
    socket->disconnectFromHost();
    ++m_answered;
}

QByteArray TileTestServer::answerOf(const Request &request) const
{
    const Fault fault = m_faults.value(keyOf(request.layer, request.z, request.x, request.y));
    QByteArray status = "200 OK";
    QByteArray type = "image/png";
    QByteArray body;
    if (fault == Fault::Status) {
        status = "500 Internal Server Error";
        type = "text/plain";
        body = "no tile";
    } else if (fault == Fault::Garbage) {
        type = "image/png";
        body = "<html>this is not a picture</html>";
    } else {
        QBuffer buffer(&body);
        buffer.open(QIODevice::WriteOnly);
        drawTile(request.layer, request.z, request.x, request.y).save(&buffer, "PNG");
    }
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}
