#include "MediaStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QRunnable>
#include <QSize>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>

namespace {

const QString FilesPrefix = QStringLiteral("/files/");
const QString SnapshotQuery = QStringLiteral("x-oss-process");
const QString MediaFolder = QStringLiteral("media");

// Sizes of the files: low resolution keeps the first fill to a few seconds;
// the HD copies are the larger pictures the name promises.
constexpr QSize PhotoSize(640, 360);
constexpr QSize HdPhotoSize(1920, 1080);
constexpr QSize VideoSize(640, 360);
constexpr QSize HdVideoSize(1280, 720);
constexpr int VideoFps = 12;
constexpr int VideoFrames = 36;
constexpr int MaxSnapshotSide = 4096;
constexpr int MaxHdDelayMs = 10 * 60 * 1000;
// A file left half-written by an emulator that was killed.
constexpr qint64 StalePartSeconds = 10 * 60;

QString urlPath(const QString &url)
{
    return QUrl(url).path();
}

bool isVideoName(const QString &name)
{
    return name.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".mov"), Qt::CaseInsensitive);
}

bool isPhotoName(const QString &name)
{
    return name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

// The HD address of a record that has none yet: an "hd" folder beside the file.
QString derivedHdPath(const QString &filePath)
{
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return filePath.left(slash) + QStringLiteral("/hd") + filePath.mid(slash);
}

QString hdPathOf(const QJsonObject &record)
{
    const QString given = record.value(QStringLiteral("hdFilePath")).toString();
    return given.isEmpty() ? derivedHdPath(record.value(QStringLiteral("filePath")).toString())
                           : given;
}

bool capturedAtNight(const QString &captureTime)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ](\\d{2}):"));
    const QRegularExpressionMatch match = pattern.match(captureTime);
    if (!match.hasMatch())
        return false;
    const int hour = match.captured(1).toInt();
    return hour < 6 || hour >= 19;
}

quint32 sceneNumber(const QString &text)
{
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return quint32(quint8(hash[0])) << 24 | quint32(quint8(hash[1])) << 16 |
           quint32(quint8(hash[2])) << 8 | quint32(quint8(hash[3]));
}

// "video/snapshot,t_0,f_jpg,w_0,h_0,m_fast": a frame of the video at t
// milliseconds, as JPEG or PNG, scaled to w × h (0: keep; one of them: keep
// the proportions). Empty error: `recipe` is the still to serve.
QString applySnapshot(const QString &process, MediaGenerator::Recipe &recipe)
{
    const QStringList parts = process.split(QLatin1Char(','));
    if (parts.first() != QLatin1String("video/snapshot"))
        return QStringLiteral("unsupported x-oss-process operation");
    if (recipe.kind != MediaGenerator::Kind::Video)
        return QStringLiteral("the snapshot operation needs a video");
    qint64 at = 0;
    int width = 0;
    int height = 0;
    bool png = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i);
        const qsizetype underscore = part.indexOf(QLatin1Char('_'));
        if (underscore != 1)
            return QStringLiteral("malformed snapshot parameter %1").arg(part);
        const QChar name = part.at(0);
        const QString value = part.mid(2);
        bool ok = true;
        if (name == QLatin1Char('t')) {
            at = value.toLongLong(&ok);
            ok = ok && at >= 0;
        } else if (name == QLatin1Char('w') || name == QLatin1Char('h')) {
            const int side = value.toInt(&ok);
            ok = ok && side >= 0 && side <= MaxSnapshotSide;
            (name == QLatin1Char('w') ? width : height) = side;
        } else if (name == QLatin1Char('f')) {
            ok = value == QLatin1String("jpg") || value == QLatin1String("png");
            png = value == QLatin1String("png");
        } else if (name == QLatin1Char('m')) {
            ok = value == QLatin1String("fast") || value == QLatin1String("default");
        }
        if (!ok)
            return QStringLiteral("invalid snapshot parameter %1").arg(part);
    }
    const int lastFrame = recipe.frames - 1;
    recipe.frame = int(qMin<qint64>(lastFrame, at * recipe.fps / 1000));
    if (width > 0 && height == 0)
        height = qMax(2, int(qint64(width) * recipe.height / recipe.width));
    if (height > 0 && width == 0)
        width = qMax(2, int(qint64(height) * recipe.width / recipe.height));
    if (width > 0) {
        recipe.width = width;
        recipe.height = height;
    }
    recipe.kind = MediaGenerator::Kind::Still;
    recipe.png = png;
    return {};
}

} // namespace

