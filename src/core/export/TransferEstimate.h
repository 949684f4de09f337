#pragma once

#include <QList>
#include <QPair>

// The time an export has left, from the pace of its last seconds: the bytes that arrived in
// a sliding window (so a pause, a slow start or a stall weigh only while they last), against
// the bytes still to come. Times are milliseconds of a steady clock the caller reads.
class TransferEstimate {
public:
    static constexpr qint64 WindowMs = 10000;
    // Less than this much of a window says nothing yet.
    static constexpr qint64 MinimumSpanMs = 1000;

    // `bytes` arrived in all by `nowMs`.
    void sample(qint64 nowMs, qint64 bytes);
    // A pause: the pace starts again from the next sample.
    void reset() { m_samples.clear(); }

    // Bytes a second over the window; 0 when there is not enough to tell.
    double bytesPerSecond() const;
    // Whole seconds to fetch `remainingBytes` more; -1 when the pace is not known.
    qint64 secondsLeft(qint64 remainingBytes) const;

private:
    QList<QPair<qint64, qint64>> m_samples;
};
