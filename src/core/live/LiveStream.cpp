#include "LiveStream.h"

namespace {

QString textValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

QStringList LiveStream::allowedProtocols()
{
    // What RTSP and RTSPS open beneath them: the control connection (tcp, under tls for
    // rtsps) and, for RTP over UDP, rtp and udp. The RTSP demuxer itself opens no protocol
    // of the list. Nothing that reads a local file (file, data) or fetches from the web
    // (http, https, crypto) is left for a stream's description to point at.
    return {
        QStringLiteral("udp"),
        QStringLiteral("rtp"),
        QStringLiteral("tcp"),
        QStringLiteral("tls"),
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
    const QString stamp = QStringLiteral("?t=") + QString::number(nowMs);
    // A fragment stays last: what follows "#" never reaches the server.
    const qsizetype fragment = playUrl.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        return playUrl.left(fragment) + stamp + playUrl.mid(fragment);
    return playUrl + stamp;
}

QString LiveStream::snapshotFileName(qint64 nowMs)
{
    return QStringLiteral("snapshot_") + QString::number(nowMs) + QStringLiteral(".jpg");
}
