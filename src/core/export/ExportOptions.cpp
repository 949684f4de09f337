#include "ExportOptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

std::optional<ExportOptions::Kind> ExportOptions::kindFromText(const QString &text)
{
    if (text == QLatin1String("all"))
        return Kind::All;
    if (text == QLatin1String("photo"))
        return Kind::Photos;
    if (text == QLatin1String("video"))
        return Kind::Videos;
    return std::nullopt;
}

QString ExportOptions::kindText(Kind kind)
{
    switch (kind) {
    case Kind::Photos:
        return QStringLiteral("photo");
    case Kind::Videos:
        return QStringLiteral("video");
    case Kind::All:
        break;
    }
    return QStringLiteral("all");
}

QString ExportOptions::problem(StringCatalogue::Language language) const
{
    const MediaNameTemplate parsed = MediaNameTemplate::parse(nameTemplate);
    if (!parsed.isValid())
        return parsed.problemText(language);
    if (cameras.isEmpty())
        return StringCatalogue::value(language, u"exportNoCameras");
    if (from.isValid() && to.isValid() && from > to)
        return StringCatalogue::value(language, u"exportDaysReversed");
    if (destination.trimmed().isEmpty())
        return StringCatalogue::value(language, u"exportNoDestination");
    if (jobs < 1 || jobs > MaxJobs)
        return StringCatalogue::value(language, u"exportJobsRange", MaxJobs);
    return QString();
}

QJsonObject ExportOptions::identity() const
{
    QJsonArray imeis;
    for (const Camera &camera : cameras)
        imeis.append(camera.imei);
    const auto day = [](const QDate &date) {
        return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue();
    };
    return {
        {QStringLiteral("cameras"), imeis},
        {QStringLiteral("from"), day(from)},
        {QStringLiteral("to"), day(to)},
        {QStringLiteral("kind"), kindText(kind)},
        {QStringLiteral("hd"), hd},
        {QStringLiteral("template"), nameTemplate},
        {QStringLiteral("destination"), QDir::cleanPath(QDir(destination).absolutePath())},
    };
}

QString ExportOptions::key() const
{
    const QByteArray canonical = QJsonDocument(identity()).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(
        QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex().left(24));
}
