// The tray watch against the emulator: the first refresh learns, later ones tell new captures,
// a camera gone stale and a battery fallen low; a failing cloud backs it off; one refresh at a
// time; sign-out stops it and drops what was under way.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "l10n/AppLocalizations.h"
#include "platform/AppSettings.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"
#include "watch/CameraWatch.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QString PagePath = QStringLiteral("/apiAppMedia/listSDMedias");
const QString Ridge = QStringLiteral("861234056000101");
constexpr int DemoCameras = 13;
using Kind = WatchNotice::Kind;
} // namespace

class TestCameraWatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstRefreshLearnsLaterOnesTell();
    void conditionTurns_data();
    void conditionTurns();
    void noticeTitles_data();
    void noticeTitles();
    void pausedTellsNothing();
    void failingCloudBacksOff_data();
    void failingCloudBacksOff();
    void oneRefreshAtATime();
    void signOutStopsIt();
    void switchIsRemembered();

private:
    // A watch switched on for the signed-in demo account, after its first refresh.
    bool startWatch();
    bool refresh(bool expectSuccess = true);
    QList<WatchNotice> notices() const;

    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<CameraProvider> m_cameras;
    std::unique_ptr<CameraWatch> m_watch;
    std::unique_ptr<QSignalSpy> m_notices;
};

void TestCameraWatch::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("camera-watch-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestCameraWatch::init()
{
    QVERIFY(m_emulator.reset());
    AppSettings settings;
    settings.setTrayWatch(false);
    settings.setWatchIntervalMinutes(10);
    settings.sync();
    m_auth = std::make_unique<AuthProvider>(nullptr);
    QVERIFY(TestSession::signIn(*m_auth, QStringLiteral("demo@zeroziz.com"),
                                QStringLiteral("Demo1234")));
    m_cameras = std::make_unique<CameraProvider>(nullptr);
    m_watch = std::make_unique<CameraWatch>(m_auth.get(), m_cameras.get(), nullptr);
    m_notices = std::make_unique<QSignalSpy>(m_watch.get(), &CameraWatch::noticeRaised);
    m_emulator.clearRequests();
}

void TestCameraWatch::cleanup()
{
    m_notices.reset();
    m_watch.reset();
    m_cameras.reset();
    m_auth.reset();
    m_emulator.clearFaults();
    m_emulator.release();
}

void TestCameraWatch::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

bool TestCameraWatch::startWatch()
{
    QSignalSpy finished(m_watch.get(), &CameraWatch::refreshFinished);
    m_watch->setEnabled(true);
    if (!m_watch->isRunning() || !m_watch->isRefreshing())
        return false;
    if (!finished.wait(20000) || !finished.first().first().toBool())
        return false;
    // The first page of every camera was looked at.
    return m_emulator.requestsTo(PagePath).size() == DemoCameras;
}

bool TestCameraWatch::refresh(bool expectSuccess)
{
    QSignalSpy finished(m_watch.get(), &CameraWatch::refreshFinished);
    if (!m_watch->refreshNow())
        return false;
    return finished.wait(20000) && finished.first().first().toBool() == expectSuccess;
}

QList<WatchNotice> TestCameraWatch::notices() const
{
    QList<WatchNotice> list;
    for (const QList<QVariant> &signal : *m_notices)
        list.append(signal.first().value<WatchNotice>());
    return list;
}

void TestCameraWatch::firstRefreshLearnsLaterOnesTell()
{
    QVERIFY(startWatch());
    // The demo has low batteries and stale cameras from the start: none of that is news.
    QVERIFY(notices().isEmpty());
    QVERIFY(refresh());
    QVERIFY(notices().isEmpty());

    QVERIFY(m_emulator.addCaptures(Ridge, 3));
    QVERIFY(refresh());
    QCOMPARE(notices().size(), 1);
    const WatchNotice first = notices().constFirst();
    QCOMPARE(first.imei, Ridge);
    QCOMPARE(first.kind, Kind::NewCaptures);
    QCOMPARE(first.count, 3);
    QCOMPARE(first.cameraName, QStringLiteral("Ridge Trail North"));

    // Until the user hears of them, later ones add up in a notice that replaces it.
    QVERIFY(m_emulator.addCaptures(Ridge, 2, QStringLiteral("video")));
    QVERIFY(refresh());
    QCOMPARE(notices().size(), 2);
    QCOMPARE(notices().at(1).count, 5);
    QCOMPARE(notices().at(1).key(), first.key());

    m_watch->acknowledge(Ridge);
    QVERIFY(m_emulator.addCaptures(Ridge, 1));
    QVERIFY(refresh());
    QCOMPARE(notices().size(), 3);
    QCOMPARE(notices().at(2).count, 1);
    // Nothing more arrived: nothing more is told.
    QVERIFY(refresh());
    QCOMPARE(notices().size(), 3);
}

void TestCameraWatch::conditionTurns_data()
{
    QTest::addColumn<QJsonObject>("camera");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::newRow("battery fell") << QJsonObject{{"mainBatPercent", 12}} << int(Kind::BatteryLow)
                                  << 12;
    QTest::newRow("went stale") << QJsonObject{{"reportTime", "2026-01-02 03:04:05"}}
                                << int(Kind::Stale) << 0;
}

void TestCameraWatch::conditionTurns()
{
    QFETCH(QJsonObject, camera);
    QFETCH(int, kind);
    QFETCH(int, count);
    QVERIFY(startWatch());
    QVERIFY(m_emulator.updateDevice(Ridge, {{"camera", camera}}));
    QVERIFY(refresh());
    QCOMPARE(notices().size(), 1);
    QCOMPARE(int(notices().constFirst().kind), kind);
    QCOMPARE(notices().constFirst().count, count);
    QCOMPARE(notices().constFirst().imei, Ridge);
    // Told once while it lasts.
    QVERIFY(refresh());
    QCOMPARE(notices().size(), 1);
}

void TestCameraWatch::noticeTitles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("captures") << int(Kind::NewCaptures) << 3
                              << "Ridge Trail North: 3 new captures"
                              << "Ridge Trail North：3 条新拍摄";
    QTest::newRow("one capture") << int(Kind::NewCaptures) << 1
                                 << "Ridge Trail North: 1 new capture"
                                 << "Ridge Trail North：1 条新拍摄";
    QTest::newRow("stale") << int(Kind::Stale) << 0
                           << "Ridge Trail North: no report for over 48 hours"
                           << "Ridge Trail North：超过 48 小时未上报";
    QTest::newRow("battery") << int(Kind::BatteryLow) << 20
                             << "Ridge Trail North: battery at 20%"
                             << "Ridge Trail North：电量仅剩 20%";
}

