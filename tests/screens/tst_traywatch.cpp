// The tray watch and reading offline in the real window, against the emulator and a stand-in
// notification service on the test's own session bus: the profile page's switch, the window
// closed with the program still running, a capture added in the cloud told by a notification
// whose click brings the window back with the camera's gallery; with the cloud out of reach,
// the home and a gallery under the offline banner, and Retry once it is back.
#include "CameraPageTestCase.h"
#include "NotificationStandIn.h"
#include "TestShard.h"
#include "platform/AppSettings.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"
#include "review/OfflineCopy.h"
#include "review/ReviewBook.h"
#include "watch/CameraWatch.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

namespace {
const QString Ridge = QStringLiteral("861234056000101");
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QString PagePath = QStringLiteral("/apiAppMedia/listSDMedias");
} // namespace

class TestTrayWatch : public CameraPageTestCase {
    Q_OBJECT
private Q_SLOTS:
    void profileSwitchKeepsTheProgramInTheTray();
    void notificationOpensTheGallery();
    void offlineBannersAndRetry();
    void signOutEmptiesTheOfflineCopy();
    void looks_data();
    void looks();
};

void TestTrayWatch::profileSwitchKeepsTheProgramInTheTray()
{
    QVERIFY(openSignedIn(QSize(1280, 800)));
    CameraWatch *watch = CameraWatch::instance();
    QVERIFY(watch);
    QVERIFY(!watch->isEnabled());
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    QVERIFY(m_driver.click(shown(QStringLiteral("nav:profile"))));
    QQuickItem *toggle = nullptr;
    QTRY_VERIFY((toggle = shown(QStringLiteral("trayWatchSwitch"))) != nullptr);
    shoot(QStringLiteral("profile-traywatch-off"));
    QVERIFY(m_driver.click(toggle));
    QTRY_VERIFY(watch->isEnabled());
    QVERIFY(watch->isRunning());
    // Xvfb has no tray: the user hears that the window comes back through a notification only.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        QVERIFY(waitForMessage(QStringLiteral("There is no system tray on this desktop")));
    QVERIFY(AppSettings().trayWatch());
    // Closing the window now leaves the program in the tray.
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    QVERIFY(shown(QStringLiteral("watchIntervalBox")));
    shoot(QStringLiteral("profile-traywatch-on"));
    QVERIFY(m_driver.click(toggle));
    QTRY_VERIFY(!watch->isEnabled());
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
}

void TestTrayWatch::notificationOpensTheGallery()
{
    NotificationStandIn notifications;
    QVERIFY2(notifications.start(), qPrintable(notifications.error()));
    QVERIFY(openSignedIn(QSize(1280, 800)));
    CameraWatch *watch = CameraWatch::instance();
    QSignalSpy finished(watch, &CameraWatch::refreshFinished);
    watch->setEnabled(true);
    QVERIFY(finished.wait(30000));

    QQuickWindow *window = m_driver.window();
    window->close();
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(m_driver.emulator().addCaptures(Ridge, 3));
    QSignalSpy notified(&notifications, &NotificationStandIn::notified);
    QVERIFY(watch->refreshNow());
    QVERIFY(notified.wait(30000));
    const NotificationStandIn::Shown note = notifications.shown().constLast();
    QCOMPARE(note.summary, QStringLiteral("Ridge Trail North: 3 new captures"));
    QCOMPARE(note.actions.first(), QStringLiteral("default"));

    notifications.click(note.id);
    QTRY_VERIFY(window->isVisible());
    QQuickItem *gallery = waitForPage(QStringLiteral("galleryScreen"), 20000);
    QVERIFY(gallery);
    QCOMPARE(gallery->property("imei").toString(), Ridge);
    QCOMPARE(gallery->property("cameraName").toString(), QStringLiteral("Ridge Trail North"));
    // Heard of: the next capture counts afresh.
    QCOMPARE(watch->ledger().pendingCaptures(Ridge), 0);
    watch->setEnabled(false);
}

