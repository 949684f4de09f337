#include "ExportNames.h"

#include "MediaNameTemplate.h"
#include "gallery/MediaFileName.h"

QString ExportNames::keyOf(const QString &path)
{
    return path.normalized(QString::NormalizationForm_C).toCaseFolded();
}

QString ExportNames::numbered(const QString &path, int attempt)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash + 1);
    return folder + MediaFileName::numbered(path.mid(slash + 1), attempt,
                                            MediaNameTemplate::MaxComponentBytes);
}

QString ExportNames::claim(const QString &path, const QString &owner)
{
    for (int attempt = 1;; ++attempt) {
        const QString candidate = numbered(path, attempt);
        const QString key = keyOf(candidate);
        const auto found = m_owners.constFind(key);
        if (found == m_owners.cend()) {
            m_owners.insert(key, owner);
            return candidate;
        }
        if (*found == owner)
            return candidate;
    }
}

void ExportNames::reserve(const QString &path, const QString &owner)
{
    m_owners.insert(keyOf(path), owner);
}

bool ExportNames::isHeldByOther(const QString &path, const QString &owner) const
{
    const auto found = m_owners.constFind(keyOf(path));
    return found != m_owners.cend() && *found != owner;
}
