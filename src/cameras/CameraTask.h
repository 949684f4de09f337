#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The completion of one CameraProvider operation. It finishes exactly once,
// with the operation's result (true/false for binding a camera, nothing for
// the others); the operations never fail towards their caller. `then()` lets
// QML wait for it, C++ connects to `finished`. It is a child of the provider
// and deletes itself on the turn of the event loop after finishing.
class CameraTask : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CameraProvider operations")
    Q_PROPERTY(bool done READ isDone NOTIFY finished)
    Q_PROPERTY(QVariant result READ result NOTIFY finished)
public:
    explicit CameraTask(QObject *parent = nullptr);

    bool isDone() const { return m_done; }
    QVariant result() const { return m_result; }

    // `onDone` is called with the result; attach it right away.
    Q_INVOKABLE void then(const QJSValue &onDone);

    void finish(const QVariant &result = QVariant());

Q_SIGNALS:
    void finished(const QVariant &result);

private:
    void runHandler();

    bool m_done = false;
    QVariant m_result;
    QJSValue m_onDone;
};
