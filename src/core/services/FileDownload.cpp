#include "FileDownload.h"

#include "base/WebAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTimer>

#include <cerrno>
#include <cstring>

namespace {

constexpr int MaxRedirects = 5;
// Reading in bounded pieces keeps the memory of a large file small.
constexpr qint64 ReadBufferBytes = 256 * 1024;

bool isRedirectStatus(int status)
{
    return status >= 300 && status <= 399;
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 0);
}

} // namespace

FileDownload::FileDownload(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), m_network(network), m_silence(new QTimer(this))
{
    m_silence->setSingleShot(true);
    connect(m_silence, &QTimer::timeout, this, [this] {
        cutOff(QStringLiteral("The download stalled: nothing arrived for %1 seconds")
                   .arg(m_limits.silenceMs / 1000.0));
    });
}

FileDownload::~FileDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
    if (m_file)
        m_file->cancelWriting();
    delete m_file;
}

bool FileDownload::isAcceptedStatus(int status)
{
    return status >= 200 && status <= 299 && status != 206;
}

bool FileDownload::isFetchable(const QUrl &url)
{
    return WebAddress::isWebAddress(url);
}

void FileDownload::start(const QUrl &url, const QString &target, const Limits &limits)
{
    m_url = url;
    m_current = url;
    m_target = target;
    m_limits = limits;
    if (!isFetchable(url)) {
        // A file:, qrc: or data: address in a record must not copy local data anywhere.
        QTimer::singleShot(
            0, this, [this] { finish(QStringLiteral("The media address is not a web address")); });
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // Media files are large and used once: they stay out of any cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // HTTP/1.1 only: over HTTP/2 Qt takes the body off the connection as fast as it comes,
    // whatever the read buffer below, and a file far larger than the memory would pile up
    // there whenever the disk is slower than the network.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    m_reply = m_network->get(request);
    m_reply->setParent(this);
    m_reply->setReadBufferSize(ReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &FileDownload::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::redirected, this, &FileDownload::onRedirected);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_silence->start(m_limits.silenceMs);
        Q_EMIT progress(received, total > 0 ? total : -1);
    });
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::onFinished);
    m_silence->start(m_limits.silenceMs);
}

void FileDownload::cancel()
{
    if (m_finished)
        return;
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

void FileDownload::onMetaData()
{
    m_silence->start(m_limits.silenceMs);
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    m_status = status.toInt();
    if (!isAcceptedStatus(m_status) || m_file || !m_cutOff.isEmpty())
        return;

    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const QString folder = QFileInfo(m_target).absolutePath();
    if (length.isValid()) {
        const qint64 announced = length.toLongLong();
        if (announced > m_limits.maximumBytes) {
            cutOff(QStringLiteral("The file is larger than %1 MB")
                       .arg(megabytes(m_limits.maximumBytes)));
            return;
        }
        const QStorageInfo storage(folder);
        if (storage.isValid() && storage.bytesAvailable() >= 0 &&
            announced > storage.bytesAvailable()) {
            m_writeFailed = true;
            cutOff(QStringLiteral("Not enough disk space for the file (%1 MB needed)")
                       .arg(megabytes(announced)));
            return;
        }
    }
    m_file = new QSaveFile(m_target);
    if (!QDir().mkpath(folder) || !m_file->open(QIODevice::WriteOnly)) {
        m_writeFailed = true;
        cutOff(QStringLiteral("Cannot write the file %1: %2")
                   .arg(QFileInfo(m_target).fileName(), m_file->errorString()));
    }
}

void FileDownload::onReadyRead()
{
    m_silence->start(m_limits.silenceMs);
    if (!m_cutOff.isEmpty() || !m_file) {
        // A redirect's or an error page's body: not the file.
        m_reply->skip(m_reply->bytesAvailable());
        return;
    }
    writeAvailable();
}

bool FileDownload::writeAvailable()
{
    const QByteArray chunk = m_reply->readAll();
    if (m_received + chunk.size() > m_limits.maximumBytes) {
        cutOff(
            QStringLiteral("The file is larger than %1 MB").arg(megabytes(m_limits.maximumBytes)));
        return false;
    }
    m_received += chunk.size();
    errno = 0;
    if (m_file->write(chunk) != chunk.size()) {
        // A write that fails in the save file's buffer keeps no text of its own ("Unknown
        // error"); the system's reason (a full disk, a file too large) is what to tell.
        const int code = errno;
        QString reason = m_file->errorString();
        if (code != 0 && (reason.isEmpty() || reason == QLatin1String("Unknown error")))
            reason = QString::fromLocal8Bit(std::strerror(code));
        m_writeFailed = true;
        cutOff(QStringLiteral("Cannot write the file %1: %2")
                   .arg(QFileInfo(m_target).fileName(), reason));
        return false;
    }
    return true;
}

void FileDownload::onRedirected(const QUrl &target)
{
    ++m_redirects;
    m_silence->start(m_limits.silenceMs);
    // The reply already names the new address; the hop starts where the last one led.
    const QUrl from = m_current;
    // The object store's addresses carry their own rights; a redirect may move the transfer
    // elsewhere, but never from an encrypted connection to a plain one.
    if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        !target.host().isEmpty()) {
        m_current = target;
        Q_EMIT m_reply->redirectAllowed();
        return;
    }
    cutOff(QStringLiteral("The server redirected the download to an address that is not "
                          "encrypted, which is refused"));
}

