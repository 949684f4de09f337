// Going through a trail camera's captures in the real window, against the emulator's burst
// camera and a real SQLite file: the filter bar switching to visits, a visit opened into the
// preview and walked through with the keyboard (its strip, the keys' overlay, stars, the next
// visit, Escape back to where the gallery was), the favourites filter and the unseen count,
// paging past the fetched end, the activity chart's bars filtering the gallery, and marks
// that cannot be stored leaving the gallery as it was.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of these screens are written there, in both themes
// and languages, desktop and narrow.
#include "MediaScreens.h"
#include "gallery/MediaListModel.h"
#include "l10n/AppLocalizations.h"
#include "platform/AppSettings.h"
#include "review/ReviewBook.h"
#include "theme/ThemeProvider.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString BurstCamera = QStringLiteral("861234056000103");
const QString BurstName = QStringLiteral("Deer Crossing");

QString reviewFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QLatin1String(ReviewBook::FileName));
}

} // namespace

class TestReviewScreens : public MediaScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void visitsWalkedThroughWithTheKeyboard();
    void favouritesFilterAndUnseenCount();
    void pagingPastTheFetchedEnd();
    void chartBarsFilterTheGallery_data();
    void chartBarsFilterTheGallery();
    void unavailableMarksLeaveTheGalleryAsItWas();
    void screenshots();

private:
    // Opens the burst camera's gallery and its filter bar, and switches to visits.
    bool openVisits();
    bool choose(const char *box, const QString &choice);
    QQuickItem *preview() { return findItem(m_driver.window(), QStringLiteral("mediaPreviewScreen")); }
    int currentIndex() { return preview() ? preview()->property("_currentIndex").toInt() : -1; }
    QQuickItem *firstVisitTile(int *count);
};

void TestReviewScreens::init()
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(reviewFile() + QLatin1String(suffix));
    QFileInfo folder(QFileInfo(reviewFile()).absolutePath());
    if (folder.isFile())
        QFile::remove(folder.filePath());
    // Each case starts with the plain gallery.
    AppSettings settings;
    for (const QString &imei : {BurstCamera, BusyCamera})
        settings.setGalleryView(imei, QString());
    QVERIFY(settings.sync());
}

bool TestReviewScreens::choose(const char *box, const QString &choice)
{
    if (!m_driver.click(m_driver.find(QString::fromLatin1(box))))
        return false;
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = findItem(m_driver.window(), choice)) && item->isVisible(); }, 5000))
        return false;
    m_driver.settle();
    return m_driver.click(item) && QTest::qWaitFor([&] { return !findItem(m_driver.window(), choice); }, 5000);
}

QQuickItem *TestReviewScreens::firstVisitTile(int *count)
{
    // The first tile of the newest day that holds more than one capture.
    MediaListModel *model = cloudModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (const QVariant &value : model->index(row).data(MediaListModel::CellsRole).toList()) {
            const MediaCell cell = value.value<MediaCell>();
            if (cell.count() > 2) {
                *count = cell.count();
                return tile(cell.media().id());
            }
        }
    }
    return nullptr;
}

bool TestReviewScreens::openVisits()
{
    if (!openGallery(BurstCamera, BurstName) || m_driver.find("galleryFilterBar"))
        return false;
    if (!m_driver.click(m_driver.find("filterButton")) || !m_driver.find("galleryFilterBar"))
        return false;
    if (!choose("visitsBox", QStringLiteral("visitsChoice_5")))
        return false;
    return QTest::qWaitFor([this] { return cloudModel()->visitMinutes() == 5 && m_driver.find("visitBadge"); },
                           10000);
}

