#pragma once

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QVariantMap>

class MediaCall;

// What the media tests share: waiting for a media operation, and the folders the local
// media store and the photo gallery use, pointed into a test's own folder.
namespace MediaFixture {

struct Outcome {
    bool settled = false;
    bool failed = false;
    bool cancelled = false;
    QVariantMap reply;
    QString error;
    // Every progress report: bytes received, bytes in all (-1 unknown).
    QList<QPair<qint64, qint64>> progress;
};

// Waits (at most `timeoutMs`) for `call` to settle; attach before anything can settle it.
Outcome waitFor(MediaCall *call, int timeoutMs = 30000);

// The system's temporary folder becomes `root`/tmp, the cache location (where the program's
// own download and share folders are) `root`/cache, and the desktop's Pictures and Videos
// folders `root`/Pictures and `root`/Videos, as named in `configFolder`/user-dirs.dirs
// (which must be the XDG_CONFIG_HOME in force). False when a folder or file cannot be made.
bool useFolders(const QString &root, const QString &configFolder);

// What an MP4 file's top-level boxes say: `ftyp` first, the index (`moov`) and the media
// data (`mdat`) both there, in that order, and the picture size of its video track (the
// first track header with a width and height). Empty when the file is not laid out so.
struct Mp4Layout {
    bool typeFirst = false;
    bool indexBeforeData = false;
    QSize videoSize;
};
Mp4Layout mp4Layout(const QByteArray &file);

} // namespace MediaFixture