void TestCameraWatch::noticeTitles()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    const WatchNotice notice{Ridge, QStringLiteral("Ridge Trail North"), Kind(kind), count};
    QCOMPARE(CameraWatch::noticeTitle(notice, StringCatalogue::Language::English), english);
    QCOMPARE(CameraWatch::noticeTitle(notice, StringCatalogue::Language::Chinese), chinese);
}

void TestCameraWatch::pausedTellsNothing()
{
    QVERIFY(startWatch());
    m_watch->setPaused(true);
    QVERIFY(m_emulator.addCaptures(Ridge, 2));
    QVERIFY(m_emulator.updateDevice(Ridge, {{"camera", QJsonObject{{"mainBatPercent", 3}}}}));
    QVERIFY(refresh());
    QVERIFY(notices().isEmpty());
    // What happened while paused is not told afterwards; what comes next is.
    m_watch->setPaused(false);
    QVERIFY(refresh());
    QVERIFY(notices().isEmpty());
    QVERIFY(m_emulator.addCaptures(Ridge, 1));
    QVERIFY(refresh());
    QCOMPARE(notices().size(), 1);
}

void TestCameraWatch::failingCloudBacksOff_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::newRow("HTTP 502") << QJsonObject{{"status", 502}};
    QTest::newRow("connection dropped") << QJsonObject{{"drop", true}};
    QTest::newRow("refused") << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "busy"}}}};
    QTest::newRow("not JSON") << QJsonObject{{"body", "<html>"}, {"contentType", "text/html"}};
}

