#include "MediaListModel.h"

#include "MediaDays.h"
#include "MediaRecord.h"
#include "MediaView.h"
#include "MediaVisits.h"

#include <QHash>

#include <cmath>

MediaListModel::MediaListModel(QObject *parent) : QAbstractListModel(parent)
{}

int MediaListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MediaListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.header ? QStringLiteral("header") : QStringLiteral("tiles");
    case Qt::DisplayRole:
    case DayKeyRole:
        return row.day;
    case TilesRole: {
        QVariantList tiles;
        tiles.reserve(row.tiles.size());
        for (const QVariantMap &record : row.tiles)
            tiles.append(QVariant::fromValue(MediaView(record)));
        return tiles;
    }
    case FirstIndexRole:
        return row.shownIndices.isEmpty() ? -1 : row.shownIndices.constFirst();
    case TileCountRole:
        return int(row.tiles.size());
    case CellsRole: {
        QVariantList cells;
        cells.reserve(row.cells.size());
        for (const MediaCell &cell : row.cells)
            cells.append(QVariant::fromValue(cell));
        return cells;
    }
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> MediaListModel::roleNames() const
{
    return {
        {KindRole, "kind"},           {DayKeyRole, "dayKey"},
        {TilesRole, "tiles"},         {FirstIndexRole, "firstIndex"},
        {TileCountRole, "tileCount"},  {CellsRole, "cells"},
    };
}

void MediaListModel::setColumns(int columns)
{
    columns = qMax(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    // Every row changes its tiles; a fresh layout is cheaper for the view than the moves.
    beginResetModel();
    m_rows = layout(m_shown);
    endResetModel();
    Q_EMIT columnsChanged();
    Q_EMIT countChanged();
}

void MediaListModel::setGrouped(bool grouped)
{
    if (grouped == m_grouped)
        return;
    m_grouped = grouped;
    beginResetModel();
    m_rows = layout(m_shown);
    endResetModel();
    Q_EMIT groupedChanged();
    Q_EMIT countChanged();
}

void MediaListModel::setVisitMinutes(int minutes)
{
    minutes = qMax(0, minutes);
    if (minutes == m_visitMinutes)
        return;
    m_visitMinutes = minutes;
    // Tiles stand for other records now: a fresh layout.
    beginResetModel();
    m_rows = layout(m_shown);
    endResetModel();
    Q_EMIT visitMinutesChanged();
    Q_EMIT countChanged();
}

void MediaListModel::setFilter(std::function<bool(const QVariantMap &)> accepts)
{
    m_accepts = std::move(accepts);
    relayout();
}

void MediaListModel::setMarks(std::function<Marks(const QVariantMap &)> marks)
{
    m_marks = std::move(marks);
    relayout();
}

void MediaListModel::relayout()
{
    update(m_records);
}

int MediaListModel::rowOf(const QString &id) const
{
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        for (const MediaCell &cell : m_rows.at(row).cells) {
            if (cell.ids_.contains(id))
                return int(row);
        }
    }
    return -1;
}

QVariantList MediaListModel::dayRecords(const QString &day) const
{
    QVariantList list;
    for (const Row &row : m_rows) {
        if (row.header || row.day != day)
            continue;
        for (const MediaCell &cell : row.cells) {
            for (int i = 0; i < cell.count(); ++i) {
                const int shown = cell.shownIndex_ + i;
                if (shown < m_shown.size())
                    list.append(m_records.at(m_shown.at(shown)));
            }
        }
    }
    return list;
}

QList<int> MediaListModel::accepted() const
{
    QList<int> kept;
    kept.reserve(m_records.size());
    for (int i = 0; i < m_records.size(); ++i) {
        if (!m_accepts || m_accepts(m_records.at(i)))
            kept.append(i);
    }
    return kept;
}

QVariantList MediaListModel::acceptedRecords() const
{
    QVariantList list;
    for (const int index : accepted())
        list.append(m_records.at(index));
    return list;
}

QStringList MediaListModel::ids() const
{
    // What Select All reaches: every record the filter lets through, shown or not.
    const QList<int> kept = accepted();
    QStringList ids;
    ids.reserve(kept.size());
    for (const int index : kept)
        ids.append(MediaRecord::id(m_records.at(index)));
    return ids;
}

void MediaListModel::setRecords(const QVariantList &records)
{
    QList<QVariantMap> maps;
    maps.reserve(records.size());
    for (const QVariant &record : records)
        maps.append(record.toMap());
    update(std::move(maps));
}

