#include "EmulatorProcess.h"

#include "TestChildProcess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

const QString ReadyLine = QStringLiteral("Zeroziz cloud emulator listening on https://127.0.0.1:");
const QString SecondOriginLine =
    QStringLiteral("Zeroziz cloud emulator second origin on https://127.0.0.1:");
const QString FloodOriginLine =
    QStringLiteral("Zeroziz cloud emulator flood origin on https://127.0.0.1:");

} // namespace

EmulatorProcess::EmulatorProcess(const QStringList &extraArguments)
    : m_extraArguments(extraArguments)
{}

EmulatorProcess::~EmulatorProcess()
{
    stop();
}

void EmulatorProcess::fail(const QString &why)
{
    m_lastError = why;
    qWarning("EmulatorProcess: %s", qPrintable(why));
}

bool EmulatorProcess::start(QString *error, int timeoutMs)
{
    const bool started = launch(timeoutMs);
    if (!started && error)
        *error = m_lastError;
    return started;
}

bool EmulatorProcess::launch(int timeoutMs)
{
    stop();
    if (!m_dir.isValid()) {
        fail(QStringLiteral("no temporary folder"));
        return false;
    }
    QFile::remove(m_dir.filePath(QStringLiteral("port")));
    QFile::remove(m_dir.filePath(QStringLiteral("ca.pem")));
    QFile::remove(m_dir.filePath(QStringLiteral("tileport")));
    QFile::remove(m_dir.filePath(QStringLiteral("rtspport")));
    m_console.clear();
    m_pendingOutput.clear();

    m_process = std::make_unique<QProcess>();
    // Diagnostics go straight to the test's output, so that a full pipe can
    // never stall the emulator.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(*m_process);
    QStringList arguments{
        QStringLiteral("--port"),           QStringLiteral("0"),
        QStringLiteral("--port-file"),      m_dir.filePath(QStringLiteral("port")),
        QStringLiteral("--ca-out"),         m_dir.filePath(QStringLiteral("ca.pem")),
        QStringLiteral("--tile-port"),      QStringLiteral("0"),
        QStringLiteral("--tile-port-file"), m_dir.filePath(QStringLiteral("tileport")),
        QStringLiteral("--rtsp-port"),      QStringLiteral("0"),
        QStringLiteral("--rtsp-port-file"), m_dir.filePath(QStringLiteral("rtspport"))};
    arguments += m_extraArguments;
    m_process->start(QStringLiteral(ZZ_EMULATOR_PATH), arguments);
    if (!m_process->waitForStarted(qMin(timeoutMs, 10000))) {
        fail(QStringLiteral("cannot start %1: %2")
                 .arg(QStringLiteral(ZZ_EMULATOR_PATH), m_process->errorString()));
        m_process.reset();
        return false;
    }

    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        readConsole();
        for (const QString &line : std::as_const(m_console)) {
            if (!line.startsWith(ReadyLine))
                continue;
            bool ok = false;
            m_port = line.mid(ReadyLine.size()).toUShort(&ok);
            // Printed before the ready line.
            for (const QString &earlier : std::as_const(m_console)) {
                if (earlier.startsWith(SecondOriginLine))
                    m_secondPort = earlier.mid(SecondOriginLine.size()).toUShort();
                if (earlier.startsWith(FloodOriginLine))
                    m_floodPort = earlier.mid(FloodOriginLine.size()).toUShort();
            }
            QFile portFile(m_dir.filePath(QStringLiteral("port")));
            // The tile and RTSP port files are written before the ready line.
            QFile tilePortFile(m_dir.filePath(QStringLiteral("tileport")));
            QFile rtspPortFile(m_dir.filePath(QStringLiteral("rtspport")));
            if (ok && portFile.open(QIODevice::ReadOnly) &&
                portFile.readAll().trimmed().toUShort() == m_port && !caCertificates().isEmpty() &&
                tilePortFile.open(QIODevice::ReadOnly) && rtspPortFile.open(QIODevice::ReadOnly)) {
                m_tilePort = tilePortFile.readAll().trimmed().toUShort();
                m_rtspPort = rtspPortFile.readAll().trimmed().toUShort();
                m_network = std::make_unique<QNetworkAccessManager>();
                return true;
            }
            fail(QStringLiteral("the ready line, port file and CA file disagree"));
            stop();
            return false;
        }
        if (m_process->state() == QProcess::NotRunning) {
            fail(QStringLiteral("the emulator exited with code %1 before it was ready")
                     .arg(m_process->exitCode()));
            m_process.reset();
            return false;
        }
        m_process->waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(100))));
    }
    fail(QStringLiteral("the emulator was not ready within %1 ms").arg(timeoutMs));
    stop();
    return false;
}