void FileDownload::cutOff(const QString &why)
{
    if (m_finished || !m_cutOff.isEmpty())
        return;
    m_cutOff = why;
    if (m_reply)
        m_reply->abort();
}

void FileDownload::onFinished()
{
    m_silence->stop();
    QNetworkReply *reply = m_reply;
    m_reply.clear();
    reply->deleteLater();
    reply->disconnect(this);

    if (!m_cutOff.isEmpty()) {
        finish(m_cutOff);
        return;
    }
    if (m_cancelled) {
        finish(QStringLiteral("The download was cancelled"));
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    m_status = status.toInt();
    // Past the last allowed hop Qt ends the chain without a final answer, and without an
    // error either: what it reports as the status then (100) is none the server sent.
    if (reply->error() == QNetworkReply::TooManyRedirectsError ||
        (m_redirects > 0 && status.isValid() && (m_status < 200 || isRedirectStatus(m_status)))) {
        m_status = 0;
        finish(QStringLiteral("The server redirected the download too often"));
        return;
    }
    if (!status.isValid()) {
        finish(QStringLiteral("Cannot reach %1: %2").arg(m_url.host(), reply->errorString()));
        return;
    }
    if (isRedirectStatus(m_status)) {
        finish(QStringLiteral("The server redirected the download too often"));
        return;
    }
    if (!isAcceptedStatus(m_status)) {
        finish(QStringLiteral("The server answered with HTTP status %1").arg(m_status));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        finish(QStringLiteral("The download broke off: %1").arg(reply->errorString()));
        return;
    }
    if (!m_file) {
        finish(QStringLiteral("Cannot write the file %1").arg(QFileInfo(m_target).fileName()));
        return;
    }
    if (reply->bytesAvailable() > 0) {
        m_reply = reply;
        const bool written = writeAvailable();
        m_reply.clear();
        if (!written) {
            finish(m_cutOff);
            return;
        }
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool encoded = !reply->rawHeader("Content-Encoding").isEmpty() &&
                         reply->rawHeader("Content-Encoding").toLower() != "identity";
    if (length.isValid() && !encoded && length.toLongLong() != m_received) {
        finish(QStringLiteral("The download broke off after %1 of %2 bytes")
                   .arg(m_received)
                   .arg(length.toLongLong()));
        return;
    }
    if (!m_file->commit()) {
        m_writeFailed = true;
        const QString why = m_file->errorString();
        delete m_file;
        m_file = nullptr;
        finish(
            QStringLiteral("Cannot save the file %1: %2").arg(QFileInfo(m_target).fileName(), why));
        return;
    }
    delete m_file;
    m_file = nullptr;
    finish(QString());
}

void FileDownload::finish(const QString &error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_silence->stop();
    if (m_file) {
        m_file->cancelWriting();
        delete m_file;
        m_file = nullptr;
    }
    m_error = error;
    Q_EMIT finished();
}
