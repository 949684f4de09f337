// Going through a camera's captures with the gallery's and the preview's controllers, against
// the emulator and a real SQLite file: the burst camera shown as visits, the filter (saved per
// camera) on what was fetched with the pages fetched by themselves until the screen is full
// or no older capture can pass, a refusal that stops that, the unseen count falling as items
// are shown and when all are marked, stars that records without id cannot take, and the
// preview that marks an item seen after its delay and pages on past the end of what was
// fetched.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "gallery/ActivityController.h"
#include "gallery/GalleryController.h"
#include "gallery/MediaListModel.h"
#include "gallery/MediaPreviewController.h"
#include "gallery/MediaVisits.h"
#include "l10n/AppLocalizations.h"
#include "platform/AppSettings.h"
#include "review/ReviewBook.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString ListPath = QStringLiteral("/apiAppMedia/listSDMedias");
// 400 captures in bursts over 14 days, ids 7001 to 7400 ascending with capture time.
const QString BurstCamera = QStringLiteral("861234056000103");
// 210 captures an hour or so apart, ids 3001 to 3210.
const QString BusyCamera = QStringLiteral("861234056000101");
// Records without captureTime, without filePath, without id ...
const QString OddCamera = QStringLiteral("861234056000102");
const QString Account = QStringLiteral("https://127.0.0.1#userId=1");

bool settled(GalleryController &gallery)
{
    return QTest::qWaitFor([&gallery] { return !gallery.isLoading() && !gallery.isFilling(); },
                           30000);
}

} // namespace

class TestGalleryReview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void burstsShowAsVisits();
    void filterFillsTheScreen_data();
    void filterFillsTheScreen();
    void aRefusalStopsTheFilling();
    void filterIsKeptPerCamera();
    void unseenCountFalls();
    void starsAndRecordsWithoutId();
    void previewMarksSeenAfterItsDelay();
    void previewPagesOnPastTheFetchedEnd();
    void activityOfTwoWeeks();

private:
    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ReviewBook> m_book;
};

void TestGalleryReview::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "gallery-review", &error), qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestGalleryReview::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn("demo@zeroziz.com", "Demo1234"));
    m_emulator.clearRequests();
    AppSettings settings;
    for (const QString &imei : {BurstCamera, BusyCamera, OddCamera})
        settings.setGalleryView(imei, QString());
    QVERIFY(settings.sync());
    m_dir = std::make_unique<QTemporaryDir>();
    m_book = std::make_unique<ReviewBook>(nullptr, m_dir->filePath("review.sqlite"));
    m_book->setAccount(Account);
    m_book->setSeenDelayMs(0);
    QVERIFY(m_book->isAvailable());
}

void TestGalleryReview::cleanup()
{
    m_emulator.clearFaults();
    m_emulator.release();
}

void TestGalleryReview::burstsShowAsVisits()
{
    GalleryController gallery;
    QAbstractItemModelTester tester(gallery.cloudModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    gallery.setReview(m_book.get());
    gallery.cloudModel()->setColumns(4);
    gallery.setImei(BurstCamera);
    gallery.start();
    QVERIFY(settled(gallery));
    QCOMPARE(gallery.cloudModel()->recordCount(), 60);
    const int singles = gallery.cloudModel()->tileCount();
    QCOMPARE(singles, 60);

    gallery.filter()->setVisits(true);
    QCOMPARE(gallery.cloudModel()->visitMinutes(), MediaVisits::DefaultGapMinutes);
    const int visits = gallery.cloudModel()->tileCount();
    QVERIFY2(visits > 5 && visits < 40, qPrintable(QString::number(visits)));
    // Every capture still shown, each visit's earliest first, and no page fetched by itself
    // while nothing asks for a screenful.
    QCOMPARE(gallery.cloudModel()->shownCount(), 60);
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 1);
    const QVariantList shown = gallery.cloudModel()->shownRecords();
    int longVisits = 0;
    for (int row = 0; row < gallery.cloudModel()->rowCount(); ++row) {
        const QModelIndex index = gallery.cloudModel()->index(row);
        for (const QVariant &value : index.data(MediaListModel::CellsRole).toList()) {
            const MediaCell cell = value.value<MediaCell>();
            if (cell.count() < 2)
                continue;
            ++longVisits;
            for (int i = 1; i < cell.count(); ++i)
                QVERIFY(shown.at(cell.shownIndex() + i - 1).toMap().value("captureTime").toString() <=
                        shown.at(cell.shownIndex() + i).toMap().value("captureTime").toString());
        }
    }
    QVERIFY(longVisits > 0);

    // The view asks for more tiles than the visits fill: pages come until they do.
    gallery.setScreenful(visits + 10);
    QVERIFY(gallery.isFilling());
    QVERIFY(settled(gallery));
    QVERIFY(gallery.cloudModel()->tileCount() >= visits + 10);
    QVERIFY(m_emulator.requestsTo(ListPath).size() >= 2);

    // The gallery's first row after a day header is a row of visit cells.
    const QVariantList cells =
        gallery.cloudModel()->data(gallery.cloudModel()->index(1), MediaListModel::CellsRole)
            .toList();
    QVERIFY(!cells.isEmpty());
    const MediaCell first = cells.first().value<MediaCell>();
    QVERIFY(first.isVisit());
    QCOMPARE(first.count(), first.ids().size());
    QCOMPARE(first.unseen(), first.count());
    QCOMPARE(gallery.cloudModel()->rowOf(first.ids().constLast()), 1);
}

