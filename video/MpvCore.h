#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <mutex>

struct mpv_handle;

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

    // mpv allows one render context per core at a time. A renderer claims the
    // right before it makes one and gives it back once it has freed it; while
    // a renderer of the window the item left still holds it, the new one
    // waits and is woken by the release, which also tells the item that mpv
    // lost its picture.
    bool claimRenderContext();
    void releaseRenderContext();

    // The item that repaints when a new frame is ready (null: nobody).
    void setFrameTarget(QObject *target);
    // From any thread: asks the target item to repaint.
    void requestFrame();
    // From any thread, for the renderer: tells the target item that a render
    // context exists (or could not be made).
    void reportRenderer(bool ready);

private:
    explicit MpvCore(mpv_handle *handle);

    static std::atomic_int s_live;

    mpv_handle *m_handle = nullptr;
    std::atomic_bool m_renderContextClaimed{false};
    std::mutex m_targetMutex;
    QObject *m_frameTarget = nullptr;
};
