#include "TransferEstimate.h"

#include <cmath>

void TransferEstimate::sample(qint64 nowMs, qint64 bytes)
{
    if (!m_samples.isEmpty() && m_samples.last().first == nowMs) {
        m_samples.last().second = bytes;
    } else {
        m_samples.append({nowMs, bytes});
    }
    // Keep one sample at or before the window's start, so the window is always whole.
    while (m_samples.size() > 2 && m_samples.at(1).first <= nowMs - WindowMs)
        m_samples.removeFirst();
}

double TransferEstimate::bytesPerSecond() const
{
    if (m_samples.size() < 2)
        return 0.0;
    const qint64 span = m_samples.last().first - m_samples.first().first;
    if (span < MinimumSpanMs)
        return 0.0;
    const qint64 arrived = m_samples.last().second - m_samples.first().second;
    return arrived <= 0 ? 0.0 : double(arrived) * 1000.0 / double(span);
}

qint64 TransferEstimate::secondsLeft(qint64 remainingBytes) const
{
    if (remainingBytes <= 0)
        return 0;
    const double pace = bytesPerSecond();
    if (pace <= 0.0)
        return -1;
    return qint64(std::ceil(double(remainingBytes) / pace));
}
