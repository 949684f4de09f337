// The gallery in the real window against the emulator's object store: browsing a camera's
// uploads by day page after page, the odd records, the empty tabs, selection mode, a download
// batch with its progress (and its cancel, and a file that breaks off halfway) that lands on
// the Downloaded tab and in the Pictures and Videos folders, sharing photos only and at most
// nine, deleting in the cloud and locally, and a page of the wrong shape and a thumbnail that
// fails.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the gallery are written there.
#include "FakeFileManager.h"
#include "MediaScreens.h"
#include "OpenedUrls.h"
#include "gallery/LocalMediaService.h"
#include "gallery/MediaListModel.h"
#include "gallery/MediaPaging.h"
#include "gallery/ShareStaging.h"
#include "l10n/AppLocalizations.h"
#include "theme/ThemeProvider.h"
#include "ui/SnackQueue.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrlQuery>
#include <QtTest>

namespace {

QString fileNameOf(const QVariantMap &record)
{
    return QUrl(record.value(QStringLiteral("filePath")).toString()).fileName();
}

QStringList idsOf(const QVariantList &records)
{
    QStringList ids;
    for (const QVariant &record : records)
        ids.append(record.toMap().value(QStringLiteral("id")).toString());
    return ids;
}

} // namespace

class TestGalleryScreen : public MediaScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    // First: the engine keeps pictures it showed in memory for a while, whatever the disk
    // cache holds, and this one must be fetched.
    void failingThumbnail();
    void browsesByDayPageAfterPage_data();
    void browsesByDayPageAfterPage();
    void oddRecordsAndSelectAll();
    void emptyTabs();
    void selectionMode();
    void downloadBatchWithProgress();
    void downloadCancelledBetweenFiles();
    void downloadBreakingHalfway();
    void shareTwelvePhotosAndThreeVideos();
    void shareOnlyVideos();
    void deleteInTheCloud_data();
    void deleteInTheCloud();
    void deleteDownloadedLocally();
    void pullDownRefreshes();
    void pageOfTheWrongShape();
    void leavingWhileARequestIsAnsweredShowsNothing_data();
    void leavingWhileARequestIsAnsweredShowsNothing();
    void screenshots();

private:
    // Selects the busy camera's records n (file numbers) by long press and taps.
    bool selectBusy(const QList<int> &numbers);
    QQuickItem *button(const char *name) { return m_driver.find(QString::fromLatin1(name)); }
    // Presses a button of the action bar. A snack message lies over the bar while it is
    // shown (and a click there dismisses it), so those on screen are let go first.
    bool pressAction(const char *name);
    // Scrolls the grid to its end; the Load More button there, or null.
    QQuickItem *scrollToEnd(QQuickItem *grid);
};

bool TestGalleryScreen::selectBusy(const QList<int> &numbers)
{
    for (int i = 0; i < numbers.size(); ++i) {
        QQuickItem *found = tile(busyId(numbers.at(i)));
        if (!found)
            return false;
        if (i == 0 && !textOf(button("selectButton")).contains("Cancel")) {
            if (!longPress(found))
                return false;
        } else if (!m_driver.click(found)) {
            return false;
        }
    }
    return true;
}

bool TestGalleryScreen::pressAction(const char *name)
{
    m_driver.clearSnacks();
    // It fades out before it lets clicks through.
    QQuickItem *bar = findItem(m_driver.window(), QStringLiteral("snackBar"));
    if (bar && !QTest::qWaitFor([bar] { return !bar->isVisible(); }, 3000))
        return false;
    return m_driver.click(button(name));
}

QQuickItem *TestGalleryScreen::scrollToEnd(QQuickItem *grid)
{
    // Rows not built yet have estimated heights; the end settles once the last ones are.
    for (int round = 0; round < 6; ++round) {
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        m_driver.settle();
        if (grid->property("atYEnd").toBool() && !grid->property("moving").toBool())
            break;
    }
    QQuickItem *more = button("loadMoreButton");
    if (more) {
        const QRectF shown = more->mapRectToScene(QRectF(0, 0, more->width(), more->height()));
        if (!QRectF(QPointF(0, 0), m_driver.window()->size()).contains(shown))
            qWarning() << "Load More lies outside the window at" << shown;
    }
    return more;
}

