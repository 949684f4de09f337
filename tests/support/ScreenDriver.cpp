#include "ScreenDriver.h"

#include "base/AppConfig.h"
#include "platform/CredentialStore.h"
#include "providers/AuthProvider.h"
#include "ui/AppRoot.h"
#include "ui/SnackQueue.h"
#include "video/VideoRuntime.h"

#include <QEventLoop>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// The window as main() builds it has the video player's module, which the media pages
// import.
Q_IMPORT_QML_PLUGIN(ZerozizVideoPlugin)
// The add-camera page opens the scanner page of this module, as in the program.
Q_IMPORT_QML_PLUGIN(ZerozizScannerPlugin)

namespace {

QQuickItem *findAny(QQuickItem *scope, const QString &objectName)
{
    if (!scope)
        return nullptr;
    if (scope->objectName() == objectName)
        return scope;
    const QList<QQuickItem *> children = scope->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findAny(child, objectName))
            return found;
    }
    return nullptr;
}

bool waitForStored(const std::function<void(QObject *, std::function<void(bool)>)> &start)
{
    bool done = false;
    bool ok = false;
    QObject context;
    start(&context, [&](bool success) {
        ok = success;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 10000);
    return ok;
}

} // namespace

QQuickItem *findVisible(QQuickItem *scope, const QString &objectName)
{
    if (!scope || !scope->isVisible())
        return nullptr;
    if (scope->objectName() == objectName)
        return scope;
    const QList<QQuickItem *> children = scope->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findVisible(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const QString &objectName)
{
    return window ? findAny(window->contentItem(), objectName) : nullptr;
}

QString textOf(const QObject *object, const char *property)
{
    return object ? object->property(property).toString() : QString();
}

ScreenDriver::ScreenDriver() = default;

ScreenDriver::~ScreenDriver()
{
    close();
}

bool ScreenDriver::setUp(QString *error)
{
    // As main() does before the first window: the live view's player needs it.
    VideoRuntime::initialise();
    // The window should not follow the desktop of whoever runs the tests.
    qputenv("ZEROZIZ_COLOR_SCHEME", "light");
    if (!m_setup.start(m_emulator, QStringLiteral("screens-test"), error))
        return false;
    AppConfig config = AppConfig::current();
    config.colorScheme = QStringLiteral("light");
    AppConfig::setCurrent(config);
    return true;
}

void ScreenDriver::tearDown()
{
    close();
    (void)forgetEverything();
    m_emulator.stop();
}

bool ScreenDriver::open(QString *error)
{
    close();
    m_root = std::make_unique<AppRoot>();
    if (!m_root->load()) {
        *error = QStringLiteral("the QML did not load");
        return false;
    }
    QQuickWindow *shown = window();
    if (!shown) {
        *error = QStringLiteral("no window");
        return false;
    }
    shown->requestActivate();
    if (!QTest::qWaitForWindowExposed(shown) || !QTest::qWaitForWindowActive(shown)) {
        *error = QStringLiteral("the window was not shown");
        return false;
    }
    return true;
}

void ScreenDriver::close()
{
    if (!m_root)
        return;
    m_root.reset();
    SnackQueue::instance()->clear();
    // Let deferred deletions of the old window's objects run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QQuickWindow *ScreenDriver::window() const
{
    return m_root ? m_root->window() : nullptr;
}

QQuickItem *ScreenDriver::stack() const
{
    QQuickWindow *shown = window();
    return shown ? findVisible(shown->contentItem(), QStringLiteral("pageStack")) : nullptr;
}

int ScreenDriver::depth() const
{
    QQuickItem *view = stack();
    return view ? view->property("depth").toInt() : -1;
}

bool ScreenDriver::stackBusy() const
{
    QQuickItem *view = stack();
    return view && view->property("busy").toBool();
}

QQuickItem *ScreenDriver::currentPage() const
{
    QQuickItem *view = stack();
    return view ? view->property("currentItem").value<QQuickItem *>() : nullptr;
}

QQuickItem *ScreenDriver::find(const QString &objectName, QQuickItem *scope) const
{
    return findVisible(scope ? scope : currentPage(), objectName);
}

QQuickItem *ScreenDriver::gatePage() const
{
    QQuickWindow *shown = window();
    QQuickItem *gate =
        shown ? findAny(shown->contentItem(), QStringLiteral("authWrapper")) : nullptr;
    return gate ? gate->property("current").value<QQuickItem *>() : nullptr;
}

QString ScreenDriver::gateStage() const
{
    QQuickWindow *shown = window();
    QQuickItem *gate =
        shown ? findAny(shown->contentItem(), QStringLiteral("authWrapper")) : nullptr;
    return textOf(gate, "stage");
}

void ScreenDriver::settle()
{
    // A change made visible is laid out at the next polish; wait for the
    // frame that shows it, so a click lands where the item is drawn.
    QQuickWindow *shown = window();
    if (!shown)
        return;
    // frameSwapped comes from the render thread: a spy would count it there, racing its
    // own end when the wait runs out. The loop hears of it through its event queue.
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    const QMetaObject::Connection swapped = QObject::connect(
        shown, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    shown->update();
    loop.exec();
    QObject::disconnect(swapped);
}

bool ScreenDriver::click(QQuickItem *item)
{
    settle();
    // Under load a list or page may still be opening; wait for it (bounded).
    QPointer<QQuickItem> target(item);
    const bool ready = QTest::qWaitFor(
        [target] {
            return target && target->isVisible() && target->isEnabled() && target->width() > 0 &&
                   target->height() > 0;
        },
        5000);
    if (!ready)
        return false;
    // A list closing or a page sliding in moves the item for a while; click
    // where it comes to rest, not where it was when asked.
    const auto centre = [target] {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    };
    QPointF last = centre();
    for (int stable = 0, round = 0; stable < 2 && round < 40; ++round) {
        QTest::qWait(30);
        if (!target)
            return false;
        const QPointF now = centre();
        stable = now == last ? stable + 1 : 0;
        last = now;
    }
    return clickAt(last);
}

bool ScreenDriver::clickAt(const QPointF &scenePoint)
{
    QQuickWindow *shown = window();
    if (!shown)
        return false;
    settle();
    const QPoint point = scenePoint.toPoint();
    if (!QRect(QPoint(0, 0), shown->size()).contains(point))
        return false;
    // Without a window manager the display can hand the focus elsewhere (to
    // the root window, when another window of the run closed); take it back
    // so that keyboard focus lands where the click puts it.
    if (!shown->isActive()) {
        shown->requestActivate();
        (void)QTest::qWaitForWindowActive(shown, 5000);
    }
    QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

bool ScreenDriver::drag(QQuickItem *item, const QPointF &offset, const std::function<bool()> &until)
{
    QPointer<QQuickItem> target(item);
    settle();
    if (!window() || !QTest::qWaitFor([target] { return target && target->isVisible(); }, 5000))
        return false;
    return dragAt(target->mapToScene(QPointF(target->width() / 2, target->height() / 2)), offset,
                  until);
}

bool ScreenDriver::dragAt(const QPointF &scenePoint, const QPointF &offset,
                          const std::function<bool()> &until)
{
    QQuickWindow *shown = window();
    const QPoint start = scenePoint.toPoint();
    if (!shown || !QRect(QPoint(0, 0), shown->size()).contains(start))
        return false;
    if (!shown->isActive()) {
        shown->requestActivate();
        (void)QTest::qWaitForWindowActive(shown, 5000);
    }
    constexpr int Steps = 24;
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= Steps; ++step)
        QTest::mouseMove(shown, start + (offset * step / Steps).toPoint(), 15);
    // A pause where it stops, so that a list sees the place it drops at (or scrolls).
    QTest::mouseMove(shown, start + offset.toPoint(), 20);
    bool reached = true;
    if (until)
        reached = QTest::qWaitFor(until, 10000);
    else
        QTest::qWait(50);
    // The events carry QTest's own clock, not the wall clock: only this delay tells a
    // Flickable that the hand held still, so that letting go flings nothing.
    QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, start + offset.toPoint(), 150);
    return reached;
}

void ScreenDriver::type(const QString &text)
{
    // QTest types into a QWindow one character at a time; the tests type ASCII.
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
}

void ScreenDriver::key(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window(), Qt::Key(key), modifiers);
}

bool ScreenDriver::fill(QQuickItem *field, const QString &text)
{
    if (!click(field) || !QTest::qWaitFor([field] { return field->hasActiveFocus(); }, 5000))
        return false;
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window(), Qt::Key_Backspace);
    type(text);
    return textOf(field) == text;
}

