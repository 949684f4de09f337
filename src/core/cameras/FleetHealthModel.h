#pragma once

#include "cameras/CameraHealth.h"
#include "cameras/CameraView.h"
#include "review/ReviewBook.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QTimer;

// The fleet health table: every camera of the list as one row of its state as the health
// rules read it (CameraHealth), sortable by any column, filtered by a text and by what needs
// attention, with a selection of cameras for work on many at once. A value the record does
// not have reads "—". Ages are worked out against the clock of the moment and again each
// minute, so a camera turns stale while the table is shown.
//
// A new list replaces the rows; while the cameras shown and their order stay the same, the
// rows change in place (views keep their delegates and scroll position) and the selection
// keeps every camera that is still listed.
class FleetHealthModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The camera records, as CameraProvider.cameras lists them.
    Q_PROPERTY(QVariantList cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    // The review marks, for the unseen count of each camera; none: no count.
    Q_PROPERTY(ReviewBook *review READ review WRITE setReview NOTIFY reviewChanged)
    // The column the rows are sorted by: "name", "online", "lastReport", "battery", "signal",
    // "card", "firmware" or "unseen". Values the record does not have come last either way.
    Q_PROPERTY(QString sortColumn READ sortColumn WRITE setSortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending WRITE setSortAscending NOTIFY sortChanged)
    // Rows whose name or IMEI holds this text (case ignored); empty: every row.
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterChanged)
    // "all", "attention" (the cameras that need attention) or "offline".
    Q_PROPERTY(QString show READ show WRITE setShow NOTIFY filterChanged)
    // Rows shown, and cameras in all.
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY camerasChanged)
    // Cameras of the whole list that need attention, shown or not.
    Q_PROPERTY(int attentionCount READ attentionCount NOTIFY attentionCountChanged)
    // Some record carries a firmware version: the table has the column.
    Q_PROPERTY(bool showsFirmware READ showsFirmware NOTIFY camerasChanged)
    // The unseen counts are known (the review marks are in use).
    Q_PROPERTY(bool showsUnseen READ showsUnseen NOTIFY reviewChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
public:
    enum Role {
        ImeiRole = Qt::UserRole + 1,
        NameRole,
        CameraRole, // the row as a CameraView, for the camera card
        NeedsAttentionRole,
        ReasonsRole, // why, in the user's language, comma-separated; empty when none
        OnlineTextRole,
        OnlineLevelRole, // each *LevelRole a StatusLevel::Level
        ReportTextRole,  // "2026-12-20 06:30", the text as it came when unreadable, or "—"
        ReportAgeRole,   // "2 days ago", or "—"
        ReportLevelRole,
        ReportKnownRole, // the report time reads, so it has an age
        BatteryTextRole,
        BatteryLevelRole,
        SignalTextRole,
        SignalLevelRole,
        CardTextRole,
        CardLevelRole,
        FirmwareTextRole,
        UnseenTextRole,
        UnseenCountRole, // -1 when not known
        SelectedRole,
        SelectableRole, // the record has an IMEI to send work to
    };
    Q_ENUM(Role)

    // What a cell shows for a value the record does not have.
    static constexpr const char16_t *Missing = u"—";

    explicit FleetHealthModel(QObject *parent = nullptr);
    ~FleetHealthModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantList cameras() const { return m_records; }
    void setCameras(const QVariantList &cameras);
    ReviewBook *review() const { return m_review; }
    void setReview(ReviewBook *review);
    QString sortColumn() const { return m_sortColumn; }
    void setSortColumn(const QString &column);
    bool sortAscending() const { return m_ascending; }
    void setSortAscending(bool ascending);
    QString filterText() const { return m_filterText; }
    void setFilterText(const QString &text);
    QString show() const { return m_show; }
    void setShow(const QString &show);
    int totalCount() const { return int(m_rows.size()); }
    int attentionCount() const { return m_attentionCount; }
    bool showsFirmware() const { return m_showsFirmware; }
    bool showsUnseen() const;
    int selectedCount() const { return int(m_selected.size()); }

    // A header click: sorts by `column` from its lowest value up, or turns the order round
    // when it is the one already.
    Q_INVOKABLE void sortBy(const QString &column);
    Q_INVOKABLE void setSelected(int row, bool selected);
    // Selects every shown row that can be selected; the others stay as they were.
    Q_INVOKABLE void selectShown();
    Q_INVOKABLE void clearSelection();
    // The selected cameras in the order shown, then those the filter hides: each a map of
    // `imei` and `name`.
    Q_INVOKABLE QVariantList selectedCameras() const;

    // The clock the ages are worked out against: a fixed moment for tests; an invalid one
    // goes back to the current time.
    void setNow(const QDateTime &now);
    QDateTime now() const;

    // The camera's firmware version in a list record, when it carries one.
    static std::optional<QString> firmwareVersion(const QVariantMap &record);

Q_SIGNALS:
    void camerasChanged();
    void reviewChanged();
    void sortChanged();
    void filterChanged();
    void countChanged();
    void attentionCountChanged();
    void selectionChanged();

private:
    struct Row {
        QVariantMap record;
        QString imei;
        QString name;
        QString sortName;
        CameraHealth::Reading reading;
        std::optional<QString> firmware;
        int unseen = -1;
    };

    void readRows();
    void readUnseen();
    void rebuild(bool keepRowsInPlace);
    bool lessThan(const Row &left, const Row &right) const;
    bool accepts(const Row &row) const;
    void clockTick();
    void languageChanged();
    void allRowsChanged(const QList<int> &roles = {});
    void setAttentionCount(int count);
    QVariant cell(const Row &row, int role) const;

    QVariantList m_records;
    QList<Row> m_rows;
    // Indexes into m_rows, in the order shown.
    QList<int> m_shown;
    // Their IMEIs: a new list whose rows come in the same order changes them in place.
    QStringList m_shownImeis;
    QSet<QString> m_selected;
    QPointer<ReviewBook> m_review;
    QString m_sortColumn = QStringLiteral("name");
    bool m_ascending = true;
    QString m_filterText;
    QString m_show = QStringLiteral("all");
    int m_attentionCount = 0;
    bool m_showsFirmware = false;
    QDateTime m_fixedNow;
    QTimer *m_clock;
};
