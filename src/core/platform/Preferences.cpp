#include "platform/Preferences.h"

#include <optional>

namespace {

// A value as an integer, or nullopt when what is stored is not one.
std::optional<int> storedInt(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // INI files hand every value back as text, which toInt parses strictly;
    // a number read from the registry converts directly.
    const int number = value.metaType().id() == QMetaType::QString ? value.toString().toInt(&ok)
                                                                   : value.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

Preferences::Preferences(QObject *parent)
    : QObject(parent), m_settings(QSettings::NativeFormat, QSettings::UserScope,
                                  QStringLiteral("Zeroziz"), QStringLiteral("Zeroziz Native"))
{}

bool Preferences::contains(const QString &key) const
{
    return m_settings.contains(key);
}

QString Preferences::getString(const QString &key, const QString &fallback) const
{
    const QVariant value = m_settings.value(key);
    if (!value.isValid())
        return fallback;
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void Preferences::setString(const QString &key, const QString &value)
{
    m_settings.setValue(key, value);
}

int Preferences::getInt(const QString &key, int fallback) const
{
    return storedInt(m_settings.value(key)).value_or(fallback);
}

bool Preferences::hasInt(const QString &key) const
{
    return storedInt(m_settings.value(key)).has_value();
}

void Preferences::setInt(const QString &key, int value)
{
    m_settings.setValue(key, value);
}

QStringList Preferences::getStringList(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    // INI files cannot tell a one-element list from a text, and store an empty
    // list as an invalid value.
    switch (value.metaType().id()) {
    case QMetaType::QStringList:
        return value.toStringList();
    case QMetaType::QString:
        return {value.toString()};
    case QMetaType::QVariantList:
        return value.toStringList();
    default:
        return {};
    }
}

void Preferences::setStringList(const QString &key, const QStringList &value)
{
    m_settings.setValue(key, value);
}

void Preferences::remove(const QString &key)
{
    m_settings.remove(key);
}

bool Preferences::sync()
{
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
