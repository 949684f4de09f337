#include "QrScanner.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#ifdef ZEROZIZ_DEBUG_LOG
Q_LOGGING_CATEGORY(lcScanner, "zeroziz.scanner", QtDebugMsg)
#else
Q_LOGGING_CATEGORY(lcScanner, "zeroziz.scanner", QtInfoMsg)
#endif

QrScanner::QrScanner(QObject *parent) : QObject(parent)
{
    connect(&m_frameWatcher, &QFutureWatcherBase::finished, this, &QrScanner::frameDecoded);
    connect(&m_pictureWatcher, &QFutureWatcherBase::finished, this, &QrScanner::pictureDecoded);
}

// A decode still running on the worker finishes there on its own; its watcher is gone by then,
// so its result goes nowhere.
QrScanner::~QrScanner() = default;

void QrScanner::setVideoSink(QVideoSink *sink)
{
    if (sink == m_sink)
        return;
    disconnect(m_sinkConnection);
    m_sink = sink;
    // A backend may hand frames over on its own thread; the context object queues them to
    // this one.
    if (sink)
        m_sinkConnection = connect(sink, &QVideoSink::videoFrameChanged, this,
                                   [this](const QVideoFrame &frame) { takeFrame(frame); });
    Q_EMIT videoSinkChanged();
}

void QrScanner::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

QString QrScanner::pictureFilePatterns()
{
    QStringList patterns;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats) {
        const QString suffix = QString::fromLatin1(format).toLower();
        // File names from phones and cameras often end in upper case (IMG_0001.JPG), and
        // file dialogs may match case-sensitively.
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    }
    patterns.removeDuplicates();
    return patterns.join(QLatin1Char(' '));
}

QUrl QrScanner::pictureFolder()
{
    for (const auto location : {QStandardPaths::PicturesLocation, QStandardPaths::DownloadLocation,
                                QStandardPaths::HomeLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty() && QFileInfo(path).isDir())
            return QUrl::fromLocalFile(path);
    }
    return {};
}

void QrScanner::readPicture(const QUrl &file)
{
    if (m_readingPicture || m_finished)
        return;
    const QString path = file.isLocalFile()        ? file.toLocalFile()
                         : file.scheme().isEmpty() ? file.path()
                                                   : QString();
    if (path.isEmpty()) {
        qCDebug(lcScanner) << "Not a local picture file:" << file.toDisplayString();
        Q_EMIT pictureFailed(PictureUnreadable);
        return;
    }
    m_readingPicture = true;
    Q_EMIT readingPictureChanged();
    m_pictureWatcher.setFuture(QtConcurrent::run([path] { return QrDecoder::decodeFile(path); }));
}

void QrScanner::takeFrame(const QVideoFrame &frame)
{
    if (!m_active || m_finished || m_decodingFrame || !frame.isValid())
        return;
    m_decodingFrame = true;
    m_frameWatcher.setFuture(QtConcurrent::run([frame] { return QrDecoder::decode(frame); }));
}

void QrScanner::frameDecoded()
{
    m_decodingFrame = false;
    const QrDecoder::Result result = m_frameWatcher.result();
    // A frame that was under way when scanning stopped no longer counts.
    if (m_active && result.outcome == QrDecoder::Outcome::Text)
        finish(result.text);
}

void QrScanner::pictureDecoded()
{
    const QrDecoder::Result result = m_pictureWatcher.result();
    m_readingPicture = false;
    Q_EMIT readingPictureChanged();
    if (m_finished)
        return;
    switch (result.outcome) {
    case QrDecoder::Outcome::Text:
        finish(result.text);
        break;
    case QrDecoder::Outcome::NoCode:
        Q_EMIT pictureFailed(PictureWithoutCode);
        break;
    case QrDecoder::Outcome::NoText:
        Q_EMIT pictureFailed(CodeWithoutText);
        break;
    case QrDecoder::Outcome::Unreadable:
        Q_EMIT pictureFailed(PictureUnreadable);
        break;
    }
}

void QrScanner::finish(const QString &text)
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finishedChanged();
    Q_EMIT codeFound(text);
}
