#include "VideoRuntime.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <clocale>

Q_DECLARE_LOGGING_CATEGORY(lcVideo)

namespace {

bool openGLWorks()
{
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    const bool current = surface.isValid() && context.makeCurrent(&surface);
    if (current)
        context.doneCurrent();
    return current;
}

} // namespace

void VideoRuntime::initialise()
{
    std::setlocale(LC_NUMERIC, "C");
    if (qEnvironmentVariableIsSet("QSG_RHI_BACKEND") ||
        qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return;
    if (openGLWorks()) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    } else {
        qCDebug(lcVideo) << "no OpenGL: the scene graph and the video draw in software";
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}