void EmulatorProcess::stop()
{
    m_network.reset();
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    readConsole();
    m_process.reset();
    m_port = 0;
    m_secondPort = 0;
    m_floodPort = 0;
    m_tilePort = 0;
    m_rtspPort = 0;
}

bool EmulatorProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString EmulatorProcess::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

QString EmulatorProcess::secondBaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_secondPort);
}

QString EmulatorProcess::floodBaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_floodPort);
}

QUrl EmulatorProcess::url(const QString &path) const
{
    return QUrl(baseUrl() + path);
}

QString EmulatorProcess::caFile() const
{
    return m_dir.filePath(QStringLiteral("ca.pem"));
}

QList<QSslCertificate> EmulatorProcess::caCertificates() const
{
    return QSslCertificate::fromPath(caFile(), QSsl::Pem);
}

QSslConfiguration EmulatorProcess::sslConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(caCertificates());
    return configuration;
}

void EmulatorProcess::readConsole()
{
    if (!m_process)
        return;
    m_pendingOutput += m_process->readAllStandardOutput();
    qsizetype newline;
    while ((newline = m_pendingOutput.indexOf('\n')) >= 0) {
        m_console.append(QString::fromUtf8(m_pendingOutput.left(newline)).trimmed());
        m_pendingOutput.remove(0, newline + 1);
    }
}

QStringList EmulatorProcess::consoleLines()
{
    readConsole();
    return m_console;
}

QString EmulatorProcess::waitForConsoleLine(const QString &needle, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype checked = 0;
    while (true) {
        readConsole();
        for (; checked < m_console.size(); ++checked) {
            if (m_console.at(checked).contains(needle))
                return m_console.at(checked);
        }
        if (deadline.hasExpired() || !isRunning())
            return {};
        m_process->waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(100))));
    }
}

EmulatorProcess::Reply EmulatorProcess::call(const QByteArray &method, const QString &path,
                                             const QByteArray &body, const QByteArray &contentType,
                                             int timeoutMs)
{
    return request(method, path, body, contentType, {}, timeoutMs);
}

EmulatorProcess::Reply EmulatorProcess::api(const QByteArray &method, const QString &path,
                                            const QJsonObject &body, const QString &token)
{
    const QByteArray json =
        method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    return request(method, path, json, "application/json", token, 15000);
}

EmulatorProcess::Reply EmulatorProcess::upload(const QString &path, const QByteArray &partName,
                                               const QByteArray &fileName,
                                               const QByteArray &partType, const QByteArray &data,
                                               const QString &token)
{
    const QByteArray boundary = "zeroziz-test-boundary-7f3a";
    const QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
                            partName + "\"; filename=\"" + fileName +
                            "\"\r\nContent-Type: " + partType + "\r\n\r\n" + data + "\r\n--" +
                            boundary + "--\r\n";
    return request("POST", path, body, "multipart/form-data; boundary=" + boundary, token, 15000);
}

QString EmulatorProcess::signIn(const QString &email, const QString &password)
{
    return api("POST", QStringLiteral("/apiAppUser/login"),
               {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}})
        .json()
        .value(QStringLiteral("token"))
        .toString();
}

EmulatorProcess::Reply EmulatorProcess::request(const QByteArray &method, const QString &path,
                                                const QByteArray &body,
                                                const QByteArray &contentType, const QString &token,
                                                int timeoutMs)
{
    Reply result;
    if (!m_network) {
        result.error = QStringLiteral("the emulator is not running");
        fail(result.error);
        return result;
    }
    QNetworkRequest request(url(path));
    request.setSslConfiguration(sslConfiguration());
    if (!body.isEmpty() || method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!token.isEmpty())
        request.setRawHeader("token", token.toUtf8());
    return send(request, method, body, timeoutMs);
}

EmulatorProcess::Reply EmulatorProcess::get(const QUrl &url, int timeoutMs)
{
    if (!m_network) {
        Reply result;
        result.error = QStringLiteral("the emulator is not running");
        fail(result.error);
        return result;
    }
    return send(QNetworkRequest(url), "GET", {}, timeoutMs);
}

