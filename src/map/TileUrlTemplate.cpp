#include "TileUrlTemplate.h"

#include <cmath>
#include <numeric>

TileUrlTemplate::TileUrlTemplate(const QString &pattern, const QStringList &subdomains)
    : m_pattern(pattern), m_subdomains(subdomains)
{}

int TileUrlTemplate::subdomainIndex(TileId tile, int count)
{
    if (count <= 1)
        return 0;
    int rowShift = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // A shift sharing a factor with the count would leave some subdomains out of every row
    // pattern (with 4 subdomains and a shift of 2, a column pair never meets 1 and 3).
    while (std::gcd(rowShift, count) != 1)
        ++rowShift;
    const long long slot =
        static_cast<long long>(tile.x) + static_cast<long long>(tile.y) * rowShift;
    const long long index = slot % count;
    return static_cast<int>(index < 0 ? index + count : index);
}

QString TileUrlTemplate::expand(TileId tile) const
{
    QString result;
    result.reserve(m_pattern.size() + 16);
    for (qsizetype i = 0; i < m_pattern.size(); ++i) {
        const QChar c = m_pattern.at(i);
        if (c == u'{' && i + 2 < m_pattern.size() && m_pattern.at(i + 2) == u'}') {
            const QChar name = m_pattern.at(i + 1);
            if (name == u's') {
                if (!m_subdomains.isEmpty())
                    result += m_subdomains.at(subdomainIndex(tile, m_subdomains.size()));
                i += 2;
                continue;
            }
            if (name == u'x' || name == u'y' || name == u'z') {
                result += QString::number(name == u'x' ? tile.x : name == u'y' ? tile.y : tile.z);
                i += 2;
                continue;
            }
        }
        result += c;
    }
    return result;
}
