#include "LiveService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>

namespace {

// Connections the silent server keeps open at once; more are refused.
constexpr int MaxSilentConnections = 64;

const QStringList Modes = {QStringLiteral("stream"), QStringLiteral("none"),
                           QStringLiteral("silent"), QStringLiteral("closed"),
                           QStringLiteral("url")};

HttpReply error(int status, const QString &msg)
{
    return HttpReply::json(
        QJsonObject{{QStringLiteral("code"), status}, {QStringLiteral("msg"), msg}}, status);
}

} // namespace

LiveService::LiveService(QObject *parent) : QObject(parent)
{
    connect(&m_silent, &QTcpServer::newConnection, this, &LiveService::acceptSilent);
}

bool LiveService::listen(quint16 port, QString &errorText)
{
    if (!m_server.start(port, errorText))
        return false;
    if (!m_silent.listen(QHostAddress::LocalHost, 0)) {
        errorText =
            QStringLiteral("cannot listen for the silent stream: %1").arg(m_silent.errorString());
        return false;
    }
    // A port held without listening: connections to it are refused, and no
    // other server can take it meanwhile.
    if (!m_closedHolder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress)) {
        errorText =
            QStringLiteral("cannot reserve the closed port: %1").arg(m_closedHolder.errorString());
        return false;
    }
    m_closedPort = m_closedHolder.localPort();
    return true;
}

QString LiveService::streamOrigin() const
{
    return m_origin.isEmpty() ? QStringLiteral("rtsp://127.0.0.1:%1").arg(m_server.port())
                              : m_origin;
}

QString LiveService::cameraName(const QJsonObject &camera, const QString &imei)
{
    const QString name = camera.value(QStringLiteral("cameraName")).toString();
    return name.isEmpty() ? imei : name;
}

void LiveService::load(const QJsonObject &seed)
{
    m_cameras.clear();
    m_unknownStops = 0;
    m_server.clearPlays();
    for (const QJsonValue &entry : seed.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject device = entry.toObject();
        const QJsonObject camera = device.value(QStringLiteral("camera")).toObject();
        const QString imei = camera.value(QStringLiteral("bindImei")).toString();
        if (imei.isEmpty())
            continue;
        Camera state;
        const QJsonObject live = device.value(QStringLiteral("live")).toObject();
        if (Modes.contains(live.value(QStringLiteral("mode")).toString()))
            state.mode = live.value(QStringLiteral("mode")).toString();
        state.url = live.value(QStringLiteral("playUrl")).toString();
        if (state.mode == QLatin1String("url") && state.url.isEmpty())
            state.mode = QStringLiteral("none");
        m_cameras.insert(imei, state);
        m_server.addStream(imei, cameraName(camera, imei));
    }
}

QString LiveService::addressOf(const QString &imei, const Camera &camera) const
{
    const QString path = QStringLiteral("/live/") + imei;
    if (camera.mode == QLatin1String("none"))
        return {};
    if (camera.mode == QLatin1String("silent"))
        return QStringLiteral("rtsp://127.0.0.1:%1").arg(m_silent.serverPort()) + path;
    if (camera.mode == QLatin1String("closed"))
        return QStringLiteral("rtsp://127.0.0.1:%1").arg(m_closedPort) + path;
    if (camera.mode == QLatin1String("url"))
        return camera.url;
    return streamOrigin() + path;
}

QString LiveService::playUrl(const CloudModel::Device &device)
{
    Camera &camera = m_cameras[device.imei];
    ++camera.starts;
    // A renamed camera shows its new name from its next opening on.
    m_server.addStream(device.imei, cameraName(device.camera, device.imei));
    return addressOf(device.imei, camera);
}

void LiveService::stopped(const QString &imei)
{
    const auto it = m_cameras.find(imei);
    if (it == m_cameras.end())
        ++m_unknownStops;
    else
        ++it->stops;
}

HttpReply LiveService::control(const ApiRequest &request)
{
    if (request.method == QLatin1String("POST")) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString imei = body.value(QStringLiteral("imei")).toString();
        const auto it = m_cameras.find(imei);
        if (it == m_cameras.end())
            return error(404, QStringLiteral("no camera with IMEI %1").arg(imei));
        if (body.value(QStringLiteral("cut")).toBool()) {
            // The camera's viewers lose the stream; its mode stays what it is.
            const int cut = m_server.cut(imei);
            return HttpReply::json(QJsonObject{{QStringLiteral("code"), 200},
                                               {QStringLiteral("msg"), QStringLiteral("ok")},
                                               {QStringLiteral("cut"), cut}});
        }
        if (body.contains(QStringLiteral("playUrl"))) {
            if (!body.value(QStringLiteral("playUrl")).isString())
                return error(400, QStringLiteral("playUrl must be a text"));
            it->mode = QStringLiteral("url");
            it->url = body.value(QStringLiteral("playUrl")).toString();
        } else {
            const QString mode = body.value(QStringLiteral("mode")).toString();
            if (!Modes.contains(mode) || mode == QLatin1String("url"))
                return error(400, QStringLiteral("mode must be stream, none, silent or closed, "
                                                 "or give a playUrl"));
            it->mode = mode;
            it->url.clear();
        }
        return HttpReply::json(QJsonObject{{QStringLiteral("code"), 200},
                                           {QStringLiteral("msg"), QStringLiteral("ok")}});
    }
    const QJsonObject served = m_server.stats();
    QJsonObject cameras;
    for (auto it = m_cameras.cbegin(); it != m_cameras.cend(); ++it) {
        const QJsonObject counts = served.value(it.key()).toObject();
        QJsonObject camera{{QStringLiteral("mode"), it->mode},
                           {QStringLiteral("starts"), it->starts},
                           {QStringLiteral("stops"), it->stops},
                           {QStringLiteral("plays"), counts.value(QStringLiteral("plays"))},
                           {QStringLiteral("viewers"), counts.value(QStringLiteral("viewers"))}};
        const QString address = addressOf(it.key(), it.value());
        if (!address.isEmpty())
            camera.insert(QStringLiteral("playUrl"), address);
        cameras.insert(it.key(), camera);
    }
    return HttpReply::json(QJsonObject{
        {QStringLiteral("rtspPort"), m_server.port()},
        {QStringLiteral("origin"), streamOrigin()},
        {QStringLiteral("silentPort"), m_silent.serverPort()},
        {QStringLiteral("closedPort"), m_closedPort},
        {QStringLiteral("unknownStops"), m_unknownStops},
        {QStringLiteral("cameras"), cameras},
    });
}

void LiveService::acceptSilent()
{
    while (QTcpSocket *socket = m_silent.nextPendingConnection()) {
        if (findChildren<QTcpSocket *>().size() > MaxSilentConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Heard and never answered.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}
