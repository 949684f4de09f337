#pragma once

#include "MediaCell.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// A gallery tab's media as rows of a vertical list, so that a ListView builds only the rows
// in view: with `grouped` on (the cloud tab), each day group is a header row followed by
// rows of at most `columns` tiles; with it off (the downloaded tab), the records are rows of
// tiles in list order. The list itself holds every record, also those in no group (no
// `captureTime`), which Select All still reaches.
//
// Appending a page inserts the rows it adds and updates the rows it changes, and removing
// records removes rows, so a view keeps its delegates and scroll position; only a change of
// `columns` or of `grouped` lays the rows out afresh.
//
// Beyond that plain gallery: a filter leaves out the records it does not accept (they stay
// in the list, and Select All leaves them out too); with `visitMinutes` above 0 the grouped
// list shows visits (MediaVisits), one tile per visit, each visit in the day it starts on,
// and the shown records list each visit's captures earliest first; and the marks (seen,
// starred) are read for every tile, so that a change of them is a change of the rows.
class MediaListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // Tiles per row, at least 1; see columnsFor().
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(bool grouped READ grouped WRITE setGrouped NOTIFY groupedChanged)
    // Captures less than this many minutes apart are one visit's; 0 shows every capture.
    Q_PROPERTY(int visitMinutes READ visitMinutes WRITE setVisitMinutes NOTIFY visitMinutesChanged)
    // Tiles shown: the shown records, or the visits.
    Q_PROPERTY(int tileCount READ tileCount NOTIFY countChanged)
    // Rows of the view.
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Records in the list, shown or not.
    Q_PROPERTY(int recordCount READ recordCount NOTIFY countChanged)
    // Records shown as tiles.
    Q_PROPERTY(int shownCount READ shownCount NOTIFY countChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY countChanged)
    // Every record's id (text form), in list order: what Select All selects.
    Q_PROPERTY(QStringList ids READ ids NOTIFY countChanged)
public:
    static constexpr int TileMaxWidth = 150;
    static constexpr int TileGap = 8;

    enum Role {
        // "header" or "tiles".
        KindRole = Qt::UserRole + 1,
        // The group key of the row's day; empty when the list is not grouped.
        DayKeyRole,
        // The row's records as MediaView values; the first one's place among the shown
        // records (the preview's list) is FirstIndexRole, the others follow it.
        TilesRole,
        FirstIndexRole,
        TileCountRole,
        // The row's tiles as MediaCell values.
        CellsRole,
    };
    Q_ENUM(Role)

    explicit MediaListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int columns() const { return m_columns; }
    void setColumns(int columns);
    bool grouped() const { return m_grouped; }
    void setGrouped(bool grouped);

    int visitMinutes() const { return m_visitMinutes; }
    void setVisitMinutes(int minutes);
    int tileCount() const { return m_tileCount; }

    // What a tile shows of an item's marks.
    struct Marks {
        bool markable = true;
        bool seen = true;
        bool favourite = false;
    };
    // The filter (none: every record) and the reader of marks (none: every item seen and
    // unstarred); each lays the rows out again, keeping what did not change.
    void setFilter(std::function<bool(const QVariantMap &)> accepts);
    void setMarks(std::function<Marks(const QVariantMap &)> marks);
    // The filter's or the marks' answers may have changed: the rows are laid out again.
    Q_INVOKABLE void relayout();
    // The shown records of the day `day` (as the rows group them).
    QVariantList dayRecords(const QString &day) const;
    // The row that shows the record `id` (in a visit's tile too); -1 when none does.
    Q_INVOKABLE int rowOf(const QString &id) const;

    int recordCount() const { return int(m_records.size()); }
    int shownCount() const { return int(m_shown.size()); }
    bool isEmpty() const { return m_records.isEmpty(); }
    QStringList ids() const;

    Q_INVOKABLE void setRecords(const QVariantList &records);
    Q_INVOKABLE void appendRecords(const QVariantList &records);
    Q_INVOKABLE void clear();
    // Every record in list order.
    Q_INVOKABLE QVariantList records() const;
    // The records the filter accepts, in list order.
    QVariantList acceptedRecords() const;
    // The shown records, the groups joined in the order they are shown: the preview's list.
    Q_INVOKABLE QVariantList shownRecords() const;
    // The shown record at `index`; empty outside the list.
    Q_INVOKABLE QVariantMap shownRecord(int index) const;

    // The grid of the tabs: as many columns as tiles of at most TileMaxWidth with TileGap
    // between them need to fill `width`, and the side of a tile then.
    Q_INVOKABLE static int columnsFor(double width);
    Q_INVOKABLE static double tileSizeFor(double width);

    // The moment unparsable capture times stand for; by default the current one at each
    // layout. For tests.
    void setNow(const QDateTime &now) { m_now = now; }

Q_SIGNALS:
    void columnsChanged();
    void groupedChanged();
    void visitMinutesChanged();
    void countChanged();

private:
    struct Row {
        bool header = false;
        QString day;
        // -1 for the header, else the row's place within its group.
        int rowInGroup = 0;
        QList<QVariantMap> tiles;
        QList<int> shownIndices;
        QList<MediaCell> cells;

        bool sameRow(const Row &other) const
        {
            return header == other.header && day == other.day && rowInGroup == other.rowInGroup;
        }
        bool operator==(const Row &other) const
        {
            return sameRow(other) && shownIndices == other.shownIndices && tiles == other.tiles &&
                   cells == other.cells;
        }
    };

    void update(QList<QVariantMap> records);
    QList<Row> layout(QList<int> &shown) const;
    void addVisits(QList<Row> &rows, QList<int> &shown, const QList<int> &accepted,
                   const QDateTime &now) const;
    MediaCell cellOf(const QList<int> &indices, bool visit, const QString &span,
                     int shownIndex) const;
    QList<int> accepted() const;
    void mergeRows(const QList<Row> &next);
    void insertMissing(const QList<Row> &next);
    void removeExtra(const QList<Row> &next);
    void emitChanged(const QList<Row> &next);
    static bool isSubsequence(const QList<Row> &part, const QList<Row> &whole);

    QList<QVariantMap> m_records;
    QList<int> m_shown;
    QList<Row> m_rows;
    int m_columns = 1;
    bool m_grouped = true;
    int m_visitMinutes = 0;
    mutable int m_tileCount = 0;
    std::function<bool(const QVariantMap &)> m_accepts;
    std::function<Marks(const QVariantMap &)> m_marks;
    std::optional<QDateTime> m_now;
};
