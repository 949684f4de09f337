#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One cloud operation in flight. It finishes exactly once, either with the
// decoded reply object or with an error text; `then()` lets QML attach
// handlers, C++ code connects to the signals. A call is a child of the
// ApiService that made it, so it and its late reply die with the owner.
class ApiCall : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ApiService operations")
    Q_PROPERTY(bool done READ isDone NOTIFY settled)
    Q_PROPERTY(bool failed READ hasFailed NOTIFY settled)
    Q_PROPERTY(QVariantMap reply READ reply NOTIFY settled)
    Q_PROPERTY(QString errorString READ errorString NOTIFY settled)
public:
    explicit ApiCall(QObject *parent = nullptr);

    bool isDone() const { return m_done; }
    bool hasFailed() const { return m_failed; }
    QVariantMap reply() const { return m_reply; }
    QString errorString() const { return m_error; }

    // Attaches handlers; either may be undefined. A settled call deletes itself
    // on the next turn of the event loop, so attach handlers right away.
    Q_INVOKABLE void then(const QJSValue &onReply, const QJSValue &onError = QJSValue());

    void succeed(const QVariantMap &reply);
    void fail(const QString &error);

Q_SIGNALS:
    void finished(const QVariantMap &reply);
    void errorOccurred(const QString &error);
    void settled();

private:
    void runHandlers();

    bool m_done = false;
    bool m_failed = false;
    QVariantMap m_reply;
    QString m_error;
    QJSValue m_onReply;
    QJSValue m_onError;
    bool m_hasHandlers = false;
};