EmulatorProcess::Reply EmulatorProcess::send(const QNetworkRequest &original,
                                             const QByteArray &method, const QByteArray &body,
                                             int timeoutMs)
{
    Reply result;
    QNetworkRequest request(original);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = m_network->sendCustomRequest(request, method, body);

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A second, harder bound in case the transfer time-out never fires.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(timeoutMs + 5000);
    if (!reply->isFinished())
        loop.exec();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    if (reply->error() != QNetworkReply::NoError && result.status == 0)
        result.error = reply->errorString();
    reply->deleteLater();
    readConsole();
    return result;
}

QJsonArray EmulatorProcess::requests()
{
    const Reply reply = call("GET", QStringLiteral("/__emulator/requests"));
    if (reply.status != 200) {
        fail(QStringLiteral("requests: %1 %2").arg(reply.status).arg(reply.error));
        return {};
    }
    return reply.json().value(QStringLiteral("requests")).toArray();
}

QJsonArray EmulatorProcess::requestsWhere(const QString &field, const QString &value)
{
    QJsonArray matching;
    for (const QJsonValue &entry : requests()) {
        if (entry.toObject().value(field).toString() == value)
            matching.append(entry);
    }
    return matching;
}

QJsonArray EmulatorProcess::requestsTo(const QString &path)
{
    return requestsWhere(QStringLiteral("path"), path);
}

QJsonArray EmulatorProcess::requestsAt(const QString &origin)
{
    return requestsWhere(QStringLiteral("origin"), origin);
}

void EmulatorProcess::clearRequests()
{
    const Reply reply = call("POST", QStringLiteral("/__emulator/requests/clear"));
    if (reply.status != 200)
        fail(QStringLiteral("clearRequests: %1 %2").arg(reply.status).arg(reply.error));
}

bool EmulatorProcess::postControl(const QString &what, const QString &path, const QJsonObject &body)
{
    const Reply reply = call("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
    if (reply.status != 200) {
        fail(QStringLiteral("%1: %2 %3 %4")
                 .arg(what)
                 .arg(reply.status)
                 .arg(QString::fromUtf8(reply.body), reply.error));
        return false;
    }
    return true;
}

bool EmulatorProcess::setFault(const QJsonObject &fault)
{
    return postControl(QStringLiteral("setFault"), QStringLiteral("/__emulator/faults"), fault);
}

bool EmulatorProcess::hold(const QString &path, int count)
{
    return setFault(QJsonObject{{QStringLiteral("path"), path},
                                {QStringLiteral("hold"), true},
                                {QStringLiteral("count"), count}});
}

int EmulatorProcess::heldCount(const QString &path)
{
    const QJsonObject held = getControl(QStringLiteral("/__emulator/held"), "heldCount");
    return held.value(QStringLiteral("held")).toObject().value(path).toInt();
}

int EmulatorProcess::release(const QString &path)
{
    QJsonObject body;
    if (!path.isEmpty())
        body.insert(QStringLiteral("path"), path);
    const Reply reply =
        call("POST", QStringLiteral("/__emulator/release"),
             QJsonDocument(body).toJson(QJsonDocument::Compact));
    if (reply.status != 200) {
        fail(QStringLiteral("release: %1 %2").arg(reply.status).arg(reply.error));
        return -1;
    }
    return reply.json().value(QStringLiteral("released")).toInt();
}

void EmulatorProcess::clearFaults()
{
    const Reply reply = call("POST", QStringLiteral("/__emulator/faults/clear"));
    if (reply.status != 200)
        fail(QStringLiteral("clearFaults: %1 %2").arg(reply.status).arg(reply.error));
}

QString EmulatorProcess::lastCode(const QString &email)
{
    const Reply reply = call("GET", QStringLiteral("/__emulator/codes/last?email=") +
                                        QString::fromLatin1(QUrl::toPercentEncoding(email)));
    if (reply.status != 200) {
        fail(QStringLiteral("lastCode(%1): %2 %3").arg(email).arg(reply.status).arg(reply.error));
        return {};
    }
    return reply.json().value(QStringLiteral("code")).toString();
}

bool EmulatorProcess::reset()
{
    const Reply reply = call("POST", QStringLiteral("/__emulator/reset"));
    if (reply.status != 200) {
        fail(QStringLiteral("reset: %1 %2").arg(reply.status).arg(reply.error));
        return false;
    }
    return true;
}

bool EmulatorProcess::setOptions(const QJsonObject &options)
{
    return postControl(QStringLiteral("setOptions"), QStringLiteral("/__emulator/options"),
                       options);
}

QJsonObject EmulatorProcess::device(const QString &imei)
{
    const Reply reply = call("GET", QStringLiteral("/__emulator/devices/") + imei);
    if (reply.status != 200) {
        fail(QStringLiteral("device(%1): %2 %3").arg(imei).arg(reply.status).arg(reply.error));
        return {};
    }
    return reply.json();
}

bool EmulatorProcess::updateDevice(const QString &imei, const QJsonObject &patch)
{
    return postControl(QStringLiteral("updateDevice(%1)").arg(imei),
                       QStringLiteral("/__emulator/devices/") + imei, patch);
}

QString EmulatorProcess::tiandituHost() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_tilePort);
}

