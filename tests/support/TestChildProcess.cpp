#include "TestChildProcess.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

void endWithTheTest(QProcess &process)
{
    const pid_t test = getpid();
    process.setChildProcessModifier([test] {
        // Only async-signal-safe calls here, between fork and exec. The signal follows the
        // thread that started the process; every test starts its servers from its main thread.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have died before the line above ran.
        if (getppid() != test)
            _exit(1);
    });
}