void MediaListModel::appendRecords(const QVariantList &records)
{
    QList<QVariantMap> maps = m_records;
    for (const QVariant &record : records)
        maps.append(record.toMap());
    update(std::move(maps));
}

void MediaListModel::clear()
{
    update({});
}

QVariantList MediaListModel::records() const
{
    QVariantList list;
    list.reserve(m_records.size());
    for (const QVariantMap &record : m_records)
        list.append(record);
    return list;
}

QVariantList MediaListModel::shownRecords() const
{
    QVariantList list;
    list.reserve(m_shown.size());
    for (const int index : m_shown)
        list.append(m_records.at(index));
    return list;
}

QVariantMap MediaListModel::shownRecord(int index) const
{
    if (index < 0 || index >= m_shown.size())
        return QVariantMap();
    return m_records.at(m_shown.at(index));
}

int MediaListModel::columnsFor(double width)
{
    if (!std::isfinite(width) || width <= 0)
        return 1;
    // The fewest columns whose tiles, gaps between them, are no wider than the most.
    const double columns = (width + TileGap) / (TileMaxWidth + TileGap);
    return qMax(1, int(std::ceil(columns - 1e-9)));
}

double MediaListModel::tileSizeFor(double width)
{
    const int columns = columnsFor(width);
    if (!std::isfinite(width) || width <= 0)
        return 0.0;
    return qMax(0.0, (width - TileGap * (columns - 1)) / columns);
}

void MediaListModel::update(QList<QVariantMap> records)
{
    const int countBefore = int(m_rows.size());
    const int recordsBefore = int(m_records.size());
    const int shownBefore = int(m_shown.size());
    const int tilesBefore = m_tileCount;
    m_records = std::move(records);
    QList<int> shown;
    const QList<Row> next = layout(shown);
    m_shown = shown;
    mergeRows(next);
    if (m_rows.size() != countBefore || m_records.size() != recordsBefore ||
        m_shown.size() != shownBefore || m_tileCount != tilesBefore)
        Q_EMIT countChanged();
}

QList<MediaListModel::Row> MediaListModel::layout(QList<int> &shown) const
{
    shown.clear();
    QList<Row> rows;
    const auto addTiles = [&](const QString &day, const QList<int> &indices) {
        for (qsizetype start = 0; start < indices.size(); start += m_columns) {
            Row row;
            row.day = day;
            row.rowInGroup = int(start / m_columns);
            for (qsizetype i = start; i < qMin(start + m_columns, indices.size()); ++i) {
                row.tiles.append(m_records.at(indices.at(i)));
                row.shownIndices.append(int(shown.size()));
                row.cells.append(cellOf({indices.at(i)}, false, QString(), int(shown.size())));
                shown.append(indices.at(i));
            }
            rows.append(row);
        }
    };
    const QList<int> kept = accepted();
    if (!m_grouped) {
        addTiles(QString(), kept);
    } else {
        const QDateTime now = m_now.value_or(QDateTime::currentDateTime());
        if (m_visitMinutes > 0) {
            addVisits(rows, shown, kept, now);
        } else {
            QList<QVariantMap> records;
            records.reserve(kept.size());
            for (const int index : kept)
                records.append(m_records.at(index));
            for (const MediaDays::Group &group : MediaDays::group(records, now)) {
                Row header;
                header.header = true;
                header.day = group.key;
                header.rowInGroup = -1;
                rows.append(header);
                QList<int> indices;
                indices.reserve(group.indices.size());
                for (const int index : group.indices)
                    indices.append(kept.at(index));
                addTiles(group.key, indices);
            }
        }
    }
    int tiles = 0;
    for (const Row &row : rows)
        tiles += int(row.cells.size());
    // Counted with the layout it belongs to.
    m_tileCount = tiles;
    return rows;
}

