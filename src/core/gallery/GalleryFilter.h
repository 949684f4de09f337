#pragma once

#include "MediaVisits.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

// How one camera's gallery is shown beyond the plain day view: as visits or not (and with
// which gap), and which captures the filter lets through: all, the unseen or the starred;
// photos, videos or both; a range of days (either end open); an hour of the day. The
// filter works on what was fetched; the gallery fetches on by itself while it shows too
// little (GalleryController).
//
// It is saved per camera as JSON (toJson, fromJson); a saved text that is not understood,
// or a value out of range in it, counts as not set.
class GalleryFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each gallery has its own")
    Q_PROPERTY(int show READ show WRITE setShow NOTIFY changed)
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY changed)
    // "2026-12-20", or empty for an open end.
    Q_PROPERTY(QString fromDay READ fromDay NOTIFY changed)
    Q_PROPERTY(QString toDay READ toDay NOTIFY changed)
    // 0 to 23, or -1 for any hour.
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY changed)
    // "21:00–22:00"; empty for any hour.
    Q_PROPERTY(QString hourText READ hourText NOTIFY changed)
    Q_PROPERTY(bool visits READ visits WRITE setVisits NOTIFY changed)
    // The visits' gap, one of MediaVisits::gapChoices().
    Q_PROPERTY(int visitMinutes READ visitMinutes WRITE setVisitMinutes NOTIFY changed)
    // The visits' gap the list is grouped by: 0 when visits are off.
    Q_PROPERTY(int gapMinutes READ gapMinutes NOTIFY changed)
    // Some captures may be left out.
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
public:
    enum Show { AllItems = 0, UnseenItems = 1, FavouriteItems = 2 };
    Q_ENUM(Show)
    enum Kind { AnyKind = 0, PhotosOnly = 1, VideosOnly = 2 };
    Q_ENUM(Kind)

    struct Marks {
        bool seen = false;
        bool favourite = false;
    };

    explicit GalleryFilter(QObject *parent = nullptr);

    int show() const { return m_show; }
    void setShow(int show);
    int kind() const { return m_kind; }
    void setKind(int kind);
    QString fromDay() const { return dayText(m_from); }
    QString toDay() const { return dayText(m_to); }
    int hour() const { return m_hour; }
    void setHour(int hour);
    QString hourText() const;
    bool visits() const { return m_visits; }
    void setVisits(bool visits);
    int visitMinutes() const { return m_visitMinutes; }
    void setVisitMinutes(int minutes);
    bool isActive() const;
    // The visits' gap the list is grouped by: 0 when visits are off.
    int gapMinutes() const { return m_visits ? m_visitMinutes : 0; }

    // Sets the range; false, and nothing changes, when a text is neither empty nor a day
    // written yyyy-MM-dd, or the range ends before it starts.
    Q_INVOKABLE bool setDays(const QString &from, const QString &to);
    // Only `day`'s captures, of any hour (the activity chart's day bar).
    Q_INVOKABLE void showDay(const QString &day);
    // Only the captures of `hour`, on any day (its hour bar).
    Q_INVOKABLE void showHour(int hour);
    // Every capture again; the visits stay as they are.
    Q_INVOKABLE void clear();
    Q_INVOKABLE static bool isDay(const QString &text);

    // Whether the filter lets `record` through; `marks` is asked only when the filter
    // depends on them.
    bool accepts(const QVariantMap &record,
                 const std::function<Marks(const QVariantMap &)> &marks) const;
    bool usesMarks() const { return m_show != AllItems; }
    // False when no capture older than `oldest` can pass: the range ends after it. Older
    // pages need not be fetched then.
    bool mayAcceptBefore(const QDate &oldest) const;

    QString toJson() const;
    void fromJson(const QString &json);

Q_SIGNALS:
    void changed();

private:
    static QString dayText(const QDate &day);
    static QDate dayOf(const QString &text);

    int m_show = AllItems;
    int m_kind = AnyKind;
    QDate m_from;
    QDate m_to;
    int m_hour = -1;
    bool m_visits = false;
    int m_visitMinutes = MediaVisits::DefaultGapMinutes;
};
