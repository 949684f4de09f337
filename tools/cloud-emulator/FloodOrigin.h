#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>

class QSslSocket;

// A third HTTPS origin on loopback that answers every request with an endless camera list
// written as fast as the connection takes it: a hostile server far faster than the fault
// table's generated bodies, for a client's read-ahead. It offers HTTP/2 (and answers in it
// when the client takes it, within the client's flow-control windows) and HTTP/1.1 (a
// chunked body). Nothing of the model is behind it and nothing is logged.
class FloodOrigin : public QTcpServer {
    Q_OBJECT
public:
    explicit FloodOrigin(QObject *parent = nullptr);

    // Listens on 127.0.0.1 on a free port with the emulator's certificate.
    bool start(const QSslConfiguration &tls, QString &error);
    QString origin() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection;
    void readable(QSslSocket *socket);
    void readHttp2(Connection &connection);
    void fill(QSslSocket *socket);
    void fillHttp1(Connection &connection);
    void fillHttp2(Connection &connection);
    void sendFrame(Connection &connection, quint8 type, quint8 flags, quint32 stream,
                   const QByteArray &payload);

    QSslConfiguration m_tls;
    QHash<QSslSocket *, Connection *> m_connections;
};
