#include "ActivityController.h"

#include "GalleryFilter.h"
#include "MediaActivity.h"
#include "MediaDays.h"
#include "MediaRecord.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "platform/AppSettings.h"
#include "services/ApiService.h"

#include <optional>

ActivityController::ActivityController(QObject *parent) : PageController(parent)
{
    recount();
}

ActivityController::~ActivityController()
{
    leave();
}

void ActivityController::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    m_call.clear();
    m_paging.reset();
    m_records.clear();
    // Visits as the camera's gallery groups them.
    GalleryFilter view;
    view.fromJson(AppSettings().galleryView(imei));
    m_visitMinutes = view.visitMinutes();
    recount();
    Q_EMIT imeiChanged();
    Q_EMIT pagingChanged();
}

void ActivityController::setCountVisits(bool visits)
{
    if (visits == m_countVisits)
        return;
    m_countVisits = visits;
    recount();
}

void ActivityController::start()
{
    m_pagesLeft = FirstPages;
    m_untilTwoWeeks = true;
    fetch();
}

void ActivityController::loadMore()
{
    m_pagesLeft = MorePages;
    m_untilTwoWeeks = false;
    fetch();
}

QDate ActivityController::newestDay() const
{
    for (const QVariantMap &record : m_records) {
        const std::optional<QString> text = MediaRecord::captureTime(record);
        const std::optional<QDateTime> time = text ? MediaDays::parseExact(*text) : std::nullopt;
        if (time)
            return time->date();
    }
    return QDate();
}

QDate ActivityController::oldestDay() const
{
    for (auto it = m_records.crbegin(); it != m_records.crend(); ++it) {
        const std::optional<QString> text = MediaRecord::captureTime(*it);
        const std::optional<QDateTime> time = text ? MediaDays::parseExact(*text) : std::nullopt;
        if (time)
            return time->date();
    }
    return QDate();
}

void ActivityController::fetch()
{
    if (!api() || m_pagesLeft <= 0)
        return;
    const std::optional<int> page = m_paging.begin();
    if (!page)
        return;
    Q_EMIT pagingChanged();
    ApiCall *call = api()->getListSDMedias(m_imei, *page);
    m_call = call;
    const int number = *page;
    follow(
        call,
        [this, call, number](const QVariantMap &reply) {
            if (call != m_call)
                return;
            const MediaPaging::Page result = m_paging.accept(number, reply);
            m_paging.finish();
            if (result.kind == MediaPaging::Page::Kind::Replace)
                m_records.clear();
            if (result.kind == MediaPaging::Page::Kind::Replace ||
                result.kind == MediaPaging::Page::Kind::Append) {
                for (const QVariant &row : result.rows)
                    m_records.append(row.toMap());
                recount();
                --m_pagesLeft;
            } else {
                m_pagesLeft = 0;
                if (result.kind == MediaPaging::Page::Kind::Malformed)
                    say(StringCatalogue::value(AppLocalizations::instance()->currentLanguage(),
                                               u"loadingFailed", result.error),
                        QString::fromLatin1(Error));
            }
            Q_EMIT pagingChanged();
            // Two weeks are enough to see a pattern; further back only when asked.
            if (m_untilTwoWeeks) {
                const QDate newest = newestDay();
                const QDate oldest = oldestDay();
                if (newest.isValid() && oldest.isValid() && oldest.daysTo(newest) >= WantedDays)
                    m_pagesLeft = 0;
            }
            fetch();
        },
        [this, call](const QString &error) {
            if (call != m_call)
                return;
            m_paging.finish();
            m_pagesLeft = 0;
            Q_EMIT pagingChanged();
            say(StringCatalogue::value(AppLocalizations::instance()->currentLanguage(),
                                       u"loadingFailed", error),
                QString::fromLatin1(Error));
        });
}

void ActivityController::recount()
{
    const MediaActivity::Counts counts =
        MediaActivity::count(m_records, m_countVisits ? m_visitMinutes : 0);
    m_hours.clear();
    m_hourPeak = 1;
    for (int hour = 0; hour < 24; ++hour) {
        const int count = counts.hours.at(hour);
        const QString label = QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
        m_hours.append(QVariantMap{
            {QStringLiteral("key"), hour},
            {QStringLiteral("label"), label},
            {QStringLiteral("count"), count},
            {QStringLiteral("name"), label + QStringLiteral(":00 ") + QString::number(count)},
        });
        m_hourPeak = qMax(m_hourPeak, count);
    }
    m_days.clear();
    m_dayPeak = 1;
    for (const MediaActivity::Day &day : counts.days) {
        const QString key = MediaDays::key(day.date);
        const QString label = day.date.toString(QStringLiteral("MM-dd"));
        m_days.append(QVariantMap{
            {QStringLiteral("key"), key},
            {QStringLiteral("label"), label},
            {QStringLiteral("count"), day.count},
            {QStringLiteral("name"), key + QLatin1Char(' ') + QString::number(day.count)},
        });
        m_dayPeak = qMax(m_dayPeak, day.count);
    }
    m_range = counts.days.isEmpty()
                  ? QString()
                  : MediaDays::key(counts.days.constFirst().date) + QStringLiteral(" – ") +
                        MediaDays::key(counts.days.constLast().date);
    Q_EMIT countsChanged();
}
