#include "LocalMediaService.h"

#include "cameras/CameraRecord.h"
#include "gallery/MediaFileName.h"
#include "gallery/MediaRecord.h"
#include "gallery/PhotoGallery.h"
#include "platform/PrivateFolder.h"
#include "services/FileDownload.h"
#include "services/MediaCall.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>

Q_LOGGING_CATEGORY(lcLocalMedia, "zeroziz.media", QtInfoMsg)

namespace {

void debugLog(const QString &line)
{
#ifdef ZEROZIZ_DEBUG_LOG
    qCDebug(lcLocalMedia).noquote() << line;
#else
    Q_UNUSED(line)
#endif
}

// A stored entry as its object, or nothing when the text is not a JSON object.
std::optional<QJsonObject> decode(const QString &entry)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(entry.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Absent and null are one "no id", as the cloud's records have it.
QJsonValue idValue(const QJsonObject &object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    return id.isUndefined() ? QJsonValue(QJsonValue::Null) : id;
}

} // namespace

LocalMediaService::LocalMediaService(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_folder(defaultFolder())
{}

LocalMediaService::~LocalMediaService() = default;

QString LocalMediaService::defaultFolder()
{
    // Not the system's temporary folder, which every user of the computer shares.
    return PrivateFolder::inCache(QStringLiteral("media"));
}

QString LocalMediaService::localPathFor(const QString &fileName, const QString &url) const
{
    const QByteArray source = QUrl(url).toEncoded(QUrl::RemoveFragment);
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex().left(16));
    return m_folder + QLatin1Char('/') + digest + QLatin1Char('/') + MediaFileName::safe(fileName);
}

MediaCall *LocalMediaService::downloadMedia(const QString &fileName, const QString &imei,
                                            const QVariantMap &record, const QString &url)
{
    auto *call = new MediaCall(this);
    QString error;
    const QUrl address(url);
    if (!FileDownload::isFetchable(address))
        error = QStringLiteral("The media address is not a web address");
    else if (preparedFolder(&error).isEmpty())
        error = error.isEmpty() ? QStringLiteral("Cannot use the download folder") : error;
    if (!error.isEmpty()) {
        // Settle on the next turn, so the caller has attached its handlers.
        QTimer::singleShot(0, call, [this, call, error] { failCall(call, error); });
        return call;
    }

    const QString path = localPathFor(fileName, url);
    if (QFileInfo(path).isFile()) {
        QTimer::singleShot(0, call, [=, this] { handOver(call, imei, record, path); });
        return call;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        QTimer::singleShot(0, call, [this, call] {
            failCall(call, QStringLiteral("Cannot make the download folder"));
        });
        return call;
    }

    auto *download = new FileDownload(m_network, call);
    connect(download, &FileDownload::progress, call, &MediaCall::setProgress);
    connect(call, &MediaCall::cancelling, download, &FileDownload::cancel);
    connect(download, &FileDownload::finished, call, [=, this] {
        download->deleteLater();
        if (download->wasCancelled()) {
            debugLog(QStringLiteral("Download error: ") + MediaCall::cancelledError());
            call->failCancelled();
        } else if (!download->error().isEmpty()) {
            failCall(call, download->error());
        } else {
            handOver(call, imei, record, path);
        }
    });
    download->start(address, path, {m_maximumBytes, m_silenceMs});
    return call;
}

void LocalMediaService::handOver(MediaCall *call, const QString &imei, const QVariantMap &record,
                                 const QString &path)
{
    const PhotoGallery::Kind kind =
        MediaRecord::isVideo(record) ? PhotoGallery::Kind::Video : PhotoGallery::Kind::Image;
    PhotoGallery::add(kind, path, call,
                      [=, this](const QString &galleryPath, const QString &galleryError) {
                          if (!galleryError.isEmpty()) {
                              // The file stays here without a record; the next download of
                              // the same address reuses it.
                              failCall(call, galleryError);
                              return;
                          }
                          QVariantMap local = record;
                          local.insert(QStringLiteral("localPath"), path);
                          const QString saveError = saveMedia(imei, local);
                          if (!saveError.isEmpty()) {
                              failCall(call, saveError);
                              return;
                          }
                          call->succeed({{QStringLiteral("localPath"), path},
                                         {QStringLiteral("galleryPath"), galleryPath}});
                      });
}

void LocalMediaService::failCall(MediaCall *call, const QString &error)
{
    debugLog(QStringLiteral("Download error: ") + error);
    call->fail(error);
}

QString LocalMediaService::saveMedia(const QString &imei, const QVariantMap &record)
{
    QVariantMap stored = record;
    stored.insert(QStringLiteral("downloadTime"), downloadTimeNow());
    const QJsonObject object = QJsonObject::fromVariantMap(stored);
    const QJsonValue id = idValue(object);

    QStringList entries;
    for (const QString &entry : m_settings.localMedia(imei)) {
        const std::optional<QJsonObject> decoded = decode(entry);
        if (decoded && idValue(*decoded) == id)
            continue;
        entries.append(entry);
    }
    entries.append(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    QString error;
    writeEntries(imei, entries, &error);
    return error;
}

QVariantList LocalMediaService::getLocalMedia(const QString &imei) const
{
    QList<QVariantMap> records;
    const QStringList entries = m_settings.localMedia(imei);
    // Newest entries first, so that records of the same download time keep that order.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (const std::optional<QJsonObject> decoded = decode(*it))
            records.append(decoded->toVariantMap());
    }
    const auto timeOf = [](const QVariantMap &record) {
        return CameraRecord::textField(record, QStringLiteral("downloadTime")).value_or(QString());
    };
    std::stable_sort(
        records.begin(), records.end(),
        [&](const QVariantMap &a, const QVariantMap &b) { return timeOf(a) > timeOf(b); });
    QVariantList list;
    list.reserve(records.size());
    for (const QVariantMap &record : records)
        list.append(record);
    return list;
}

QString LocalMediaService::deleteMedias(const QString &imei, const QStringList &ids)
{
    const QSet<QString> gone(ids.cbegin(), ids.cend());
    const QStringList entries = m_settings.localMedia(imei);
    QStringList kept;
    for (const QString &entry : entries) {
        const std::optional<QJsonObject> decoded = decode(entry);
        if (decoded && gone.contains(MediaRecord::id(decoded->toVariantMap())))
            continue;
        kept.append(entry);
    }
    if (kept.size() == entries.size())
        return QString();
    QString error;
    writeEntries(imei, kept, &error);
    return error;
}

bool LocalMediaService::writeEntries(const QString &imei, const QStringList &entries,
                                     QString *error)
{
    m_settings.setLocalMedia(imei, entries);
    if (m_settings.sync())
        return true;
    *error = QStringLiteral("Cannot write the list of downloaded files to the preferences");
    return false;
}

QString LocalMediaService::preparedFolder(QString *error) const
{
    return prepareFolder(m_folder, error);
}

QString LocalMediaService::prepareFolder(const QString &folder, QString *error)
{
    const QString problem = PrivateFolder::prepare(folder);
    if (problem.isEmpty())
        return folder;
    *error = problem;
    return QString();
}

QString LocalMediaService::downloadTimeText(const QDateTime &localTime, int microseconds)
{
    QString text = localTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (microseconds % 1000 != 0)
        text += QStringLiteral("%1").arg(microseconds % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

QString LocalMediaService::downloadTimeNow()
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(sinceEpoch / 1000, Qt::LocalTime);
    return downloadTimeText(local, int(sinceEpoch % 1000));
}