void TestGalleryScreen::browsesByDayPageAfterPage_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("newestDay");

    QTest::newRow("210 records: four pages, Load More until the last")
        << BusyCamera << "Ridge Trail North" << 210 << 4 << "2026-12-23";
    QTest::newRow("35 records: one page, no Load More")
        << ShortCamera << "Fire Tower" << 35 << 1 << "2026-12-23";
}

void TestGalleryScreen::browsesByDayPageAfterPage()
{
    QFETCH(QString, imei);
    QFETCH(QString, name);
    QFETCH(int, records);
    QFETCH(int, pages);
    QFETCH(QString, newestDay);
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(imei, name));
    QCOMPARE(textOf(m_driver.find("pageTitle")), name);
    MediaListModel *model = cloudModel();
    QVERIFY(model);
    QCOMPARE(model->data(model->index(0), MediaListModel::DayKeyRole).toString(), newestDay);

    QQuickItem *grid = m_driver.find("cloudGrid");
    for (int page = 1; page < pages; ++page) {
        QCOMPARE(model->recordCount(), page * 60);
        QQuickItem *more = scrollToEnd(grid);
        QVERIFY2(more, "Load More while a page held 60 records");
        QVERIFY(m_driver.click(more));
        QTRY_COMPARE(model->recordCount(), qMin(records, (page + 1) * 60));
        QTRY_VERIFY(!gallery()->property("loading").toBool());
    }
    QCOMPARE(model->recordCount(), records);
    QVERIFY2(!scrollToEnd(grid), "no Load More after a page of fewer than 60");

    // The days, newest first, each under its header once.
    QStringList days;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->data(model->index(row), MediaListModel::KindRole).toString() == "header")
            days.append(model->data(model->index(row), MediaListModel::DayKeyRole).toString());
    }
    QStringList sorted = days;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    QCOMPARE(days, sorted);
    QCOMPARE(QSet<QString>(days.begin(), days.end()).size(), days.size());

    // Asked page by page, 60 at a time, newest first.
    const QJsonArray asked = m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias");
    QCOMPARE(asked.size(), pages);
    for (int page = 0; page < pages; ++page) {
        const QUrlQuery query(asked.at(page).toObject().value("query").toString());
        QCOMPARE(query.queryItemValue("imei"), imei);
        QCOMPARE(query.queryItemValue("pageNum"), QString::number(page + 1));
        QCOMPARE(query.queryItemValue("pageSize"), QStringLiteral("60"));
        QCOMPARE(query.queryItemValue("orderByColumn"), QStringLiteral("capture_time"));
        QCOMPARE(query.queryItemValue("isAsc"), QStringLiteral("desc"));
    }
}

void TestGalleryScreen::oddRecordsAndSelectAll()
{
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(OddCamera, "Bamboo Grove"));
    MediaListModel *model = cloudModel();
    QCOMPARE(model->recordCount(), 10);
    // The record without a capture time is in no group.
    QCOMPARE(model->shownCount(), 9);
    QVERIFY(!tile(1135));
    // The one whose time does not parse sits under today.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(model->data(model->index(0), MediaListModel::DayKeyRole).toString(), today);
    QQuickItem *unparsable = tile(1137);
    QVERIFY(unparsable);
    // Without a file the tile is a plain grey square: no picture, no spinner, no broken mark.
    QQuickItem *bare = tile(1136);
    QVERIFY(bare);
    QVERIFY(!m_driver.find("thumbnailImage", bare));
    QVERIFY(!m_driver.find("thumbnailLoading", bare));
    QVERIFY(!m_driver.find("thumbnailBroken", bare));
    // fileType 1 as a number is shown as a photo.
    QVERIFY(!m_driver.find("playMark", tile(1189)));
    QVERIFY(m_driver.find("playMark", tile(1134)));
    QVERIFY(m_driver.find("hdBadge", tile(1134)));

    // Select All takes the record shown nowhere too.
    QVERIFY(m_driver.click(button("selectButton")));
    QCOMPARE(textOf(button("selectAllButton")), QStringLiteral("Select All"));
    QVERIFY(pressAction("selectAllButton"));
    QTRY_COMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (10)"));
    QCOMPARE(textOf(button("selectAllButton")), QStringLiteral("Deselect All"));
    QVERIFY(pressAction("selectAllButton"));
    QTRY_COMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (0)"));
}

