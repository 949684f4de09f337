#include "ui/FirstScreenProbe.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

namespace {

QQuickItem *findNamed(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// Images, border images and animated images all derive from QQuickImageBase,
// whose status 2 is Loading.
bool picturesLoading(QQuickItem *item)
{
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (picturesLoading(child))
            return true;
    }
    return false;
}

} // namespace

FirstScreenProbe::FirstScreenProbe(QQuickWindow *window, QObject *parent)
    : QObject(parent), m_window(window),
      m_quits(qgetenv(EnvironmentVariable) != QByteArrayView(StayValue))
{
    // Emitted on the GUI thread before each frame is synchronised.
    connect(window, &QQuickWindow::afterAnimating, this, &FirstScreenProbe::check);
    connect(
        window, &QQuickWindow::beforeSynchronizing, this,
        [this] {
            if (m_complete.load())
                m_frameShowsIt.store(true);
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            ++m_frames;
            if (!m_frameShowsIt.load() || m_written.exchange(true))
                return;
            // Written from the render thread at once: the benchmark's clock
            // stops when the line arrives.
            const QByteArray line = QByteArray(Line) + m_stage.toUtf8() + " (frame " +
                                    QByteArray::number(m_frames) + ")\n";
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
            std::fflush(stdout);
            if (m_quits)
                QMetaObject::invokeMethod(QCoreApplication::instance(),
                                          &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    check();
}

QString FirstScreenProbe::completeStage(QQuickWindow *window)
{
    if (!window)
        return {};
    QQuickItem *gate = findNamed(window->contentItem(), QStringLiteral("authWrapper"));
    if (!gate)
        return {};
    const QString stage = gate->property("stage").toString();
    auto *page = gate->property("current").value<QQuickItem *>();
    if (stage.isEmpty() || stage == QLatin1String("checking") || !page || picturesLoading(page))
        return {};
    return stage;
}

void FirstScreenProbe::check()
{
    if (m_complete.load() || !m_window)
        return;
    const QString stage = completeStage(m_window);
    // Whatever completes the screen (the gate's answer, a decoded picture)
    // changes the scene, so a frame and with it the next look follow.
    if (stage.isEmpty())
        return;
    m_stage = stage;
    m_complete.store(true);
    // Called from the constructor, no frame may be on its way.
    m_window->update();
}
