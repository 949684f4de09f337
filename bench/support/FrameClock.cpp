#include "FrameClock.h"

#include <QQuickWindow>

#include <algorithm>
#include <cmath>

FrameClock::FrameClock(QQuickWindow *window)
{
    m_clock.start();
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
            QMutexLocker lock(&m_mutex);
            if (m_recording)
                m_runs.back().push_back(m_clock.nsecsElapsed());
        },
        Qt::DirectConnection);
}

void FrameClock::setRecording(bool on)
{
    QMutexLocker lock(&m_mutex);
    if (on && !m_recording)
        m_runs.emplace_back();
    m_recording = on;
}

std::vector<double> FrameClock::intervals()
{
    QMutexLocker lock(&m_mutex);
    std::vector<double> out;
    for (const std::vector<qint64> &run : m_runs) {
        for (size_t i = 1; i < run.size(); ++i)
            out.push_back(double(run[i] - run[i - 1]) / 1e6);
    }
    return out;
}

FrameClock::Figures FrameClock::figures()
{
    return figuresOf(intervals());
}

double FrameClock::percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = size_t(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

FrameClock::Figures FrameClock::figuresOf(const std::vector<double> &intervals)
{
    Figures f;
    f.frames = intervals.size();
    f.median = percentile(intervals, 50);
    f.p95 = percentile(intervals, 95);
    for (double ms : intervals) {
        f.worst = std::max(f.worst, ms);
        f.over50 += ms > 50 ? 1 : 0;
    }
    return f;
}
