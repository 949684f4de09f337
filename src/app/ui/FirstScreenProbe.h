#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>

class QQuickItem;
class QQuickWindow;

// A hook for bench/startup: with ZEROZIZ_STARTUP_PROBE set, the program
// writes "First screen drawn: STAGE (frame N)" to standard output at the
// moment the first frame that shows the start gate's first screen complete
// (past the session check, every picture of it decoded) has reached the
// screen, N counting the window's frames, and quits (with the value "stay" it
// goes on running, for bench/home-memory). The benchmark times the line from
// the process start.
class FirstScreenProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char *EnvironmentVariable = "ZEROZIZ_STARTUP_PROBE";
    static constexpr const char *Line = "First screen drawn: ";
    static constexpr const char *StayValue = "stay";

    explicit FirstScreenProbe(QQuickWindow *window, QObject *parent = nullptr);

    // The start gate's stage once its page is complete; empty before.
    static QString completeStage(QQuickWindow *window);

private:
    void check();

    QPointer<QQuickWindow> m_window;
    // Set on the GUI thread once the screen is complete ...
    std::atomic<bool> m_complete{false};
    // ... and taken over by the render thread while the GUI thread waits in a
    // synchronisation, so only a frame made from the complete scene counts.
    std::atomic<bool> m_frameShowsIt{false};
    std::atomic<bool> m_written{false};
    int m_frames = 0; // render thread only
    bool m_quits = true;
    QString m_stage;
};
