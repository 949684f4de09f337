#include "CodeCountdown.h"

#include "l10n/AppLocalizations.h"

CodeCountdown::CodeCountdown(QObject *parent) : QObject(parent)
{
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &CodeCountdown::tick);
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &CodeCountdown::labelChanged);
}

QString CodeCountdown::label() const
{
    if (m_seconds == 0)
        return AppLocalizations::instance()->text(QStringLiteral("send"));
    return QString::number(m_seconds) + QLatin1Char('s');
}

void CodeCountdown::setIntervalMs(int intervalMs)
{
    if (intervalMs <= 0 || intervalMs == m_ticker.interval())
        return;
    m_ticker.setInterval(intervalMs);
    Q_EMIT intervalMsChanged();
}

void CodeCountdown::start()
{
    const bool wasRunning = m_ticker.isActive();
    m_ticker.stop();
    setSeconds(StartSeconds);
    m_ticker.start();
    if (!wasRunning)
        Q_EMIT runningChanged();
}

void CodeCountdown::stop()
{
    if (!m_ticker.isActive())
        return;
    m_ticker.stop();
    Q_EMIT runningChanged();
}

void CodeCountdown::tick()
{
    if (m_seconds < 1) {
        stop();
        return;
    }
    setSeconds(m_seconds - 1);
}

void CodeCountdown::setSeconds(int seconds)
{
    if (seconds == m_seconds)
        return;
    m_seconds = seconds;
    Q_EMIT secondsChanged();
    Q_EMIT labelChanged();
}
