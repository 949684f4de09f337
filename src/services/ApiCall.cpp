#include "ApiCall.h"

#include "app/JsCallback.h"

ApiCall::ApiCall(QObject *parent) : QObject(parent)
{}

void ApiCall::then(const QJSValue &onReply, const QJSValue &onError)
{
    m_onReply = onReply;
    m_onError = onError;
    m_hasHandlers = true;
    if (m_done)
        runHandlers();
}

void ApiCall::succeed(const QVariantMap &reply)
{
    if (m_done)
        return;
    m_done = true;
    m_reply = reply;
    Q_EMIT settled();
    Q_EMIT finished(reply);
    runHandlers();
    deleteLater();
}

void ApiCall::fail(const QString &error)
{
    if (m_done)
        return;
    m_done = true;
    m_failed = true;
    m_error = error;
    Q_EMIT settled();
    Q_EMIT errorOccurred(error);
    runHandlers();
    deleteLater();
}

void ApiCall::runHandlers()
{
    if (!m_hasHandlers)
        return;
    m_hasHandlers = false;
    const QJSValue handler = m_failed ? m_onError : m_onReply;
    m_onReply = QJSValue();
    m_onError = QJSValue();
    callJsCallback(this, handler, m_failed ? QVariant(m_error) : QVariant(m_reply));
}
