#pragma once

#include <QString>

class QObject;
class QQuickItem;
class QQuickWindow;

// Chooses a file in a Qt Quick FileDialog as the user does: the page's button opens the
// dialog, the dialog is taken to the file's folder, the file is clicked in its list and the
// dialog's Open button pressed. Every wait is bounded; false (with a test warning) when a
// step could not be done.
class FileDialogDriver {
public:
    static bool choose(QQuickWindow *window, QObject *dialog, QQuickItem *opener,
                       const QString &path);
};