struct MediaStore::Job {
    QString key;
    MediaGenerator::Recipe recipe;
    QString target;
};

class MediaStore::Worker : public QRunnable {
public:
    Worker(MediaStore *store, Job job) : m_store(store), m_job(std::move(job)) {}

    void run() override
    {
        bool drawn = false;
        bool ok = true;
        bool claimed = false;
        QString error;
        QElapsedTimer clock;
        clock.start();
        if (m_store->claim(m_job.key)) {
            claimed = true;
            if (!QFileInfo::exists(m_job.target)) {
                // Drawn beside the final name and moved there whole, so that
                // no emulator sharing the folder ever reads half a file.
                static std::atomic<int> counter{0};
                const QString part = QStringLiteral("%1.%2-%3.part")
                                         .arg(m_job.target)
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(counter++);
                ok = MediaGenerator::generate(m_job.recipe, part, error);
                if (ok && !QFile::rename(part, m_job.target) && !QFileInfo::exists(m_job.target)) {
                    ok = false;
                    error = QStringLiteral("cannot write %1").arg(m_job.target);
                }
                QFile::remove(part);
                drawn = ok;
            }
            m_store->release(m_job.key);
        }
        QMetaObject::invokeMethod(
            m_store,
            [store = m_store, key = m_job.key, claimed, drawn, ok, error, ms = clock.elapsed()] {
                store->finished(key, claimed, drawn, ok, error, ms);
            },
            Qt::QueuedConnection);
    }

private:
    MediaStore *m_store;
    Job m_job;
};

MediaStore::MediaStore(CloudModel &model, Console console, QObject *parent)
    : QObject(parent), m_model(model), m_console(std::move(console))
{
    // Each pipeline encodes on one thread; a few at once fill the cache
    // quickly without starving the tests that share the machine.
    m_pool.setMaxThreadCount(qBound(2, QThread::idealThreadCount() - 1, 4));
}

MediaStore::~MediaStore()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QString MediaStore::defaultCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/') +
           MediaFolder;
}

bool MediaStore::setCacheFolder(const QString &folder, QString &error)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("cannot create the media cache folder %1").arg(folder);
        return false;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList parts = dir.entryInfoList({QStringLiteral("*.part")}, QDir::Files);
    for (const QFileInfo &part : parts) {
        if (part.lastModified().secsTo(now) > StalePartSeconds)
            QFile::remove(part.filePath());
    }
    m_folder = dir.absolutePath();
    return true;
}

void MediaStore::setHdDelayMs(int milliseconds)
{
    m_startHdDelayMs = m_hdDelayMs = qBound(0, milliseconds, MaxHdDelayMs);
}

QString MediaStore::cachePath(const MediaGenerator::Recipe &recipe) const
{
    return m_folder + QLatin1Char('/') + recipe.key() + QLatin1Char('.') + recipe.extension();
}

std::optional<MediaGenerator::Recipe>
MediaStore::recordSpec(const CloudModel::Device &device, const QJsonObject &record, bool hd) const
{
    const QString path = urlPath(record.value(QStringLiteral("filePath")).toString());
    const QString name = path.section(QLatin1Char('/'), -1);
    MediaGenerator::Recipe recipe;
    if (isVideoName(name)) {
        recipe.kind = MediaGenerator::Kind::Video;
        const QSize size = hd ? HdVideoSize : VideoSize;
        recipe.width = size.width();
        recipe.height = size.height();
        recipe.fps = VideoFps;
        recipe.frames = VideoFrames;
    } else if (isPhotoName(name)) {
        const QSize size = hd ? HdPhotoSize : PhotoSize;
        recipe.width = size.width();
        recipe.height = size.height();
    } else {
        return std::nullopt;
    }
    const QString cameraName = device.camera.value(QStringLiteral("cameraName")).toString();
    const QString captureTime = record.value(QStringLiteral("captureTime")).toString();
    const QJsonValue number = record.value(QStringLiteral("mediaNum"));
    QString numberText = number.isDouble()
                             ? QStringLiteral("%1").arg(number.toInt(), 4, 10, QLatin1Char('0'))
                             : number.toString();
    if (numberText.isEmpty())
        numberText = record.value(QStringLiteral("id")).toVariant().toString();
    recipe.title = hd ? name + QStringLiteral("  HD") : name;
    recipe.caption =
        QStringLiteral("%1   %2   #%3")
            .arg(captureTime.isEmpty() ? QStringLiteral("no capture time") : captureTime,
                 cameraName.isEmpty() ? device.imei : cameraName, numberText);
    // The HD copy is the same picture, larger.
    recipe.scene = sceneNumber(device.imei + QLatin1Char('/') + path);
    recipe.night = capturedAtNight(captureTime);
    return recipe;
}