bool ScreenDriver::screenshot(const QString &name)
{
    const QString dir = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window())
        return true;
    // Animations (a page sliding in, a popup rising) and tiles on their way come to rest.
    QTest::qWait(600);
    settle();
    return window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString ScreenDriver::snackText() const
{
    return SnackQueue::instance()->isVisible() ? SnackQueue::instance()->text() : QString();
}

bool ScreenDriver::snackVisible() const
{
    QQuickWindow *shown = window();
    QQuickItem *bar = shown ? findAny(shown->contentItem(), QStringLiteral("snackBar")) : nullptr;
    return bar && bar->isVisible() && SnackQueue::instance()->isVisible();
}

void ScreenDriver::clearSnacks()
{
    SnackQueue::instance()->clear();
}

bool ScreenDriver::forgetEverything()
{
    const bool removed = waitForStored([](QObject *context, std::function<void(bool)> done) {
        CredentialStore::instance().removeToken(context,
                                                [done](bool ok, const QString &) { done(ok); });
    });
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zeroziz"),
                       QStringLiteral("Zeroziz Native"));
    settings.clear();
    settings.sync();
    return removed;
}

AuthProvider *ScreenDriver::qmlSession() const
{
    // The session the screens see, asked of their engine.
    QQuickItem *gate = findItem(window(), QStringLiteral("authWrapper"));
    QQmlEngine *engine = gate ? qmlEngine(gate) : nullptr;
    if (!engine)
        return nullptr;
    return engine->singletonInstance<AuthProvider *>(
        qmlTypeId("Zeroziz.Core", 1, 0, "AuthProvider"));
}

bool ScreenDriver::signIn(const QString &email, const QString &password)
{
    AuthProvider *session = qmlSession();
    if (!session || !QTest::qWaitFor([session] { return !session->isChecking(); }, 10000))
        return false;
    session->login(email, password);
    return QTest::qWaitFor(
        [this] {
            const QString stage = gateStage();
            return signedIn() && (stage == u"desktop" || stage == u"mobile");
        },
        20000);
}

QQuickItem *ScreenDriver::openPage(const QString &page, const QVariantMap &properties)
{
    QPointer<QQuickItem> opened(m_root ? m_root->openPage(page, properties) : nullptr);
    if (!opened) {
        qWarning() << "openPage: the window opened no page" << page;
        return nullptr;
    }
    if (!QTest::qWaitFor([&] { return !opened || (!stackBusy() && currentPage() == opened); },
                         10000))
        return nullptr;
    return opened;
}

bool ScreenDriver::signedIn() const
{
    if (!m_root)
        return false;
    AuthProvider *session = qmlSession();
    return session && session->isLoggedIn();
}
