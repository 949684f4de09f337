#include "MediaNameTemplate.h"

#include "gallery/MediaDays.h"
#include "gallery/MediaFileName.h"
#include "gallery/MediaRecord.h"

namespace {

const QString Undated = QStringLiteral("undated");
const QString NoTime = QStringLiteral("000000");
constexpr int MaxExtensionLength = 16;

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// "/x", "\\x", "\\\\server\\share", "C:", "C:\\x", "C:x": every form that names a place of its
// own rather than one inside the destination, on any system.
bool isAbsolute(const QString &text)
{
    if (!text.isEmpty() && isSeparator(text.front()))
        return true;
    return text.size() >= 2 && text.at(0).isLetter() && text.at(0).unicode() < 128 &&
           text.at(1) == QLatin1Char(':');
}

bool isOnlyDots(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QChar c : trimmed) {
        if (c != QLatin1Char('.'))
            return false;
    }
    return true;
}

QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1 || name.size() - dot - 1 > MaxExtensionLength)
        return QString();
    return name.mid(dot + 1).toLower();
}

} // namespace

QStringList MediaNameTemplate::fieldNames()
{
    return {QStringLiteral("camera"), QStringLiteral("imei"), QStringLiteral("date"),
            QStringLiteral("time"),   QStringLiteral("id"),   QStringLiteral("name"),
            QStringLiteral("ext"),    QStringLiteral("visit")};
}

MediaNameTemplate MediaNameTemplate::parse(const QString &text)
{
    MediaNameTemplate result;
    result.m_text = text;
    const auto refuse = [&result](Problem problem, const QString &detail = QString()) {
        result.m_problem = problem;
        result.m_detail = detail;
        result.m_components.clear();
        return result;
    };
    if (text.trimmed().isEmpty())
        return refuse(Problem::Empty);
    if (isAbsolute(text.trimmed()))
        return refuse(Problem::AbsolutePath);

    const QStringList known = fieldNames();
    QString part;
    QList<QString> parts;
    for (const QChar c : text) {
        if (isSeparator(c)) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.append(part);

    for (const QString &source : parts) {
        if (source.trimmed().isEmpty())
            return refuse(Problem::EmptyFolder);
        Component component;
        QString literal;
        bool hasField = false;
        for (qsizetype i = 0; i < source.size(); ++i) {
            const QChar c = source.at(i);
            if (c == QLatin1Char('}'))
                return refuse(Problem::StrayBrace);
            if (c != QLatin1Char('{')) {
                literal += c;
                continue;
            }
            const qsizetype close = source.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0)
                return refuse(Problem::StrayBrace);
            const QString name = source.mid(i + 1, close - i - 1);
            if (name.contains(QLatin1Char('{')))
                return refuse(Problem::StrayBrace);
            if (!known.contains(name))
                return refuse(Problem::UnknownField, name);
            if (!literal.isEmpty())
                component.append({false, literal});
            literal.clear();
            component.append({true, name});
            hasField = true;
            i = close;
        }
        if (!literal.isEmpty())
            component.append({false, literal});
        // A value can never make a name of dots (the safe rules take leading dots), but the
        // template's own text would mean "here" or "the folder above".
        if (!hasField && isOnlyDots(literal))
            return refuse(Problem::DotFolder);
        result.m_components.append(component);
    }
    result.m_problem = Problem::None;
    return result;
}

QString MediaNameTemplate::problemText(StringCatalogue::Language language) const
{
    switch (m_problem) {
    case Problem::None:
        return QString();
    case Problem::Empty:
        return StringCatalogue::value(language, u"exportTemplateEmpty");
    case Problem::AbsolutePath:
        return StringCatalogue::value(language, u"exportTemplateAbsolute");
    case Problem::DotFolder:
        return StringCatalogue::value(language, u"exportTemplateDotFolder");
    case Problem::EmptyFolder:
        return StringCatalogue::value(language, u"exportTemplateEmptyFolder");
    case Problem::UnknownField:
        return StringCatalogue::value(language, u"exportTemplateUnknownField",
                                      QLatin1Char('{') + m_detail + QLatin1Char('}'));
    case Problem::StrayBrace:
        return StringCatalogue::value(language, u"exportTemplateBrace");
    }
    return QString();
}

QString MediaNameTemplate::render(const Fields &fields) const
{
    if (!isValid())
        return QString();
    const auto valueOf = [&fields](const QString &name) -> QString {
        if (name == QLatin1String("camera"))
            return fields.camera;
        if (name == QLatin1String("imei"))
            return fields.imei;
        if (name == QLatin1String("date"))
            return fields.date;
        if (name == QLatin1String("time"))
            return fields.time;
        if (name == QLatin1String("id"))
            return fields.id;
        if (name == QLatin1String("name"))
            return fields.name;
        if (name == QLatin1String("visit"))
            return fields.visit;
        return fields.ext;
    };
    QStringList names;
    names.reserve(m_components.size());
    for (const Component &component : m_components) {
        QString name;
        for (const Piece &piece : component)
            name += piece.isField ? valueOf(piece.text) : piece.text;
        names.append(MediaFileName::safe(name, MaxComponentBytes));
    }
    return names.join(QLatin1Char('/'));
}

MediaNameTemplate::Fields MediaNameTemplate::fieldsOf(const QVariantMap &record,
                                                      const QString &imei,
                                                      const QString &cameraName,
                                                      const QDateTime &visitStart)
{
    Fields fields;
    fields.imei = imei;
    fields.camera = cameraName.trimmed().isEmpty() ? imei : cameraName;
    const std::optional<QString> capture = MediaRecord::captureTime(record);
    // An invalid "now": a time that does not parse stays invalid instead of becoming today.
    const QDateTime at = capture ? MediaDays::parseDate(*capture, QDateTime()) : QDateTime();
    fields.date = at.isValid() ? MediaDays::key(at.date()) : Undated;
    fields.time = at.isValid() ? at.time().toString(QStringLiteral("HHmmss")) : NoTime;
    fields.id = MediaRecord::id(record);
    const std::optional<QString> path = MediaRecord::filePath(record);
    fields.name = path ? MediaFileName::forSharing(*path) : QString();
    fields.ext = extensionOf(fields.name);
    if (fields.ext.isEmpty())
        fields.ext = MediaRecord::isVideo(record) ? QStringLiteral("mp4") : QStringLiteral("jpg");
    fields.visit = visitText(visitStart.isValid() ? visitStart : at);
    return fields;
}

QString MediaNameTemplate::visitText(const QDateTime &first)
{
    return first.isValid() ? first.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) : Undated;
}

bool MediaNameTemplate::uses(const QString &field) const
{
    for (const Component &component : m_components) {
        for (const Piece &piece : component) {
            if (piece.isField && piece.text == field)
                return true;
        }
    }
    return false;
}
