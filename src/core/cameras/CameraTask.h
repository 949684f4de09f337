#pragma once

#include "base/AsyncResult.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The completion of one CameraProvider operation. It settles once, with the
// operation's result (true/false for binding a camera, nothing for the
// others); the operations never fail towards their caller, so `then()` needs
// only its first handler (AsyncResult). It is a child of the provider.
class CameraTask : public AsyncResult {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CameraProvider operations")
    Q_PROPERTY(QVariant result READ result NOTIFY settled)
public:
    explicit CameraTask(QObject *parent = nullptr);

    QVariant result() const { return value(); }

    void finish(const QVariant &result = QVariant());

Q_SIGNALS:
    void finished(const QVariant &result);

protected:
    void emitSucceeded(const QVariant &value) override;
};