MediaStore::Located MediaStore::locate(const ApiRequest &request) const
{
    Located located;
    located.status = 404;
    located.error = QStringLiteral("no such file");
    // Media files live under /files/media/IMEI/...
    const QStringList segments = request.path.mid(FilesPrefix.size()).split(QLatin1Char('/'));
    if (segments.size() < 3 || segments.first() != MediaFolder)
        return located;
    CloudModel::Device *device = m_model.device(segments.at(1));
    if (!device)
        return located;
    for (const QJsonObject &record : std::as_const(device->media)) {
        const bool sd =
            urlPath(record.value(QStringLiteral("filePath")).toString()) == request.path;
        // An HD copy exists once the record says so.
        const bool hd = !sd && record.value(QStringLiteral("hasHd")).toInt() == 1 &&
                        urlPath(hdPathOf(record)) == request.path;
        if (!sd && !hd)
            continue;
        const std::optional<MediaGenerator::Recipe> recipe = recordSpec(*device, record, hd);
        if (!recipe)
            return located;
        located.recipe = *recipe;
        const QString process = request.queryItem(SnapshotQuery);
        if (request.hasQueryItem(SnapshotQuery)) {
            const QString error = applySnapshot(process, located.recipe);
            if (!error.isEmpty()) {
                located.status = 400;
                located.error = error;
                return located;
            }
        }
        located.status = 200;
        located.error.clear();
        return located;
    }
    return located;
}

HttpReply MediaStore::rangeReply(const ApiRequest &request, qint64 size,
                                 const std::function<QByteArray(qint64, qint64)> &read,
                                 const QByteArray &contentType)
{
    HttpReply reply;
    reply.contentType = contentType;
    reply.headers.append({QByteArray("Accept-Ranges"), QByteArray("bytes")});
    // The addresses never change what they hold; an HD copy gets one of its own.
    reply.headers.append({QByteArray("Cache-Control"), QByteArray("public, max-age=86400")});

    qint64 first = 0;
    qint64 last = size - 1;
    bool partial = false;
    const QByteArray range = request.header("range").trimmed();
    // A validator we do not give cannot match, so If-Range means the whole file.
    static const QRegularExpression single(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const QRegularExpressionMatch match = single.match(QString::fromLatin1(range));
    if (!range.isEmpty() && request.header("if-range").isEmpty() && match.hasMatch() &&
        (!match.captured(1).isEmpty() || !match.captured(2).isEmpty())) {
        bool startOk = false;
        bool endOk = false;
        const qint64 start = match.captured(1).toLongLong(&startOk);
        const qint64 end = match.captured(2).toLongLong(&endOk);
        if (match.captured(1).isEmpty()) {
            // The last `end` bytes.
            first = qMax<qint64>(0, size - end);
            partial = endOk && end > 0;
            if (!partial || size == 0) {
                reply.status = 416;
                reply.contentType.clear();
                reply.headers.append(
                    {QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)});
                return reply;
            }
        } else {
            if (!startOk || start >= size || (endOk && end < start)) {
                reply.status = 416;
                reply.contentType.clear();
                reply.headers.append(
                    {QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)});
                return reply;
            }
            first = start;
            if (endOk)
                last = qMin(end, size - 1);
            partial = true;
        }
    }
    // Several ranges, or a header we cannot read, get the whole file, as
    // the standard allows.
    reply.body = read(first, last - first + 1);
    if (partial) {
        reply.status = 206;
        reply.headers.append({QByteArray("Content-Range"), "bytes " + QByteArray::number(first) +
                                                               '-' + QByteArray::number(last) +
                                                               '/' + QByteArray::number(size)});
    }
    return reply;
}

