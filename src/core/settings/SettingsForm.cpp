#include "SettingsForm.h"

#include "SettingsChoice.h"
#include "SettingsRecord.h"

#include <QJSValue>

#include <utility>

SettingsForm::SettingsForm(QObject *parent) : QObject(parent)
{}

QString SettingsForm::takeReply(const QVariantMap &reply)
{
    const SettingsRecord::Load load = SettingsRecord::read(reply);
    if (load.kind == SettingsRecord::Load::Kind::Failed)
        return load.error;
    if (load.kind == SettingsRecord::Load::Kind::NoData)
        return QString();
    if (m_saving) {
        m_held = load.record;
        return QString();
    }
    take(load.record);
    return QString();
}

void SettingsForm::take(const QVariantMap &loaded)
{
    QVariantMap edits;
    for (const QString &key : std::as_const(m_edited))
        edits.insert(key, m_record.value(key));
    m_record = SettingsRecord::withEdits(loaded, edits);
    Q_EMIT recordChanged();
    if (!m_loaded) {
        m_loaded = true;
        Q_EMIT loadedChanged();
    }
}

void SettingsForm::setValue(const QString &key, const QVariant &value)
{
    // A JavaScript object or array arrives wrapped; keep it as plain JSON data.
    if (value.typeId() == qMetaTypeId<QJSValue>())
        m_record.insert(key, value.value<QJSValue>().toVariant());
    else
        m_record.insert(key, value);
    QSet<QString> edited = m_edited;
    edited.insert(key);
    Q_EMIT recordChanged();
    setEdited(edited);
}

void SettingsForm::choose(const QString &key, int index)
{
    const SettingsChoice::List list =
        SettingsChoice::build(key, m_record, StringCatalogue::Language::English);
    if (index < 0 || index >= list.options.size())
        return;
    setValue(key, list.options.at(index).value);
}

bool SettingsForm::confirmInterval(qint64 seconds)
{
    const SettingsRecord::Interval interval = SettingsRecord::confirmInterval(seconds);
    setValue(QStringLiteral("timelapseIntervalS"), interval.seconds);
    return interval.raised;
}

void SettingsForm::setWorkTime(const QString &key, int hour, int minute)
{
    setValue(key, SettingsRecord::clockText(hour, minute));
}

void SettingsForm::beginSave()
{
    if (m_saving)
        return;
    m_saving = true;
    Q_EMIT savingChanged();
}

QVariantMap SettingsForm::saveBody(const QString &imei) const
{
    return SettingsRecord::saveBody(m_record, imei);
}

void SettingsForm::endSave(bool succeeded)
{
    if (!m_saving)
        return;
    m_saving = false;
    const std::optional<QVariantMap> held = std::exchange(m_held, std::nullopt);
    if (succeeded)
        setEdited({});
    else if (held)
        take(*held);
    Q_EMIT savingChanged();
}

void SettingsForm::setEdited(const QSet<QString> &edited)
{
    const bool was = isEdited();
    m_edited = edited;
    if (was != isEdited())
        Q_EMIT editedChanged();
}
