// The program's window as main() builds it: the start gate between the login
// screen and the home layouts, by session and by width; the named routes on
// the page stack and closing them; the snack messages; the theme switch; the account's
// pictures leaving the disk at logout.
#include "ScreenTestCase.h"
#include "platform/NetworkCacheFactory.h"
#include "providers/AuthProvider.h"
#include "theme/ThemeProvider.h"
#include "ui/SnackQueue.h"

#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

class TestShellWindow : public ScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void firstStartChecksThenShowsLogin();
    void signInSwitchesToHomeAndLogoutBack();
    void homeLayoutFollowsWidth();
    void storedSessionOpensHome();
    void routesOpenAndClose_data();
    void routesOpenAndClose();
    void snackMessageAtTheBottom();
    void themeChangeReachesTheWindow();

private:
    bool signInThroughScreen();
};

// The addresses of the cloud's pictures (thumbnails, previews, avatars, camera pictures) in
// the picture cache below `folder`.
static QStringList cachedAccountPictures(const QString &folder)
{
    QNetworkDiskCache cache;
    cache.setCacheDirectory(folder);
    QStringList found;
    QDirIterator it(folder, {"*.d"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QUrl url = cache.fileMetaData(it.next()).url();
        if (url.path().startsWith(QLatin1String("/files/")))
            found.append(url.toString());
    }
    return found;
}

bool TestShellWindow::signInThroughScreen()
{
    if (!QTest::qWaitFor([this] { return m_driver.gateStage() == QLatin1String("login"); }, 10000))
        return false;
    QQuickItem *email = m_driver.find(QStringLiteral("emailField"));
    QQuickItem *password = m_driver.find(QStringLiteral("passwordField"));
    if (!m_driver.fill(email, QStringLiteral("demo@zeroziz.com")) ||
        !m_driver.fill(password, QStringLiteral("Demo1234"))) {
        qWarning("could not fill in the form: %s", qPrintable(textOf(email)));
        return false;
    }
    if (!m_driver.click(m_driver.find(QStringLiteral("signInButton")))) {
        qWarning("could not press the sign-in button");
        return false;
    }
    if (!QTest::qWaitFor([this] { return m_driver.signedIn(); }, 20000)) {
        qWarning("not signed in; stage %s, message \"%s\", %d sign-in requests",
                 qPrintable(m_driver.gateStage()), qPrintable(m_driver.snackText()),
                 int(m_driver.emulator().requestsTo(QStringLiteral("/apiAppUser/login")).size()));
        return false;
    }
    return true;
}

void TestShellWindow::firstStartChecksThenShowsLogin()
{
    QString error;
    QVERIFY2(m_driver.open(&error), qPrintable(error));
    QCOMPARE(m_driver.window()->title(), QStringLiteral("Zeroziz Native"));
    QCOMPARE(m_driver.depth(), 1);
    QTRY_COMPARE(m_driver.gateStage(), QStringLiteral("login"));
    QVERIFY(m_driver.find(QStringLiteral("loginScreen")));
    QVERIFY(!m_driver.signedIn());
}

void TestShellWindow::signInSwitchesToHomeAndLogoutBack()
{
    QString error;
    QVERIFY2(m_driver.open(&error), qPrintable(error));
    QVERIFY(signInThroughScreen());
    QTRY_COMPARE(m_driver.gateStage(), QStringLiteral("desktop"));
    QTRY_VERIFY(m_driver.find(QStringLiteral("desktopHome")));
    QVERIFY(!m_driver.find(QStringLiteral("loginScreen")));

    // A picture of the account, fetched as the screens fetch theirs: it is on disk now.
    QQmlEngine *engine = qmlEngine(m_driver.find(QStringLiteral("desktopHome")));
    QVERIFY(engine && engine->networkAccessManager());
    std::unique_ptr<QNetworkReply> avatar(engine->networkAccessManager()->get(
        QNetworkRequest(m_driver.emulator().url(QStringLiteral("/files/avatars/demo-owner.png")))));
    QSignalSpy fetched(avatar.get(), &QNetworkReply::finished);
    QVERIFY(fetched.wait(20000));
    QCOMPARE(avatar->error(), QNetworkReply::NoError);
    avatar.reset();
    const QString cache = NetworkCacheFactory().directory();
    QTRY_VERIFY(!cachedAccountPictures(cache).isEmpty());

    // Signing out anywhere ends the session; the gate alone goes back.
    QVERIFY(m_driver.qmlSession());
    m_driver.qmlSession()->logout();
    QTRY_COMPARE(m_driver.gateStage(), QStringLiteral("login"));
    QTRY_VERIFY(m_driver.find(QStringLiteral("loginScreen")));
    QVERIFY(!m_driver.signedIn());
    // And the account's pictures left the disk with it (map tiles may stay).
    QCOMPARE(cachedAccountPictures(cache), QStringList());
}

void TestShellWindow::homeLayoutFollowsWidth()
{
    QString error;
    QVERIFY2(m_driver.open(&error), qPrintable(error));
    QQuickWindow *window = m_driver.window();
    window->resize(1200, 800);
    QVERIFY(signInThroughScreen());
    QTRY_VERIFY(m_driver.find(QStringLiteral("desktopHome")));
    QPointer<QQuickItem> desktop = m_driver.gatePage();

    window->resize(1000, 800);
    QTRY_VERIFY(m_driver.find(QStringLiteral("mapScreen")));
    QPointer<QQuickItem> mobile = m_driver.gatePage();
    QVERIFY(mobile != desktop);

    window->resize(1100, 800);
    QTRY_VERIFY(m_driver.find(QStringLiteral("desktopHome")));
    // A fresh desktop page, not the first one kept aside.
    QVERIFY(m_driver.gatePage() != desktop.data());
    QTRY_VERIFY(!desktop);

    window->resize(1099, 800);
    QTRY_VERIFY(m_driver.find(QStringLiteral("mapScreen")));
}

void TestShellWindow::storedSessionOpensHome()
{
    QString error;
    QVERIFY2(m_driver.open(&error), qPrintable(error));
    QVERIFY(signInThroughScreen());
    m_driver.close();

    QVERIFY2(m_driver.open(&error), qPrintable(error));
    // Straight from checking to the home layout: the login screen never shows.
    bool sawLogin = false;
    QVERIFY(QTest::qWaitFor(
        [&] {
            sawLogin = sawLogin || m_driver.gateStage() == QLatin1String("login");
            return m_driver.gateStage() == QLatin1String("desktop");
        },
        10000));
    QVERIFY(!sawLogin);
}

void TestShellWindow::routesOpenAndClose_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("closeBy");

    QTest::newRow("register, Escape") << "registerLink"
                                      << "registerScreen"
                                      << "escape";
    QTest::newRow("register, back arrow") << "registerLink"
                                          << "registerScreen"
                                          << "backButton";
    QTest::newRow("register, link") << "registerLink"
                                    << "registerScreen"
                                    << "backLink";
    QTest::newRow("reset, Escape") << "forgotPasswordLink"
                                   << "forgotPasswordScreen"
                                   << "escape";
    QTest::newRow("reset, back arrow") << "forgotPasswordLink"
                                       << "forgotPasswordScreen"
                                       << "backButton";
    QTest::newRow("reset, link") << "forgotPasswordLink"
                                 << "forgotPasswordScreen"
                                 << "backLink";
}