void TestGalleryReview::filterFillsTheScreen_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("shown");

    // Every seventh of the busy camera's records is a video: the screen of 24 fills on page 3
    // (files 31 to 210, 26 videos).
    QTest::newRow("videos") << BusyCamera << R"({"kind":2})" << 3 << 26;
    // The newest day only: the first page already goes back past it, so nothing more is
    // fetched although it shows less than a screenful.
    QTest::newRow("a day range that ends") << BusyCamera
                                           << R"({"from":"2026-12-23","to":"2026-12-23"})" << 1
                                           << -1;
    // Nothing starred: every page, to the end.
    QTest::newRow("favourites, none starred") << BusyCamera << R"({"show":2})" << 4 << 0;
}

void TestGalleryReview::filterFillsTheScreen()
{
    QFETCH(QString, imei);
    QFETCH(QString, filter);
    QFETCH(int, pages);
    QFETCH(int, shown);
    AppSettings settings;
    settings.setGalleryView(imei, filter);
    settings.sync();
    GalleryController gallery;
    gallery.setReview(m_book.get());
    gallery.setScreenful(24);
    gallery.setImei(imei);
    QVERIFY(gallery.filter()->isActive());
    gallery.start();
    QVERIFY(settled(gallery));
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), pages);
    if (shown >= 0)
        QCOMPARE(gallery.cloudModel()->shownCount(), shown);
    else
        QVERIFY(gallery.cloudModel()->shownCount() > 0);
    for (const QVariant &record : gallery.cloudModel()->shownRecords())
        QVERIFY(gallery.filter()->accepts(record.toMap(), {}) || gallery.filter()->usesMarks());
    // Off again: every fetched capture is back, and nothing more is fetched.
    gallery.filter()->clear();
    QCOMPARE(gallery.cloudModel()->shownCount(), gallery.cloudModel()->recordCount());
    QVERIFY(settled(gallery));
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), pages);
}

void TestGalleryReview::aRefusalStopsTheFilling()
{
    GalleryController gallery;
    gallery.setReview(m_book.get());
    gallery.setScreenful(24);
    gallery.setImei(BusyCamera);
    gallery.start();
    QVERIFY(settled(gallery));
    m_emulator.clearRequests();
    QVERIFY(m_emulator.setFault(
        {{"path", ListPath}, {"refusal", QJsonObject{{"code", 500}, {"msg", "busy"}}}}));
    gallery.filter()->setKind(GalleryFilter::VideosOnly);
    QVERIFY(settled(gallery));
    // Asked once, refused, and not asked again on its own.
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 1);
    QVERIFY(!gallery.isFilling());
}

