#include "AppRoot.h"

#include "base/AppConfig.h"
#include "base/ProgramLog.h"
#include "l10n/AppLocalizations.h"
#include "platform/SystemAppearance.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"
#include "review/ReviewBook.h"
#include "theme/AppColorScheme.h"
#include "theme/ThemeProvider.h"
#include "ui/AssetImageProvider.h"
#include "ui/FirstScreenProbe.h"
#include "ui/FontLoader.h"
#include "ui/FrostedGlass.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <atomic>

AppRoot::AppRoot()
    : m_appearance(std::make_unique<SystemAppearance>()),
      m_theme(std::make_unique<ThemeProvider>(m_appearance.get())),
      m_auth(std::make_unique<AuthProvider>(nullptr)),
      m_cameras(std::make_unique<CameraProvider>(nullptr)),
      m_review(std::make_unique<ReviewBook>(nullptr))
{
    ThemeProvider::setInstance(m_theme.get());
    AuthProvider::setInstance(m_auth.get());
    CameraProvider::setInstance(m_cameras.get());
    ReviewBook::setInstance(m_review.get());
    // The marks are the signed-in user's, at the service signed in to.
    const auto followSession = [this] {
        m_review->setAccount(m_auth->isLoggedIn()
                                 ? ReviewBook::accountKey(AppConfig::current().apiBaseUrl,
                                                          m_auth->userInfo())
                                 : QString());
    };
    connect(m_auth.get(), &AuthProvider::isLoggedInChanged, m_review.get(), followSession);
    connect(m_auth.get(), &AuthProvider::userInfoChanged, m_review.get(), followSession);
    followSession();
    // Made before the first window, so Qt's own controls come up translated.
    AppLocalizations::instance();
    // The pictures one account saw (thumbnails, previews, avatars) are not left on disk for
    // the next one to sign in here.
    connect(m_auth.get(), &AuthProvider::logoutFinished, this,
            [this] { m_networkFactory.clear(); });

    // The typeface is registered on a worker thread while the QML compiles;
    // load() makes it the application font before the window is built.
    m_interFamily = std::async(std::launch::async, &FontLoader::registerInter);
    // The colour schemes follow from the seed colour by some thousand colour-space
    // conversions; the first binding that reads a colour would otherwise wait for them.
    m_schemes = std::async(std::launch::async, [] {
        AppColorScheme::light();
        AppColorScheme::dark();
    });
    // The OpenGL driver is loaded by VideoRuntime::initialise() on this thread before the root
    // is made: a context of its own on a worker would only add a GL context and its objects in a
    // thread that ends without an event loop, which Qt's clean-up at exit cannot rely on.

    // Once per process: the style cannot change after the first QML with
    // controls was loaded (tests build several roots).
    if (QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
}

AppRoot::~AppRoot()
{
    m_engine.reset();
    // A worker still running ends before what it uses goes.
    if (m_schemes.valid())
        m_schemes.wait();
    ReviewBook::setInstance(nullptr);
    CameraProvider::setInstance(nullptr);
    AuthProvider::setInstance(nullptr);
    ThemeProvider::setInstance(nullptr);
}

bool AppRoot::load()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Pictures and map tiles go through managers that keep a disk cache.
    m_engine->setNetworkAccessManagerFactory(&m_networkFactory);
    auto *assets = new AssetImageProvider;
    m_engine->addImageProvider(QString::fromLatin1(AssetImageProvider::ProviderId), assets);
    // The login screen's photograph, the largest picture of the first screen,
    // decodes on a worker thread while the QML compiles.
    assets->prefetch(QStringLiteral("images/forest_bg.jpg"), QSize(1600, 0));
    // And its frosted copy, behind the sign-in card.
    assets->prefetchFrosted(QStringLiteral("images/forest_bg.jpg"),
                            FrostedGlass::PhotoPointsPerPixel);
    bool failed = false;
    QObject::connect(m_engine.get(), &QQmlApplicationEngine::objectCreationFailed, this,
                     [&failed] { failed = true; });

    // The QML compiles on the engine's loader thread while the stored session
    // is looked up (a few D-Bus round trips that need this thread's event
    // loop). The window is built once both are done, so that its first frame
    // shows the login screen or the home layout rather than the progress
    // indicator; a credential store slower than SessionWaitMs gets the
    // indicator. The start gate's own check then finds the answer.
    const QUrl main(QString::fromLatin1(MainQmlUrl));
    QQmlComponent compiled(m_engine.get());
    compiled.loadUrl(main, QQmlComponent::Asynchronous);
    m_auth->checkLoginStatus();
    {
        QEventLoop loop;
        connect(&compiled, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
        connect(m_auth.get(), &AuthProvider::checkFinished, &loop, &QEventLoop::quit);
        while (compiled.isLoading())
            loop.exec();
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(SessionWaitMs);
        while (m_auth->isChecking() && deadline.isActive())
            loop.exec();
    }

    // The application font, so that plain Text items use Inter as well as the
    // controls; Chinese glyphs fall back to a system font.
    const QString family = m_interFamily.valid() ? m_interFamily.get() : QString();
    if (!family.isEmpty()) {
        QFont font = QGuiApplication::font();
        font.setFamily(family);
        QGuiApplication::setFont(font);
    }

    m_engine->load(main);
    if (failed || m_engine->rootObjects().isEmpty())
        return false;
    if (qEnvironmentVariableIsSet("ZEROZIZ_SCREENSHOT"))
        scheduleScreenshot();
    if (qEnvironmentVariableIsSet(FirstScreenProbe::EnvironmentVariable) && window())
        new FirstScreenProbe(window(), this);
    return true;
}

QQuickWindow *AppRoot::window() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
}