void TestGalleryScreen::emptyTabs()
{
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(EmptyCamera, "Workshop Test Unit"));
    QTRY_VERIFY(m_driver.find("noMediaFiles"));
    QCOMPARE(textOf(m_driver.find("noMediaFiles"), "text"), QStringLiteral("No Media Files"));
    QVERIFY(!m_driver.find("cloudGrid"));
    QVERIFY(!button("retryButton"));
    shoot("gallery-empty-cloud");

    QVERIFY(switchTab(1));
    QTRY_VERIFY(m_driver.find("noDownloadedFiles"));
    QCOMPARE(textOf(m_driver.find("noDownloadedFiles"), "text"),
             QStringLiteral("No Downloaded Files"));
    // Empty, Select All has nothing to take and Delete nothing to delete.
    QVERIFY(m_driver.click(button("selectButton")));
    QVERIFY(button("actionBar"));
    QVERIFY(!button("downloadSelectedButton"));
    QVERIFY(!button("shareSelectedButton"));
    QCOMPARE(textOf(button("selectAllButton")), QStringLiteral("Select All"));
    QVERIFY(pressAction("deleteSelectedButton"));
    QVERIFY(waitForSnack("Please select files to delete"));
    shoot("gallery-empty-downloaded");
}

void TestGalleryScreen::selectionMode()
{
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QCOMPARE(textOf(button("selectButton")), QStringLiteral("Select"));
    QVERIFY(!button("actionBar"));

    // A long press enters selection mode with the tile selected.
    QVERIFY(longPress(tile(busyId(210))));
    QTRY_VERIFY(button("actionBar"));
    QCOMPARE(textOf(button("selectButton")), QStringLiteral("Cancel"));
    QCOMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (1)"));
    QVERIFY(m_driver.find("selectionMarker", tile(busyId(209))));
    // Taps add and remove; a long press in selection mode does nothing.
    QVERIFY(m_driver.click(tile(busyId(209))));
    QVERIFY(m_driver.click(tile(busyId(208))));
    QTRY_COMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (3)"));
    QVERIFY(m_driver.click(tile(busyId(209))));
    QVERIFY(longPress(tile(busyId(207))));
    QTRY_COMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (2)"));
    QCOMPARE(m_driver.depth(), 2); // no preview opened
    shoot("gallery-selection");

    // Switching tabs leaves selection mode, with the selection emptied.
    QVERIFY(switchTab(1));
    QTRY_VERIFY(!button("actionBar"));
    QCOMPARE(textOf(button("selectButton")), QStringLiteral("Select"));
    QVERIFY(switchTab(0));
    QVERIFY(m_driver.click(button("selectButton")));
    QTRY_COMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (0)"));
    // Cancel leaves it too; a tap then opens the preview.
    QVERIFY(m_driver.click(button("selectButton")));
    QTRY_VERIFY(!button("actionBar"));
    QVERIFY(m_driver.click(tile(busyId(209))));
    QTRY_COMPARE(m_driver.depth(), 3);
    QTRY_VERIFY(m_driver.find("mediaPreviewScreen") == m_driver.currentPage());
}

