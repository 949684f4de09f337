#include "PlaceListModel.h"

#include "LocationChoice.h"

PlaceListModel::PlaceListModel(QObject *parent) : QAbstractListModel(parent)
{}

int PlaceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_places.size());
}

QVariant PlaceListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const QVariant &place = m_places.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return LocationChoice::placeName(place);
    case AddressRole:
        return LocationChoice::placeAddress(place);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> PlaceListModel::roleNames() const
{
    return {{NameRole, "name"}, {AddressRole, "address"}};
}

QVariant PlaceListModel::place(int row) const
{
    return row >= 0 && row < m_places.size() ? m_places.at(row) : QVariant();
}

void PlaceListModel::setPlaces(const QVariantList &places)
{
    const bool counted = places.size() != m_places.size();
    beginResetModel();
    m_places = places;
    endResetModel();
    if (counted)
        Q_EMIT countChanged();
}
