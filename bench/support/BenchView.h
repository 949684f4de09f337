#pragma once

#include <QSize>
#include <QString>

class QQuickItem;
class QQuickView;

// The window of a benchmark: an item made from QML text in it, and the window shown.
namespace BenchView {

// The item of `qml` (named `name` in messages) in `view`'s scene, owned by the scene; null
// with `error` set when it cannot be made.
QQuickItem *load(QQuickView &view, const QString &qml, const QString &name, QString *error);
// Shows `view` at `size` and waits until it is on screen; whether it came.
bool show(QQuickView &view, QSize size);

} // namespace BenchView