void TestReviewScreens::visitsWalkedThroughWithTheKeyboard()
{
    QVERIFY(setUpMedia());
    QVERIFY(openVisits());
    QVERIFY(cloudModel()->tileCount() < cloudModel()->shownCount());
    int count = 0;
    QQuickItem *visit = firstVisitTile(&count);
    QVERIFY(visit);
    QCOMPARE(textOf(m_driver.find("visitCount", visit)), QString::number(count));
    QVERIFY(m_driver.click(visit));
    QTRY_VERIFY(preview() && preview() == m_driver.currentPage() && !m_driver.stackBusy());
    // The strip holds the visit's captures, the first of them current.
    QTRY_VERIFY(m_driver.find("visitStrip"));
    QTRY_COMPARE(m_driver.find("visitStrip")->property("count").toInt(), count);
    const int first = currentIndex();
    const QString firstTitle = textOf(m_driver.find("previewTitle"));

    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), first + 1);
    QVERIFY(textOf(m_driver.find("previewTitle")) > firstTitle); // earliest first
    m_driver.key(Qt::Key_J);
    QTRY_COMPARE(currentIndex(), first + 2);
    m_driver.key(Qt::Key_K);
    QTRY_COMPARE(currentIndex(), first + 1);
    m_driver.key(Qt::Key_Left);
    QTRY_COMPARE(currentIndex(), first);

    // F stars the current capture, and again takes the star away.
    QQuickItem *star = m_driver.find("favouriteButton");
    QVERIFY(star);
    m_driver.key(Qt::Key_F);
    QTRY_VERIFY(preview()->property("_favourite").toBool());
    m_driver.key(Qt::Key_F);
    QTRY_VERIFY(!preview()->property("_favourite").toBool());

    // "?" lists the keys, and hides them again.
    QVERIFY(!m_driver.find("keysOverlay"));
    m_driver.key(Qt::Key_Question, Qt::ShiftModifier);
    QTRY_VERIFY(m_driver.find("keysOverlay"));
    m_driver.key(Qt::Key_Question, Qt::ShiftModifier);
    QTRY_VERIFY(!m_driver.find("keysOverlay"));

    // Past the visit's last capture into the next visit.
    for (int i = 1; i < count; ++i)
        m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), first + count - 1);
    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), first + count);
    const QVariantList visitNow = preview()->property("_visit").toList();
    QVERIFY(!visitNow.contains(first));
    const QString lastId =
        preview()->property("_current").value<MediaView>().id();

    // Escape: back in the gallery, with the tile of the capture last shown in view.
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(m_driver.currentPage() == gallery() && !m_driver.stackBusy());
    QQuickItem *grid = m_driver.find("cloudGrid");
    const int row = cloudModel()->rowOf(lastId);
    QVERIFY(row >= 0);
    QTRY_VERIFY(QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, visit),
                                          Q_ARG(int, row)) && visit);
}

void TestReviewScreens::favouritesFilterAndUnseenCount()
{
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(BurstCamera, BurstName));
    ReviewBook *book = ReviewBook::instance();
    QVERIFY(book && book->isAvailable());
    book->setSeenDelayMs(0);
    QTRY_COMPARE(book->unseenCount(BurstCamera), 400);
    const QString newest = QString::number(7400);
    QVERIFY(m_driver.click(tile(newest)));
    QTRY_VERIFY(preview() && preview() == m_driver.currentPage() && !m_driver.stackBusy());
    m_driver.key(Qt::Key_F);
    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), 1);
    m_driver.key(Qt::Key_F);
    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), 2);
    // Three shown, two starred.
    QTRY_COMPARE(book->unseenCount(BurstCamera), 397);
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(m_driver.currentPage() == gallery() && !m_driver.stackBusy());
    // The tiles that were seen lost their dot; the starred ones show their star.
    QTRY_VERIFY(!m_driver.find("unseenMark", tile(newest)));
    QVERIFY(m_driver.find("starButton", tile(newest)));

    QVERIFY(m_driver.click(m_driver.find("filterButton")));
    QVERIFY(m_driver.click(m_driver.find("showFavourites")));
    QTRY_COMPARE(cloudModel()->shownCount(), 2);
    QCOMPARE(cloudModel()->ids(), (QStringList{newest, QString::number(7399)}));
    // The filter bar stays open while it filters; All shows everything again.
    QVERIFY(m_driver.click(m_driver.find("showAll")));
    QTRY_COMPARE(cloudModel()->shownCount(), cloudModel()->recordCount());

    // Back home, the camera's row tells what is left unseen.
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(!gallery() && !m_driver.stackBusy());
    QQuickItem *row = findItem(m_driver.window(), QStringLiteral("cameraRow:") + BurstCamera);
    QVERIFY(row);
    // (The list may lie folded away in this window; the row is there all the same.)
    const auto badgeOf = [](QQuickItem *cameraRow) -> QQuickItem * {
        for (QQuickItem *child : cameraRow->findChildren<QQuickItem *>()) {
            if (child->objectName() == QLatin1String("unseenCount"))
                return child;
        }
        return nullptr;
    };
    QVERIFY(badgeOf(row));
    QTRY_COMPARE(textOf(badgeOf(row)), QStringLiteral("397"));
    QTRY_COMPARE(badgeOf(row)->property("count").toInt(), 397);
    // None for a camera whose gallery was never opened here.
    QQuickItem *other = findItem(m_driver.window(), QStringLiteral("cameraRow:") + BusyCamera);
    QVERIFY(other && badgeOf(other));
    QCOMPARE(badgeOf(other)->property("count").toInt(), -1);
}

void TestReviewScreens::pagingPastTheFetchedEnd()
{
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QCOMPARE(cloudModel()->recordCount(), 60);
    // The oldest capture of the first page.
    QVERIFY(m_driver.click(tile(busyId(151))));
    QTRY_VERIFY(preview() && preview() == m_driver.currentPage() && !m_driver.stackBusy());
    QCOMPARE(currentIndex(), 59);
    QVERIFY(m_driver.find("nextButton"));
    m_driver.emulator().clearRequests();
    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias").size(), 1);
    QTRY_COMPARE(currentIndex(), 60);
    QCOMPARE(preview()->property("_current").value<MediaView>().id(), QString::number(busyId(150)));
    QTRY_VERIFY(m_driver.find("previewImage"));
}

