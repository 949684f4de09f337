#include "PhotoGallery.h"

#include "gallery/MediaFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThreadPool>

#include <filesystem>
#include <system_error>

namespace {

constexpr int MaxNameAttempts = 1000;
constexpr qint64 ChunkBytes = 1024 * 1024;

// The path as the system's file functions take it (UTF-16 on Windows, UTF-8 elsewhere).
std::filesystem::path nativePath(const QString &path)
{
    return QFileInfo(path).filesystemFilePath();
}

bool copyContent(QFile &source, QFile &target, QString *error)
{
    QByteArray chunk;
    while (!source.atEnd()) {
        chunk = source.read(ChunkBytes);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            *error = QStringLiteral("Cannot read %1: %2")
                         .arg(QFileInfo(source.fileName()).fileName(), source.errorString());
            return false;
        }
        if (target.write(chunk) != chunk.size()) {
            *error = QStringLiteral("Cannot copy into the gallery: %1").arg(target.errorString());
            return false;
        }
    }
    if (!target.flush()) {
        *error = QStringLiteral("Cannot copy into the gallery: %1").arg(target.errorString());
        return false;
    }
    return true;
}

// Gives the complete temporary copy the name `candidate` unless a file has it. A hard link
// claims the name in one step; where the file system has none, the name is claimed with an
// empty file that the copy then replaces.
enum class Claim { Done, Taken, Failed };
Claim publish(QTemporaryFile &temporary, const QString &candidate, QString *error)
{
    std::error_code code;
    std::filesystem::create_hard_link(nativePath(temporary.fileName()), nativePath(candidate),
                                      code);
    if (!code)
        return Claim::Done;
    if (code == std::errc::file_exists)
        return Claim::Taken;

    QFile placeholder(candidate);
    if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(candidate) ? Claim::Taken : Claim::Failed;
    placeholder.close();
    temporary.close();
    std::filesystem::rename(nativePath(temporary.fileName()), nativePath(candidate), code);
    if (code) {
        QFile::remove(candidate);
        *error = QStringLiteral("Cannot copy into the gallery: %1")
                     .arg(QString::fromStdString(code.message()));
        return Claim::Failed;
    }
    temporary.setAutoRemove(false);
    return Claim::Done;
}

} // namespace

PhotoGallery::PhotoGallery(QObject *parent) : QObject(parent)
{}

QString PhotoGallery::folder(Kind kind)
{
    const QString base = QStandardPaths::writableLocation(
        kind == Kind::Video ? QStandardPaths::MoviesLocation : QStandardPaths::PicturesLocation);
    if (base.isEmpty())
        return QString();
    return base + QLatin1Char('/') + QLatin1String(FolderName);
}

void PhotoGallery::add(Kind kind, const QString &file, QObject *context, Done done)
{
    const QString target = folder(kind);
    const QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([file, target, guard, done] {
        QString error = QStringLiteral("The system names no folder for pictures and videos");
        QString copy;
        if (!target.isEmpty()) {
            error.clear();
            copy = copyInto(file, target, &error);
        }
        // Back on the main thread, where the guard may be read.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, copy, error] {
                if (guard)
                    done(copy, error);
            },
            Qt::QueuedConnection);
    });
}

QString PhotoGallery::copyInto(const QString &file, const QString &folder, QString *error)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2")
                     .arg(QFileInfo(file).fileName(), source.errorString());
        return QString();
    }
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Cannot make the gallery folder %1").arg(folder);
        return QString();
    }
    QTemporaryFile temporary(folder + QStringLiteral("/.zeroziz-XXXXXX.part"));
    if (!temporary.open()) {
        *error = QStringLiteral("Cannot copy into the gallery: %1").arg(temporary.errorString());
        return QString();
    }
    if (!copyContent(source, temporary, error))
        return QString();

    const QString name = MediaFileName::safe(QFileInfo(file).fileName());
    for (int attempt = 1; attempt <= MaxNameAttempts; ++attempt) {
        const QString candidate =
            folder + QLatin1Char('/') + MediaFileName::numbered(name, attempt);
        switch (publish(temporary, candidate, error)) {
        case Claim::Done:
            return candidate;
        case Claim::Taken:
            continue;
        case Claim::Failed:
            if (error->isEmpty())
                *error = QStringLiteral("Cannot copy into the gallery folder %1").arg(folder);
            return QString();
        }
    }
    *error = QStringLiteral("Too many files named %1 in the gallery").arg(name);
    return QString();
}
