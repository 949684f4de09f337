#include "EmulatorServer.h"

#include "MediaSeries.h"
#include "ScenarioControl.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

const QString ControlPrefix = QStringLiteral("/__emulator/");
const QString FilesPrefix = QStringLiteral("/files/");
const QString TilePath = QString::fromLatin1(TileService::Path);

// 127.0.0.1 for a plain look, and one loopback address for each of the eight
// tile subdomains: the pattern "127.0.0.1{s}" turns them into 127.0.0.10 to
// 127.0.0.17, addresses Linux routes to the loopback device without any
// setup and no resolver is needed for. The whole of 127/8 is loopback, so
// binding each of them leaves the service unreachable from other machines.
QList<QHostAddress> tileAddresses()
{
    QList<QHostAddress> addresses{QHostAddress(QHostAddress::LocalHost)};
    for (int subdomain = 0; subdomain < 8; ++subdomain)
        addresses.append(QHostAddress(QStringLiteral("127.0.0.1%1").arg(subdomain)));
    return addresses;
}

QJsonObject jsonBody(const ApiRequest &request, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = QStringLiteral("the body must be a JSON object");
        return {};
    }
    return document.object();
}

HttpReply controlError(int status, const QString &msg)
{
    return HttpReply::json(
        QJsonObject{{QStringLiteral("code"), status}, {QStringLiteral("msg"), msg}}, status);
}

} // namespace

EmulatorServer::EmulatorServer(QObject *parent)
    : QAbstractHttpServer(parent), m_api(m_model, [this](const QString &line) { printLine(line); }),
      m_media(m_model, [this](const QString &line) { printLine(line); }), m_out(stdout)
{
    m_geo.setKey(QString::fromLatin1(TileService::DefaultKey));
    m_api.setLiveHandlers(
        [this](const CloudModel::Device &device) { return m_live.playUrl(device); },
        [this](const QString &imei) { m_live.stopped(imei); });
    m_api.setHdRequestHandler([this](const QString &imei, const QJsonObject &record) {
        m_media.requestHd(imei, record);
    });
}

bool EmulatorServer::start(quint16 port, const QSslConfiguration &tls, const QJsonObject &seed,
                           QString &error)
{
    sslSetup(tls);
    m_port = listen(QHostAddress::LocalHost, port);
    if (m_port == 0) {
        error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port);
        return false;
    }
    // A second origin serving the same service, for the redirect faults: a
    // client that followed one would show up in its request log.
    m_secondPort = listen(QHostAddress::LocalHost, 0);
    if (m_secondPort == 0) {
        error = QStringLiteral("cannot listen on a second port of 127.0.0.1");
        return false;
    }
    m_seed = MediaSeries::expand(seed, error);
    if (!error.isEmpty())
        return false;
    return m_model.load(m_seed, origin(), error);
}

bool EmulatorServer::startLive(quint16 port, QString &error)
{
    if (!m_live.listen(port, error))
        return false;
    m_live.load(m_seed);
    return true;
}

void EmulatorServer::prepareMedia()
{
    QStringList imeis;
    for (const QJsonValue &device : m_seed.value(QStringLiteral("devices")).toArray())
        imeis.append(device.toObject()
                         .value(QStringLiteral("camera"))
                         .toObject()
                         .value(QStringLiteral("bindImei"))
                         .toString());
    m_media.prepare(imeis);
}

QString EmulatorServer::origin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

QString EmulatorServer::secondOrigin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_secondPort);
}

bool EmulatorServer::startTiles(quint16 port, QString &error)
{
    // A free port on one address may be taken on another; a few fresh tries
    // find one free on all of them.
    const int attempts = port == 0 ? 20 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<std::unique_ptr<QTcpServer>> listeners;
        quint16 chosen = port;
        for (const QHostAddress &address : tileAddresses()) {
            auto listener = std::make_unique<QTcpServer>();
            if (!listener->listen(address, chosen)) {
                error = QStringLiteral("cannot listen for tiles on %1:%2: %3")
                            .arg(address.toString())
                            .arg(chosen)
                            .arg(listener->errorString());
                listeners.clear();
                break;
            }
            chosen = listener->serverPort();
            listeners.push_back(std::move(listener));
        }
        if (listeners.empty())
            continue;
        // Plain listeners beside the TLS one: the server hands their
        // connections to handleRequest like any other.
        for (std::unique_ptr<QTcpServer> &listener : listeners)
            bind(listener.release());
        m_tilePort = chosen;
        return true;
    }
    return false;
}

