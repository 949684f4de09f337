#include "ApiCall.h"

#include <QJSEngine>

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
    QJSValue handler = m_failed ? m_onError : m_onReply;
    m_onReply = QJSValue();
    m_onError = QJSValue();
    if (!handler.isCallable())
        return;
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return;
    const QJSValue argument =
        m_failed ? QJSValue(m_error) : engine->toScriptValue(QVariant(m_reply));
    const QJSValue result = handler.call({argument});
    if (result.isError())
        qWarning("ApiCall handler threw: %s", qPrintable(result.toString()));
}
