#include "MediaFixture.h"

#include "services/MediaCall.h"

#include <QDir>
#include <QFile>
#include <QTest>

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
    QFile userDirs(configFolder + QStringLiteral("/user-dirs.dirs"));
    if (!userDirs.open(QIODevice::WriteOnly))
        return false;
    const QByteArray names =
        QStringLiteral("XDG_PICTURES_DIR=\"%1/Pictures\"\nXDG_VIDEOS_DIR=\"%1/Videos\"\n")
            .arg(root)
            .toUtf8();
    return userDirs.write(names) == names.size();
}

} // namespace MediaFixture
