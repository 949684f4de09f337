// The fleet health page's refresh against the emulator: a list that arrives is shown with
// its time; a refresh the cloud fails or refuses keeps the table (and the shared list) as it
// was and says so once; nothing is said after the page was left.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "cameras/FleetHealthController.h"
#include "cameras/FleetHealthModel.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
} // namespace

class TestFleetHealthController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void refreshShowsTheNewList();
    void failedRefreshKeepsTheTable_data();
    void failedRefreshKeepsTheTable();
    void leavingDuringARefresh();

private:
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestFleetHealthController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("fleet-health-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestFleetHealthController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")));
    m_emulator.clearRequests();
}

void TestFleetHealthController::cleanup()
{
    m_emulator.release();
    m_emulator.clearFaults();
}

void TestFleetHealthController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestFleetHealthController::refreshShowsTheNewList()
{
    CameraProvider provider(nullptr);
    FleetHealthModel table;
    connect(&provider, &CameraProvider::camerasChanged, &table,
            [&] { table.setCameras(provider.cameras()); });
    FleetHealthController page;
    page.setCameras(&provider);
    QSignalSpy messages(&page, &PageController::message);
    QSignalSpy refreshed(&page, &FleetHealthController::refreshed);
    QVERIFY(page.updatedText().isEmpty());

    page.refresh();
    QVERIFY(page.isBusy());
    // A second press while the first runs sends nothing more.
    page.refresh();
    QVERIFY(refreshed.wait(15000));
    QVERIFY(!page.isBusy());
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 1);
    QCOMPARE(table.totalCount(), 13);
    QVERIFY(table.attentionCount() > 0);
    QVERIFY2(page.updatedText().startsWith(QStringLiteral("Updated ")),
             qPrintable(page.updatedText()));
    QCOMPARE(messages.size(), 0);

    // The cloud's list changes: the next refresh shows it.
    QVERIFY(m_emulator.updateDevice(QStringLiteral("861234056000101"),
                                    {{"camera", QJsonObject{{"mainBatPercent", 4}}}}));
    const int before = table.attentionCount();
    page.refresh();
    QVERIFY(refreshed.wait(15000));
    QCOMPARE(table.attentionCount(), before + 1);
}

void TestFleetHealthController::failedRefreshKeepsTheTable_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::newRow("HTTP 502") << QJsonObject{{"status", 502}};
    QTest::newRow("a refusal") << QJsonObject{
        {"refusal", QJsonObject{{"code", 500}, {"msg", "busy"}}}};
    QTest::newRow("dropped") << QJsonObject{{"drop", true}};
}

void TestFleetHealthController::failedRefreshKeepsTheTable()
{
    QFETCH(QJsonObject, fault);

    CameraProvider provider(nullptr);
    FleetHealthModel table;
    connect(&provider, &CameraProvider::camerasChanged, &table,
            [&] { table.setCameras(provider.cameras()); });
    FleetHealthController page;
    page.setCameras(&provider);
    QSignalSpy refreshed(&page, &FleetHealthController::refreshed);
    page.refresh();
    QVERIFY(refreshed.wait(15000));
    const QString updated = page.updatedText();
    QCOMPARE(table.totalCount(), 13);

    QSignalSpy messages(&page, &PageController::message);
    fault.insert("path", ListPath);
    QVERIFY(m_emulator.setFault(fault));
    page.refresh();
    QVERIFY(refreshed.wait(30000));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(),
             QStringLiteral("Could not refresh; showing the list as last loaded"));
    QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("error"));
    QCOMPARE(table.totalCount(), 13);
    QCOMPARE(provider.cameras().size(), 13);
    QCOMPARE(page.updatedText(), updated);
}

void TestFleetHealthController::leavingDuringARefresh()
{
    CameraProvider provider(nullptr);
    FleetHealthController page;
    page.setCameras(&provider);
    QSignalSpy messages(&page, &PageController::message);
    QSignalSpy refreshed(&page, &FleetHealthController::refreshed);
    QVERIFY(m_emulator.setFault({{"path", ListPath}, {"status", 500}}));
    QVERIFY(m_emulator.hold(ListPath));
    page.refresh();
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.heldCount(ListPath), 1, 15000);
    page.leave();
    QCOMPARE(m_emulator.release(ListPath), 1);
    // The provider's load outlives the page and ends; the page hears nothing of it.
    QTRY_VERIFY_WITH_TIMEOUT(!provider.isLoading(), 15000);
    QCOMPARE(messages.size(), 0);
    QCOMPARE(refreshed.size(), 0);
    page.refresh();
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 1);
}

QTEST_GUILESS_MAIN(TestFleetHealthController)
#include "tst_fleethealthcontroller.moc"
