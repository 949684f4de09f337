#include "AsyncResult.h"

#include "base/JsCallback.h"

AsyncResult::AsyncResult(QObject *parent) : QObject(parent)
{}

AsyncResult::~AsyncResult() = default;

void AsyncResult::then(const QJSValue &onDone, const QJSValue &onError)
{
    m_onDone = onDone;
    m_onError = onError;
    m_hasHandlers = true;
    if (m_done)
        runHandler();
}

bool AsyncResult::settleWithValue(const QVariant &value)
{
    if (m_done)
        return false;
    m_done = true;
    m_value = value;
    settle();
    return true;
}

bool AsyncResult::settleWithError(const QString &error)
{
    if (m_done)
        return false;
    m_done = true;
    m_failed = true;
    m_error = error;
    settle();
    return true;
}

void AsyncResult::settle()
{
    Q_EMIT settled();
    if (m_failed)
        Q_EMIT errorOccurred(m_error);
    else
        emitSucceeded(m_value);
    runHandler();
    deleteLater();
}

void AsyncResult::runHandler()
{
    if (!m_hasHandlers)
        return;
    m_hasHandlers = false;
    const QJSValue handler = m_failed ? m_onError : m_onDone;
    m_onDone = QJSValue();
    m_onError = QJSValue();
    callJsCallback(this, handler, m_failed ? QVariant(m_error) : m_value);
}