void TestReviewScreens::chartBarsFilterTheGallery_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("day");
    QTest::newRow("an hour") << "activityBar_19" << 19 << "";
    QTest::newRow("a day") << "activityBar_2026-12-23" << -1 << "2026-12-23";
}

void TestReviewScreens::chartBarsFilterTheGallery()
{
    QFETCH(QString, bar);
    QFETCH(int, hour);
    QFETCH(QString, day);
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    QQuickItem *page = m_driver.openPage(QStringLiteral("ActivityScreen"),
                                         {{"imei", BurstCamera}, {"cameraName", BurstName}});
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.find("activityBasis") &&
                                 textOf(m_driver.find("activityBasis")).contains("400"),
                             20000);
    QQuickItem *target = m_driver.find(bar);
    QVERIFY(target);
    QVERIFY(m_driver.click(target));
    QTRY_VERIFY(gallery() && gallery() == m_driver.currentPage() && !m_driver.stackBusy());
    QTRY_VERIFY(!gallery()->property("loading").toBool() && cloudModel()->shownCount() > 0);
    const QVariantList shown = cloudModel()->shownRecords();
    for (const QVariant &record : shown) {
        const QString time = record.toMap().value("captureTime").toString();
        if (hour >= 0)
            QCOMPARE(time.mid(11, 2).toInt(), hour);
        else
            QVERIFY(time.startsWith(day));
    }
    if (hour >= 0)
        QCOMPARE(textOf(m_driver.find("hourChip")), QStringLiteral("Captured 19:00–20:00  ×"));
    else
        QCOMPARE(m_driver.find("fromField")->property("text").toString(), day);
}

void TestReviewScreens::unavailableMarksLeaveTheGalleryAsItWas()
{
    // A file where the data folder should be.
    const QString folder = QFileInfo(reviewFile()).absolutePath();
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(BurstCamera, BurstName));
    QCOMPARE(cloudModel()->recordCount(), 60);
    QVERIFY(!m_driver.find("unseenMark"));
    QVERIFY(m_driver.click(m_driver.find("filterButton")));
    QVERIFY(m_driver.find("marksUnavailable"));
    QCOMPARE(textOf(m_driver.find("marksUnavailable")),
             QStringLiteral("Seen and favourites are unavailable"));
    QVERIFY(!m_driver.find("showFavourites")->property("enabled").toBool());
    // The preview goes on without a star.
    QVERIFY(m_driver.click(tile(QString::number(7400))));
    QTRY_VERIFY(preview() && preview() == m_driver.currentPage() && !m_driver.stackBusy());
    QVERIFY(!m_driver.find("favouriteButton"));
    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), 1);
    QVERIFY(QFile::remove(folder));
}

void TestReviewScreens::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set");
    inEveryLook([this](const QString &suffix, bool dark) {
        QVERIFY(openVisits());
        ThemeProvider::create(nullptr, nullptr)->toggleTheme(dark);
        for (const bool narrow : {false, true}) {
            const QString name = suffix + (narrow ? "-narrow" : "");
            if (narrow) {
                m_driver.window()->resize(420, 800);
                QTRY_VERIFY(!m_driver.stackBusy());
            }
            QTest::qWait(600);
            shoot("review-visits" + name);
            int count = 0;
            QQuickItem *visit = firstVisitTile(&count);
            QVERIFY(visit);
            QVERIFY(m_driver.click(visit));
            QTRY_VERIFY(preview() && preview() == m_driver.currentPage() && !m_driver.stackBusy());
            m_driver.key(Qt::Key_Right);
            m_driver.key(Qt::Key_F);
            shoot("review-preview" + name);
            m_driver.key(Qt::Key_Question, Qt::ShiftModifier);
            shoot("review-keys" + name);
            m_driver.key(Qt::Key_Question, Qt::ShiftModifier);
            m_driver.key(Qt::Key_Escape);
            QTRY_VERIFY(m_driver.currentPage() == gallery() && !m_driver.stackBusy());
            QVERIFY(m_driver.click(m_driver.find("activityButton")));
            QTRY_VERIFY_WITH_TIMEOUT(m_driver.find("activityBasis") &&
                                         !textOf(m_driver.find("activityBasis")).isEmpty() &&
                                         !m_driver.find("activityScreen")->property("busy").toBool(),
                                     20000);
            QTest::qWait(1500);
            shoot("review-activity" + name);
            m_driver.key(Qt::Key_Escape);
            QTRY_VERIFY(m_driver.currentPage() == gallery() && !m_driver.stackBusy());
        }
    });
}

QTEST_MAIN(TestReviewScreens)
#include "tst_reviewscreens.moc"
