#include "DownloadBatch.h"

#include "MediaFileName.h"
#include "MediaRecord.h"
#include "gallery/LocalMediaService.h"
#include "services/ApiService.h"
#include "services/MediaCall.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcGallery, "zeroziz.gallery", QtInfoMsg)

namespace {

void debugLog(const QString &line)
{
#ifdef ZEROZIZ_DEBUG_LOG
    qCDebug(lcGallery).noquote() << line;
#else
    Q_UNUSED(line)
#endif
}

} // namespace

DownloadBatch::DownloadBatch(QObject *parent)
    : QObject(parent), m_localMedia(new LocalMediaService(this))
{
    m_ownApi = new ApiService(this);
    m_api = m_ownApi;
}

DownloadBatch::~DownloadBatch() = default;

void DownloadBatch::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    Q_EMIT imeiChanged();
}

void DownloadBatch::setApi(ApiService *api)
{
    delete m_ownApi;
    m_api = api;
}

double DownloadBatch::fraction() const
{
    if (m_records.isEmpty())
        return 0.0;
    double done = m_index;
    if (m_running && m_total > 0)
        done += qBound(0.0, double(m_received) / double(m_total), 1.0);
    return qBound(0.0, done / double(m_records.size()), 1.0);
}

QString DownloadBatch::countText() const
{
    return QStringLiteral("%1 / %2").arg(current()).arg(total());
}

QString DownloadBatch::bytesText() const
{
    if (!m_running || (m_received == 0 && m_total < 0))
        return QString();
    if (m_total < 0)
        return sizeText(m_received);
    return sizeText(m_received) + QStringLiteral(" / ") + sizeText(m_total);
}

QString DownloadBatch::sizeText(qint64 bytes)
{
    // Decimal units and one decimal, in the C locale: the same in both languages.
    return QLocale::c().formattedDataSize(qMax<qint64>(0, bytes), 1, QLocale::DataSizeSIFormat);
}

void DownloadBatch::start(const QVariantList &records)
{
    if (records.isEmpty())
        return;
    if (!m_running) {
        m_records.clear();
        m_index = 0;
        m_succeeded = 0;
        m_failed = 0;
        m_cancelled = false;
    }
    for (const QVariant &record : records)
        m_records.append(record.toMap());
    if (m_running) {
        Q_EMIT progressChanged();
        return;
    }
    m_running = true;
    runNext();
}

void DownloadBatch::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    if (auto *download = qobject_cast<MediaCall *>(m_step.data())) {
        // Its failure, or its success when the file was complete already, ends the batch.
        download->cancel();
        return;
    }
    if (m_step) {
        // The HD link is not waited for.
        m_step->disconnect(this);
        m_step.clear();
    }
    QTimer::singleShot(0, this, [this] {
        if (m_running && !m_step)
            end(true);
    });
}

void DownloadBatch::runNext()
{
    if (m_cancelled) {
        end(true);
        return;
    }
    if (m_index >= m_records.size()) {
        end(false);
        return;
    }
    m_fileName.clear();
    m_received = 0;
    m_total = -1;
    Q_EMIT progressChanged();

    const QVariantMap record = m_records.at(m_index);
    const QString url = MediaRecord::filePath(record).value_or(QString());
    if (!MediaRecord::hasHd(record) || !m_api) {
        download(record, url);
        return;
    }
    ApiCall *call =
        m_api->getHdFile(m_imei, MediaRecord::mediaId(record), MediaRecord::fileTypeText(record));
    m_step = call;
    connect(call, &ApiCall::finished, this, [this, record, url](const QVariantMap &reply) {
        m_step.clear();
        download(record, MediaRecord::hdLink(reply).value_or(url));
    });
    connect(call, &ApiCall::errorOccurred, this, [this, record, url](const QString &error) {
        m_step.clear();
        debugLog(QStringLiteral("获取HD链接失败，降级使用普通链接: ") + error);
        download(record, url);
    });
}

void DownloadBatch::download(const QVariantMap &record, const QString &url)
{
    if (url.isEmpty()) {
        itemDone(record, QString(), QStringLiteral("The item has no file address"));
        return;
    }
    m_fileName = MediaFileName::fromUrl(url);
    Q_EMIT progressChanged();
    MediaCall *call = m_localMedia->downloadMedia(m_fileName, m_imei, record, url);
    m_step = call;
    connect(call, &MediaCall::progressChanged, this, [this](qint64 received, qint64 total) {
        m_received = received;
        m_total = total;
        Q_EMIT progressChanged();
    });
    connect(call, &ApiCall::finished, this, [this, record](const QVariantMap &reply) {
        m_step.clear();
        itemDone(record, reply.value(QStringLiteral("localPath")).toString(), QString());
    });
    connect(call, &ApiCall::errorOccurred, this, [this, call, record](const QString &error) {
        m_step.clear();
        if (call->isCancelled()) {
            end(true);
            return;
        }
        itemDone(record, QString(), error);
    });
}

void DownloadBatch::itemDone(const QVariantMap &record, const QString &localPath,
                             const QString &error)
{
    const QString id = MediaRecord::id(record);
    if (error.isEmpty()) {
        ++m_succeeded;
        Q_EMIT itemFinished(id, localPath);
    } else {
        ++m_failed;
        debugLog(QStringLiteral("下载失败: ") + id + QStringLiteral(" - ") + error);
        Q_EMIT itemFailed(id, error);
    }
    ++m_index;
    // On the next turn: a run of records without an address must not nest calls.
    QTimer::singleShot(0, this, &DownloadBatch::runNext);
}

void DownloadBatch::end(bool cancelled)
{
    if (!m_running)
        return;
    m_running = false;
    m_cancelled = false;
    m_fileName.clear();
    m_received = 0;
    m_total = -1;
    Q_EMIT progressChanged();
    Q_EMIT finished(cancelled);
}
