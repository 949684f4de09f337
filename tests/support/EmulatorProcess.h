#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;

// Runs the cloud emulator for a test: a fresh process on a free loopback
// port with its own CA, and synchronous helpers for its control endpoints.
// Every wait is bounded; a helper that fails returns an empty result and
// says why in lastError() (and as a test warning).
class EmulatorProcess {
public:
    explicit EmulatorProcess(const QStringList &extraArguments = {});
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess &) = delete;
    EmulatorProcess &operator=(const EmulatorProcess &) = delete;

    // Starts the process and waits until it listens. False on failure or
    // time-out, with the reason in lastError() and in `error` if given.
    bool start(QString *error = nullptr, int timeoutMs = 30000);
    void stop();
    bool isRunning() const;

    QString baseUrl() const; // "https://127.0.0.1:PORT"
    // A second origin of the same service (another port, the same CA), the
    // target of the redirect faults.
    QString secondBaseUrl() const;
    // An origin (the same CA) that answers every request with an endless camera list as fast
    // as the connection takes it, over HTTP/2 when the client offers it.
    QString floodBaseUrl() const;
    QUrl url(const QString &path) const;
    quint16 port() const { return m_port; }
    QString caFile() const;
    QList<QSslCertificate> caCertificates() const;
    // The default TLS configuration plus trust in the emulator's CA.
    QSslConfiguration sslConfiguration() const;

    // The console lines printed so far (verification codes, request lines).
    QStringList consoleLines();
    // Waits until a console line contains `needle`; returns it, or empty.
    QString waitForConsoleLine(const QString &needle, int timeoutMs = 10000);

    QJsonArray requests();
    // The logged requests whose path is `path`, in arrival order.
    QJsonArray requestsTo(const QString &path);
    // The logged requests that arrived at `origin` (baseUrl() or secondBaseUrl()).
    QJsonArray requestsAt(const QString &origin);
    void clearRequests();
    bool setFault(const QJsonObject &fault);
    void clearFaults();
    // Holds back the answers to the next `count` requests of `path` until release(): the
    // client waits as for a slow cloud, and a test can act meanwhile.
    bool hold(const QString &path, int count = 1);
    // How many answers to `path` are held now.
    int heldCount(const QString &path);
    // Sends the held answers of `path` (all of them for an empty path); how many, or -1.
    int release(const QString &path = QString());
    QString lastCode(const QString &email);
    bool reset();
    // The delays of the simulated cameras and the reply forms, merged into
    // the current ones (see the emulator's README); false when refused.
    bool setOptions(const QJsonObject &options);
    // A device's records and the state of its simulated camera.
    QJsonObject device(const QString &imei);
    // Merges `patch` ({"camera":{...},"settings":{...},"status":{...},
    // "refusals":{"takePhoto":"msg"}}, a null member removing a key).
    bool updateDevice(const QString &imei, const QJsonObject &patch);

    // The map tile service: plain HTTP on its own port, on 127.0.0.1 and on
    // the addresses the tile host pattern's {s} (0 to 7) turns into.
    static constexpr const char *DefaultTileKey = "3b0d5a91c7f24e68a0b19d2c5f7e6a34";
    quint16 tilePort() const { return m_tilePort; }
    QString tileHostPattern() const; // "127.0.0.1{s}:PORT"
    // The Tianditu service host the client is given: the geocoder and the
    // place search answer in plain HTTP on the tile port.
    QString tiandituHost() const; // "127.0.0.1:PORT"
    // The address the client builds for one tile, through subdomain `subdomain`.
    QUrl tileUrl(const QString &layer, int z, int x, int y, int subdomain = 0,
                 const QString &key = QString::fromLatin1(DefaultTileKey)) const;
    // {"total":N,"byLayer":{...},"byStatus":{...},"tiles":{"vec_w/12/3400/1680":n,...}}
    QJsonObject tileStats();
    void clearTileStats();

    // The live streams: the built-in RTSP server's port, the state of every
    // camera's stream ({"rtspPort", "cameras": {IMEI: {"mode", "playUrl",
    // "starts", "stops", "plays", "viewers"}}, ...}) and a camera's mode
    // ("stream", "none", "silent", "closed"; or an address to answer as given).
    quint16 rtspPort() const { return m_rtspPort; }
    QJsonObject liveState();
    bool setLiveMode(const QString &imei, const QString &mode);
    bool setLivePlayUrl(const QString &imei, const QString &playUrl);
    // Closes the RTSP connections that play the camera now, as a camera losing its uplink;
    // its mode stays. How many were open, or -1.
    int cutLive(const QString &imei);
    // The object store: its state ({"cacheFolder", "hdDelayMs", "fill": {...}, ...})
    // and the time a requested HD copy takes to appear.
    QJsonObject mediaState();
    bool setHdDelay(int milliseconds);

    QString lastError() const { return m_lastError; }

    // One request to the emulator, waited for (at most `timeoutMs`). The
    // status is 0 when no HTTP reply arrived.
    struct Reply {
        int status = 0;
        QByteArray body;
        QString error;
        QList<QPair<QByteArray, QByteArray>> headers; // as received
        QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
        QByteArray header(const QByteArray &name) const
        {
            for (const auto &[key, value] : headers) {
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    return value;
            }
            return {};
        }
    };
    Reply call(const QByteArray &method, const QString &path, const QByteArray &body = {},
               const QByteArray &contentType = "application/json", int timeoutMs = 15000);
    // A GET of any address (a tile, say), waited for like call().
    Reply get(const QUrl &url, int timeoutMs = 15000);
    // A cloud operation as the client sends it: a JSON body (none for a
    // GET) and, when given, the session token in the `token` header.
    Reply api(const QByteArray &method, const QString &path, const QJsonObject &body = {},
              const QString &token = {});
    // A multipart/form-data POST with one file part, as the avatar upload.
    Reply upload(const QString &path, const QByteArray &partName, const QByteArray &fileName,
                 const QByteArray &partType, const QByteArray &data, const QString &token);
    // Signs in; the session token, or empty when refused.
    QString signIn(const QString &email, const QString &password);

private:
    bool launch(int timeoutMs);
    void readConsole();
    void fail(const QString &why);
    QJsonArray requestsWhere(const QString &field, const QString &value);
    QJsonObject getControl(const QString &path, const char *what);
    bool postControl(const QString &path, const QJsonObject &body, const char *what);
    Reply send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body,
               int timeoutMs);
    // POSTs `body` to a control endpoint; false, with the reason, unless HTTP 200.
    bool postControl(const QString &what, const QString &path, const QJsonObject &body);
    Reply request(const QByteArray &method, const QString &path, const QByteArray &body,
                  const QByteArray &contentType, const QString &token, int timeoutMs);

    QStringList m_extraArguments;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QNetworkAccessManager> m_network;
    quint16 m_port = 0;
    quint16 m_secondPort = 0;
    quint16 m_floodPort = 0;
    quint16 m_tilePort = 0;
    quint16 m_rtspPort = 0;
    QByteArray m_pendingOutput;
    QStringList m_console;
    QString m_lastError;
};
