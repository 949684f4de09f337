#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

// The key-value preferences store (texts, integers, lists of texts) on QSettings:
// the registry on Windows, an INI file elsewhere. The program reads and writes it
// through AppSettings, which names every key; QML has no access of its own.
class Preferences : public QObject {
    Q_OBJECT
public:
    explicit Preferences(QObject *parent = nullptr);

    bool contains(const QString &key) const;
    QString getString(const QString &key, const QString &fallback = QString()) const;
    void setString(const QString &key, const QString &value);
    // Returns `fallback` when the key is absent or its value is not an integer.
    int getInt(const QString &key, int fallback = 0) const;
    bool hasInt(const QString &key) const;
    void setInt(const QString &key, int value);
    QStringList getStringList(const QString &key) const;
    void setStringList(const QString &key, const QStringList &value);
    void remove(const QString &key);
    // Writes pending changes to permanent storage; false when that failed.
    bool sync();

private:
    mutable QSettings m_settings;
};
