#include "ScreenTestCase.h"

#include "EmulatorProcess.h"
#include "l10n/AppLocalizations.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QtTest>

namespace {

// What the QML engine says when script code threw and nobody caught it (a signal handler,
// a binding, a callback), and what the C++ side says when a callback handed to it threw.
// Such a script stopped halfway: the case fails even if everything it checked held.
bool isScriptError(const QString &message)
{
    static const QRegularExpression thrown(QStringLiteral(
        R"(\.qml:\d+(:\d+)?: \w*Error: |a QML callback threw)"));
    return thrown.match(message).hasMatch();
}

QMutex scriptErrorsLock;
QStringList scriptErrors;
QtMessageHandler previousHandler = nullptr;

void recordScriptErrors(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && isScriptError(message)) {
        QMutexLocker locker(&scriptErrorsLock);
        scriptErrors.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

QStringList takeScriptErrors()
{
    QMutexLocker locker(&scriptErrorsLock);
    return std::exchange(scriptErrors, QStringList());
}

} // namespace

void ScreenTestCase::initTestCase()
{
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(recordScriptErrors);
    QString error;
    QVERIFY2(m_driver.setUp(&error), qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void ScreenTestCase::init()
{
    (void)takeScriptErrors();
    QVERIFY(m_driver.forgetEverything());
    QVERIFY(m_driver.emulator().reset());
}

void ScreenTestCase::cleanup()
{
    m_driver.close();
    // A case that switched the language leaves the next one in English.
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    // Also what was thrown while the window closed.
    const QStringList errors = takeScriptErrors();
    QVERIFY2(errors.isEmpty(),
             qPrintable(QStringLiteral("script code threw:\n") + errors.join(u'\n')));
}

void ScreenTestCase::cleanupTestCase()
{
    m_driver.tearDown();
}

bool ScreenTestCase::leaveDuringRequest(const QString &path, const std::function<bool()> &send,
                                        const std::function<bool()> &leave)
{
    EmulatorProcess &emulator = m_driver.emulator();
    const auto fail = [](const QString &why) {
        qWarning("leaveDuringRequest: %s", qPrintable(why));
        return false;
    };
    if (!emulator.hold(path))
        return fail(emulator.lastError());
    if (!send())
        return fail(QStringLiteral("the page did not send its request"));
    if (!QTest::qWaitFor([&] { return emulator.heldCount(path) > 0; }, 10000))
        return fail(QStringLiteral("no request to %1 arrived").arg(path));
    m_driver.clearSnacks();
    if (!leave())
        return fail(QStringLiteral("the page was not left"));
    if (emulator.release(path) < 1)
        return fail(QStringLiteral("the answer to %1 was not held").arg(path));
    // Each control request waits in an event loop of its own for its answer, which comes
    // after the held answer was written: the client has had the chance to take it.
    if (emulator.heldCount(path) != 0)
        return fail(QStringLiteral("answers to %1 are still held").arg(path));
    m_driver.settle();
    if (m_driver.snackVisible())
        return fail(QStringLiteral("the answer showed \"%1\" after the page was left")
                        .arg(m_driver.snackText()));
    return true;
}