QString EmulatorServer::tileHostPattern() const
{
    return QStringLiteral("127.0.0.1{s}:%1").arg(m_tilePort);
}

bool EmulatorServer::isTileSocket(const QTcpSocket *socket) const
{
    return m_tilePort != 0 && socket->localPort() == m_tilePort;
}

void EmulatorServer::printLine(const QString &line)
{
    m_out << line << Qt::endl;
}

bool EmulatorServer::handleRequest(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    ApiRequest request = ApiRequest::fromHttp(httpRequest, socket->peerAddress());
    request.sequence = nextSequence(socket);
    const bool tileRequest = isTileSocket(socket);
    if (!tileRequest)
        request.origin = socket->localPort() == m_secondPort ? secondOrigin() : origin();
    if (tileRequest) {
        // The plain-HTTP hosts serve the map's services and nothing else.
        if (request.path != TilePath && !GeoService::isPath(request.path)) {
            write(socket, request, controlError(404, QStringLiteral("Not found")));
            return true;
        }
        if (request.path == TilePath)
            m_tiles.record(request);
    } else if (request.path.startsWith(ControlPrefix)) {
        write(socket, request, control(request));
        return true;
    }
    if (CloudApi::isOperationPath(request.path) ||
        (tileRequest && GeoService::isPath(request.path)))
        m_log.append(request);
    const std::optional<FaultTable::Fault> fault = m_faults.take(request.path);
    const QPointer<QTcpSocket> guarded(socket);
    if (fault && fault->hold) {
        // Released by a test; a delay, if the fault has one too, counts from then.
        std::optional<FaultTable::Fault> released = fault;
        released->hold = false;
        m_held[request.path].append([this, request, guarded, released] {
            if (released->delayMs > 0)
                QTimer::singleShot(released->delayMs, this, [this, request, guarded, released] {
                    answer(request, guarded, released);
                });
            else
                answer(request, guarded, released);
        });
        if (!m_quiet)
            printLine(QStringLiteral("%1 %2 -> held").arg(request.method, request.path));
    } else if (fault && fault->delayMs > 0) {
        // The connection may close meanwhile; the guard then turns the late
        // reply into nothing.
        QTimer::singleShot(fault->delayMs, this,
                           [this, request, guarded, fault] { answer(request, guarded, fault); });
    } else {
        answer(request, guarded, fault);
    }
    return true;
}

void EmulatorServer::missingHandler(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    ApiRequest request = ApiRequest::fromHttp(httpRequest, socket->peerAddress());
    request.sequence = nextSequence(socket);
    write(socket, request, controlError(404, QStringLiteral("Not found")));
}

quint64 EmulatorServer::nextSequence(QTcpSocket *socket)
{
    auto it = m_outgoing.find(socket);
    if (it == m_outgoing.end()) {
        it = m_outgoing.insert(socket, Outgoing());
        // Answers still waiting for a connection that went are dropped with it.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_outgoing.remove(socket); });
    }
    return it->received++;
}

void EmulatorServer::deliver(QTcpSocket *socket, quint64 sequence, std::function<void()> send)
{
    auto it = m_outgoing.find(socket);
    if (it == m_outgoing.end()) {
        send();
        return;
    }
    it->ready.emplace(sequence, std::move(send));
    // Sending may end the connection (a drop, a close), and with it the entry.
    while (true) {
        it = m_outgoing.find(socket);
        if (it == m_outgoing.end() || it->ready.empty() || it->ready.begin()->first != it->sent)
            return;
        std::function<void()> next = std::move(it->ready.begin()->second);
        it->ready.erase(it->ready.begin());
        ++it->sent;
        next();
    }
}

