#include "BenchView.h"

#include "EventLoopWait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

namespace BenchView {

QQuickItem *load(QQuickView &view, const QString &qml, const QString &name, QString *error)
{
    QQmlComponent component(view.engine());
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/bench/%1.qml").arg(name)));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        *error = component.errorString();
        return nullptr;
    }
    item->setParent(view.contentItem());
    item->setParentItem(view.contentItem());
    return item;
}

bool show(QQuickView &view, QSize size)
{
    view.resize(size);
    view.show();
    return EventLoopWait::until([&] { return view.isExposed(); }, 10000);
}

} // namespace BenchView
