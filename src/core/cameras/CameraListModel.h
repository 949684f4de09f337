#pragma once

#include "cameras/CameraView.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The camera list as rows for the screens: each row carries its record and
// the values read from it (names, status words and their levels, position).
// It knows no theme: a view colours a level with AppPalette.colors.statusColor(). A new
// list is merged in by `bindImei`: rows of cameras that stay are changed,
// moved, inserted or removed in place, so views keep their delegates and
// scroll position across a reload.
class CameraListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The camera list is CameraProvider.model")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        RecordRole = Qt::UserRole + 1,
        BindImeiRole,
        CameraNameRole, // the name, or undefined
        PanelNameRole,
        ListNameRole,
        MarkerLabelRole,
        ModelNameRole,
        ShowsOnlineBadgeRole,
        HasLiveViewRole,
        IsOnlineRole,
        OnlineKeyRole,
        OnlineLevelRole, // each *LevelRole a StatusLevel::Level
        SignalTextRole,
        SignalLevelRole,
        BatteryTextRole,
        BatteryLevelRole,
        MemoryCardKeyRole,  // string-table key, empty when the text is shown as it came
        MemoryCardTextRole, // the value's own text when there is no key
        MemoryCardLevelRole,
        HasPositionRole,
        LatitudeRole,  // number, or undefined
        LongitudeRole, // number, or undefined
        LocationNameRole,
        AvatarSourceRole,
        ReportTimeRole,
        CameraRole, // the row as a CameraView
    };
    Q_ENUM(Role)

    explicit CameraListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The record of a row; empty outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;
    // The first camera in list order whose position parses; an empty one (no position)
    // when there is none.
    Q_INVOKABLE CameraView firstCameraWithPosition() const;

    // Makes the rows equal to `cameras`, with the fewest changes it finds.
    void setCameras(const QVariantList &cameras);

Q_SIGNALS:
    void countChanged();

private:
    void removeRowsWithout(const QList<QVariantMap> &next);

    QList<QVariantMap> m_rows;
};
