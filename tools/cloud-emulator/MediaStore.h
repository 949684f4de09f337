#pragma once

#include "ApiRequest.h"
#include "CloudModel.h"
#include "HttpReply.h"
#include "MediaGenerator.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QLockFile>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

// The object store behind the media records' addresses: every photo and
// video a record names under /files/media/IMEI/ is a real JPEG or H.264 MP4
// that MediaGenerator draws the first time it is needed and keeps in a cache
// folder, shared by every emulator that uses the folder. HD copies are the
// same pictures larger, at the records' `hdFilePath`; a video answers the
// snapshot query ("?x-oss-process=video/snapshot,t_0,f_jpg,...") with one
// of its frames. Files are served with their type, length and byte ranges.
//
// At start, the files the seed names are drawn in the background; a request
// for a file not drawn yet is answered once it is, ahead of the others.
// An HD request makes the copy appear after a delay, as a camera uploading
// it would.
class MediaStore : public QObject {
    Q_OBJECT

public:
    using Console = std::function<void(const QString &line)>;
    using Responder = std::function<void(const HttpReply &reply)>;

    MediaStore(CloudModel &model, Console console, QObject *parent = nullptr);
    ~MediaStore() override;

    // Creates the folder if need be.
    bool setCacheFolder(const QString &folder, QString &error);
    QString cacheFolder() const { return m_folder; }
    static QString defaultCacheFolder();
    // How long an HD copy takes to appear after it is asked for; the value
    // given here is also the one a reset returns to.
    void setHdDelayMs(int milliseconds);

    // Draws, in the background, whatever the cache lacks of the files the
    // records of these cameras name. One emulator at a time fills a folder;
    // the others draw only what they are asked for.
    void prepare(const QStringList &imeis);

    // Answers a GET or HEAD below /files/, now or once the file is drawn.
    void fetch(const ApiRequest &request, Responder respond);
    // A camera was asked for the HD copy of `record`.
    void requestHd(const QString &imei, const QJsonObject &record);
    // The model was reloaded: HD copies on their way are forgotten.
    void reset();

    // The control endpoint "media": GET for the state, POST {"hdDelayMs": N}.
    HttpReply control(const ApiRequest &request);

    // A reply for `size` bytes read by `read(offset, length)`, honouring a
    // Range header: 206 with the part asked for, 416 for a range beyond the end.
    static HttpReply rangeReply(const ApiRequest &request, qint64 size,
                                const std::function<QByteArray(qint64, qint64)> &read,
                                const QByteArray &contentType);

private:
    struct Located {
        MediaGenerator::Recipe recipe;
        int status = 200; // or the error a request for it gets
        QString error;
    };
    struct Job;
    class Worker;

    Located locate(const ApiRequest &request) const;
    std::optional<MediaGenerator::Recipe> recordSpec(const CloudModel::Device &device,
                                                     const QJsonObject &record, bool hd) const;
    QString cachePath(const MediaGenerator::Recipe &recipe) const;
    void serveCached(const ApiRequest &request, const MediaGenerator::Recipe &recipe,
                     const Responder &respond) const;
    void enqueue(const MediaGenerator::Recipe &recipe, bool urgent);
    // Called by the workers, on their threads.
    bool claim(const QString &key);
    void release(const QString &key);
    void finished(const QString &key, bool claimed, bool drawn, bool ok, const QString &error,
                  qint64 ms);

    CloudModel &m_model;
    Console m_console;
    QString m_folder;
    int m_startHdDelayMs = 5000;
    int m_hdDelayMs = 5000;
    int m_generation = 0;
    int m_pendingHd = 0;
    QThreadPool m_pool;
    QMutex m_claimMutex;
    QSet<QString> m_claimed;
    QHash<QString, QList<std::function<void(bool ok, const QString &error)>>> m_waiters;
    // The background fill.
    std::unique_ptr<QLockFile> m_prepareLock;
    QSet<QString> m_prepareLeft;
    QString m_prepareState = QStringLiteral("idle");
    int m_prepareFiles = 0;
    QElapsedTimer m_prepareClock;
    qint64 m_prepareMs = 0;
    int m_drawn = 0;
    qint64 m_drawMs = 0;
    int m_failures = 0;
};