void TestGalleryScreen::downloadBatchWithProgress()
{
    QVERIFY(setUpMedia());
    // 206: a photo; 204: a photo with an HD copy; 203: a video. The first file waits a
    // moment, so its progress shows.
    const QVariantMap first = busyRecord(206);
    const QVariantMap hdPhoto = busyRecord(204);
    const QVariantMap video = busyRecord(203);
    QVERIFY(m_driver.emulator().setFault(
        {{"path", filePathOf(first)}, {"delayMs", 1500}, {"count", 1}}));
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QVERIFY(selectBusy({203, 206, 204}));
    QVERIFY(pressAction("downloadSelectedButton"));
    QVERIFY(waitForSnack("Downloading 3 file(s)..."));
    // Selection mode ends at once; the batch shows file n of N, in list order.
    QTRY_VERIFY(!button("actionBar"));
    QTRY_VERIFY(button("downloadProgress"));
    QCOMPARE(textOf(button("downloadCount")), QStringLiteral("Downloading 1 / 3"));
    QTRY_VERIFY2(textOf(button("downloadFile")).startsWith(fileNameOf(first)),
                 qPrintable(textOf(button("downloadFile"))));
    shoot("gallery-downloading");
    QVERIFY(waitForSnack("Download Task Added", 30000));
    QTRY_VERIFY(!button("downloadProgress"));

    // On the Downloaded tab, newest download first, each with its mark.
    QVERIFY(switchTab(1));
    MediaListModel *local = localModel();
    QTRY_COMPARE(local->recordCount(), 3);
    QCOMPARE(idsOf(local->records()),
             (QStringList{QString::number(busyId(203)), QString::number(busyId(204)),
                          QString::number(busyId(206))}));
    QVERIFY(m_driver.find("downloadedMark", tile(busyId(206))));
    QVERIFY(m_driver.find("playMark", tile(busyId(203))));
    // And in the Pictures and Videos folders; the HD copy came from its own address.
    QCOMPARE(filesIn(picturesFolder()), (QStringList{fileNameOf(hdPhoto), fileNameOf(first)}));
    QCOMPARE(filesIn(videosFolder()), QStringList{fileNameOf(video)});
    QCOMPARE(QImage(QDir(picturesFolder()).filePath(fileNameOf(hdPhoto))).size(),
             QSize(1920, 1080));
    QCOMPARE(QImage(QDir(picturesFolder()).filePath(fileNameOf(first))).size(), QSize(640, 360));
    QCOMPARE(m_driver.emulator().requestsTo("/apiAppMedia/getHdFile").size(), 1);
    shoot("gallery-downloaded");

    // The downloaded tab's selection offers delete and select all only.
    QVERIFY(longPress(tile(busyId(206))));
    QTRY_VERIFY(button("actionBar"));
    QVERIFY(!button("downloadSelectedButton"));
    QVERIFY(!button("shareSelectedButton"));
    QVERIFY(!m_driver.find("downloadedMark", tile(busyId(206))));
    QVERIFY(pressAction("selectAllButton"));
    QTRY_COMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (3)"));
}

void TestGalleryScreen::downloadCancelledBetweenFiles()
{
    QVERIFY(setUpMedia());
    // The second file keeps the batch waiting; the cancel stops it and the third.
    QVERIFY(
        m_driver.emulator().setFault({{"path", filePathOf(busyRecord(205))}, {"delayMs", 20000}}));
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QVERIFY(selectBusy({206, 205, 203}));
    QVERIFY(pressAction("downloadSelectedButton"));
    QTRY_COMPARE(textOf(button("downloadCount")), QStringLiteral("Downloading 2 / 3"));
    QVERIFY(m_driver.click(button("cancelDownloadButton")));
    QVERIFY(waitForSnack("Download cancelled"));
    QVERIFY(!shown().contains("Download Task Added"));
    QTRY_VERIFY(!button("downloadProgress"));
    QVERIFY(switchTab(1));
    QTRY_COMPARE(idsOf(localModel()->records()), QStringList{QString::number(busyId(206))});
    QCOMPARE(filesIn(picturesFolder()), QStringList{fileNameOf(busyRecord(206))});
}