void MediaStore::serveCached(const ApiRequest &request, const MediaGenerator::Recipe &recipe,
                             const Responder &respond) const
{
    QFile file(cachePath(recipe));
    if (!file.open(QIODevice::ReadOnly)) {
        respond(HttpReply::text(500, QStringLiteral("the file cannot be read")));
        return;
    }
    respond(rangeReply(
        request, file.size(),
        [&file](qint64 offset, qint64 length) {
            file.seek(offset);
            return file.read(length);
        },
        recipe.contentType()));
}

void MediaStore::fetch(const ApiRequest &request, Responder respond)
{
    if (request.method != QLatin1String("GET") && request.method != QLatin1String("HEAD")) {
        respond(HttpReply::text(405, QStringLiteral("method not allowed")));
        return;
    }
    // Uploads (avatars) are kept in the model.
    if (const CloudModel::StoredFile *stored = m_model.file(request.path.mid(FilesPrefix.size()))) {
        const QByteArray data = stored->data;
        respond(rangeReply(
            request, data.size(),
            [&data](qint64 offset, qint64 length) { return data.mid(offset, length); },
            stored->contentType));
        return;
    }
    const Located located = locate(request);
    if (located.status != 200) {
        respond(HttpReply::text(located.status, located.error));
        return;
    }
    if (QFileInfo::exists(cachePath(located.recipe))) {
        serveCached(request, located.recipe, respond);
        return;
    }
    const QString key = located.recipe.key();
    m_waiters[key].append([this, request, recipe = located.recipe, respond](bool ok,
                                                                            const QString &error) {
        if (ok)
            serveCached(request, recipe, respond);
        else
            respond(
                HttpReply::text(500, QStringLiteral("the file could not be drawn: %1").arg(error)));
    });
    enqueue(located.recipe, true);
}

void MediaStore::enqueue(const MediaGenerator::Recipe &recipe, bool urgent)
{
    m_pool.start(new Worker(this, Job{recipe.key(), recipe, cachePath(recipe)}), urgent ? 1 : 0);
}

bool MediaStore::claim(const QString &key)
{
    QMutexLocker lock(&m_claimMutex);
    if (m_claimed.contains(key))
        return false;
    m_claimed.insert(key);
    return true;
}

void MediaStore::release(const QString &key)
{
    QMutexLocker lock(&m_claimMutex);
    m_claimed.remove(key);
}

void MediaStore::finished(const QString &key, bool claimed, bool drawn, bool ok,
                          const QString &error, qint64 ms)
{
    // A worker that found the file claimed by another one leaves the
    // waiters to that one.
    if (!claimed)
        return;
    if (drawn) {
        ++m_drawn;
        m_drawMs += ms;
    }
    if (!ok) {
        ++m_failures;
        m_console(QStringLiteral("media store: a file could not be drawn: %1").arg(error));
    }
    const auto waiters = m_waiters.take(key);
    for (const auto &waiter : waiters)
        waiter(ok, error);
    if (m_prepareLeft.remove(key) && m_prepareLeft.isEmpty() &&
        m_prepareState == QLatin1String("running")) {
        m_prepareMs = m_prepareClock.elapsed();
        m_prepareState = QStringLiteral("done");
        m_prepareLock.reset();
        m_console(QStringLiteral("media store: %1 files drawn in %2 ms into %3")
                      .arg(m_prepareFiles)
                      .arg(m_prepareMs)
                      .arg(m_folder));
    }
}

