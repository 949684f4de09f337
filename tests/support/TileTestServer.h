#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>

class QTcpSocket;

// A tile server on 127.0.0.1 for the map tests, plain HTTP/1.1 with one request per
// connection. It answers "/<layer>/<subdomain>/<z>/<x>/<y>.png" (any query is ignored) with a PNG
// it draws: for the layer "base" an opaque tile in a colour of its own with "z/x/y" written on it,
// for any other layer a transparent tile with its name and number in one corner. Tiles can be made
// to fail (HTTP 500), to come back as a body that is no image, or, for a whole level, to wait
// unanswered until the client gives up on them, or to send their head and half their body and
// wait with the rest.
class TileTestServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString layer;
        QString subdomain;
        int z = 0;
        int x = 0;
        int y = 0;
        QByteArray userAgent;
    };

    explicit TileTestServer(QObject *parent = nullptr);

    bool listen();
    // The URL template of a layer, with {s} for the subdomain; `tag` goes into the query so
    // that each test has tile sources of its own.
    QString urlTemplate(const QString &layer, const QString &tag) const;

    void failWithStatus(const QString &layer, int z, int x, int y);
    void failWithGarbage(const QString &layer, int z, int x, int y);
    void holdLevel(int z) { m_heldLevels.insert(z); }
    // The level's tiles start to answer, and their second half waits for releaseLevel().
    void trickleLevel(int z) { m_trickledLevels.insert(z); }
    // Sends the held and trickled tiles of the level and answers its next ones at once.
    void releaseLevel(int z);

    const QList<Request> &requests() const { return m_requests; }
    int countOf(const QString &layer, int z, int x, int y) const;
    int countOfLevel(int z) const;
    // The requests for a tile (layer, level, place) that had been asked for before.
    int repeats() const;
    int answered() const { return m_answered; }
    // Held and trickled requests still waiting.
    int heldCount() const { return static_cast<int>(m_held.size()); }
    // Held (or trickled) requests whose connection the client closed before the whole answer.
    int abandonedOfLevel(int z) const { return m_abandoned.value(z); }

    static QColor colourOf(int z, int x, int y);
    static QImage drawTile(const QString &layer, int z, int x, int y);

private:
    enum class Fault { None, Status, Garbage };
    struct Held {
        QPointer<QTcpSocket> socket;
        Request request;
        QByteArray rest; // of a trickled answer; a held one has sent nothing
    };

    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    QByteArray answerOf(const Request &request) const;
    static QString keyOf(const QString &layer, int z, int x, int y);

    QTcpServer m_server;
    QList<Request> m_requests;
    QHash<QString, Fault> m_faults;
    QSet<int> m_heldLevels;
    QSet<int> m_trickledLevels;
    QList<Held> m_held;
    QHash<int, int> m_abandoned;
    int m_answered = 0;
};
