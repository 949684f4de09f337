#include "CameraListModel.h"

#include "CameraRecord.h"
#include "CameraView.h"
#include "l10n/AppLocalizations.h"

#include <QSet>

CameraListModel::CameraListModel(QObject *parent) : QAbstractListModel(parent)
{
    // A row's view is in the language it was made in.
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this, [this] {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {CameraRole});
    });
}

int CameraListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CameraListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const QVariantMap &record = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case PanelNameRole:
        return CameraRecord::panelRowName(record);
    case RecordRole:
        return record;
    case BindImeiRole:
        return CameraRecord::bindImei(record);
    case CameraNameRole:
        return CameraRecord::variantOf(CameraRecord::cameraName(record));
    case ListNameRole:
        return CameraRecord::listRowName(record);
    case MarkerLabelRole:
        return CameraRecord::markerLabel(record);
    case ModelNameRole:
        return CameraRecord::variantOf(CameraRecord::modelName(record));
    case ShowsOnlineBadgeRole:
        return CameraRecord::reportsOnlineState(record);
    case HasLiveViewRole:
        return CameraRecord::hasLiveView(record);
    case IsOnlineRole:
        return CameraRecord::isOnline(record);
    case OnlineKeyRole:
        return CameraRecord::onlineStatus(record).key;
    case OnlineLevelRole:
        return int(CameraRecord::onlineStatus(record).level);
    case SignalTextRole:
        return CameraRecord::signalStatus(record).text;
    case SignalLevelRole:
        return int(CameraRecord::signalStatus(record).level);
    case BatteryTextRole:
        return CameraRecord::batteryStatus(record).text;
    case BatteryLevelRole:
        return int(CameraRecord::batteryStatus(record).level);
    case MemoryCardKeyRole:
        return CameraRecord::memoryCardStatus(record).key;
    case MemoryCardTextRole:
        return CameraRecord::memoryCardStatus(record).text;
    case MemoryCardLevelRole:
        return int(CameraRecord::memoryCardStatus(record).level);
    case HasPositionRole:
        return CameraRecord::position(record).has_value();
    case LatitudeRole:
        return CameraRecord::variantOf(CameraRecord::latitude(record));
    case LongitudeRole:
        return CameraRecord::variantOf(CameraRecord::longitude(record));
    case LocationNameRole:
        return CameraRecord::variantOf(CameraRecord::locationName(record));
    case AvatarSourceRole:
        return CameraRecord::avatarSource(record);
    case ReportTimeRole:
        return CameraRecord::variantOf(CameraRecord::reportTime(record));
    case CameraRole:
        return QVariant::fromValue(CameraView(record));
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> CameraListModel::roleNames() const
{
    return {
        {RecordRole, "record"},
        {BindImeiRole, "bindImei"},
        {CameraNameRole, "cameraName"},
        {PanelNameRole, "panelName"},
        {ListNameRole, "listName"},
        {MarkerLabelRole, "markerLabel"},
        {ModelNameRole, "modelName"},
        {ShowsOnlineBadgeRole, "showsOnlineBadge"},
        {HasLiveViewRole, "hasLiveView"},
        {IsOnlineRole, "isOnline"},
        {OnlineKeyRole, "onlineKey"},
        {OnlineLevelRole, "onlineLevel"},
        {SignalTextRole, "signalText"},
        {SignalLevelRole, "signalLevel"},
        {BatteryTextRole, "batteryText"},
        {BatteryLevelRole, "batteryLevel"},
        {MemoryCardKeyRole, "memoryCardKey"},
        {MemoryCardTextRole, "memoryCardText"},
        {MemoryCardLevelRole, "memoryCardLevel"},
        {HasPositionRole, "hasPosition"},
        {LatitudeRole, "latitude"},
        {LongitudeRole, "longitude"},
        {LocationNameRole, "locationName"},
        {AvatarSourceRole, "avatarSource"},
        {ReportTimeRole, "reportTime"},
        {CameraRole, "camera"},
    };
}

QVariantMap CameraListModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariantMap();
    return m_rows.at(row);
}

CameraView CameraListModel::firstCameraWithPosition() const
{
    for (const QVariantMap &record : m_rows) {
        if (CameraRecord::position(record))
            return CameraView(record);
    }
    return CameraView();
}

void CameraListModel::setCameras(const QVariantList &cameras)
{
    const int countBefore = int(m_rows.size());
    QList<QVariantMap> next;
    next.reserve(cameras.size());
    for (const QVariant &camera : cameras)
        next.append(camera.toMap());

    // Cameras that are gone leave first, so that what remains only needs to
    // be put in order, changed in place, or joined by new cameras.
    removeRowsWithout(next);

    for (int i = 0; i < next.size(); ++i) {
        const QString key = CameraRecord::bindImei(next.at(i));
        int found = -1;
        if (!key.isNull()) {
            for (int j = i; j < m_rows.size(); ++j) {
                if (CameraRecord::bindImei(m_rows.at(j)) == key) {
                    found = j;
                    break;
                }
            }
        }
        if (found < 0) {
            beginInsertRows(QModelIndex(), i, i);
            m_rows.insert(i, next.at(i));
            endInsertRows();
            continue;
        }
        if (found != i) {
            beginMoveRows(QModelIndex(), found, found, QModelIndex(), i);
            m_rows.move(found, i);
            endMoveRows();
        }
        if (m_rows.at(i) != next.at(i)) {
            m_rows[i] = next.at(i);
            Q_EMIT dataChanged(index(i), index(i));
        }
    }
    // Left over: second rows of an identifier that the new list has fewer times.
    if (m_rows.size() > next.size()) {
        beginRemoveRows(QModelIndex(), int(next.size()), int(m_rows.size()) - 1);
        m_rows.resize(next.size());
        endRemoveRows();
    }
    if (m_rows.size() != countBefore)
        Q_EMIT countChanged();
}

void CameraListModel::removeRowsWithout(const QList<QVariantMap> &next)
{
    QSet<QString> staying;
    for (const QVariantMap &record : next) {
        const QString key = CameraRecord::bindImei(record);
        if (!key.isNull())
            staying.insert(key);
    }
    auto leaves = [&](int row) {
        const QString key = CameraRecord::bindImei(m_rows.at(row));
        return key.isNull() || !staying.contains(key);
    };
    // From the end, a run of leaving rows at a time.
    int row = int(m_rows.size()) - 1;
    while (row >= 0) {
        if (!leaves(row)) {
            --row;
            continue;
        }
        const int last = row;
        while (row > 0 && leaves(row - 1))
            --row;
        beginRemoveRows(QModelIndex(), row, last);
        m_rows.remove(row, last - row + 1);
        endRemoveRows();
        --row;
    }
}