void TestShellWindow::routesOpenAndClose()
{
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(QString, closeBy);

    QString error;
    QVERIFY2(m_driver.open(&error), qPrintable(error));
    QTRY_COMPARE(m_driver.gateStage(), QStringLiteral("login"));
    QVERIFY(m_driver.click(m_driver.find(link)));
    QTRY_COMPARE(m_driver.depth(), 2);
    QTRY_VERIFY(!m_driver.stackBusy());
    QCOMPARE(m_driver.currentPage()->objectName(), page);

    // Escape works with the keyboard in a field, too.
    QVERIFY(m_driver.fill(m_driver.find(QStringLiteral("emailField")), QStringLiteral("x@y.z")));
    if (closeBy == QLatin1String("escape"))
        m_driver.key(Qt::Key_Escape);
    else
        QVERIFY(m_driver.click(m_driver.find(closeBy)));
    QTRY_COMPARE(m_driver.depth(), 1);
    QTRY_VERIFY(!m_driver.stackBusy());
    QVERIFY(m_driver.find(QStringLiteral("loginScreen")));
    // Escape on the login screen itself does nothing.
    m_driver.key(Qt::Key_Escape);
    QCOMPARE(m_driver.depth(), 1);
}

void TestShellWindow::snackMessageAtTheBottom()
{
    QString error;
    QVERIFY2(m_driver.open(&error), qPrintable(error));
    SnackQueue::instance()->show(QStringLiteral("Hello <b>there</b>"), QStringLiteral("error"),
                                 300);
    QQuickWindow *window = m_driver.window();
    QQuickItem *bar = findItem(window, QStringLiteral("snackBar"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    QQuickItem *label = findItem(window, QStringLiteral("snackText"));
    QCOMPARE(textOf(label), QStringLiteral("Hello <b>there</b>"));
    const QRectF onScreen = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    QVERIFY(onScreen.bottom() <= window->height());
    QVERIFY(onScreen.top() > window->height() * 0.75);
    QTRY_VERIFY(!bar->isVisible());
}

void TestShellWindow::themeChangeReachesTheWindow()
{
    QString error;
    QVERIFY2(m_driver.open(&error), qPrintable(error));
    QQuickWindow *window = m_driver.window();
    ThemeProvider *theme = ThemeProvider::create(nullptr, nullptr);
    QTRY_COMPARE(window->color(), QColor(Qt::white));
    theme->toggleTheme(true);
    QTRY_COMPARE(window->property("appliedDark").toBool(), true);
    QTRY_COMPARE(window->color(), QColor(QStringLiteral("#121212")));
    theme->toggleTheme(false);
    QTRY_COMPARE(window->property("appliedDark").toBool(), false);
    QTRY_COMPARE(window->color(), QColor(Qt::white));
}

QTEST_MAIN(TestShellWindow)
#include "tst_shellwindow.moc"
