#pragma once

#include <QJSValue>
#include <QVariant>

class QObject;

// Runs a QML callback handed to a C++ result object (`then(...)`), with one
// argument. `owner` must have been seen by a QML engine, which converts the
// argument; an exception the callback throws is logged, never raised into C++.
void callJsCallback(QObject *owner, const QJSValue &callback, const QVariant &argument);
