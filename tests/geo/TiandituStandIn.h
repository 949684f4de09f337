#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A stand-in for the Tianditu services on 127.0.0.1: plain HTTP/1.1, one request per
// connection. Each path answers as it was told, or misbehaves on purpose: it holds the
// request unanswered, drops the connection, redirects, or sends more than a client should
// read. Every request is recorded as it arrived.
class TiandituStandIn : public QObject {
    Q_OBJECT
public:
    enum class Behaviour { Answer, Hold, Drop, Redirect, Flood, FloodUnannounced };
    struct Answer {
        Behaviour behaviour = Behaviour::Answer;
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        // For a redirect: where to.
        QByteArray location;
    };
    struct Request {
        QByteArray method;
        QUrl url;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
    };

    explicit TiandituStandIn(QObject *parent = nullptr);

    bool listen();
    // "127.0.0.1:port", the form the service host setting takes.
    QString host() const;
    void setAnswer(const QString &path, const Answer &answer) { m_answers.insert(path, answer); }
    const QList<Request> &requests() const { return m_requests; }
    // Held requests whose connection the client closed.
    int abandoned() const { return m_abandoned; }

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Answer &answer);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_abandoned = 0;
};
