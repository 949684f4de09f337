// zeroziz-cloud-emulator: the cloud service on loopback, for tests and demos.

#include "CertificateFactory.h"
#include "EmulatorServer.h"
#include "FleetSeed.h"
#include "FloodOrigin.h"
#include "GstRuntime.h"
#include "TimeCode.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "zeroziz-cloud-emulator: %s\n", qPrintable(message));
    return 1;
}

bool writeFile(const QString &path, const QByteArray &data, QString &error)
{
    // Written whole or not at all: a watching test may read it at any moment.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool readSeed(const QString &path, QJsonObject &seed, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the seed %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = QStringLiteral("the seed %1 is not a JSON object: %2")
                    .arg(path, parseError.errorString());
        return false;
    }
    seed = document.object();
    return true;
}

QSslKey readKey(const QByteArray &pem)
{
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        QSslKey key(pem, algorithm);
        if (!key.isNull())
            return key;
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zeroziz-cloud-emulator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEROZIZ_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The Zeroziz cloud service on 127.0.0.1, for tests and demos."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("TCP port; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("8443"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"), QStringLiteral("Seed data (JSON) instead of the built-in one."),
        QStringLiteral("FILE"));
    const QCommandLineOption caOutOption(
        QStringLiteral("ca-out"), QStringLiteral("Write the generated CA certificate (PEM) here."),
        QStringLiteral("FILE"));
    const QCommandLineOption portFileOption(
        QStringLiteral("port-file"), QStringLiteral("Write the listening port here when ready."),
        QStringLiteral("FILE"));
    const QCommandLineOption certOption(
        QStringLiteral("cert"), QStringLiteral("Serve this certificate (PEM, chain allowed)."),
        QStringLiteral("FILE"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("Private key (PEM) of --cert."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption rtspOption(
        QStringLiteral("rtsp-origin"),
        QStringLiteral("Origin of the live-stream addresses, when another server serves them; "
                       "default the built-in one."),
        QStringLiteral("URL"));
    const QCommandLineOption rtspPortOption(
        QStringLiteral("rtsp-port"),
        QStringLiteral("TCP port of the built-in RTSP server; 0, the default, picks a free one."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption rtspPortFileOption(
        QStringLiteral("rtsp-port-file"),
        QStringLiteral("Write the RTSP server's port here when ready."), QStringLiteral("FILE"));
    const QCommandLineOption mediaCacheOption(
        QStringLiteral("media-cache"),
        QStringLiteral("Folder of the drawn photos and videos, shared between runs."),
        QStringLiteral("DIR"));
    const QCommandLineOption noFillOption(
        QStringLiteral("no-media-fill"),
        QStringLiteral("Draw media files only when asked for, not the seed's at start."));
    const QCommandLineOption hdDelayOption(
        QStringLiteral("hd-delay-ms"),
        QStringLiteral("How long a requested HD copy takes to appear; default 5000."),
        QStringLiteral("MS"), QStringLiteral("5000"));
    const QCommandLineOption decodeOption(
        QStringLiteral("decode-timecode"),
        QStringLiteral("Print the send time (ms since the epoch) a live-stream picture carries, "
                       "and exit."),
        QStringLiteral("IMAGE"));
    const QCommandLineOption tilePortOption(
        QStringLiteral("tile-port"),
        QStringLiteral("TCP port of the map tile service (plain HTTP); 0, the default, "
                       "picks a free one."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption tilePortFileOption(
        QStringLiteral("tile-port-file"),
        QStringLiteral("Write the tile service's port here when ready."), QStringLiteral("FILE"));
    const QCommandLineOption tileKeyOption(
        QStringLiteral("tile-key"), QStringLiteral("The key tile requests must carry."),
        QStringLiteral("KEY"), QString::fromLatin1(TileService::DefaultKey));
    const QCommandLineOption fleetOption(
        QStringLiteral("fleet"),
        QStringLiteral("Grow the first account's cameras to N with made-up ones (large fleets)."),
        QStringLiteral("N"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("Print no line per request."));
    parser.addOptions({portOption, seedOption, caOutOption, portFileOption, certOption, keyOption,
                       rtspOption, rtspPortOption, rtspPortFileOption, mediaCacheOption,
                       noFillOption, hdDelayOption, decodeOption, tilePortOption,
                       tilePortFileOption, tileKeyOption, fleetOption, quietOption});
    parser.process(app);

    if (parser.isSet(decodeOption)) {
        const QImage image(parser.value(decodeOption));
        if (image.isNull())
            return fail(
                QStringLiteral("cannot read the picture %1").arg(parser.value(decodeOption)));
        const std::optional<qint64> sent = TimeCode::decode(image);
        if (!sent)
            return fail(QStringLiteral("no time code in %1").arg(parser.value(decodeOption)));
        std::printf("%lld\n", static_cast<long long>(*sent));
        return 0;
    }

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("--port needs a number from 0 to 65535"));
    const uint tilePort = parser.value(tilePortOption).toUInt(&portOk);
    if (!portOk || tilePort > 65535)
        return fail(QStringLiteral("--tile-port needs a number from 0 to 65535"));
    if (parser.value(tileKeyOption).isEmpty())
        return fail(QStringLiteral("--tile-key needs a key"));
    if (parser.isSet(certOption) != parser.isSet(keyOption))
        return fail(QStringLiteral("--cert and --key go together"));
    const uint rtspPort = parser.value(rtspPortOption).toUInt(&portOk);
    if (!portOk || rtspPort > 65535)
        return fail(QStringLiteral("--rtsp-port needs a number from 0 to 65535"));
    const int hdDelay = parser.value(hdDelayOption).toInt(&portOk);
    if (!portOk || hdDelay < 0 || hdDelay > 600000)
        return fail(QStringLiteral("--hd-delay-ms needs a number from 0 to 600000"));

    QString error;
    if (!GstRuntime::initialize(error))
        return fail(error);
    QJsonObject seed;
    if (!readSeed(parser.isSet(seedOption) ? parser.value(seedOption)
                                           : QStringLiteral(":/seed.json"),
                  seed, error))
        return fail(error);
    if (parser.isSet(fleetOption)) {
        const int fleet = parser.value(fleetOption).toInt(&portOk);
        if (!portOk || fleet < 1 || fleet > 100000)
            return fail(QStringLiteral("--fleet needs a number from 1 to 100000"));
        const QString owner = seed.value(QStringLiteral("accounts"))
                                  .toArray()
                                  .at(0)
                                  .toObject()
                                  .value(QStringLiteral("user"))
                                  .toObject()
                                  .value(QStringLiteral("email"))
                                  .toString();
        if (!FleetSeed::grow(seed, owner, fleet, error))
            return fail(error);
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (parser.isSet(certOption)) {
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(parser.value(certOption));
        QFile keyFile(parser.value(keyOption));
        const QSslKey key =
            keyFile.open(QIODevice::ReadOnly) ? readKey(keyFile.readAll()) : QSslKey();
        if (chain.isEmpty())
            return fail(QStringLiteral("no certificate in %1").arg(parser.value(certOption)));
        if (key.isNull())
            return fail(QStringLiteral("no usable private key in %1").arg(parser.value(keyOption)));
        tls.setLocalCertificateChain(chain);
        tls.setPrivateKey(key);
        if (parser.isSet(caOutOption))
            std::fprintf(stderr, "zeroziz-cloud-emulator: --ca-out is ignored with --cert\n");
    } else {
        CertificateFactory::Identity identity;
        if (!CertificateFactory::create(identity, error))
            return fail(error);
        tls.setLocalCertificate(QSslCertificate(identity.serverCertificatePem));
        tls.setPrivateKey(QSslKey(identity.serverKeyPem, QSsl::Ec));
        if (parser.isSet(caOutOption) &&
            !writeFile(parser.value(caOutOption), identity.caCertificatePem, error))
            return fail(error);
    }
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients are not asked for certificates

    EmulatorServer server;
    server.setQuiet(parser.isSet(quietOption));
    if (parser.isSet(rtspOption))
        server.setRtspOrigin(parser.value(rtspOption));
    server.setTileKey(parser.value(tileKeyOption));
    server.setHdDelayMs(hdDelay);
    if (!server.start(quint16(port), tls, seed, error))
        return fail(error);
    if (!server.setMediaCache(parser.isSet(mediaCacheOption) ? parser.value(mediaCacheOption)
                                                             : MediaStore::defaultCacheFolder(),
                              error))
        return fail(error);
    if (!server.startLive(quint16(rtspPort), error))
        return fail(error);
    // The tile service is ready before the port file and the ready line
    // appear, so whoever waits for those may use both services.
    if (!server.startTiles(quint16(tilePort), error))
        return fail(error);
    if (parser.isSet(tilePortFileOption) &&
        !writeFile(parser.value(tilePortFileOption), QByteArray::number(server.tilePort()) + '\n',
                   error))
        return fail(error);
    server.printLine(QStringLiteral("Zeroziz tile service listening on http://127.0.0.1:%1 "
                                    "(tile host pattern %2)")
                         .arg(server.tilePort())
                         .arg(server.tileHostPattern()));
    server.printLine(QStringLiteral("Zeroziz Tianditu geocoder and place search on http://%1 "
                                    "(Tianditu host %1)")
                         .arg(server.tiandituHost()));
    if (parser.isSet(rtspPortFileOption) &&
        !writeFile(parser.value(rtspPortFileOption), QByteArray::number(server.rtspPort()) + '\n',
                   error))
        return fail(error);
    server.printLine(QStringLiteral("Zeroziz live streams on rtsp://127.0.0.1:%1/live/IMEI")
                         .arg(server.rtspPort()));
    if (parser.isSet(portFileOption) &&
        !writeFile(parser.value(portFileOption), QByteArray::number(server.port()) + '\n', error))
        return fail(error);
    // Beside the service: a server that floods every request faster than any fault.
    FloodOrigin flood;
    if (!flood.start(tls, error))
        return fail(error);
    server.printLine(
        QStringLiteral("Zeroziz cloud emulator flood origin on %1").arg(flood.origin()));
    server.printLine(
        QStringLiteral("Zeroziz cloud emulator second origin on %1").arg(server.secondOrigin()));
    server.printLine(QStringLiteral("Zeroziz cloud emulator listening on %1").arg(server.origin()));
    // In the background, after the ready line: the first start draws the
    // seed's photos and videos while the service already answers.
    if (!parser.isSet(noFillOption))
        server.prepareMedia();
    return app.exec();
}
