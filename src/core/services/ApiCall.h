#pragma once

#include "base/AsyncResult.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One cloud operation in flight. It settles once, with the decoded reply
// object or with an error text (AsyncResult). A call is a child of the
// ApiService that made it, so it and its late reply die with the owner.
class ApiCall : public AsyncResult {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ApiService operations")
    Q_PROPERTY(QVariantMap reply READ reply NOTIFY settled)
public:
    explicit ApiCall(QObject *parent = nullptr);

    QVariantMap reply() const { return value().toMap(); }

    void succeed(const QVariantMap &reply);
    void fail(const QString &error);

Q_SIGNALS:
    void finished(const QVariantMap &reply);

protected:
    void emitSucceeded(const QVariant &value) override;
};
