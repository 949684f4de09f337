// The cloud tab's list against the emulator: pages of 60 as the cloud is asked for them,
// Load More until a short page, a full page followed by an empty one, failures and refusals
// that keep the list, and a refresh that a late reply of the old list cannot spoil.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "gallery/CloudMediaList.h"
#include "gallery/MediaListModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString ListPath = QStringLiteral("/apiAppMedia/listSDMedias");
// 210 uploads (ids 3001 to 3210, ascending with capture time); 35 for the other.
const QString BusyCamera = QStringLiteral("861234056000101");
const QString QuietCamera = QStringLiteral("861234056000105");

bool waitForPage(CloudMediaList &list)
{
    return QTest::qWaitFor([&list] { return !list.isLoading(); }, 20000);
}

} // namespace

class TestCloudMediaList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pagesUntilAShortOne();
    void aShortFirstPageHasNoLoadMore();
    void aFullPageThenAnEmptyOne();
    void failuresKeepTheList_data();
    void failuresKeepTheList();
    void refreshForgetsTheLoadUnderWay();
    void aNewCameraStartsEmpty();

private:
    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
};

void TestCloudMediaList::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "cloud-media", &error), qPrintable(error));
}

void TestCloudMediaList::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn("demo@zeroziz.com", "Demo1234"));
    m_emulator.clearRequests();
}

void TestCloudMediaList::cleanup()
{
    m_emulator.clearFaults();
}

void TestCloudMediaList::pagesUntilAShortOne()
{
    CloudMediaList list;
    QAbstractItemModelTester tester(list.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.model()->setColumns(4);
    list.setImei(BusyCamera);
    QSignalSpy loaded(&list, &CloudMediaList::pageLoaded);
    QSignalSpy failed(&list, &CloudMediaList::loadFailed);

    QVERIFY(list.loadNextPage());
    QVERIFY(list.isLoading());
    // One load at a time: a Load More press meanwhile does nothing.
    QVERIFY(!list.loadNextPage());
    QVERIFY(waitForPage(list));
    QCOMPARE(list.model()->recordCount(), 60);
    QVERIFY(list.hasMore());

    QSignalSpy reset(list.model(), &QAbstractItemModel::modelAboutToBeReset);
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    QCOMPARE(list.model()->recordCount(), 120);
    QVERIFY(list.hasMore());
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    QCOMPARE(list.model()->recordCount(), 180);
    QVERIFY(list.hasMore());
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    QCOMPARE(list.model()->recordCount(), 210);
    QVERIFY(!list.hasMore());
    QVERIFY(!list.loadNextPage());
    QCOMPARE(reset.size(), 0);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(loaded.size(), 4);
    QCOMPARE(loaded.at(3).at(0).toInt(), 4);
    QCOMPARE(loaded.at(3).at(1).toInt(), 30);

    // Asked as the cloud expects, page after page.
    const QJsonArray requests = m_emulator.requestsTo(ListPath);
    QCOMPARE(requests.size(), 4);
    for (int page = 1; page <= 4; ++page) {
        QJsonArray items = requests.at(page - 1).toObject().value("queryItems").toArray();
        QMap<QString, QString> query;
        for (const QJsonValue &item : items)
            query.insert(item.toArray().at(0).toString(), item.toArray().at(1).toString());
        QCOMPARE(query.value("imei"), BusyCamera);
        QCOMPARE(query.value("pageNum"), QString::number(page));
        QCOMPARE(query.value("pageSize"), QStringLiteral("60"));
        QCOMPARE(query.value("orderByColumn"), QStringLiteral("capture_time"));
        QCOMPARE(query.value("isAsc"), QStringLiteral("desc"));
    }
    // Newest first, as the cloud sent them, and every record shown.
    const QVariantList shown = list.model()->shownRecords();
    QCOMPARE(shown.size(), 210);
    for (qsizetype i = 1; i < shown.size(); ++i)
        QVERIFY(shown.at(i - 1).toMap().value("captureTime").toString() >=
                shown.at(i).toMap().value("captureTime").toString());
}

void TestCloudMediaList::aShortFirstPageHasNoLoadMore()
{
    CloudMediaList list;
    list.setImei(QuietCamera);
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    QCOMPARE(list.model()->recordCount(), 35);
    QVERIFY(!list.hasMore());
    QCOMPARE(list.nextPage(), 2);
}

void TestCloudMediaList::aFullPageThenAnEmptyOne()
{
    // 180 of the 210 are left: three full pages, then nothing.
    const QString token = m_emulator.signIn("demo@zeroziz.com", "Demo1234");
    QJsonArray ids;
    for (int id = 3181; id <= 3210; ++id)
        ids.append(QString::number(id));
    const EmulatorProcess::Reply deleted =
        m_emulator.api("POST", "/apiAppMedia/deleteSDMedias",
                       {{"imei", BusyCamera}, {"deleteAll", false}, {"ids", ids}}, token);
    QCOMPARE(deleted.json().value("code").toInt(), 200);
    QCOMPARE(m_emulator.device(BusyCamera).value("mediaCount").toInt(), 180);

    CloudMediaList list;
    list.setImei(BusyCamera);
    for (int page = 1; page <= 3; ++page) {
        QVERIFY(list.loadNextPage());
        QVERIFY(waitForPage(list));
        QVERIFY(list.hasMore());
    }
    const QVariantList before = list.model()->records();
    QCOMPARE(before.size(), 180);
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    QVERIFY(!list.hasMore());
    QCOMPARE(list.model()->records(), before);
    QCOMPARE(inserted.size(), 0);
}

void TestCloudMediaList::failuresKeepTheList_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    QTest::newRow("HTTP error") << R"({"status":502})"
                                << "HTTP status 502";
    QTest::newRow("refusal: nothing shown") << R"({"refusal":{"code":500,"msg":"busy"}})"
                                            << "";
    QTest::newRow("rows of the wrong shape") << R"({"body":"{\"code\":200,\"rows\":{\"id\":1}}"})"
                                             << "wrong shape";
    QTest::newRow("not JSON") << R"({"body":"<html>","contentType":"text/html"})"
                              << "not JSON";
}

