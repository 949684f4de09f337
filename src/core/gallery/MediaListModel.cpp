#include "MediaListModel.h"

#include "MediaDays.h"
#include "MediaRecord.h"
#include "MediaView.h"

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
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> MediaListModel::roleNames() const
{
    return {
        {KindRole, "kind"},           {DayKeyRole, "dayKey"},
        {TilesRole, "tiles"},         {FirstIndexRole, "firstIndex"},
        {TileCountRole, "tileCount"},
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

QStringList MediaListModel::ids() const
{
    QStringList ids;
    ids.reserve(m_records.size());
    for (const QVariantMap &record : m_records)
        ids.append(MediaRecord::id(record));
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
    m_records = std::move(records);
    QList<int> shown;
    const QList<Row> next = layout(shown);
    m_shown = shown;
    mergeRows(next);
    if (m_rows.size() != countBefore || m_records.size() != recordsBefore ||
        m_shown.size() != shownBefore)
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
                shown.append(indices.at(i));
            }
            rows.append(row);
        }
    };
    if (!m_grouped) {
        QList<int> all;
        for (int i = 0; i < m_records.size(); ++i)
            all.append(i);
        addTiles(QString(), all);
        return rows;
    }
    const QDateTime now = m_now.value_or(QDateTime::currentDateTime());
    for (const MediaDays::Group &group : MediaDays::group(m_records, now)) {
        Row header;
        header.header = true;
        header.day = group.key;
        header.rowInGroup = -1;
        rows.append(header);
        addTiles(group.key, group.indices);
    }
    return rows;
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