QString EmulatorProcess::tileHostPattern() const
{
    return QStringLiteral("127.0.0.1{s}:%1").arg(m_tilePort);
}

QUrl EmulatorProcess::tileUrl(const QString &layer, int z, int x, int y, int subdomain,
                              const QString &key) const
{
    QString host = tileHostPattern();
    host.replace(QStringLiteral("{s}"), QString::number(subdomain));
    QUrl url(QStringLiteral("http://%1/DataServer").arg(host));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("T"), layer);
    query.addQueryItem(QStringLiteral("x"), QString::number(x));
    query.addQueryItem(QStringLiteral("y"), QString::number(y));
    query.addQueryItem(QStringLiteral("l"), QString::number(z));
    query.addQueryItem(QStringLiteral("tk"), key);
    url.setQuery(query);
    return url;
}

QJsonObject EmulatorProcess::tileStats()
{
    const Reply reply = call("GET", QStringLiteral("/__emulator/tiles/stats"));
    if (reply.status != 200) {
        fail(QStringLiteral("tileStats: %1 %2").arg(reply.status).arg(reply.error));
        return {};
    }
    return reply.json();
}

void EmulatorProcess::clearTileStats()
{
    const Reply reply = call("POST", QStringLiteral("/__emulator/tiles/stats/clear"));
    if (reply.status != 200)
        fail(QStringLiteral("clearTileStats: %1 %2").arg(reply.status).arg(reply.error));
}

QJsonObject EmulatorProcess::liveState()
{
    return getControl(QStringLiteral("/__emulator/live"), "liveState");
}

QJsonObject EmulatorProcess::getControl(const QString &path, const char *what)
{
    const Reply reply = call("GET", path);
    if (reply.status != 200) {
        fail(QStringLiteral("%1: %2 %3")
                 .arg(QLatin1String(what))
                 .arg(reply.status)
                 .arg(reply.error));
        return {};
    }
    return reply.json();
}

bool EmulatorProcess::postControl(const QString &path, const QJsonObject &body, const char *what)
{
    const Reply reply = call("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
    if (reply.status != 200) {
        fail(QStringLiteral("%1: %2 %3")
                 .arg(QLatin1String(what))
                 .arg(reply.status)
                 .arg(QString::fromUtf8(reply.body)));
        return false;
    }
    return true;
}

bool EmulatorProcess::setLiveMode(const QString &imei, const QString &mode)
{
    return postControl(QStringLiteral("/__emulator/live"),
                       {{QStringLiteral("imei"), imei}, {QStringLiteral("mode"), mode}},
                       "setLiveMode");
}

bool EmulatorProcess::setLivePlayUrl(const QString &imei, const QString &playUrl)
{
    return postControl(QStringLiteral("/__emulator/live"),
                       {{QStringLiteral("imei"), imei}, {QStringLiteral("playUrl"), playUrl}},
                       "setLivePlayUrl");
}

int EmulatorProcess::cutLive(const QString &imei)
{
    const Reply reply = call(
        "POST", QStringLiteral("/__emulator/live"),
        QJsonDocument(QJsonObject{{QStringLiteral("imei"), imei}, {QStringLiteral("cut"), true}})
            .toJson(QJsonDocument::Compact));
    if (reply.status != 200) {
        fail(QStringLiteral("cutLive: %1 %2").arg(reply.status).arg(reply.error));
        return -1;
    }
    return reply.json().value(QStringLiteral("cut")).toInt(-1);
}

QJsonObject EmulatorProcess::mediaState()
{
    return getControl(QStringLiteral("/__emulator/media"), "mediaState");
}

bool EmulatorProcess::setHdDelay(int milliseconds)
{
    return postControl(QStringLiteral("/__emulator/media"),
                       {{QStringLiteral("hdDelayMs"), milliseconds}}, "setHdDelay");
}