void TestGalleryReview::filterIsKeptPerCamera()
{
    {
        GalleryController gallery;
        gallery.setImei(BurstCamera);
        gallery.filter()->setVisits(true);
        gallery.filter()->setVisitMinutes(10);
        gallery.filter()->setShow(GalleryFilter::UnseenItems);
        QVERIFY(gallery.filter()->setDays("2026-12-20", ""));
        QVERIFY(!gallery.filter()->setDays("2026-12-20", "2026-12-1"));
        QVERIFY(!gallery.filter()->setDays("2026-12-20", "2026-12-19"));
        gallery.setImei(BusyCamera);
        QVERIFY(!gallery.filter()->isActive());
        QVERIFY(!gallery.filter()->visits());
    }
    GalleryController gallery;
    gallery.setImei(BurstCamera);
    QVERIFY(gallery.filter()->visits());
    QCOMPARE(gallery.filter()->visitMinutes(), 10);
    QCOMPARE(gallery.filter()->show(), int(GalleryFilter::UnseenItems));
    QCOMPARE(gallery.filter()->fromDay(), QStringLiteral("2026-12-20"));
    QCOMPARE(gallery.filter()->toDay(), QString());
    // A saved text that is not understood counts as nothing saved.
    AppSettings settings;
    settings.setGalleryView(BusyCamera, QStringLiteral("{\"show\":7,\"hour\":\"x\",\"visitMinutes\":4"));
    settings.sync();
    gallery.setImei(BusyCamera);
    QVERIFY(!gallery.filter()->isActive());
    QCOMPARE(gallery.filter()->visitMinutes(), MediaVisits::DefaultGapMinutes);
}

void TestGalleryReview::unseenCountFalls()
{
    GalleryController gallery;
    gallery.setReview(m_book.get());
    gallery.setImei(BurstCamera);
    QCOMPARE(m_book->unseenCount(BurstCamera), -1);
    gallery.start();
    QVERIFY(settled(gallery));
    // The cloud's count of the camera's items.
    QCOMPARE(gallery.total(), qint64(400));
    QCOMPARE(m_book->unseenCount(BurstCamera), 400);

    gallery.filter()->setShow(GalleryFilter::UnseenItems);
    const QVariantList day = gallery.cloudModel()->shownRecords();
    const QString dayKey = day.first().toMap().value("captureTime").toString().left(10);
    const int onThatDay = gallery.cloudModel()->dayRecords(dayKey).size();
    QVERIFY(onThatDay > 0);
    gallery.markDaySeen(dayKey);
    QCOMPARE(m_book->unseenCount(BurstCamera), 400 - onThatDay);
    // Under the unseen filter they are gone from the gallery.
    QVERIFY(gallery.cloudModel()->dayRecords(dayKey).isEmpty());

    gallery.markAllSeen();
    QCOMPARE(m_book->unseenCount(BurstCamera), 0);
    QCOMPARE(gallery.cloudModel()->shownCount(), 0);
    // What this program wrote, another one reads.
    ReviewBook other(nullptr, m_book->store().path());
    other.setAccount(Account);
    QCOMPARE(other.unseenCount(BurstCamera), 0);
}

void TestGalleryReview::starsAndRecordsWithoutId()
{
    GalleryController gallery;
    gallery.setReview(m_book.get());
    gallery.setImei(OddCamera);
    gallery.start();
    QVERIFY(settled(gallery));
    const QVariantList records = gallery.cloudModel()->records();
    QVariantMap withId;
    QVariantMap withoutId;
    for (const QVariant &value : records) {
        const QVariantMap record = value.toMap();
        if (record.contains("id") && withId.isEmpty())
            withId = record;
        if (!record.contains("id"))
            withoutId = record;
    }
    QVERIFY(!withId.isEmpty());
    QVERIFY(gallery.toggleFavourite(MediaView(withId)));
    QVERIFY(gallery.isFavourite(MediaView(withId)));
    if (!withoutId.isEmpty()) {
        QVERIFY(!gallery.toggleFavourite(MediaView(withoutId)));
        QVERIFY(!gallery.isFavourite(MediaView(withoutId)));
    }
    gallery.filter()->setShow(GalleryFilter::FavouriteItems);
    QCOMPARE(gallery.cloudModel()->shownCount(), 1);
    QCOMPARE(gallery.cloudModel()->ids(), QStringList{withId.value("id").toString()});
    QVERIFY(gallery.toggleFavourite(MediaView(withId)));
    QCOMPARE(gallery.cloudModel()->shownCount(), 0);
}

