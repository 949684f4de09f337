#include "ClockTimer.h"

ClockTimer::ClockTimer(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // A coarse timer may end up to 5% early; the user's pause should not.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        Q_EMIT runningChanged();
        Q_EMIT triggered();
    });
}

void ClockTimer::setInterval(int milliseconds)
{
    if (milliseconds == m_timer.interval())
        return;
    m_timer.setInterval(milliseconds);
    Q_EMIT intervalChanged();
}

void ClockTimer::restart()
{
    const bool wasRunning = m_timer.isActive();
    m_timer.start();
    if (!wasRunning)
        Q_EMIT runningChanged();
}

void ClockTimer::stop()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    Q_EMIT runningChanged();
}
