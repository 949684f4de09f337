#include "LiveGridView.h"

#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"

#include <algorithm>

LiveGridView::LiveGridView(const QString &imei, const QString &name, const Timing &timing,
                           QObject *parent)
    : QObject(parent), m_imei(imei), m_name(name), m_timing(timing)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (!m_stopped)
            Q_EMIT retryDue();
    });
    m_staleTimer.setSingleShot(true);
    connect(&m_staleTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Playing)
            setStale(true);
    });
    m_pictureDeadline.setSingleShot(true);
    connect(&m_pictureDeadline, &QTimer::timeout, this, [this] {
        if (m_state == State::Connecting && m_opened && !m_pictured)
            fail(StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(),
                                            u"liveNoPicture"));
    });
}

QVariantList LiveGridView::backoffSchedule() const
{
    QVariantList list;
    for (const int delay : m_delays)
        list.append(delay);
    return list;
}

void LiveGridView::setSnapshotting(bool snapshotting)
{
    if (snapshotting == m_snapshotting)
        return;
    m_snapshotting = snapshotting;
    Q_EMIT snapshottingChanged();
}

void LiveGridView::beginTry()
{
    if (m_stopped)
        return;
    m_retry.stop();
    m_opened = false;
    m_pictured = false;
    ++m_starts;
    setStale(false);
    setState(State::Connecting);
    // The count changed even when the state did not.
    Q_EMIT stateChanged();
}

void LiveGridView::streamReady(const QUrl &url, const QVariantMap &options)
{
    if (m_stopped || m_state != State::Connecting)
        return;
    m_opened = true;
    if (m_timing.pictureDeadlineMs > 0)
        m_pictureDeadline.start(m_timing.pictureDeadlineMs);
    Q_EMIT openRequested(url, options);
}

void LiveGridView::videoWidthReported(int width)
{
    if (width <= 0 || m_stopped || !m_opened || m_pictured)
        return;
    m_pictured = true;
    m_pictureDeadline.stop();
    // It came back: the next failure waits the shortest time again.
    m_failuresInRow = 0;
    setErrorText(QString());
    setState(State::Playing);
    frameReported();
}

void LiveGridView::frameReported()
{
    if (m_state != State::Playing)
        return;
    setStale(false);
    if (m_timing.staleAfterMs > 0)
        m_staleTimer.start(m_timing.staleAfterMs);
}

void LiveGridView::playbackFailed(const QString &message)
{
    // The player's report of a try that already failed (it was stopped for it) adds nothing.
    if (m_state == State::Waiting || !m_opened)
        return;
    fail(message.isEmpty()
             ? StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(),
                                          u"videoOpenFailed")
             : message);
}

void LiveGridView::playbackEnded()
{
    if (m_state == State::Waiting || !m_opened)
        return;
    fail(StringCatalogue::value(AppLocalizations::instance()->currentLanguage(),
                                u"liveGridStreamEnded"));
}

void LiveGridView::fail(const QString &message)
{
    if (m_stopped || m_state == State::Waiting)
        return;
    m_pictureDeadline.stop();
    m_staleTimer.stop();
    setStale(false);
    setErrorText(message);
    const int doublings = std::min(m_failuresInRow, 30);
    const qint64 delay =
        std::min<qint64>(qint64(m_timing.backoffBaseMs) << doublings, m_timing.backoffMaxMs);
    ++m_failuresInRow;
    m_retryDelayMs = int(delay);
    m_delays.append(m_retryDelayMs);
    while (m_delays.size() > MaxSchedule)
        m_delays.removeFirst();
    const bool wasOpened = m_opened;
    m_opened = false;
    setState(State::Waiting);
    Q_EMIT stateChanged();
    if (wasOpened)
        Q_EMIT stopRequested();
    m_retry.start(m_retryDelayMs);
}

void LiveGridView::stop()
{
    m_stopped = true;
    m_retry.stop();
    m_staleTimer.stop();
    m_pictureDeadline.stop();
}

void LiveGridView::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void LiveGridView::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    Q_EMIT staleChanged();
}

void LiveGridView::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}
