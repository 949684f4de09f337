#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString PrivateFolder::inCache(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/') +
           name;
}

#ifdef Q_OS_UNIX

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString PrivateFolder::prepare(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    // The parents are the user's own cache folders.
    if (!QDir().mkpath(parent))
        return QStringLiteral("Cannot make the folder %1").arg(parent);
    const QByteArray native = QFile::encodeName(path);
    // Made closed to others in the one call, or already there.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("Cannot make the folder %1: %2").arg(path, systemError(errno));
    // Opened as it is: a link in its place fails here instead of being followed.
    const int descriptor = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ELOOP || error == ENOTDIR)
            return QStringLiteral("%1 is not a folder").arg(path);
        return QStringLiteral("Cannot open the folder %1: %2").arg(path, systemError(error));
    }
    QString problem;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        problem = QStringLiteral("Cannot read the folder %1: %2").arg(path, systemError(errno));
    } else if (!S_ISDIR(status.st_mode)) {
        problem = QStringLiteral("%1 is not a folder").arg(path);
    } else if (status.st_uid != ::geteuid()) {
        // Someone else made it first, to hand this user files of their choice.
        problem = QStringLiteral("The folder %1 belongs to another user").arg(path);
    } else if ((status.st_mode & 077) != 0 && ::fchmod(descriptor, 0700) != 0) {
        problem = QStringLiteral("Cannot close the folder %1 to other users: %2")
                      .arg(path, systemError(errno));
    }
    ::close(descriptor);
    return problem;
}

#else

QString PrivateFolder::prepare(const QString &path)
{
    // The user's cache location on Windows (in the local application data) is closed to
    // other users by its access list, and a new folder in it inherits that list; only a
    // link or junction in its place has to be refused.
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction() || (info.exists() && !info.isDir()))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (!QDir().mkpath(path))
        return QStringLiteral("Cannot make the folder %1").arg(path);
    return QString();
}

#endif
