#include "ui/FontLoader.h"

#include "base/DebugLog.h"

#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QResource>

ZZ_LOGGING_CATEGORY(lcFonts, "zeroziz.fonts")

namespace {

// The assets are compiled in under :/Zeroziz/assets (cmake/Modules.cmake).
const QString FontFolder = QStringLiteral(":/Zeroziz/assets/fonts/");

// The face's bytes: where the resources lie in the program when they are stored as they are
// (cmake/Modules.cmake), so no copy is made; otherwise read out.
QByteArray faceData(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                       qsizetype(resource.size()));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QStringList FontLoader::interFaces()
{
    QStringList paths;
    for (const char *weight : {"Regular", "Medium", "SemiBold", "Bold"})
        paths.append(FontFolder + QStringLiteral("Inter-%1.otf").arg(QLatin1String(weight)));
    return paths;
}

QString FontLoader::registerInter()
{
    // Once per process, whichever thread asks first: QFontDatabase would take
    // the same faces again under new ids.
    static const QString registered = [] {
        QString family;
        for (const QString &path : interFaces()) {
            const int id = QFontDatabase::addApplicationFontFromData(faceData(path));
            if (id < 0) {
                qCWarning(lcFonts) << "could not register the font" << path;
                continue;
            }
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (families.contains(QLatin1String(InterFamily)))
                family = QString::fromLatin1(InterFamily);
            else
                qCWarning(lcFonts) << path << "holds" << families << "instead of Inter";
        }
        return family;
    }();
    return registered;
}
