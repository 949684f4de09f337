#include "TileCache.h"

TileCache::TileCache(qint64 maxBytes) : m_maxBytes(maxBytes)
{}

TileCache &TileCache::shared()
{
    static TileCache cache;
    return cache;
}

void TileCache::setMaxBytes(qint64 maxBytes)
{
    m_maxBytes = maxBytes;
    trim();
}

void TileCache::insert(const TileKey &key, const QImage &image, bool pinned)
{
    int pins = 0;
    if (const auto found = m_index.constFind(key); found != m_index.cend()) {
        pins = (*found)->pins;
        m_usedBytes -= (*found)->cost;
        m_entries.erase(*found);
        m_index.erase(found);
    }
    const qint64 cost = costOf(image);
    m_entries.push_front({key, image, cost, pinned ? pins + 1 : pins});
    m_index.insert(key, m_entries.begin());
    m_usedBytes += cost;
    trim();
}

QImage TileCache::find(const TileKey &key)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return {};
    // splice keeps every iterator valid, so the index needs no update.
    m_entries.splice(m_entries.begin(), m_entries, *found);
    return (*found)->image;
}

bool TileCache::pin(const TileKey &key)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return false;
    ++(*found)->pins;
    return true;
}

void TileCache::unpin(const TileKey &key)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.cend() || (*found)->pins == 0)
        return;
    if (--(*found)->pins == 0)
        trim();
}

bool TileCache::isPinned(const TileKey &key) const
{
    const auto found = m_index.constFind(key);
    return found != m_index.cend() && (*found)->pins > 0;
}

void TileCache::trim()
{
    auto it = m_entries.end();
    while (m_usedBytes > m_maxBytes && it != m_entries.begin()) {
        --it;
        if (it->pins > 0)
            continue;
        m_usedBytes -= it->cost;
        m_index.remove(it->key);
        it = m_entries.erase(it);
    }
}
