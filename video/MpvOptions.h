#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <utility>

// The option lists the player hands to mpv, in the order they are applied (a
// later entry wins over an earlier one of the same name).
//
// Pages write options as for the mpv command line ("framedrop" "yes", "vo"
// "gpu"); `adapt` turns them into what libmpv drawing through the render API
// accepts, so that one refused option cannot take the whole set with it.
class MpvOptions {
public:
    using List = QList<std::pair<QString, QString>>;

    // What the player is created with: the fixed choices this program makes
    // for every player, then the configuration, then `extra` through `adapt`.
    struct Configuration {
        QString title;
        // Bytes the demuxer may hold ahead of and behind the play position.
        qint64 bufferSize = 32 * 1024 * 1024;
        // The protocols the demuxer may open; empty for no restriction.
        QStringList allowedProtocols;
        // Seconds before opening a URL that does not answer fails; 0 for never.
        int networkTimeout = 15;
        QVariantMap extra;
    };
    static List forCreation(const Configuration &configuration);

    // Maps options as written for the mpv command line to what this player
    // accepts:
    // - "profile" goes first, so the options beside it win over the profile's;
    // - "framedrop" "yes" is not one of mpv's values and becomes "vo";
    // - "fflags" is a demuxer flag of libavformat, set through
    //   "demuxer-lavf-o" (a flag without a sign is added to the defaults);
    // - "vo" is always "libmpv": any other output would open a window of its own;
    // - "hwdec" "auto" becomes "auto-safe", which does not probe decoders that
    //   are known to misbehave;
    // - "demuxer-lavf-o" (a map, or "key=value,..." text) is merged with
    //   `lavfBase` and the fflags entry into one entry at the end.
    // Values are written as mpv reads them: booleans as "yes"/"no".
    static List adapt(const QVariantMap &options, const List &lavfBase = {});
    // The libavformat options that the "demuxer-lavf-o" entry of
    // adapt(options, lavfBase) holds, before they are written as one text.
    static List lavfOptions(const QVariantMap &options, const List &lavfBase = {});
    // The libavformat options of a configuration: the allowed protocols and
    // the RTSP socket time-out, then those of its extra options.
    static List lavfOptions(const Configuration &configuration);

    // mpv's "key=value,..." list, each value quoted with its length where it
    // holds a character that the list syntax would take for its own.
    static QString keyValueList(const List &entries);
    // The reverse of the plain form ("a=1,b=2"), for pages that write
    // "demuxer-lavf-o" as text. Quoted values are not expected there.
    static List parseKeyValueList(const QString &text);

    static QString valueText(const QVariant &value);

private:
    static List baseLavfOptions(const Configuration &configuration);
};
