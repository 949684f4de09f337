#include "FileDialogDriver.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtTest>

#include <functional>

namespace {

// Every visible item under `root` for which `match` holds, in the scene's order.
QList<QQuickItem *> visibleItems(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    QList<QQuickItem *> found;
    if (!root || !root->isVisible())
        return found;
    if (match(root))
        found << root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        found << visibleItems(child, match);
    return found;
}

bool clickItem(QQuickWindow *window, QQuickItem *target)
{
    if (!target || !target->isVisible())
        return false;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    return true;
}

} // namespace

bool FileDialogDriver::choose(QQuickWindow *window, QObject *dialog, QQuickItem *opener,
                              const QString &path)
{
    if (!window || !dialog)
        return false;
    const QUrl file = QUrl::fromLocalFile(path);
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    if (!clickItem(window, opener))
        return false;
    if (!QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); })) {
        qWarning() << "The file dialog did not open";
        return false;
    }
    QQuickItem *root = window->contentItem();
    QQuickItem *entry = nullptr;
    // The folder is listed in the background; the entry shows once it is.
    const bool listed = QTest::qWaitFor([&] {
        const auto entries = visibleItems(root, [&file](QQuickItem *candidate) {
            return candidate->objectName().startsWith(QLatin1String("fileDialogDelegate")) &&
                   candidate->property("file").toUrl() == file;
        });
        entry = entries.isEmpty() ? nullptr : entries.constFirst();
        return entry != nullptr;
    });
    if (!listed) {
        qWarning() << "The dialog does not list" << path;
        return false;
    }
    clickItem(window, entry);
    const auto open = visibleItems(root, [](QQuickItem *candidate) {
        return candidate->inherits("QQuickAbstractButton") &&
               candidate->property("text").toString() == QLatin1String("Open");
    });
    if (open.isEmpty() || !open.constFirst()->isEnabled()) {
        qWarning() << "The dialog has no Open button to press";
        return false;
    }
    return clickItem(window, open.constFirst());
}