void EmulatorServer::answer(const ApiRequest &request, QPointer<QTcpSocket> socket,
                            const std::optional<FaultTable::Fault> &fault)
{
    if (!socket)
        return;
    const bool geoRequest = isTileSocket(socket) && GeoService::isPath(request.path);
    const bool tileRequest = isTileSocket(socket) && !geoRequest;
    if (fault && fault->drop) {
        if (tileRequest)
            m_tiles.recordOutcome(0);
        if (!m_quiet)
            printLine(QStringLiteral("%1 %2 -> dropped").arg(request.method, request.path));
        deliver(socket, request.sequence, [socket] { socket->abort(); });
        return;
    }
    HttpReply reply;
    if (fault && fault->reply) {
        reply = *fault->reply;
    } else if (fault && fault->hostile.answersAlone()) {
        // Answered by the fault alone; the model never sees the request.
    } else if (geoRequest) {
        reply = m_geo.handle(request);
    } else if (tileRequest) {
        reply = m_tiles.handle(request);
    } else if (CloudApi::isOperationPath(request.path)) {
        reply = m_api.handle(request);
    } else if (request.path.startsWith(FilesPrefix)) {
        // The object store may have to draw the file first; it answers when done.
        const qint64 breakAfter = fault ? fault->breakAfterBytes : -1;
        m_media.fetch(request, [this, request, socket, breakAfter](const HttpReply &fileReply) {
            if (!socket)
                return;
            logReply(request, fileReply, false);
            if (fileReply.status == 200) {
                ++m_storeFiles;
                m_storeBytes += breakAfter >= 0 ? qMin(breakAfter, qint64(fileReply.body.size()))
                                                : fileReply.body.size();
            }
            write(socket, request, fileReply, breakAfter);
        });
        return;
    } else {
        reply = controlError(404, QStringLiteral("Not found"));
    }
    if (fault)
        reply =
            fault->hostile.apply(reply, request.path, request.rawQuery, origin(), secondOrigin());
    if (tileRequest)
        m_tiles.recordOutcome(reply.status);
    logReply(request, reply, tileRequest);
    if (fault && fault->hostile.streams()) {
        const bool close = request.header("connection").toLower() == "close";
        const HostileFault hostile = fault->hostile;
        deliver(socket, request.sequence, [socket, reply, hostile, close] {
            StreamedReply::start(socket, reply, hostile, close);
        });
        return;
    }
    write(socket, request, reply, fault ? fault->breakAfterBytes : -1);
}

void EmulatorServer::logReply(const ApiRequest &request, const HttpReply &reply, bool tileRequest)
{
    // A map view fetches tiles by the hundred; only the failures are news.
    if (!m_quiet && !(tileRequest && reply.status == 200)) {
        const QJsonValue code =
            QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("code"));
        printLine(
            QStringLiteral("%1 %2 -> HTTP %3%4")
                .arg(request.method, request.path)
                .arg(reply.status)
                .arg(code.isDouble() ? QStringLiteral(", code %1").arg(code.toInt()) : QString()));
    }
}