void TestCloudMediaList::failuresKeepTheList()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);

    CloudMediaList list;
    list.setImei(BusyCamera);
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    const QVariantList before = list.model()->records();
    QCOMPARE(before.size(), 60);

    QJsonObject injected = QJsonDocument::fromJson(fault.toUtf8()).object();
    injected.insert("path", ListPath);
    injected.insert("count", 1);
    QVERIFY(m_emulator.setFault(injected));
    QSignalSpy failed(&list, &CloudMediaList::loadFailed);
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    QCOMPARE(list.model()->records(), before);
    QCOMPARE(list.nextPage(), 2);
    QVERIFY(list.hasMore());
    if (message.isEmpty()) {
        QCOMPARE(failed.size(), 0);
    } else {
        QCOMPARE(failed.size(), 1);
        const QString error = failed.first().first().toString();
        QVERIFY2(error.contains(message), qPrintable(error));
    }
    // The next Load More tries again.
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    QCOMPARE(list.model()->recordCount(), 120);
}

void TestCloudMediaList::refreshForgetsTheLoadUnderWay()
{
    CloudMediaList list;
    list.setImei(BusyCamera);
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    QSignalSpy loaded(&list, &CloudMediaList::pageLoaded);

    // Page 2 takes long; meanwhile the user pulls to refresh.
    QVERIFY(m_emulator.setFault({{"path", ListPath}, {"delayMs", 1500}, {"count", 1}}));
    QVERIFY(list.loadNextPage());
    list.refresh();
    QCOMPARE(list.model()->recordCount(), 0);
    QVERIFY(list.isLoading());
    QVERIFY(waitForPage(list));
    QCOMPARE(list.model()->recordCount(), 60);
    // The late page 2 arrives and is dropped.
    QTest::qWait(2000);
    QCOMPARE(list.model()->recordCount(), 60);
    QCOMPARE(list.nextPage(), 2);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().first().toInt(), 1);
}

void TestCloudMediaList::aNewCameraStartsEmpty()
{
    CloudMediaList list;
    list.setImei(BusyCamera);
    QVERIFY(list.loadNextPage());
    QVERIFY(waitForPage(list));
    list.setImei(QuietCamera);
    QVERIFY(list.model()->isEmpty());
    QCOMPARE(list.nextPage(), 1);
    QVERIFY(list.hasMore());
    QVERIFY(!list.isLoading());
}

QTEST_GUILESS_MAIN(TestCloudMediaList)
#include "tst_cloudmedialist.moc"
