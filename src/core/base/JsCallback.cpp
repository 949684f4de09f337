#include "JsCallback.h"

#include <QJSEngine>
#include <QObject>

void callJsCallback(QObject *owner, const QJSValue &callback, const QVariant &argument)
{
    if (!callback.isCallable())
        return;
    QJSEngine *engine = qjsEngine(owner);
    if (!engine)
        return;
    QJSValue function = callback;
    const QJSValue result = function.call({engine->toScriptValue(argument)});
    if (result.isError())
        qWarning("%s: a QML callback threw: %s", owner->metaObject()->className(),
                 qPrintable(result.toString()));
}
