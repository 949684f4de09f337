#include "SnackQueue.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

SnackQueue::SnackQueue(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackQueue::dismiss);
}

SnackQueue *SnackQueue::instance()
{
    // The application object owns it; whatever asks after that object has gone (a static's
    // destructor at exit) gets a fresh one instead of a freed one.
    static QPointer<SnackQueue> queue;
    if (!queue)
        queue = new SnackQueue(QCoreApplication::instance());
    return queue;
}

SnackQueue *SnackQueue::create(QQmlEngine *, QJSEngine *)
{
    SnackQueue *queue = instance();
    QJSEngine::setObjectOwnership(queue, QJSEngine::CppOwnership);
    return queue;
}

void SnackQueue::show(const QString &text, const QString &kind, int durationMs)
{
    Message message;
    message.text = text;
    if (kind == QLatin1String("success") || kind == QLatin1String("error"))
        message.kind = kind;
    message.durationMs = durationMs > 0 ? durationMs : DefaultDurationMs;
    m_waiting.enqueue(message);
    if (!m_visible)
        showNext();
    else
        Q_EMIT currentChanged(); // pending changed
}

void SnackQueue::dismiss()
{
    m_timer.stop();
    if (!m_visible)
        return;
    m_visible = false;
    Q_EMIT currentChanged();
    showNext();
}

void SnackQueue::clear()
{
    m_timer.stop();
    m_waiting.clear();
    m_current = Message();
    m_visible = false;
    Q_EMIT currentChanged();
}

void SnackQueue::showNext()
{
    if (m_waiting.isEmpty())
        return;
    m_current = m_waiting.dequeue();
    m_visible = true;
    m_timer.start(m_current.durationMs);
    Q_EMIT currentChanged();
}