void TestGalleryScreen::downloadBreakingHalfway()
{
    QVERIFY(setUpMedia());
    const QVariantMap broken = busyRecord(205);
    QVERIFY(
        m_driver.emulator().setFault({{"path", filePathOf(broken)}, {"breakAfterBytes", 4000}}));
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QVERIFY(selectBusy({206, 205, 202}));
    QVERIFY(pressAction("downloadSelectedButton"));
    // The others go on; the batch ends as always.
    QVERIFY2(waitForSnack("Download Task Added", 30000), qPrintable(shown().join("|")));
    QVERIFY(switchTab(1));
    QTRY_COMPARE(localModel()->recordCount(), 2);
    QVERIFY(!idsOf(localModel()->records()).contains(QString::number(busyId(205))));
    QCOMPARE(filesIn(picturesFolder()),
             (QStringList{fileNameOf(busyRecord(202)), fileNameOf(busyRecord(206))}));
    // Nothing half-written under the file's name, nor beside it.
    LocalMediaService store;
    const QString url = broken.value("filePath").toString();
    const QString path = store.localPathFor(fileNameOf(broken), url);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList());

    // Once the store answers whole again, the item downloads.
    m_driver.emulator().clearFaults();
    QVERIFY(switchTab(0));
    QVERIFY(selectBusy({205}));
    clearShown();
    QVERIFY(pressAction("downloadSelectedButton"));
    QVERIFY2(waitForSnack("Download Task Added", 30000), qPrintable(shown().join("|")));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QImage(path).size(), QSize(640, 360));
}

void TestGalleryScreen::shareTwelvePhotosAndThreeVideos()
{
    QVERIFY(setUpMedia());
    FakeFileManager fileManager;
    QVERIFY(fileManager.listen());
    OpenedUrls opened;

    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    // Files 210 down to 196 are 15 records: the videos among them are 210, 203 and 196.
    QList<int> numbers;
    for (int n = 210; n >= 196; --n)
        numbers.append(n);
    QVERIFY(selectBusy(numbers));
    QTRY_COMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (15)"));
    QVERIFY(pressAction("shareSelectedButton"));

    QVERIFY(waitForSnack("Skipped 3 video(s), sharing photos only"));
    QVERIFY(waitForSnack("Can only share up to 9 photos"));
    QVERIFY(waitForSnack(AppLocalizations::instance()->filesCopiedAndShownText(), 30000));
    const QStringList messages = shown();
    QVERIFY(messages.indexOf("Skipped 3 video(s), sharing photos only") <
            messages.indexOf("Can only share up to 9 photos"));
    QTRY_VERIFY(!button("actionBar"));

    // The first nine photos in list order, in a "share_" folder of their own.
    QStringList expected;
    for (int n = 209; expected.size() < 9; --n) {
        if (n % 7 != 0)
            expected.append(fileNameOf(busyRecord(n)));
    }
    QCOMPARE(fileManager.shown.size(), 1);
    QStringList sharedNames;
    QString folder;
    for (const QString &uri : fileManager.shown.first()) {
        const QFileInfo file(QUrl(uri).toLocalFile());
        sharedNames.append(file.fileName());
        folder = file.absolutePath();
        QVERIFY(file.size() > 0);
    }
    QCOMPARE(sharedNames, expected);
    QVERIFY(QFileInfo(folder).fileName().startsWith("share_"));
    // In the user's own staging folder, not the temporary folder all users share.
    QCOMPARE(QFileInfo(folder).absolutePath(), ShareStaging::stagingFolder());
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clipboard);
    QCOMPARE(clipboard->urls().size(), 9);
    QVERIFY(opened.urls.isEmpty());
}

