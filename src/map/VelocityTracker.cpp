#include "VelocityTracker.h"

void VelocityTracker::addSample(qint64 timestampMs, QPointF position)
{
    // Timestamps from different sources can step back; keep the list ordered.
    while (!m_samples.isEmpty() && m_samples.last().time > timestampMs)
        m_samples.removeLast();
    m_samples.append({timestampMs, position});
    while (m_samples.size() > 2 && timestampMs - m_samples.first().time > 2 * WindowMs)
        m_samples.removeFirst();
}

QPointF VelocityTracker::velocity(qint64 releaseMs) const
{
    if (m_samples.isEmpty() || releaseMs - m_samples.last().time > WindowMs)
        return {};
    qsizetype first = m_samples.size() - 1;
    while (first > 0 && releaseMs - m_samples.at(first - 1).time <= WindowMs)
        --first;
    const Sample &from = m_samples.at(first);
    const Sample &to = m_samples.last();
    const qint64 span = to.time - from.time;
    if (span <= 0)
        return {};
    return (to.position - from.position) * (1000.0 / static_cast<double>(span));
}
