#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <mutex>

struct mpv_handle;
struct mpv_render_context;
struct mpv_render_param;

// One mpv core, shared by the player item (GUI thread) and the renderer that
// draws it (render thread). mpv requires the render context to be freed before
// its core is destroyed; the renderer keeps its share until it has freed its
// context, so whichever of the two lets go last destroys the core.
//
// mpv calls back from its own threads. Those callbacks never call mpv: they
// only post work to the item on the GUI thread, through `frameTarget`, which
// the item clears before it goes.
class MpvCore {
public:
    // Null when mpv could not be created.
    static std::shared_ptr<MpvCore> create();
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    mpv_handle *handle() const { return m_handle; }
    // Cores not destroyed yet, in this process.
    static int liveCount();

    // mpv allows one render context per core at a time. A renderer makes its
    // context here, on its render thread: null while a renderer of the window
    // the item left still holds one (the new renderer is woken to try again
    // when that one is freed, which also tells the item that mpv lost its
    // picture), and null with `refused` set and the item told when mpv
    // refuses. New frames then ask the item to repaint.
    mpv_render_context *createRenderContext(mpv_render_param *params, bool *refused);
    void freeRenderContext(mpv_render_context *context);

    // The item that repaints when a new frame is ready (null: nobody).
    void setFrameTarget(QObject *target);
    // From any thread: asks the target item to repaint.
    void requestFrame();

private:
    explicit MpvCore(mpv_handle *handle);
    // Tells the target item that a render context exists, or could not be made.
    void reportRenderer(bool ready);

    static std::atomic_int s_live;

    mpv_handle *m_handle = nullptr;
    std::atomic_bool m_renderContextClaimed{false};
    std::mutex m_targetMutex;
    QObject *m_frameTarget = nullptr;
};
