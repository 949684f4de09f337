#pragma once

#include <QAbstractListModel>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The place search's results as the search dialog lists them: one row per place of the
// reply's `pois`, in the order the service gave, each with its name and its address (the
// empty text when absent or not text). The places stay as they came; LocationChoice reads
// the chosen one.
class PlaceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search results are LocationPickerController.places")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        AddressRole,
    };
    Q_ENUM(Role)

    explicit PlaceListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The place of a row as the service sent it; invalid outside the list.
    QVariant place(int row) const;
    void setPlaces(const QVariantList &places);

Q_SIGNALS:
    void countChanged();

private:
    QVariantList m_places;
};
