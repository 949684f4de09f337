#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The gallery's selection mode and its set of selected ids (the text form of `id`), shared
// by both tabs. Leaving selection mode, in any way, empties the set. A tile delegate reads
// `revision` in its binding so that it follows every change:
//     readonly property bool selected: selection.revision, selection.contains(id)
class MediaSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    // In the order they were selected.
    Q_PROPERTY(QStringList ids READ ids NOTIFY changed)
    // The title-bar button: "select" outside selection mode, "cancel" inside it.
    Q_PROPERTY(QString toggleKey READ toggleKey NOTIFY changed)
    // "Delete (3)" in the current language.
    Q_PROPERTY(QString deleteLabel READ deleteLabel NOTIFY deleteLabelChanged)
public:
    explicit MediaSelection(QObject *parent = nullptr);

    bool isActive() const { return m_active; }
    int count() const { return int(m_order.size()); }
    int revision() const { return m_revision; }
    QStringList ids() const { return m_order; }
    QString toggleKey() const;

    // Select / Cancel.
    Q_INVOKABLE void toggleMode();
    // Ends selection mode and empties the selection.
    Q_INVOKABLE void leave();
    // A long press: outside selection mode it enters it with the tile selected (true);
    // inside, it does nothing (false).
    Q_INVOKABLE bool pressAndHold(const QString &id);
    // A tap: inside selection mode it adds or removes the tile (true); outside it does
    // nothing and the page opens the preview (false).
    Q_INVOKABLE bool tap(const QString &id);
    // The same for the captures of a visit's tile, taken together: a tap selects them all,
    // or, when all are selected, none.
    Q_INVOKABLE bool pressAndHoldAll(const QStringList &ids);
    Q_INVOKABLE bool tapAll(const QStringList &ids);
    Q_INVOKABLE bool containsAll(const QStringList &ids) const;
    // The tab selector moved to `index`: selection mode ends. True when the downloaded tab
    // (index 1) was reached and its list is to be reloaded.
    Q_INVOKABLE bool changeTab(int index);

    Q_INVOKABLE bool contains(const QString &id) const;
    // Every id of the list is selected and the list is not empty: the last button reads
    // "Deselect All".
    Q_INVOKABLE bool allSelected(const QStringList &listIds) const;
    // "deselectAll" or "selectAll".
    Q_INVOKABLE QString selectAllKey(const QStringList &listIds) const;
    // Select All puts every id of the list in the selection; Deselect All empties it.
    Q_INVOKABLE void toggleAll(const QStringList &listIds);
    // The selected records of `records`, in the order of `records`.
    Q_INVOKABLE QVariantList selectedRecords(const QVariantList &records) const;
    QString deleteLabel() const;

Q_SIGNALS:
    void changed();
    void deleteLabelChanged();

private:
    void add(const QString &id);
    // Entering or leaving, with an empty selection either way.
    void setActive(bool active);
    void touch();

    bool m_active = false;
    QStringList m_order;
    QSet<QString> m_ids;
    int m_revision = 0;
};