void TestGalleryScreen::shareOnlyVideos()
{
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QVERIFY(selectBusy({210, 203}));
    QVERIFY(pressAction("shareSelectedButton"));
    QVERIFY(waitForSnack("No photos selected"));
    // Nothing was fetched for sharing, and selection mode stays.
    QVERIFY(button("shareSelectedButton")->isEnabled());
    QVERIFY(button("actionBar"));
    QCOMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (2)"));
    QVERIFY(!shown().join("|").contains("Skipped"));

    // Nothing selected: the same message for share, its own for download.
    QVERIFY(pressAction("selectAllButton"));
    QVERIFY(pressAction("selectAllButton"));
    QTRY_COMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (0)"));
    clearShown();
    QVERIFY(pressAction("downloadSelectedButton"));
    QVERIFY2(waitForSnack("Please select files to download"), qPrintable(shown().join("|")));
    QVERIFY(button("actionBar"));
}

void TestGalleryScreen::deleteInTheCloud_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::newRow("accepted: refreshed without the items") << QString();
    QTest::newRow("refused: the reason, nothing refreshed") << QStringLiteral("Camera is busy");
}

void TestGalleryScreen::deleteInTheCloud()
{
    QFETCH(QString, refusal);
    QVERIFY(setUpMedia());
    if (!refusal.isEmpty())
        QVERIFY(m_driver.emulator().updateDevice(
            BusyCamera, {{"refusals", QJsonObject{{"deleteSDMedias", refusal}}}}));
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QVERIFY(selectBusy({209, 208}));

    // Cancel changes nothing.
    QVERIFY(pressAction("deleteSelectedButton"));
    QTRY_COMPARE(textOf(findItem(m_driver.window(), "confirmQuestion")),
                 QStringLiteral("Delete 2 selected file(s)?"));
    shoot(refusal.isEmpty() ? "gallery-delete-confirm" : QString());
    QVERIFY(answerDialog(false));
    QVERIFY(waitForDialogClosed());
    // A yes would have started the deletion at once.
    QVERIFY(button("deleteSelectedButton")->isEnabled());
    QVERIFY(m_driver.emulator().requestsTo("/apiAppMedia/deleteSDMedias").isEmpty());
    QCOMPARE(textOf(button("deleteSelectedButton")), QStringLiteral("Delete (2)"));

    m_driver.emulator().clearRequests();
    QVERIFY(pressAction("deleteSelectedButton"));
    QVERIFY(answerDialog(true));
    if (refusal.isEmpty()) {
        QVERIFY(waitForSnack("Deleted Successfully"));
        // From the first page again, without the two.
        QTRY_VERIFY(!gallery()->property("loading").toBool() && cloudModel()->recordCount() == 60);
        QVERIFY(!cloudModel()->ids().contains(QString::number(busyId(209))));
        QVERIFY(!cloudModel()->ids().contains(QString::number(busyId(208))));
        QCOMPARE(m_driver.emulator().device(BusyCamera).value("mediaCount").toInt(), 208);
        const QJsonArray listed = m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias");
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed.first().toObject().value("query").toString().contains("pageNum=1"));
    } else {
        QVERIFY(waitForSnack("Delete failed: " + refusal));
        // A refresh would have emptied the list at once.
        QVERIFY(!gallery()->property("loading").toBool());
        QVERIFY(m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias").isEmpty());
        QVERIFY(cloudModel()->ids().contains(QString::number(busyId(209))));
    }
    const QJsonArray deleted = m_driver.emulator().requestsTo("/apiAppMedia/deleteSDMedias");
    QCOMPARE(deleted.size(), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(deleted.first().toObject().value("body").toString().toUtf8())
            .object();
    QCOMPARE(body.value("imei").toString(), BusyCamera);
    QCOMPARE(body.value("deleteAll"), QJsonValue(false));
    // In list order, as texts.
    QCOMPARE(body.value("ids").toArray(),
             (QJsonArray{QString::number(busyId(209)), QString::number(busyId(208))}));
    // Either way selection mode ends.
    QTRY_VERIFY(!button("actionBar"));
}

void TestGalleryScreen::deleteDownloadedLocally()
{
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QVERIFY(selectBusy({206, 205}));
    QVERIFY(pressAction("downloadSelectedButton"));
    QVERIFY(waitForSnack("Download Task Added", 30000));
    QVERIFY(switchTab(1));
    QTRY_COMPARE(localModel()->recordCount(), 2);

    QVERIFY(longPress(tile(busyId(206))));
    QVERIFY(pressAction("deleteSelectedButton"));
    QTRY_COMPARE(textOf(findItem(m_driver.window(), "confirmQuestion")),
                 QStringLiteral("Delete 1 selected file(s)?"));
    QVERIFY(answerDialog(true));
    QVERIFY(waitForSnack("Deleted Successfully"));
    QTRY_COMPARE(idsOf(localModel()->records()), QStringList{QString::number(busyId(205))});
    QTRY_VERIFY(!button("actionBar"));
    // The files stay, in the store's folder and the Pictures folder; the cloud keeps it.
    QCOMPARE(filesIn(picturesFolder()),
             (QStringList{fileNameOf(busyRecord(205)), fileNameOf(busyRecord(206))}));
    QVERIFY(m_driver.emulator().requestsTo("/apiAppMedia/deleteSDMedias").isEmpty());
}

void TestGalleryScreen::pullDownRefreshes()
{
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(ShortCamera, "Fire Tower"));
    QTRY_COMPARE(cloudModel()->recordCount(), 35);
    m_driver.emulator().clearRequests();
    // A short pull springs back without a refresh; a long one refreshes from page 1.
    QQuickItem *grid = m_driver.find("cloudGrid");
    QVERIFY(pull(grid, 40));
    QTRY_VERIFY(!grid->property("moving").toBool());
    // A refresh would have emptied the list and raised the loading flag at once.
    QVERIFY(!gallery()->property("loading").toBool());
    QCOMPARE(cloudModel()->recordCount(), 35);
    QVERIFY(m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias").isEmpty());
    QVERIFY(pull(m_driver.find("cloudGrid"), 200));
    QTRY_COMPARE(m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias").size(), 1);
    QTRY_COMPARE(cloudModel()->recordCount(), 35);
    QVERIFY(m_driver.emulator()
                .requestsTo("/apiAppMedia/listSDMedias")
                .first()
                .toObject()
                .value("query")
                .toString()
                .contains("pageNum=1"));
    // F5 does the same.
    m_driver.key(Qt::Key_F5);
    QTRY_COMPARE(m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias").size(), 2);
}

void TestGalleryScreen::pageOfTheWrongShape()
{
    QVERIFY(setUpMedia());
    QVERIFY(m_driver.emulator().setFault({{"path", "/apiAppMedia/listSDMedias"},
                                          {"body", R"({"code":200,"msg":"ok","rows":{"id":1}})"},
                                          {"count", 1}}));
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QVERIFY(waitForSnack(
        AppLocalizations::instance()->loadingFailedEntry().arg(MediaPaging::malformedError())));
    // Nothing was taken in; a retry is offered and loads the page.
    QTRY_VERIFY(m_driver.find("noMediaFiles"));
    shoot("gallery-load-failed");
    QVERIFY(m_driver.click(button("retryButton")));
    QTRY_COMPARE(cloudModel()->recordCount(), 60);
    QVERIFY(!button("retryButton"));

    // A later page that fails keeps what the list has; Load More tries again.
    QVERIFY(m_driver.emulator().setFault(
        {{"path", "/apiAppMedia/listSDMedias"}, {"status", 502}, {"count", 1}}));
    QQuickItem *grid = m_driver.find("cloudGrid");
    clearShown();
    QVERIFY(m_driver.click(scrollToEnd(grid)));
    QTRY_VERIFY(!shown().isEmpty());
    QVERIFY2(shown().first().startsWith("Loading failed: "), qPrintable(shown().first()));
    QCOMPARE(cloudModel()->recordCount(), 60);
    QVERIFY(m_driver.click(scrollToEnd(grid)));
    QTRY_COMPARE(cloudModel()->recordCount(), 120);
}

void TestGalleryScreen::leavingWhileARequestIsAnsweredShowsNothing_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("a page load") << "page";
    QTest::newRow("a cloud deletion") << "delete";
    QTest::newRow("a download") << "download";
}

// The answer comes after the gallery closed: no message (no "Deleted Successfully", no
// "Download Task Added"), and nothing of it is kept.
void TestGalleryScreen::leavingWhileARequestIsAnsweredShowsNothing()
{
    QFETCH(QString, request);
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    if (request != "page")
        QVERIFY(selectBusy({206}));
    const QString path = request == "page"     ? QStringLiteral("/apiAppMedia/listSDMedias")
                         : request == "delete" ? QStringLiteral("/apiAppMedia/deleteSDMedias")
                                               : filePathOf(busyRecord(206));
    const int depth = m_driver.depth();
    QVERIFY(leaveDuringRequest(
        path,
        [&] {
            if (request == "page")
                return m_driver.click(scrollToEnd(m_driver.find("cloudGrid")));
            if (request == "delete")
                return pressAction("deleteSelectedButton") && answerDialog(true);
            return pressAction("downloadSelectedButton");
        },
        [&] {
            return waitForDialogClosed() && m_driver.click(button("backButton")) &&
                   QTest::qWaitFor(
                       [&] { return m_driver.depth() == depth - 1 && !m_driver.stackBusy(); },
                       10000);
        }));
    QVERIFY(LocalMediaService().getLocalMedia(BusyCamera).isEmpty());
    QVERIFY(filesIn(picturesFolder()).isEmpty());
}

void TestGalleryScreen::failingThumbnail()
{
    QVERIFY(setUpMedia());
    QVERIFY(m_driver.emulator().setFault({{"path", filePathOf(busyRecord(209))}, {"status", 500}}));
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QQuickItem *failed = tile(busyId(209));
    QTRY_VERIFY(m_driver.find("thumbnailBroken", failed));
    QVERIFY(!m_driver.find("thumbnailImage", failed));
    // Its neighbours show their pictures, the video its first frame.
    QTRY_VERIFY(m_driver.find("thumbnailImage", tile(busyId(208))));
    QTRY_VERIFY(m_driver.find("thumbnailImage", tile(busyId(210))));
    // The failure is the tile's own: the item still opens.
    QVERIFY(m_driver.click(tile(busyId(209))));
    QTRY_VERIFY(m_driver.find("mediaPreviewScreen") == m_driver.currentPage());
    QTRY_VERIFY(m_driver.find("imageError"));
}

void TestGalleryScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set");
    inEveryLook([this](const QString &suffix, bool dark) {
        QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
        ThemeProvider::create(nullptr, nullptr)->toggleTheme(dark);
        QTest::qWait(600);
        shoot("gallery-cloud" + suffix);
        QVERIFY(selectBusy({210, 208, 205}));
        shoot("gallery-selection" + suffix);
        QVERIFY(pressAction("downloadSelectedButton"));
        QVERIFY(waitForSnack(AppLocalizations::instance()->text("downloadTaskAdded"), 30000));
        QVERIFY(switchTab(1));
        shoot("gallery-downloaded" + suffix);
        // The narrow window of a phone-like layout.
        if (suffix == "-light-en") {
            QVERIFY(switchTab(0));
            m_driver.window()->resize(420, 800);
            QTest::qWait(500);
            shoot("gallery-narrow" + suffix);
            m_driver.window()->resize(1280, 800);
        }
        m_driver.close();
        QVERIFY(openGallery(EmptyCamera, "Workshop Test Unit"));
        ThemeProvider::create(nullptr, nullptr)->toggleTheme(dark);
        QTest::qWait(600);
        shoot("gallery-empty" + suffix);
        QVERIFY(switchTab(1));
        shoot("gallery-empty-downloaded" + suffix);
    });
}

QTEST_MAIN(TestGalleryScreen)
#include "tst_galleryscreen.moc"
