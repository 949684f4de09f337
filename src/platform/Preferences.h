#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The key-value preferences store (texts, integers, lists of texts) on QSettings:
// the registry on Windows, an INI file elsewhere.
class Preferences : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Preferences(QObject *parent = nullptr);

    Q_INVOKABLE bool contains(const QString &key) const;
    Q_INVOKABLE QString getString(const QString &key, const QString &fallback = QString()) const;
    Q_INVOKABLE void setString(const QString &key, const QString &value);
    // Returns `fallback` when the key is absent or its value is not an integer.
    Q_INVOKABLE int getInt(const QString &key, int fallback = 0) const;
    Q_INVOKABLE bool hasInt(const QString &key) const;
    Q_INVOKABLE void setInt(const QString &key, int value);
    Q_INVOKABLE QStringList getStringList(const QString &key) const;
    Q_INVOKABLE void setStringList(const QString &key, const QStringList &value);
    Q_INVOKABLE void remove(const QString &key);
    // Writes pending changes to permanent storage; false when that failed.
    Q_INVOKABLE bool sync();

private:
    mutable QSettings m_settings;
};
