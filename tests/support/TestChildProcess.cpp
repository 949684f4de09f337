#include "TestChildProcess.h"

#include <QProcess>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

void endWithTheTest(QProcess &process)
{
#if defined(Q_OS_LINUX)
    const pid_t test = getpid();
    process.setChildProcessModifier([test] {
        // Only async-signal-safe calls here, between fork and exec. The signal follows the
        // thread that started the process; every test starts its servers from its main thread.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have died before the line above ran.
        if (getppid() != test)
            _exit(1);
    });
#elif defined(Q_OS_WIN)
    // A job that ends its processes when its last handle, the test's own, closes: when the
    // test exits, however it exits.
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return made;
    }();
    QObject::connect(&process, &QProcess::started, &process, [&process] {
        const DWORD id = DWORD(process.processId());
        if (HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, id)) {
            AssignProcessToJobObject(job, child);
            CloseHandle(child);
        }
    });
#else
    // Elsewhere a crashed test leaves its servers to the test runner's time-out.
    Q_UNUSED(process)
#endif
}