void MediaStore::prepare(const QStringList &imeis)
{
    QList<MediaGenerator::Recipe> missing;
    QSet<QString> keys;
    auto want = [&](const MediaGenerator::Recipe &recipe) {
        const QString key = recipe.key();
        if (!keys.contains(key) && !QFileInfo::exists(cachePath(recipe))) {
            keys.insert(key);
            missing.append(recipe);
        }
    };
    for (const QString &imei : imeis) {
        const CloudModel::Device *device = m_model.device(imei);
        if (!device)
            continue;
        for (const QJsonObject &record : device->media) {
            for (const bool hd : {false, true}) {
                if (hd && record.value(QStringLiteral("hasHd")).toInt() != 1)
                    continue;
                const std::optional<MediaGenerator::Recipe> recipe =
                    recordSpec(*device, record, hd);
                if (!recipe)
                    continue;
                want(*recipe);
                // The gallery's thumbnail of a video is its first frame.
                MediaGenerator::Recipe still = *recipe;
                if (!hd &&
                    applySnapshot(QStringLiteral("video/snapshot,t_0,f_jpg,w_0,h_0,m_fast"), still)
                        .isEmpty())
                    want(still);
            }
        }
    }
    if (missing.isEmpty()) {
        m_prepareState = QStringLiteral("done");
        m_console(QStringLiteral("media store: the cache %1 holds every file").arg(m_folder));
        return;
    }
    m_prepareLock = std::make_unique<QLockFile>(m_folder + QStringLiteral("/fill.lock"));
    // Only a lock whose owner died is stale, however long a fill takes.
    m_prepareLock->setStaleLockTime(0);
    if (!m_prepareLock->tryLock(0)) {
        m_prepareLock.reset();
        m_prepareState = QStringLiteral("skipped");
        m_console(QStringLiteral("media store: another emulator is filling %1; files are drawn "
                                 "when asked for")
                      .arg(m_folder));
        return;
    }
    m_prepareState = QStringLiteral("running");
    m_prepareFiles = int(missing.size());
    m_prepareLeft = keys;
    m_prepareClock.start();
    for (const MediaGenerator::Recipe &recipe : std::as_const(missing))
        enqueue(recipe, false);
}

void MediaStore::requestHd(const QString &imei, const QJsonObject &record)
{
    const QJsonValue id = record.value(QStringLiteral("id"));
    const int generation = m_generation;
    ++m_pendingHd;
    // Drawn now, so that it is there when it appears.
    if (const CloudModel::Device *device = m_model.device(imei)) {
        if (const std::optional<MediaGenerator::Recipe> recipe = recordSpec(*device, record, true))
            enqueue(*recipe, false);
    }
    QTimer::singleShot(m_hdDelayMs, this, [this, imei, id, generation] {
        if (generation != m_generation)
            return;
        --m_pendingHd;
        CloudModel::Device *device = m_model.device(imei);
        if (!device)
            return;
        for (QJsonObject &stored : device->media) {
            if (stored.value(QStringLiteral("id")) != id)
                continue;
            stored.insert(QStringLiteral("hasHd"), 1);
            // A record without a file of its own gets no HD address either.
            const QString hdPath = hdPathOf(stored);
            if (!hdPath.isEmpty())
                stored.insert(QStringLiteral("hdFilePath"), hdPath);
            return;
        }
    });
}

void MediaStore::reset()
{
    ++m_generation;
    m_pendingHd = 0;
    m_hdDelayMs = m_startHdDelayMs;
}

HttpReply MediaStore::control(const ApiRequest &request)
{
    if (request.method == QLatin1String("POST")) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QJsonValue delay = body.value(QStringLiteral("hdDelayMs"));
        if (!delay.isDouble() || delay.toDouble() < 0 || delay.toDouble() > MaxHdDelayMs)
            return HttpReply::json(
                QJsonObject{
                    {QStringLiteral("code"), 400},
                    {QStringLiteral("msg"),
                     QStringLiteral("hdDelayMs must be a number from 0 to %1").arg(MaxHdDelayMs)}},
                400);
        m_hdDelayMs = delay.toInt();
        return HttpReply::json(QJsonObject{{QStringLiteral("code"), 200},
                                           {QStringLiteral("msg"), QStringLiteral("ok")}});
    }
    return HttpReply::json(QJsonObject{
        {QStringLiteral("cacheFolder"), m_folder},
        {QStringLiteral("hdDelayMs"), m_hdDelayMs},
        {QStringLiteral("pendingHd"), m_pendingHd},
        {QStringLiteral("drawn"), m_drawn},
        {QStringLiteral("drawMs"), double(m_drawMs)},
        {QStringLiteral("failures"), m_failures},
        {QStringLiteral("fill"),
         QJsonObject{{QStringLiteral("state"), m_prepareState},
                     {QStringLiteral("files"), m_prepareFiles},
                     {QStringLiteral("left"), int(m_prepareLeft.size())},
                     {QStringLiteral("elapsedMs"),
                      double(m_prepareState == QLatin1String("running") ? m_prepareClock.elapsed()
                                                                        : m_prepareMs)}}},
    });
}
