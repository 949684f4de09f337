#include "MpvCore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThreadPool>
#include <mpv/client.h>
#include <mpv/render.h>

Q_DECLARE_LOGGING_CATEGORY(lcVideo)

std::shared_ptr<MpvCore> MpvCore::create()
{
    mpv_handle *handle = mpv_create();
    if (!handle)
        return {};
    // Destroying a core waits for mpv's threads to end (a network read to give
    // up, the audio output to close); neither the GUI thread nor the render
    // thread, whichever lets go last, should wait for that.
    return std::shared_ptr<MpvCore>(new MpvCore(handle), [](MpvCore *core) {
        if (QCoreApplication::instance() && !QCoreApplication::closingDown())
            QThreadPool::globalInstance()->start([core] { delete core; });
        else
            delete core;
    });
}

std::atomic_int MpvCore::s_live{0};

MpvCore::MpvCore(mpv_handle *handle) : m_handle(handle)
{
    ++s_live;
}

MpvCore::~MpvCore()
{
    mpv_terminate_destroy(m_handle);
    --s_live;
}

int MpvCore::liveCount()
{
    return s_live;
}

namespace {

void onUpdate(void *core)
{
    static_cast<MpvCore *>(core)->requestFrame();
}

} // namespace

mpv_render_context *MpvCore::createRenderContext(mpv_render_param *params, bool *refused)
{
    *refused = false;
    bool expected = false;
    if (!m_renderContextClaimed.compare_exchange_strong(expected, true))
        return nullptr;
    mpv_render_context *context = nullptr;
    const int result = mpv_render_context_create(&context, m_handle, params);
    if (result < 0) {
        qCDebug(lcVideo) << "no render context:" << mpv_error_string(result);
        m_renderContextClaimed = false;
        *refused = true;
        reportRenderer(false);
        return nullptr;
    }
    mpv_render_context_set_update_callback(context, onUpdate, this);
    reportRenderer(true);
    return context;
}

void MpvCore::freeRenderContext(mpv_render_context *context)
{
    mpv_render_context_free(context);
    m_renderContextClaimed = false;
    const std::lock_guard lock(m_targetMutex);
    if (m_frameTarget) {
        QMetaObject::invokeMethod(m_frameTarget, "rendererLost", Qt::QueuedConnection);
        QMetaObject::invokeMethod(m_frameTarget, "update", Qt::QueuedConnection);
    }
}

void MpvCore::setFrameTarget(QObject *target)
{
    const std::lock_guard lock(m_targetMutex);
    m_frameTarget = target;
}

void MpvCore::requestFrame()
{
    // Under the lock the target cannot be destroyed: it clears itself here
    // first. A call queued for it is dropped with it.
    const std::lock_guard lock(m_targetMutex);
    if (m_frameTarget)
        QMetaObject::invokeMethod(m_frameTarget, "update", Qt::QueuedConnection);
}

void MpvCore::reportRenderer(bool ready)
{
    const std::lock_guard lock(m_targetMutex);
    if (m_frameTarget) {
        QMetaObject::invokeMethod(m_frameTarget, "rendererReported", Qt::QueuedConnection,
                                  Q_ARG(bool, ready));
    }
}