void TestTrayWatch::offlineBannersAndRetry()
{
    // A first run fetches the list and a gallery's first page, which the next run reads offline.
    QVERIFY(openSignedIn(QSize(1280, 800)));
    QQuickItem *gallery = m_driver.openPage(QStringLiteral("GalleryScreen"),
                                            {{"imei", Ridge}, {"cameraName", "Ridge Trail North"}});
    QVERIFY(gallery);
    QTRY_VERIFY(!m_driver.emulator().requestsTo(PagePath).isEmpty() &&
                !gallery->property("loading").toBool());
    m_driver.close();

    QVERIFY(m_driver.emulator().setFault({{"path", ListPath}, {"drop", true}}));
    QVERIFY(m_driver.emulator().setFault({{"path", PagePath}, {"drop", true}}));
    QString error;
    QVERIFY2(m_driver.open(&error), qPrintable(error));
    m_driver.window()->resize(1280, 800);
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.gateStage() == QLatin1String("desktop"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(cameras()->isOffline(), 20000);
    QCOMPARE(cameras()->cameras().size(), 13);
    QQuickItem *banner = nullptr;
    QTRY_VERIFY((banner = shown(QStringLiteral("homeOfflineBanner"))) != nullptr);
    QVERIFY(banner->property("text").toString().startsWith(
        QStringLiteral("Offline — showing what was last fetched at ")));
    shoot(QStringLiteral("home-offline"));

    gallery = m_driver.openPage(QStringLiteral("GalleryScreen"),
                                {{"imei", Ridge}, {"cameraName", "Ridge Trail North"}});
    QVERIFY(gallery);
    QQuickItem *galleryBanner = nullptr;
    QTRY_VERIFY((galleryBanner = shown(QStringLiteral("galleryOfflineBanner"))) != nullptr);
    shoot(QStringLiteral("gallery-offline"));

    // The cloud is back: Retry on the gallery's banner, then on the home's.
    m_driver.emulator().clearFaults();
    QVERIFY(m_driver.click(shown(QStringLiteral("offlineRetryButton"), galleryBanner)));
    QTRY_VERIFY(!galleryBanner->isVisible());
    m_driver.key(Qt::Key_Escape);
    QTRY_COMPARE(m_driver.depth(), 1);
    banner = shown(QStringLiteral("homeOfflineBanner"));
    QVERIFY(banner);
    QVERIFY(m_driver.click(shown(QStringLiteral("offlineRetryButton"), banner)));
    QTRY_VERIFY(!cameras()->isOffline());
    QTRY_VERIFY(!banner->isVisible());
}

void TestTrayWatch::signOutEmptiesTheOfflineCopy()
{
    QVERIFY(openSignedIn(QSize(1280, 800)));
    ReviewBook *book = ReviewBook::instance();
    QVERIFY(book);
    QTRY_VERIFY(OfflineCopy(book).list().has_value());
    QVERIFY(OfflineCopy(book).bytes() > 0);
    AuthProvider *session = m_driver.qmlSession();
    QSignalSpy loggedOut(session, &AuthProvider::logoutFinished);
    session->logout();
    QTRY_COMPARE_WITH_TIMEOUT(loggedOut.size(), 1, 20000);
    QCOMPARE(OfflineCopy(book).bytes(), 0);
}

void TestTrayWatch::looks_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("desktop") << QSize(1280, 800);
    QTest::newRow("narrow") << QSize(420, 800);
}

// The offline banner over the home and the tray watch's lines on the profile page, in each
// theme and language, for the eye (ZZ_SCREENSHOT_DIR).
void TestTrayWatch::looks()
{
    QFETCH(QSize, size);
    const bool desktop = size.width() >= 1100;
    QVERIFY(forEachLook([&] { return openSignedIn(size); },
                        [&](const QString &suffix) {
                            QVERIFY(m_driver.emulator().setFault(
                                {{"path", ListPath}, {"drop", true}}));
                            cameras()->fetchCameras();
                            QTRY_VERIFY(cameras()->isOffline());
                            QTRY_VERIFY(shown(QStringLiteral("homeOfflineBanner")));
                            shoot(QStringLiteral("home-offline") + suffix);
                            CameraWatch::instance()->setEnabled(true);
                            QVERIFY(m_driver.click(shown(desktop ? QStringLiteral("nav:profile")
                                                                 : QStringLiteral("profileButton"))));
                            QTRY_VERIFY(shown(QStringLiteral("watchIntervalBox")));
                            shoot(QStringLiteral("profile-traywatch") + suffix);
                            CameraWatch::instance()->setEnabled(false);
                            m_driver.emulator().clearFaults();
                        }));
}

ZZ_TEST_MAIN(TestTrayWatch)
#include "tst_traywatch.moc"