HttpReply EmulatorServer::control(const ApiRequest &request)
{
    // The control endpoints change and reveal everything; only this machine
    // may use them, whatever address the server is bound to.
    if (!request.peer.isLoopback())
        return controlError(403, QStringLiteral("control endpoints answer loopback peers only"));

    const QString path = request.path.mid(ControlPrefix.size());
    const bool get = request.method == QLatin1String("GET");
    const bool post = request.method == QLatin1String("POST");
    const QJsonObject done{{QStringLiteral("code"), 200},
                           {QStringLiteral("msg"), QStringLiteral("ok")}};

    if (path == QLatin1String("requests") && get)
        return HttpReply::json(QJsonObject{{QStringLiteral("requests"), m_log.toJson()}});
    if (path == QLatin1String("requests/clear") && post) {
        m_log.clear();
        return HttpReply::json(done);
    }
    if (path == QLatin1String("store") && get)
        return HttpReply::json(QJsonObject{{QStringLiteral("files"), m_storeFiles},
                                           {QStringLiteral("bytes"), m_storeBytes}});
    if (path == QLatin1String("store/clear") && post) {
        m_storeFiles = 0;
        m_storeBytes = 0;
        return HttpReply::json(done);
    }
    if (path == QLatin1String("faults") && get)
        return HttpReply::json(m_faults.toJson());
    if (path == QLatin1String("faults") && post) {
        QString error;
        const QJsonObject definition = jsonBody(request, error);
        if (error.isEmpty())
            error = m_faults.set(definition);
        return error.isEmpty() ? HttpReply::json(done) : controlError(400, error);
    }
    if (path == QLatin1String("faults/clear") && post) {
        m_faults.clear();
        return HttpReply::json(done);
    }
    if (path == QLatin1String("held") && get) {
        QJsonObject held;
        for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
            held.insert(it.key(), int(it.value().size()));
        return HttpReply::json(QJsonObject{{QStringLiteral("held"), held}});
    }
    if (path == QLatin1String("release") && post) {
        QString error;
        const QJsonObject body = jsonBody(request, error);
        if (!error.isEmpty())
            return controlError(400, error);
        const QJsonValue only = body.value(QStringLiteral("path"));
        if (!only.isUndefined() && !only.isString())
            return controlError(400, QStringLiteral("path must be a text"));
        QList<std::function<void()>> answers;
        if (only.isString()) {
            answers = m_held.take(only.toString());
        } else {
            for (const QList<std::function<void()>> &list : std::as_const(m_held))
                answers.append(list);
            m_held.clear();
        }
        for (const std::function<void()> &send : std::as_const(answers))
            send();
        return HttpReply::json(QJsonObject{{QStringLiteral("code"), 200},
                                           {QStringLiteral("released"), int(answers.size())}});
    }
    if (path == QLatin1String("tiles/stats") && get)
        return HttpReply::json(m_tiles.stats());
    if (path == QLatin1String("tiles/stats/clear") && post) {
        m_tiles.clearStats();
        return HttpReply::json(done);
    }
    if (path == QLatin1String("codes/last") && get) {
        const QString email = request.queryItem(QStringLiteral("email"));
        const std::optional<CloudModel::Code> code = m_model.lastCode(email);
        if (!code)
            return controlError(404, QStringLiteral("no code was sent to %1").arg(email));
        return HttpReply::json(QJsonObject{{QStringLiteral("email"), email},
                                           {QStringLiteral("code"), code->code},
                                           {QStringLiteral("purpose"), code->purpose}});
    }
    if (std::optional<HttpReply> reply = ScenarioControl::handle(m_model, path, request))
        return *reply;
    if (path == QLatin1String("media") && (get || post))
        return m_media.control(request);
    if (path == QLatin1String("live") && (get || post))
        return m_live.control(request);
    if (path == QLatin1String("reset") && post) {
        QString error;
        if (!m_model.load(m_seed, origin(), error))
            return controlError(500, error);
        m_media.reset();
        m_live.load(m_seed);
        m_faults.clear();
        // Held answers belong to the scenario that ends here: they never go out.
        m_held.clear();
        m_log.clear();
        m_tiles.clearStats();
        return HttpReply::json(done);
    }
    return controlError(404, QStringLiteral("Not found"));
}

void EmulatorServer::write(QTcpSocket *socket, const ApiRequest &request, const HttpReply &reply,
                           qint64 breakAfterBytes)
{
    const bool broken = breakAfterBytes >= 0 && breakAfterBytes < reply.body.size();
    const bool close = broken || request.header("connection").toLower() == "close";
    const bool head = request.method == QLatin1String("HEAD");
    deliver(socket, request.sequence, [socket, reply, broken, close, head, breakAfterBytes] {
        socket->write(reply.head(reply.body.size(), close));
        if (!head)
            socket->write(broken ? reply.body.left(breakAfterBytes) : reply.body);
        if (close)
            socket->disconnectFromHost();
    });
}