void TestCameraWatch::failingCloudBacksOff()
{
    QFETCH(QJsonObject, fault);
    QVERIFY(startWatch());
    QCOMPARE(m_watch->scheduledDelayMs(), 10 * WatchSchedule::MinuteMs);
    const int cameras = int(m_cameras->cameras().size());
    fault.insert("path", ListPath);
    QVERIFY(m_emulator.setFault(fault));
    m_emulator.clearRequests();
    for (int minutes : {1, 2, 4}) {
        QVERIFY(refresh(false));
        QCOMPARE(m_watch->scheduledDelayMs(), minutes * WatchSchedule::MinuteMs);
    }
    // No gallery page is asked for without a list, and the list shown stays.
    QCOMPARE(m_emulator.requestsTo(PagePath).size(), 0);
    QCOMPARE(m_cameras->cameras().size(), cameras);
    m_emulator.clearFaults();
    QVERIFY(refresh());
    QCOMPARE(m_watch->failures(), 0);
    QCOMPARE(m_watch->scheduledDelayMs(), 10 * WatchSchedule::MinuteMs);
}

void TestCameraWatch::oneRefreshAtATime()
{
    QVERIFY(startWatch());
    m_emulator.clearRequests();
    QVERIFY(m_emulator.hold(ListPath));
    QSignalSpy finished(m_watch.get(), &CameraWatch::refreshFinished);
    QVERIFY(m_watch->refreshNow());
    QTRY_COMPARE(m_emulator.heldCount(ListPath), 1);
    QVERIFY(!m_watch->refreshNow());
    QVERIFY(m_watch->isRefreshing());
    // No refresh is scheduled while one runs.
    QCOMPARE(m_watch->scheduledDelayMs(), -1);
    QCOMPARE(m_emulator.release(ListPath), 1);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 1);
    QCOMPARE(m_emulator.requestsTo(PagePath).size(), DemoCameras);
}

void TestCameraWatch::signOutStopsIt()
{
    QVERIFY(startWatch());
    m_emulator.clearRequests();
    QVERIFY(m_emulator.hold(PagePath, DemoCameras));
    QVERIFY(m_emulator.addCaptures(Ridge, 4));
    QSignalSpy finished(m_watch.get(), &CameraWatch::refreshFinished);
    QVERIFY(m_watch->refreshNow());
    QTRY_VERIFY(m_emulator.heldCount(PagePath) >= 1);
    QSignalSpy loggedOut(m_auth.get(), &AuthProvider::logoutFinished);
    m_auth->logout();
    QTRY_COMPARE_WITH_TIMEOUT(loggedOut.size(), 1, 20000);
    QVERIFY(!m_watch->isRunning());
    QVERIFY(!m_watch->isRefreshing());
    QCOMPARE(m_watch->scheduledDelayMs(), -1);
    QVERIFY(!m_watch->refreshNow());
    // The pages held back arrive and tell nothing; no more are asked for.
    const int asked = int(m_emulator.requestsTo(PagePath).size());
    QCOMPARE(asked, CameraWatch::ParallelPages);
    QVERIFY(m_emulator.release(PagePath) >= 1);
    QTRY_COMPARE(m_emulator.heldCount(PagePath), 0);
    QVERIFY(notices().isEmpty());
    QCOMPARE(finished.size(), 0);
    QCOMPARE(m_emulator.requestsTo(PagePath).size(), asked);
    QVERIFY(!m_watch->ledger().knows(Ridge));
}

void TestCameraWatch::switchIsRemembered()
{
    QVERIFY(!m_watch->isEnabled());
    QVERIFY(!m_watch->isRunning());
    m_watch->setEnabled(true);
    m_watch->setIntervalMinutes(30);
    CameraWatch later(m_auth.get(), m_cameras.get(), nullptr);
    QVERIFY(later.isEnabled());
    QCOMPARE(later.intervalMinutes(), 30);
    // An interval no schedule can use becomes the default.
    later.setIntervalMinutes(0);
    QCOMPARE(later.intervalMinutes(), 10);
    QCOMPARE(AppSettings().watchIntervalMinutes(), 10);
}

QTEST_GUILESS_MAIN(TestCameraWatch)
#include "tst_camerawatch.moc"
