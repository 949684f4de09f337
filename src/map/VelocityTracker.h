#pragma once

#include <QList>
#include <QPointF>

// The pointer's speed at release, from the positions of the last moments of a drag. Event
// timestamps are used rather than a clock, so a stop before the release (the user held the
// map still) reads as no speed however late the release event is handled.
class VelocityTracker {
public:
    // Only samples this recent before the release count.
    static constexpr qint64 WindowMs = 100;

    void reset() { m_samples.clear(); }
    void addSample(qint64 timestampMs, QPointF position);
    // Pixels per second at `releaseMs`; zero without two samples inside the window.
    QPointF velocity(qint64 releaseMs) const;

private:
    struct Sample {
        qint64 time;
        QPointF position;
    };
    QList<Sample> m_samples;
};
