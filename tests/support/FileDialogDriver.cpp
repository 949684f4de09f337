#include "FileDialogDriver.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtTest>

namespace FileDialogDriver {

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

bool chooseFile(QQuickWindow *window, QObject *dialog, const QString &path,
                const std::function<bool()> &open, const std::function<bool(QQuickItem *)> &click,
                const std::function<bool()> &ready)
{
    if (!window || !dialog)
        return false;
    const QUrl file = QUrl::fromLocalFile(path);
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    if (!open())
        return false;
    if (!QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }))
        return false;
    QQuickItem *root = window->contentItem();
    QQuickItem *entry = nullptr;
    const bool listed = QTest::qWaitFor([&] {
        const auto entries = visibleItems(root, [&file](QQuickItem *candidate) {
            return candidate->objectName().startsWith(QLatin1String("fileDialogDelegate")) &&
                   candidate->property("file").toUrl() == file;
        });
        entry = entries.isEmpty() ? nullptr : entries.constFirst();
        return entry && (!ready || ready());
    });
    if (!listed) {
        qWarning() << "The dialog does not list" << path;
        return false;
    }
    click(entry);
    const auto openButtons = visibleItems(root, [](QQuickItem *candidate) {
        return candidate->inherits("QQuickAbstractButton") &&
               candidate->property("text").toString() == QLatin1String("Open");
    });
    if (openButtons.isEmpty() || !openButtons.constFirst()->isEnabled()) {
        qWarning() << "The dialog has no Open button to press";
        return false;
    }
    return click(openButtons.constFirst());
}

} // namespace FileDialogDriver
