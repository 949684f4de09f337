#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace EventLoopWait {

namespace {

// Runs the event loop for `ms`, sleeping while nothing happens: a loop that only polls would keep
// a core busy, taking it from the window being measured.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(std::max(0, ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

bool until(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        runFor(5);
    }
    return true;
}

void pause(int ms)
{
    runFor(ms);
}

} // namespace EventLoopWait
