#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// What an export has done, kept between runs so that the same export started again goes on
// where it stopped: one JSON file per export, named by the export's key, in the user's data
// folder (not the preferences). For each item (by its key, the camera's IMEI and the item's
// id) the name it was given, relative to the destination, and either the size of the
// complete file or why it failed. The file is written whole or not at all (QSaveFile), so a
// run killed while writing leaves the last complete journal.
//
// The file is the user's, but it is read as carefully as anything from outside: a journal
// too large, not a JSON object or of another export is started afresh; an entry whose name
// is not a plain relative path, or that is not of the expected shape, is left out.
class ExportJournal {
public:
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    struct Entry {
        QString path;
        // The complete file's size; -1 for an item that failed.
        qint64 bytes = -1;
        QString error;
        bool isDone() const { return bytes >= 0; }
    };

    // The folder of the journals: "exports" in the application's data folder.
    static QString defaultFolder();

    // Reads the journal of the export `key` in `folder` when there is one; the export's
    // `identity` is kept in it. False with `error` when the folder cannot be made.
    bool open(const QString &folder, const QString &key, const QJsonObject &identity,
              QString *error);
    QString filePath() const { return m_filePath; }
    bool isOpen() const { return !m_filePath.isEmpty(); }

    const QHash<QString, Entry> &entries() const { return m_entries; }
    std::optional<Entry> entry(const QString &itemKey) const;
    void setDone(const QString &itemKey, const QString &path, qint64 bytes);
    void setFailed(const QString &itemKey, const QString &path, const QString &error);
    bool isDirty() const { return m_dirty; }

    // Writes the journal when it changed. False with `error` when it could not.
    bool save(QString *error);

    // A relative path as the export writes them: names joined by "/", none empty, "." or
    // "..", no backslash, no drive.
    static bool isPlainRelativePath(const QString &path);

private:
    void read();

    QString m_filePath;
    QJsonObject m_identity;
    QHash<QString, Entry> m_entries;
    bool m_dirty = false;
};
