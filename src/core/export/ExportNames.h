#pragma once

#include <QHash>
#include <QString>

// The names an export has given out: every item keeps a file of its own. A relative path
// ("Ridge/2026-12-23/214012_3001.jpg") another item holds already gets " (2)", " (3)" ...
// before its extension, within the 255 bytes a name may take. Paths are compared as the
// systems that ignore case compare them, so "A.jpg" and "a.JPG" never share a file on a disk
// that would make them one.
class ExportNames {
public:
    // `path` for `owner` (the item's key), or the first numbered form that no other item
    // holds; the owner keeps it from then on.
    QString claim(const QString &path, const QString &owner);
    // The owner keeps `path` as it is (a name the journal gave it in an earlier run).
    void reserve(const QString &path, const QString &owner);
    // True when an item other than `owner` holds `path`.
    bool isHeldByOther(const QString &path, const QString &owner) const;
    void clear() { m_owners.clear(); }

    // `path` with its file name numbered by `attempt` (1 is the path itself).
    static QString numbered(const QString &path, int attempt);

private:
    static QString keyOf(const QString &path);
    QHash<QString, QString> m_owners;
};
