#include "MediaSelection.h"

#include "MediaRecord.h"
#include "l10n/AppLocalizations.h"

MediaSelection::MediaSelection(QObject *parent) : QObject(parent)
{
    connect(this, &MediaSelection::changed, this, &MediaSelection::deleteLabelChanged);
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &MediaSelection::deleteLabelChanged);
}

QString MediaSelection::toggleKey() const
{
    return m_active ? QStringLiteral("cancel") : QStringLiteral("select");
}

void MediaSelection::toggleMode()
{
    setActive(!m_active);
}

void MediaSelection::leave()
{
    setActive(false);
}

bool MediaSelection::pressAndHold(const QString &id)
{
    if (m_active)
        return false;
    m_active = true;
    add(id);
    touch();
    return true;
}

bool MediaSelection::tap(const QString &id)
{
    if (!m_active)
        return false;
    if (m_ids.contains(id)) {
        m_ids.remove(id);
        m_order.removeOne(id);
    } else {
        add(id);
    }
    touch();
    return true;
}

bool MediaSelection::pressAndHoldAll(const QStringList &ids)
{
    if (m_active || ids.isEmpty())
        return false;
    m_active = true;
    for (const QString &id : ids)
        add(id);
    touch();
    return true;
}

bool MediaSelection::tapAll(const QStringList &ids)
{
    if (!m_active)
        return false;
    if (containsAll(ids)) {
        for (const QString &id : ids) {
            m_ids.remove(id);
            m_order.removeOne(id);
        }
    } else {
        for (const QString &id : ids)
            add(id);
    }
    touch();
    return true;
}

bool MediaSelection::containsAll(const QStringList &ids) const
{
    for (const QString &id : ids) {
        if (!m_ids.contains(id))
            return false;
    }
    return !ids.isEmpty();
}

bool MediaSelection::changeTab(int index)
{
    if (m_active || !m_order.isEmpty())
        setActive(false);
    return index == 1;
}

bool MediaSelection::contains(const QString &id) const
{
    return m_ids.contains(id);
}

bool MediaSelection::allSelected(const QStringList &listIds) const
{
    if (listIds.isEmpty())
        return false;
    for (const QString &id : listIds) {
        if (!m_ids.contains(id))
            return false;
    }
    return true;
}

QString MediaSelection::selectAllKey(const QStringList &listIds) const
{
    return allSelected(listIds) ? QStringLiteral("deselectAll") : QStringLiteral("selectAll");
}

void MediaSelection::toggleAll(const QStringList &listIds)
{
    if (allSelected(listIds)) {
        m_ids.clear();
        m_order.clear();
    } else {
        for (const QString &id : listIds)
            add(id);
    }
    touch();
}

QVariantList MediaSelection::selectedRecords(const QVariantList &records) const
{
    QVariantList selected;
    for (const QVariant &record : records) {
        if (m_ids.contains(MediaRecord::id(record.toMap())))
            selected.append(record);
    }
    return selected;
}

QString MediaSelection::deleteLabel() const
{
    return StringCatalogue::value(AppLocalizations::instance()->currentLanguage(), u"delete") +
           QStringLiteral(" (%1)").arg(count());
}

void MediaSelection::add(const QString &id)
{
    if (id.isNull() || m_ids.contains(id))
        return;
    m_ids.insert(id);
    m_order.append(id);
}

void MediaSelection::setActive(bool active)
{
    m_active = active;
    m_ids.clear();
    m_order.clear();
    touch();
}

void MediaSelection::touch()
{
    ++m_revision;
    Q_EMIT changed();
}
