#include "GalleryFilter.h"

#include "MediaDays.h"
#include "MediaRecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>

GalleryFilter::GalleryFilter(QObject *parent) : QObject(parent)
{}

void GalleryFilter::setShow(int show)
{
    if (show < AllItems || show > FavouriteItems || show == m_show)
        return;
    m_show = show;
    Q_EMIT changed();
}

void GalleryFilter::setKind(int kind)
{
    if (kind < AnyKind || kind > VideosOnly || kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT changed();
}

void GalleryFilter::setHour(int hour)
{
    if (hour < -1 || hour > 23 || hour == m_hour)
        return;
    m_hour = hour;
    Q_EMIT changed();
}

QString GalleryFilter::hourText() const
{
    if (m_hour < 0)
        return QString();
    return QStringLiteral("%1:00").arg(m_hour, 2, 10, QLatin1Char('0')) + QChar(0x2013) +
           QStringLiteral("%1:00").arg((m_hour + 1) % 24, 2, 10, QLatin1Char('0'));
}

void GalleryFilter::setVisits(bool visits)
{
    if (visits == m_visits)
        return;
    m_visits = visits;
    Q_EMIT changed();
}

void GalleryFilter::setVisitMinutes(int minutes)
{
    if (!MediaVisits::isGapChoice(minutes) || minutes == m_visitMinutes)
        return;
    m_visitMinutes = minutes;
    Q_EMIT changed();
}

bool GalleryFilter::isActive() const
{
    return m_show != AllItems || m_kind != AnyKind || m_from.isValid() || m_to.isValid() ||
           m_hour >= 0;
}

bool GalleryFilter::isDay(const QString &text)
{
    return dayOf(text).isValid();
}

QDate GalleryFilter::dayOf(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch())
        return QDate();
    return QDate::fromString(text, Qt::ISODate);
}

QString GalleryFilter::dayText(const QDate &day)
{
    return day.isValid() ? MediaDays::key(day) : QString();
}

bool GalleryFilter::setDays(const QString &from, const QString &to)
{
    const QDate first = dayOf(from.trimmed());
    const QDate last = dayOf(to.trimmed());
    if ((!from.trimmed().isEmpty() && !first.isValid()) ||
        (!to.trimmed().isEmpty() && !last.isValid()))
        return false;
    if (first.isValid() && last.isValid() && last < first)
        return false;
    if (first == m_from && last == m_to)
        return true;
    m_from = first;
    m_to = last;
    Q_EMIT changed();
    return true;
}

void GalleryFilter::showDay(const QString &day)
{
    const QDate date = dayOf(day);
    if (!date.isValid())
        return;
    m_show = AllItems;
    m_kind = AnyKind;
    m_from = date;
    m_to = date;
    m_hour = -1;
    Q_EMIT changed();
}

void GalleryFilter::showHour(int hour)
{
    if (hour < 0 || hour > 23)
        return;
    m_show = AllItems;
    m_kind = AnyKind;
    m_from = QDate();
    m_to = QDate();
    m_hour = hour;
    Q_EMIT changed();
}

void GalleryFilter::clear()
{
    if (!isActive())
        return;
    m_show = AllItems;
    m_kind = AnyKind;
    m_from = QDate();
    m_to = QDate();
    m_hour = -1;
    Q_EMIT changed();
}

bool GalleryFilter::accepts(const QVariantMap &record,
                            const std::function<Marks(const QVariantMap &)> &marks) const
{
    if (m_kind == PhotosOnly && MediaRecord::isVideo(record))
        return false;
    if (m_kind == VideosOnly && !MediaRecord::isVideo(record))
        return false;
    if (m_from.isValid() || m_to.isValid() || m_hour >= 0) {
        const std::optional<QString> text = MediaRecord::captureTime(record);
        const std::optional<QDateTime> time = text ? MediaDays::parseExact(*text) : std::nullopt;
        if (!time)
            return false;
        if (m_from.isValid() && time->date() < m_from)
            return false;
        if (m_to.isValid() && time->date() > m_to)
            return false;
        if (m_hour >= 0 && time->time().hour() != m_hour)
            return false;
    }
    if (m_show != AllItems) {
        const Marks found = marks ? marks(record) : Marks{};
        if (m_show == UnseenItems && found.seen)
            return false;
        if (m_show == FavouriteItems && !found.favourite)
            return false;
    }
    return true;
}

bool GalleryFilter::mayAcceptBefore(const QDate &oldest) const
{
    return !m_from.isValid() || !oldest.isValid() || oldest >= m_from;
}

QString GalleryFilter::toJson() const
{
    QJsonObject object{
        {QStringLiteral("show"), m_show},
        {QStringLiteral("kind"), m_kind},
        {QStringLiteral("from"), fromDay()},
        {QStringLiteral("to"), toDay()},
        {QStringLiteral("hour"), m_hour},
        {QStringLiteral("visits"), m_visits},
        {QStringLiteral("visitMinutes"), m_visitMinutes},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void GalleryFilter::fromJson(const QString &json)
{
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    const auto number = [&object](const char *key, int low, int high, int fallback) {
        const QJsonValue value = object.value(QLatin1String(key));
        const double read = value.toDouble(fallback);
        return value.isDouble() && read >= low && read <= high && read == int(read) ? int(read)
                                                                                     : fallback;
    };
    m_show = number("show", AllItems, FavouriteItems, AllItems);
    m_kind = number("kind", AnyKind, VideosOnly, AnyKind);
    m_from = dayOf(object.value(QStringLiteral("from")).toString());
    m_to = dayOf(object.value(QStringLiteral("to")).toString());
    if (m_from.isValid() && m_to.isValid() && m_to < m_from)
        m_to = QDate();
    m_hour = number("hour", -1, 23, -1);
    m_visits = object.value(QStringLiteral("visits")).toBool(false);
    const int minutes = number("visitMinutes", 1, 1000, MediaVisits::DefaultGapMinutes);
    m_visitMinutes = MediaVisits::isGapChoice(minutes) ? minutes : MediaVisits::DefaultGapMinutes;
    Q_EMIT changed();
}
