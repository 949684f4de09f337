#include "MediaStandIn.h"

#include "EmulatorProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

MediaStandIn::MediaStandIn(QObject *parent) : QObject(parent)
{}

MediaStandIn::~MediaStandIn() = default;

bool MediaStandIn::start(const QString &folder, const EmulatorProcess &emulator, QString *error)
{
    const QDir dir(folder);
    m_certificate = dir.filePath(QStringLiteral("standin.pem"));
    const QString keyFile = dir.filePath(QStringLiteral("standin.key"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                   "-keyout", keyFile, "-out", m_certificate, "-days", "2", "-subj",
                   "/CN=Media stand-in", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAll());
        return false;
    }
    QFile certificate(m_certificate);
    QFile key(keyFile);
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the stand-in's certificate");
        return false;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(&certificate, QSsl::Pem));
    tls.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto *server = new QSslServer(this);
    server->setSslConfiguration(tls);
    m_tls = server;
    m_plain = new QTcpServer(this);
    for (QTcpServer *listener : {m_tls, m_plain}) {
        connect(listener, &QTcpServer::pendingConnectionAvailable, this,
                [this, listener] { accept(listener); });
        if (!listener->listen(QHostAddress::LocalHost)) {
            *error = listener->errorString();
            return false;
        }
    }
    QSslConfiguration trust = emulator.sslConfiguration();
    if (!trust.addCaCertificates(m_certificate)) {
        *error = QStringLiteral("cannot trust the stand-in's certificate");
        return false;
    }
    QSslConfiguration::setDefaultConfiguration(trust);
    return true;
}

QUrl MediaStandIn::httpsUrl(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_tls->serverPort()).arg(path));
}

QUrl MediaStandIn::httpUrl(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_plain->serverPort()).arg(path));
}

void MediaStandIn::accept(QTcpServer *server)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onReadable(socket);
    }
}

void MediaStandIn::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    const QString target = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : "/";
    const QString path = QUrl(target).path();
    ++m_counts[path];
    respond(socket, path);
}

void MediaStandIn::respond(QTcpSocket *socket, const QString &path)
{
    const auto found = m_answers.constFind(path);
    Answer answer;
    if (found == m_answers.cend()) {
        answer.status = 404;
        answer.body = "not here";
    } else {
        answer = *found;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Stand-in\r\n";
    head += "Connection: close\r\n";
    if (answer.behaviour == Behaviour::Redirect)
        head += "Location: " + answer.location + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    const qint64 length =
        answer.announcedLength >= 0 ? answer.announcedLength : qint64(answer.body.size());
    if (answer.behaviour != Behaviour::Unannounced)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    socket->write(head + "\r\n");

    switch (answer.behaviour) {
    case Behaviour::Answer:
    case Behaviour::Redirect:
        socket->write(answer.body);
        socket->disconnectFromHost();
        break;
    case Behaviour::BreakOff:
        socket->write(answer.body.left(answer.cutAfter));
        socket->flush();
        socket->disconnectFromHost();
        break;
    case Behaviour::FallSilent:
        socket->write(answer.body.left(answer.cutAfter));
        socket->flush();
        break;
    case Behaviour::Unannounced:
        socket->write(answer.body);
        socket->disconnectFromHost();
        break;
    case Behaviour::Trickle:
        trickle(socket, answer.body, answer.cutAfter, answer.pauseMs);
        break;
    }
}

void MediaStandIn::trickle(QPointer<QTcpSocket> socket, QByteArray rest, qint64 piece, int pauseMs)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write(rest.left(piece));
    socket->flush();
    rest.remove(0, piece);
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    QTimer::singleShot(pauseMs, this, [this, socket, rest, piece, pauseMs] {
        trickle(socket, rest, piece, pauseMs);
    });
}