QQuickItem *AppRoot::openPage(const QString &page, const QVariantMap &properties)
{
    QQuickWindow *shown = window();
    QQmlContext *context = shown ? qmlContext(shown) : nullptr;
    if (!context)
        return nullptr;
    // The singleton as the window's own QML sees it.
    QQmlExpression lookUp(context, shown, QStringLiteral("Navigator"));
    QObject *navigator = lookUp.evaluate().value<QObject *>();
    QVariant opened;
    if (!navigator ||
        !QMetaObject::invokeMethod(navigator, "open", Q_RETURN_ARG(QVariant, opened),
                                   Q_ARG(QVariant, page), Q_ARG(QVariant, properties),
                                   Q_ARG(QVariant, QVariant())))
        return nullptr;
    return opened.value<QQuickItem *>();
}

void AppRoot::scheduleScreenshot()
{
    const QString path = qEnvironmentVariable("ZEROZIZ_SCREENSHOT");
    const QString route = qEnvironmentVariable("ZEROZIZ_SCREENSHOT_ROUTE");
    bool delayOk = false;
    int delayMs = qEnvironmentVariableIntValue("ZEROZIZ_SCREENSHOT_DELAY_MS", &delayOk);
    if (!delayOk || delayMs <= 0)
        delayMs = 1500;

    QQuickWindow *shown = window();
    // ZEROZIZ_SCREENSHOT_SIZE=WIDTHxHEIGHT sets the window size first.
    const QStringList size =
        qEnvironmentVariable("ZEROZIZ_SCREENSHOT_SIZE").split(QLatin1Char('x'));
    if (shown && size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
        shown->resize(size[0].toInt(), size[1].toInt());
    if (!route.isEmpty() && shown && !openPage(route))
        ProgramLog::write(QStringLiteral("Screenshot: no page ") + route);
    const QStringList clicks = qEnvironmentVariable("ZEROZIZ_SCREENSHOT_CLICKS")
                                   .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    clickThenShoot(clicks, path, delayMs);
}

namespace {

QQuickItem *shownItemNamed(QQuickItem *scope, const QString &name)
{
    if (!scope || !scope->isVisible())
        return nullptr;
    if (scope->objectName() == name && scope->isEnabled() && scope->width() > 0)
        return scope;
    const QList<QQuickItem *> children = scope->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = shownItemNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

void AppRoot::clickThenShoot(QStringList names, const QString &path, int delayMs, int waitedMs)
{
    constexpr int PollMs = 100;
    constexpr int GiveUpMs = 20000;
    QQuickWindow *shown = window();
    if (shown && !names.isEmpty()) {
        QQuickItem *target = shownItemNamed(shown->contentItem(), names.constFirst());
        if (!target) {
            if (waitedMs < GiveUpMs) {
                QTimer::singleShot(PollMs, this, [this, names, path, delayMs, waitedMs] {
                    clickThenShoot(names, path, delayMs, waitedMs + PollMs);
                });
                return;
            }
            ProgramLog::write(QStringLiteral("Screenshot: nothing to click named ") +
                              names.constFirst());
        } else {
            const QPointF point =
                target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            const QPointF global = shown->mapToGlobal(point);
            QMouseEvent press(QEvent::MouseButtonPress, point, point, global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(shown, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, point, point, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(shown, &release);
        }
        names.removeFirst();
        // What the click opens takes a moment to slide or fade in.
        QTimer::singleShot(500, this,
                           [this, names, path, delayMs] { clickThenShoot(names, path, delayMs); });
        return;
    }
    // The start gate first looks for a stored session and then builds its page in the
    // background, which takes as long as the machine takes; the delay counts from then.
    if (shown && FirstScreenProbe::completeStage(shown).isEmpty() && waitedMs < GiveUpMs) {
        QTimer::singleShot(PollMs, this, [this, path, delayMs, waitedMs] {
            clickThenShoot({}, path, delayMs, waitedMs + PollMs);
        });
        return;
    }
    QTimer::singleShot(delayMs, this, [this, path] {
        QQuickWindow *shown = window();
        const QImage image = shown ? shown->grabWindow() : QImage();
        const bool saved = !image.isNull() && image.save(path);
        ProgramLog::write(saved ? QStringLiteral("Screenshot written to ") + path
                                : QStringLiteral("Screenshot could not be written to ") + path);
        QCoreApplication::exit(saved ? 0 : 1);
    });
}
