#include "LiveStream.h"

namespace {

QString textValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

QStringList LiveStream::allowedProtocols()
{
    return {
        QStringLiteral("udp"),  QStringLiteral("rtp"),   QStringLiteral("tcp"),
        QStringLiteral("tls"),  QStringLiteral("data"),  QStringLiteral("file"),
        QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("crypto"),
    };
}

QVariantMap LiveStream::streamOptions()
{
    return {
        {QStringLiteral("cache"), QStringLiteral("no")},
        {QStringLiteral("demuxer-max-bytes"), QStringLiteral("32768")},
        {QStringLiteral("demuxer-max-back-bytes"), QStringLiteral("32768")},
        {QStringLiteral("rtsp-transport"), QStringLiteral("tcp")},
        {QStringLiteral("fflags"), QStringLiteral("nobuffer")},
        {QStringLiteral("profile"), QStringLiteral("low-latency")},
        {QStringLiteral("untimed"), QStringLiteral("yes")},
        {QStringLiteral("framedrop"), QStringLiteral("yes")},
        {QStringLiteral("audio-buffer"), QStringLiteral("0.05")},
        {QStringLiteral("hwdec"), QStringLiteral("auto")},
        {QStringLiteral("vo"), QStringLiteral("gpu")},
    };
}

QString LiveStream::playUrl(const QVariantMap &reply)
{
    const QString top = textValue(reply.value(QStringLiteral("playUrl")));
    if (!top.isEmpty())
        return top;
    const QVariant data = reply.value(QStringLiteral("data"));
    if (data.typeId() != QMetaType::QVariantMap)
        return QString();
    return textValue(data.toMap().value(QStringLiteral("playUrl")));
}

bool LiveStream::isStreamAddress(const QString &playUrl)
{
    if (playUrl.size() > MaxUrlLength)
        return false;
    const QUrl url(playUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("rtsp") || scheme == QLatin1String("rtsps")) &&
           !url.host().isEmpty();
}

QString LiveStream::streamUrl(const QString &playUrl, qint64 nowMs)
{
    return playUrl + QStringLiteral("?t=") + QString::number(nowMs);
}

QString LiveStream::snapshotFileName(qint64 nowMs)
{
    return QStringLiteral("snapshot_") + QString::number(nowMs) + QStringLiteral(".jpg");
}
