#include "TiandituStandIn.h"

#include <QTcpSocket>

TiandituStandIn::TiandituStandIn(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TiandituStandIn::onConnection);
}

bool TiandituStandIn::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString TiandituStandIn::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

void TiandituStandIn::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TiandituStandIn::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    m_buffers.remove(socket);

    Request request;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.url =
        QUrl(QStringLiteral("http://%1%2").arg(host(), QString::fromLatin1(requestLine.value(1))),
             QUrl::StrictMode);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
    }
    m_requests.append(request);
    respond(socket, m_answers.value(request.url.path()));
}

void TiandituStandIn::respond(QTcpSocket *socket, const Answer &answer)
{
    switch (answer.behaviour) {
    case Behaviour::Hold:
        connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_abandoned; });
        return;
    case Behaviour::Drop:
        socket->abort();
        socket->deleteLater();
        return;
    case Behaviour::Redirect:
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + answer.location +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    case Behaviour::Flood:
    case Behaviour::FloodUnannounced: {
        // Two mebibytes of a JSON string, the length announced or not.
        const QByteArray body = '"' + QByteArray(2 * 1024 * 1024, 'x') + '"';
        QByteArray head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (answer.behaviour == Behaviour::Flood)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        socket->write(head + "\r\n");
        socket->write(body);
        socket->disconnectFromHost();
        return;
    }
    case Behaviour::Answer:
        break;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Stand-in\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) +
            "\r\nConnection: close\r\n\r\n";
    socket->write(head + answer.body);
    socket->disconnectFromHost();
}
