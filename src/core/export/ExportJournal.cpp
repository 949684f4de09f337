#include "ExportJournal.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr int FormatVersion = 1;
const QString VersionKey = QStringLiteral("version");
const QString IdentityKey = QStringLiteral("export");
const QString ItemsKey = QStringLiteral("items");
const QString PathKey = QStringLiteral("path");
const QString BytesKey = QStringLiteral("bytes");
const QString ErrorKey = QStringLiteral("error");

} // namespace

QString ExportJournal::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/exports");
}

bool ExportJournal::isPlainRelativePath(const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':')))
        return false;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return false;
    }
    return true;
}

bool ExportJournal::open(const QString &folder, const QString &key, const QJsonObject &identity,
                         QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Cannot make the folder %1").arg(folder);
        return false;
    }
    m_filePath = QDir(folder).filePath(key + QStringLiteral(".json"));
    m_identity = identity;
    m_entries.clear();
    m_dirty = false;
    read();
    return true;
}

void ExportJournal::read()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(MaxFileBytes));
    const QJsonObject root = document.object();
    // A journal of another export under the same name (a digest collision, an edited
    // file) must not decide anything about this one.
    if (root.value(VersionKey).toInt() != FormatVersion || root.value(IdentityKey) != m_identity)
        return;
    const QJsonObject items = root.value(ItemsKey).toObject();
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        const QJsonObject item = it.value().toObject();
        const QString path = item.value(PathKey).toString();
        if (!isPlainRelativePath(path))
            continue;
        Entry entry;
        entry.path = path;
        const QJsonValue bytes = item.value(BytesKey);
        if (bytes.isDouble() && bytes.toDouble() >= 0 && bytes.toDouble() < 9.0e15) {
            entry.bytes = qint64(bytes.toDouble());
        } else if (item.value(ErrorKey).isString()) {
            entry.error = item.value(ErrorKey).toString();
        } else {
            continue;
        }
        m_entries.insert(it.key(), entry);
    }
}

std::optional<ExportJournal::Entry> ExportJournal::entry(const QString &itemKey) const
{
    const auto found = m_entries.constFind(itemKey);
    if (found == m_entries.cend())
        return std::nullopt;
    return *found;
}

void ExportJournal::setDone(const QString &itemKey, const QString &path, qint64 bytes)
{
    m_entries.insert(itemKey, {path, bytes, QString()});
    m_dirty = true;
}

void ExportJournal::setFailed(const QString &itemKey, const QString &path, const QString &error)
{
    m_entries.insert(itemKey, {path, -1, error});
    m_dirty = true;
}

bool ExportJournal::save(QString *error)
{
    if (!m_dirty || !isOpen())
        return true;
    QJsonObject items;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        QJsonObject item{{PathKey, it->path}};
        if (it->isDone())
            item.insert(BytesKey, double(it->bytes));
        else
            item.insert(ErrorKey, it->error);
        items.insert(it.key(), item);
    }
    const QJsonObject root{
        {VersionKey, FormatVersion},
        {IdentityKey, m_identity},
        {ItemsKey, items},
    };
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    m_dirty = false;
    return true;
}
