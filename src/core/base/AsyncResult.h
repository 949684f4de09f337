#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What an asynchronous operation hands its caller: it settles exactly once,
// with a value or with an error text, and lets QML attach handlers with
// `then()` while C++ connects to the signals. A result is the child of
// whatever made it, so it and a late reply die with the owner; once settled it
// deletes itself on the next turn of the event loop.
//
// A subclass names its operation's success: it emits its own typed signal
// from emitSucceeded() and offers the settling calls its makers need.
class AsyncResult : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Returned by asynchronous operations")
    Q_PROPERTY(bool done READ isDone NOTIFY settled)
    Q_PROPERTY(bool failed READ hasFailed NOTIFY settled)
    Q_PROPERTY(QString errorString READ errorString NOTIFY settled)
public:
    ~AsyncResult() override;

    bool isDone() const { return m_done; }
    bool hasFailed() const { return m_failed; }
    QString errorString() const { return m_error; }
    // What it succeeded with; invalid until then, and after a failure.
    QVariant value() const { return m_value; }

    // `onDone` is called with the value, `onError` with the error text; either
    // may be undefined. Handlers attached after settling run at once; attach
    // them before returning to the event loop, which deletes a settled result.
    Q_INVOKABLE void then(const QJSValue &onDone, const QJSValue &onError = QJSValue());

Q_SIGNALS:
    // First thing on settling, either way; the properties already hold the outcome.
    void settled();
    // After `settled` on a failure.
    void errorOccurred(const QString &error);

protected:
    explicit AsyncResult(QObject *parent);

    // Each settles unless the result has settled already (then they do nothing
    // and return false): `settled`, then the subclass's success signal or
    // `errorOccurred`, then the QML handler.
    bool settleWithValue(const QVariant &value);
    bool settleWithError(const QString &error);

    // Emits the subclass's success signal, between `settled` and the handler.
    virtual void emitSucceeded(const QVariant &value) = 0;

private:
    void settle();
    void runHandler();

    bool m_done = false;
    bool m_failed = false;
    QVariant m_value;
    QString m_error;
    bool m_hasHandlers = false;
    QJSValue m_onDone;
    QJSValue m_onError;
};
