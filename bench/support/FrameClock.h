#pragma once

#include <QElapsedTimer>
#include <QMutex>

#include <cstddef>
#include <vector>

class QQuickWindow;

// The moments at which a window's frames reached the screen, taken on the render thread while
// recording, and the figures of the intervals between them.
class FrameClock {
public:
    struct Figures {
        size_t frames = 0;
        double median = 0;
        double p95 = 0;
        double worst = 0;
        size_t over50 = 0;
    };

    explicit FrameClock(QQuickWindow *window);

    void setRecording(bool on);
    // Milliseconds between consecutive frames recorded; a pause in recording does not count
    // as an interval.
    std::vector<double> intervals();
    Figures figures();

    // Nearest rank.
    static double percentile(std::vector<double> values, double p);
    static Figures figuresOf(const std::vector<double> &intervals);

private:
    QElapsedTimer m_clock;
    QMutex m_mutex;
    bool m_recording = false;
    // One run of consecutive frames per stretch of recording.
    std::vector<std::vector<qint64>> m_runs;
};
