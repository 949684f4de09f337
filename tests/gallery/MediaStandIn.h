#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class EmulatorProcess;
class QTcpServer;
class QTcpSocket;

// A stand-in for an object store on 127.0.0.1, over HTTPS and plain HTTP, for the faults the
// cloud emulator does not make: a body that breaks off halfway, a transfer that falls
// silent, one larger than it says or than a client should take, a body sent in slow pieces,
// redirects. HTTP/1.1, one request per connection. The TLS side serves a certificate made
// with the openssl tool for IP 127.0.0.1, which the test trusts.
class MediaStandIn : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        // The whole body with its length.
        Answer,
        // Announces the whole length, sends `cutAfter` bytes and closes.
        BreakOff,
        // Announces the whole length, sends `cutAfter` bytes and then nothing, holding on.
        FallSilent,
        // No length; sends the body and closes.
        Unannounced,
        // The body in pieces of `cutAfter` bytes every `pauseMs`.
        Trickle,
        // A redirect to `location`.
        Redirect,
    };
    struct Answer {
        Behaviour behaviour = Behaviour::Answer;
        int status = 200;
        QByteArray contentType = "application/octet-stream";
        QByteArray body;
        qint64 cutAfter = 0;
        int pauseMs = 0;
        QByteArray location;
        // Announced instead of the body's length, when set.
        qint64 announcedLength = -1;
    };

    explicit MediaStandIn(QObject *parent = nullptr);
    ~MediaStandIn() override;

    // Makes the certificate in `folder`, listens on both ports, and makes the process trust
    // both this stand-in and `emulator` (which must be running).
    bool start(const QString &folder, const EmulatorProcess &emulator, QString *error);
    // The certificate to trust.
    QString certificateFile() const { return m_certificate; }

    QUrl httpsUrl(const QString &path) const;
    QUrl httpUrl(const QString &path) const;
    void setAnswer(const QString &path, const Answer &answer) { m_answers.insert(path, answer); }
    // Requests per path, counted as they arrive.
    int requestsTo(const QString &path) const { return m_counts.value(path); }

private:
    void accept(QTcpServer *server);
    void onReadable(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const QString &path);
    void trickle(QPointer<QTcpSocket> socket, QByteArray rest, qint64 piece, int pauseMs);

    QTcpServer *m_tls = nullptr;
    QTcpServer *m_plain = nullptr;
    QString m_certificate;
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_counts;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