void MediaListModel::addVisits(QList<Row> &rows, QList<int> &shown, const QList<int> &accepted,
                               const QDateTime &now) const
{
    QList<QVariantMap> records;
    records.reserve(accepted.size());
    for (const int index : accepted)
        records.append(m_records.at(index));
    const QList<MediaVisits::Visit> visits = MediaVisits::group(records, m_visitMinutes, now);

    // Days newest first, as the day view has them; in a day the visits keep the list's order.
    QStringList days;
    QHash<QString, QList<qsizetype>> byDay;
    for (qsizetype v = 0; v < visits.size(); ++v) {
        const QString &day = visits.at(v).day;
        if (day.isEmpty())
            continue; // no capture time: in no day, as in the day view
        auto found = byDay.find(day);
        if (found == byDay.end()) {
            found = byDay.insert(day, {});
            days.append(day);
        }
        found->append(v);
    }
    std::stable_sort(days.begin(), days.end(), std::greater<QString>());

    for (const QString &day : days) {
        Row header;
        header.header = true;
        header.day = day;
        header.rowInGroup = -1;
        rows.append(header);
        const QList<qsizetype> &inDay = byDay.value(day);
        for (qsizetype start = 0; start < inDay.size(); start += m_columns) {
            Row row;
            row.day = day;
            row.rowInGroup = int(start / m_columns);
            for (qsizetype i = start; i < qMin(start + m_columns, inDay.size()); ++i) {
                const MediaVisits::Visit &visit = visits.at(inDay.at(i));
                QList<int> indices;
                indices.reserve(visit.indices.size());
                for (const int index : visit.indices)
                    indices.append(accepted.at(index));
                row.tiles.append(m_records.at(indices.constFirst()));
                row.shownIndices.append(int(shown.size()));
                row.cells.append(
                    cellOf(indices, true, MediaVisits::spanText(visit), int(shown.size())));
                shown.append(indices);
            }
            rows.append(row);
        }
    }
}

MediaCell MediaListModel::cellOf(const QList<int> &indices, bool visit, const QString &span,
                                 int shownIndex) const
{
    MediaCell cell;
    cell.record = m_records.at(indices.constFirst());
    cell.visit = visit;
    cell.span_ = span;
    cell.shownIndex_ = shownIndex;
    for (const int index : indices) {
        const QVariantMap &record = m_records.at(index);
        const QString id = MediaRecord::id(record);
        cell.ids_.append(id);
        if (id.isEmpty()) {
            cell.markable = false;
            continue;
        }
        const Marks marks = m_marks ? m_marks(record) : Marks{};
        if (!marks.seen)
            ++cell.unseen_;
        if (marks.favourite)
            ++cell.favourites_;
    }
    return cell;
}

void MediaListModel::mergeRows(const QList<Row> &next)
{
    if (isSubsequence(m_rows, next)) {
        insertMissing(next);
    } else if (isSubsequence(next, m_rows)) {
        removeExtra(next);
    } else {
        beginResetModel();
        m_rows = next;
        endResetModel();
        return;
    }
    emitChanged(next);
}

void MediaListModel::insertMissing(const QList<Row> &next)
{
    qsizetype i = 0;
    while (i < next.size()) {
        const auto matchesHere = [&](qsizetype k) {
            return i < m_rows.size() && m_rows.at(i).sameRow(next.at(k));
        };
        if (matchesHere(i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < next.size() && !matchesHere(end))
            ++end;
        beginInsertRows(QModelIndex(), int(i), int(end - 1));
        for (qsizetype k = i; k < end; ++k)
            m_rows.insert(k, next.at(k));
        endInsertRows();
        i = end;
    }
}

void MediaListModel::removeExtra(const QList<Row> &next)
{
    qsizetype i = 0;
    while (i < m_rows.size()) {
        if (i < next.size() && m_rows.at(i).sameRow(next.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < m_rows.size() && !(i < next.size() && m_rows.at(end).sameRow(next.at(i))))
            ++end;
        beginRemoveRows(QModelIndex(), int(i), int(end - 1));
        m_rows.remove(i, end - i);
        endRemoveRows();
    }
}

void MediaListModel::emitChanged(const QList<Row> &next)
{
    // The rows now stand where `next` has them; what they show may still differ.
    qsizetype first = -1;
    for (qsizetype i = 0; i <= m_rows.size(); ++i) {
        const bool differs = i < m_rows.size() && !(m_rows.at(i) == next.at(i));
        if (differs) {
            m_rows[i] = next.at(i);
            if (first < 0)
                first = i;
            continue;
        }
        if (first >= 0) {
            Q_EMIT dataChanged(index(int(first)), index(int(i - 1)));
            first = -1;
        }
    }
}

bool MediaListModel::isSubsequence(const QList<Row> &part, const QList<Row> &whole)
{
    qsizetype found = 0;
    for (qsizetype i = 0; i < whole.size() && found < part.size(); ++i) {
        if (whole.at(i).sameRow(part.at(found)))
            ++found;
    }
    return found == part.size();
}
