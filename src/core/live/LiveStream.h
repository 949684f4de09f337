#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// The rules of a camera's live view that need no window: where the cloud's
// reply puts the stream's address, the address the player opens, the player's
// configuration and the low-latency options it opens the stream with, and the
// name of a snapshot file.
class LiveStream {
public:
    // The player's configuration for live streams (beside these it keeps its defaults).
    static QString playerTitle() { return QStringLiteral("RTSP Live Stream"); }
    static QString playerLogLevel() { return QStringLiteral("warn"); }
    // 32 KiB, against the media preview's 32 MiB: the player holds almost nothing back.
    static constexpr int PlayerBufferBytes = 32 * 1024;
    static QStringList allowedProtocols();

    // An address longer than this is no stream address the cloud would give.
    static constexpr int MaxUrlLength = 4096;

    // The options the stream is opened with, as written for the mpv command line;
    // the player maps those it cannot take as written.
    static QVariantMap streamOptions();

    // The reply's top-level `playUrl`, else the one inside `data`; a value that is
    // no text or is empty counts as missing. Empty when neither is there. The
    // reply's `code` plays no part: a refusal that carries an address still plays.
    static QString playUrl(const QVariantMap &reply);

    // True when `playUrl` is an address the live view opens: rtsp or rtsps, with
    // a host, of a sane length. Anything else from the cloud (a local file, a web
    // page, mpv's own addresses) is refused before it reaches the player.
    static bool isStreamAddress(const QString &playUrl);

    // `playUrl` + "?t=" + `nowMs`, appended as it is even when the address holds
    // a query string already, as the stream server expects; every opening so has
    // an address of its own. An address with a fragment gets it before the "#".
    static QString streamUrl(const QString &playUrl, qint64 nowMs);

    // "snapshot_" + `nowMs` + ".jpg".
    static QString snapshotFileName(qint64 nowMs);
};
