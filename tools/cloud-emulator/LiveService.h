#pragma once

#include "ApiRequest.h"
#include "CloudModel.h"
#include "HttpReply.h"
#include "LiveStreamServer.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// What the live view operations answer and what tests can make them do.
// Every camera has a mode, from its seed entry ("live": {"mode": ...}) or
// set through the control endpoint "live":
//
//   stream   (default) the camera's stream on the built-in RTSP server
//   none     the reply carries no play address
//   silent   an RTSP address whose server accepts the connection and never
//            answers a word, so no picture ever arrives
//   closed   an RTSP address on a port where nothing listens
//   url      a given address, answered as it is
//
// Starts and stops are counted per camera beside the RTSP server's own
// counts of plays and open viewers.
class LiveService : public QObject {
    Q_OBJECT

public:
    explicit LiveService(QObject *parent = nullptr);

    // Starts the RTSP server on 127.0.0.1 (`port` 0 picks a free one) and
    // the silent listener.
    bool listen(quint16 port, QString &error);
    quint16 rtspPort() const { return m_server.port(); }
    // Play addresses of the stream mode use `origin` instead of the built-in
    // server's (another server the scripts started).
    void setOrigin(const QString &origin) { m_origin = origin; }
    QString streamOrigin() const;

    // Takes every camera's mode from the seed and zeroes the counts; the
    // RTSP server serves every camera of the seed.
    void load(const QJsonObject &seed);

    // liveCamera: the address to answer for the camera, empty for none.
    QString playUrl(const CloudModel::Device &device);
    // stopLiveCamera, with the IMEI the request named (perhaps none).
    void stopped(const QString &imei);

    // GET: the modes, addresses and counts; POST {"imei", "mode"} or
    // {"imei", "playUrl"}: a camera's mode.
    HttpReply control(const ApiRequest &request);

private:
    struct Camera {
        QString mode = QStringLiteral("stream");
        QString url; // of the url mode
        int starts = 0;
        int stops = 0;
    };
    QString addressOf(const QString &imei, const Camera &camera) const;
    static QString cameraName(const QJsonObject &camera, const QString &imei);
    void acceptSilent();

    LiveStreamServer m_server;
    QTcpServer m_silent;
    QTcpSocket m_closedHolder;
    quint16 m_closedPort = 0;
    QString m_origin;
    QHash<QString, Camera> m_cameras;
    int m_unknownStops = 0;
};
