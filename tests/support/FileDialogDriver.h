#pragma once

#include <QList>
#include <QString>
#include <functional>

class QObject;
class QQuickItem;
class QQuickWindow;

// Uses Qt's own file dialog (QtQuick.Dialogs without a native one) in a test as the user
// does: it is opened in the folder of the file, the file is clicked in its list and the
// dialog's Open button pressed.
namespace FileDialogDriver {

// Every visible item under `root` for which `match` holds, in the scene's order.
QList<QQuickItem *> visibleItems(QQuickItem *root, const std::function<bool(QQuickItem *)> &match);

// Takes `dialog` to the folder of `path`, opens it with `open` (the page's own control),
// and chooses the file, clicking with `click`. `ready`, when given, must also hold before
// the file is clicked. False, with a warning, when any step fails.
bool chooseFile(QQuickWindow *window, QObject *dialog, const QString &path,
                const std::function<bool()> &open, const std::function<bool(QQuickItem *)> &click,
                const std::function<bool()> &ready = {});

} // namespace FileDialogDriver