void TestGalleryReview::previewMarksSeenAfterItsDelay()
{
    GalleryController gallery;
    gallery.setReview(m_book.get());
    gallery.setImei(BurstCamera);
    gallery.start();
    QVERIFY(settled(gallery));
    MediaPreviewController preview;
    preview.setReview(m_book.get());
    preview.setImei(BurstCamera);
    preview.setRecords(gallery.cloudModel()->shownRecords());
    QVERIFY(!preview.isSeen(0));

    // Shown and left at once: the next one is the one that counts.
    m_book->setSeenDelayMs(60000);
    preview.shown(0);
    m_book->setSeenDelayMs(0);
    preview.shown(1);
    QSignalSpy marks(&preview, &MediaPreviewController::marksChanged);
    QVERIFY(marks.wait(5000));
    QVERIFY(preview.isSeen(1));
    QVERIFY(!preview.isSeen(0));
    QCOMPARE(m_book->unseenCount(BurstCamera), 399);

    QVERIFY(preview.toggleFavourite(1));
    QVERIFY(preview.isFavourite(1));
    QVERIFY(gallery.isFavourite(preview.media(1)));
}

void TestGalleryReview::previewPagesOnPastTheFetchedEnd()
{
    GalleryController gallery;
    gallery.setReview(m_book.get());
    gallery.setImei(BurstCamera);
    gallery.filter()->setVisits(true);
    gallery.start();
    QVERIFY(settled(gallery));
    MediaPreviewController preview;
    preview.setImei(BurstCamera);
    preview.setGallery(&gallery);
    preview.setVisitMinutes(gallery.filter()->gapMinutes());
    preview.setRecords(gallery.cloudModel()->shownRecords());
    QCOMPARE(preview.count(), 60);
    // Each capture's visit, as the gallery's tile has it.
    const QVariantList cells =
        gallery.cloudModel()->data(gallery.cloudModel()->index(1), MediaListModel::CellsRole)
            .toList();
    const MediaCell cell = cells.first().value<MediaCell>();
    QList<int> expected;
    for (int i = 0; i < cell.count(); ++i)
        expected.append(cell.shownIndex() + i);
    QCOMPARE(preview.visitOf(cell.shownIndex()), expected);

    QStringList before;
    for (int i = 0; i < preview.count(); ++i)
        before.append(preview.media(i).id());
    QCOMPARE(preview.step(58, 1), 59);
    QSignalSpy arrived(&preview, &MediaPreviewController::moreArrived);
    QCOMPARE(preview.step(59, 1), -1);
    QVERIFY(arrived.wait(20000));
    QCOMPARE(preview.count(), 120);
    QCOMPARE(preview.step(59, 1), 60);
    // What the preview had stays where it was (even where the gallery now joins a visit the
    // page boundary had cut), and nothing comes twice.
    QStringList after;
    for (int i = 0; i < preview.count(); ++i)
        after.append(preview.media(i).id());
    QCOMPARE(after.mid(0, 60), before);
    QCOMPARE(QSet<QString>(after.begin(), after.end()).size(), 120);
    QCOMPARE(preview.step(0, -1), -1);
}

void TestGalleryReview::activityOfTwoWeeks()
{
    ActivityController activity;
    activity.setImei(BurstCamera);
    activity.start();
    QVERIFY(QTest::qWaitFor([&activity] { return !activity.isLoading() && activity.fetched() > 0; },
                            20000));
    QVERIFY(QTest::qWaitFor([&activity] { return !activity.isLoading(); }, 20000));
    // Two weeks of bursts: all 400 captures, in 7 pages, and no more asked for.
    QCOMPARE(activity.fetched(), 400);
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 7);
    QCOMPARE(activity.hours().size(), 24);
    const auto sum = [](const QVariantList &bars) {
        int total = 0;
        for (const QVariant &bar : bars)
            total += bar.toMap().value("count").toInt();
        return total;
    };
    const int visits = sum(activity.hours());
    QCOMPARE(sum(activity.days()), visits);
    QVERIFY(visits > 50 && visits < 400);
    activity.setCountVisits(false);
    QCOMPARE(sum(activity.hours()), 400);
    QCOMPARE(activity.days().constLast().toMap().value("key").toString(),
             QStringLiteral("2026-12-23"));
    // The night's small hours see less than dusk.
    QVERIFY(activity.hours().at(19).toMap().value("count").toInt() >
            activity.hours().at(13).toMap().value("count").toInt());
}

QTEST_GUILESS_MAIN(TestGalleryReview)
#include "tst_galleryreview.moc"
