#pragma once

#include "MediaPaging.h"
#include "services/PageController.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ApiCall;

// The work behind a camera's activity chart: it fetches the camera's newest pages (two weeks'
// worth, or ten pages, whichever comes first; loadMore() goes further back) and counts their
// captures, or their visits, by hour of the day and by day (MediaActivity). A bar is a map
// with `key` (the hour, or the day as "2026-12-23"), `label`, `count` and `name` (the label
// and the count, the bar's accessible name).
class ActivityController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    // Counts visits (of the camera's gallery gap) instead of captures.
    Q_PROPERTY(bool countVisits READ countVisits WRITE setCountVisits NOTIFY countsChanged)
    Q_PROPERTY(int visitMinutes READ visitMinutes NOTIFY countsChanged)
    Q_PROPERTY(QVariantList hours READ hours NOTIFY countsChanged)
    Q_PROPERTY(QVariantList days READ days NOTIFY countsChanged)
    // The tallest bar of each chart, at least 1.
    Q_PROPERTY(int hourPeak READ hourPeak NOTIFY countsChanged)
    Q_PROPERTY(int dayPeak READ dayPeak NOTIFY countsChanged)
    // Captures fetched, and the days they span ("2026-12-10 – 2026-12-23"; empty for none).
    Q_PROPERTY(int fetched READ fetched NOTIFY countsChanged)
    Q_PROPERTY(QString range READ range NOTIFY countsChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY pagingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY pagingChanged)
public:
    // How far back the chart reads at first.
    static constexpr int WantedDays = 14;
    static constexpr int FirstPages = 10;
    static constexpr int MorePages = 5;

    explicit ActivityController(QObject *parent = nullptr);
    ~ActivityController() override;

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    bool countVisits() const { return m_countVisits; }
    void setCountVisits(bool visits);
    int visitMinutes() const { return m_visitMinutes; }
    QVariantList hours() const { return m_hours; }
    QVariantList days() const { return m_days; }
    int hourPeak() const { return m_hourPeak; }
    int dayPeak() const { return m_dayPeak; }
    int fetched() const { return int(m_records.size()); }
    QString range() const { return m_range; }
    bool isLoading() const { return m_paging.isLoading(); }
    bool hasMore() const { return m_paging.hasMore(); }

    Q_INVOKABLE void start();
    // Fetches further back: a few more pages.
    Q_INVOKABLE void loadMore();

Q_SIGNALS:
    void imeiChanged();
    void countsChanged();
    void pagingChanged();

private:
    void fetch();
    void recount();
    QDate oldestDay() const;
    QDate newestDay() const;

    QString m_imei;
    MediaPaging m_paging;
    QPointer<ApiCall> m_call;
    QList<QVariantMap> m_records;
    int m_pagesLeft = 0;
    bool m_untilTwoWeeks = true;
    bool m_countVisits = true;
    int m_visitMinutes = 5;
    QVariantList m_hours;
    QVariantList m_days;
    int m_hourPeak = 1;
    int m_dayPeak = 1;
    QString m_range;
};
