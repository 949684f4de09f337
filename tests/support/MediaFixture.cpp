#include "MediaFixture.h"

#include "services/MediaCall.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

struct Box {
    QByteArray type;
    qsizetype body = 0; // where the box's content starts
    qsizetype end = 0;
};

quint32 bigEndian32(const QByteArray &data, qsizetype at)
{
    return (quint32(quint8(data.at(at))) << 24) | (quint32(quint8(data.at(at + 1))) << 16) |
           (quint32(quint8(data.at(at + 2))) << 8) | quint32(quint8(data.at(at + 3)));
}

// The boxes between `from` and `to`, in order; stops at the first that does not fit.
QList<Box> boxes(const QByteArray &data, qsizetype from, qsizetype to)
{
    QList<Box> found;
    qsizetype at = from;
    while (at + 8 <= to) {
        quint64 size = bigEndian32(data, at);
        qsizetype header = 8;
        if (size == 1) {
            if (at + 16 > to)
                break;
            size = (quint64(bigEndian32(data, at + 8)) << 32) | bigEndian32(data, at + 12);
            header = 16;
        } else if (size == 0) {
            size = quint64(to - at);
        }
        if (size < quint64(header) || size > quint64(to - at))
            break;
        found.append({data.mid(at + 4, 4), at + header, at + qsizetype(size)});
        at += qsizetype(size);
    }
    return found;
}

} // namespace

namespace MediaFixture {

Outcome waitFor(MediaCall *call, int timeoutMs)
{
    Outcome outcome;
    QObject::connect(call, &MediaCall::progressChanged, call,
                     [&outcome](qint64 received, qint64 total) {
                         outcome.progress.append({received, total});
                     });
    QObject::connect(call, &ApiCall::finished, call, [&outcome](const QVariantMap &reply) {
        outcome.reply = reply;
        outcome.settled = true;
    });
    QObject::connect(call, &ApiCall::errorOccurred, call, [&outcome, call](const QString &error) {
        outcome.error = error;
        outcome.failed = true;
        outcome.cancelled = call->isCancelled();
        outcome.settled = true;
    });
    (void)QTest::qWaitFor([&outcome] { return outcome.settled; }, timeoutMs);
    return outcome;
}

bool useFolders(const QString &root, const QString &configFolder)
{
    const QDir dir(root);
    if (!dir.mkpath(QStringLiteral("tmp")) || !QDir().mkpath(configFolder))
        return false;
    qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("tmp"))));
    // The program's own folders for downloads and shares are in the cache location.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    QFile userDirs(configFolder + QStringLiteral("/user-dirs.dirs"));
    if (!userDirs.open(QIODevice::WriteOnly))
        return false;
    const QByteArray names =
        QStringLiteral("XDG_PICTURES_DIR=\"%1/Pictures\"\nXDG_VIDEOS_DIR=\"%1/Videos\"\n")
            .arg(root)
            .toUtf8();
    return userDirs.write(names) == names.size();
}

Mp4Layout mp4Layout(const QByteArray &file)
{
    Mp4Layout layout;
    const QList<Box> top = boxes(file, 0, file.size());
    layout.typeFirst = !top.isEmpty() && top.first().type == "ftyp";
    qsizetype index = -1;
    qsizetype data = -1;
    for (qsizetype i = 0; i < top.size(); ++i) {
        if (top.at(i).type == "moov" && index < 0)
            index = i;
        if (top.at(i).type == "mdat" && data < 0)
            data = i;
    }
    layout.indexBeforeData = index >= 0 && data >= 0 && index < data;
    if (index < 0)
        return layout;
    for (const Box &track : boxes(file, top.at(index).body, top.at(index).end)) {
        if (track.type != "trak")
            continue;
        for (const Box &header : boxes(file, track.body, track.end)) {
            // A track header ends with its width and height, 16.16 fixed point.
            if (header.type != "tkhd" || header.end - header.body < 84)
                continue;
            const QSize size(int(bigEndian32(file, header.end - 8) >> 16),
                             int(bigEndian32(file, header.end - 4) >> 16));
            if (!size.isEmpty()) {
                layout.videoSize = size;
                return layout;
            }
        }
    }
    return layout;
}

} // namespace MediaFixture
