// The media preview in the real window against the emulator's object store: paging with the
// arrows and the keys, the title and the installation location, zoom and the full-screen
// photo view; a real video played to its end (and back to its start, paused), from its HD
// copy where the cloud has one, one player at a time, shared with the full-screen page; the
// HD request and the copy appearing after a refresh; download, share and delete with their
// fixed Chinese messages, and a video address that never answers.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the preview are written there.
#include "FakeFileManager.h"
#include "MediaScreens.h"
#include "OpenedUrls.h"
#include "TestShard.h"
#include "gallery/LocalMediaService.h"
#include "gallery/MediaListModel.h"
#include "l10n/AppLocalizations.h"
#include "services/MediaCall.h"
#include "theme/ThemeProvider.h"
#include "ui/SnackQueue.h"
#include "video/VideoPlayer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

QString fixed(const char *key)
{
    return StringCatalogue::fixedText(StringCatalogue::Language::Chinese, QString::fromLatin1(key));
}

QJsonObject bodyOf(const QJsonArray &requests, qsizetype index)
{
    return QJsonDocument::fromJson(requests.at(index).toObject().value("body").toString().toUtf8())
        .object();
}

} // namespace

class TestMediaPreviewScreen : public MediaScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void arrowsKeysAndTitle();
    void arrowsAtTheEnds_data();
    void arrowsAtTheEnds();
    void zoomAndFullScreenPhoto();
    void videoPlaysToItsEndAndStaysAtTheStart();
    void hdVideoPlaysFromItsHdLink();
    void onePlayerAtATime();
    void fullScreenVideoSharesThePlayer();
    void downloadFromThePreview_data();
    void downloadFromThePreview();
    void shareFromThePreview();
    void deleteFromThePreview_data();
    void deleteFromThePreview();
    void hdRequestThenTheCopyAfterARefresh();
    void hdRequestRefused();
    void downloadedListHidesTheHdRow();
    void leavingWhileARequestIsAnsweredShowsNothing_data();
    void leavingWhileARequestIsAnsweredShowsNothing();
    void videoThatNeverAnswers();
    void screenshots();

private:
    QQuickItem *previewPage() const { return findItem(m_driver.window(), "mediaPreviewScreen"); }
    int currentIndex() const { return previewPage()->property("_currentIndex").toInt(); }
    VideoPlayer *player() const
    {
        return previewPage() ? previewPage()->property("_player").value<VideoPlayer *>() : nullptr;
    }
    QVariantList records(const QList<int> &numbers);
};

QVariantList TestMediaPreviewScreen::records(const QList<int> &numbers)
{
    const QList<QVariantMap> all = cloudRecords(BusyCamera);
    QVariantList list;
    for (int n : numbers) {
        for (const QVariantMap &record : all) {
            if (record.value("id").toInt() == busyId(n))
                list.append(record);
        }
    }
    return list;
}

void TestMediaPreviewScreen::arrowsKeysAndTitle()
{
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    const QVariantList shown = cloudModel()->shownRecords();
    // The second tile of the newest day.
    QVERIFY(m_driver.click(tile(busyId(209))));
    QTRY_VERIFY(previewPage() && previewPage() == m_driver.currentPage());
    QCOMPARE(currentIndex(), 1);
    QCOMPARE(textOf(m_driver.find("previewTitle")), shown.at(1).toMap().value("captureTime"));
    QCOMPARE(textOf(m_driver.find("locationLine")),
             QStringLiteral("Installation Location: Tianmu Mountain, Lin'an District, Hangzhou"));
    QVERIFY(m_driver.find("previousButton"));
    QVERIFY(m_driver.find("nextButton"));

    QVERIFY(m_driver.click(m_driver.find("previousButton")));
    QTRY_COMPARE(currentIndex(), 0);
    QCOMPARE(textOf(m_driver.find("previewTitle")), shown.at(0).toMap().value("captureTime"));
    QTRY_VERIFY(!m_driver.find("previousButton"));
    // The page itself lies where the index says, once the easing has run.
    QQuickItem *pager = m_driver.find("pageController");
    QTRY_COMPARE(pager->property("contentX").toDouble(), 0.0);

    // Two quick presses turn two pages.
    m_driver.key(Qt::Key_Right);
    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), 2);
    QTRY_COMPARE(pager->property("contentX").toDouble(), 2 * pager->width());
    m_driver.key(Qt::Key_Left);
    QTRY_COMPARE(currentIndex(), 1);
    QCOMPARE(textOf(m_driver.find("previewTitle")), shown.at(1).toMap().value("captureTime"));

    // Escape closes it, back to the gallery.
    m_driver.key(Qt::Key_Escape);
    QTRY_COMPARE(m_driver.depth(), 2);
    QTRY_VERIFY(m_driver.currentPage() == gallery());
}

void TestMediaPreviewScreen::arrowsAtTheEnds_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::newRow("first of three: no left arrow") << 3 << 0 << false << true;
    QTest::newRow("last of three: no right arrow") << 3 << 2 << true << false;
    QTest::newRow("one item: neither") << 1 << 0 << false << false;
}

void TestMediaPreviewScreen::arrowsAtTheEnds()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    const QVariantList list = records(QList<int>{209, 208, 206}.mid(0, count));
    QVERIFY(openPreview(list, index, BusyCamera));
    QCOMPARE(currentIndex(), index);
    QCOMPARE(bool(m_driver.find("previousButton")), previous);
    QCOMPARE(bool(m_driver.find("nextButton")), next);
    // A key past the end turns nothing: no page turn starts.
    QQuickItem *pager = m_driver.find("pageController");
    const qreal contentX = pager->property("contentX").toReal();
    m_driver.key(index == 0 ? Qt::Key_Left : Qt::Key_Right);
    m_driver.settle();
    QCOMPARE(currentIndex(), index);
    QCOMPARE(pager->property("contentX").toReal(), contentX);
    // Opened outside the gallery, no location line.
    QVERIFY(!m_driver.find("locationLine"));
}

void TestMediaPreviewScreen::zoomAndFullScreenPhoto()
{
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    QVERIFY(openPreview(records({209, 208}), 0, BusyCamera));
    QQuickItem *image = m_driver.find("previewImage");
    QVERIFY(image);
    QTRY_COMPARE(m_driver.find("zoomableImage", image)->property("status").toInt(), 1); // Ready
    QQuickItem *pager = m_driver.find("pageController");
    QVERIFY(pager->property("interactive").toBool());

    // The wheel zooms, within 0.5 and 4 times; zoomed in, the page no longer swipes.
    const QPoint centre =
        image->mapToScene(QPointF(image->width() / 2, image->height() / 2)).toPoint();
    const auto wheel = [&](int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(centre, m_driver.window()->mapToGlobal(centre), QPoint(),
                              QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_driver.window(), &event);
        }
        m_driver.settle();
    };
    wheel(2);
    QVERIFY(image->property("zoom").toDouble() > 1.2);
    QTRY_VERIFY(!pager->property("interactive").toBool());
    wheel(40);
    QCOMPARE(image->property("zoom").toDouble(), 4.0);
    wheel(-80);
    QCOMPARE(image->property("zoom").toDouble(), 0.5);
    wheel(5);
    image->setProperty("zoom", 1.0);
    QTRY_VERIFY(pager->property("interactive").toBool());

    // A click opens the photo full screen: its own picture, cropped to fill; the close
    // button (or Escape) closes only that view.
    QVERIFY(m_driver.click(image));
    QQuickItem *full = nullptr;
    QTRY_VERIFY((full = findItem(m_driver.window(), "fullscreenImage")) && full->isVisible());
    QCOMPARE(full->property("source").toUrl(),
             records({209}).first().toMap().value("filePath").toUrl());
    QCOMPARE(full->property("fillMode").toInt(), 2); // Image.PreserveAspectCrop
    QQuickItem *close = findItem(m_driver.window(), "photoViewClose");
    QTRY_VERIFY(close->isVisible());
    shoot("preview-photo-fullscreen");
    QVERIFY(m_driver.click(close));
    QTRY_VERIFY(!full->isVisible());
    QVERIFY(m_driver.click(image));
    QTRY_VERIFY(full->isVisible());
    const int depth = m_driver.depth();
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(!full->isVisible());
    // Escape closed only that view.
    QVERIFY(!m_driver.stackBusy());
    QCOMPARE(m_driver.depth(), depth);
    QVERIFY(previewPage() == m_driver.currentPage());
}

void TestMediaPreviewScreen::videoPlaysToItsEndAndStaysAtTheStart()
{
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    // 203 is a video of three seconds without an HD copy.
    const QVariantList list = records({203});
    QVERIFY(openPreview(list, 0, BusyCamera));
    QTRY_VERIFY(player());
    VideoPlayer *video = player();
    // The player's default configuration.
    QCOMPARE(video->bufferSize(), 32 * 1024 * 1024);
    QCOMPARE(video->allowedProtocols(), VideoPlayer::DefaultAllowedProtocols);
    // The page asks for the address before it opens the player.
    QTRY_COMPARE(video->source(), list.first().toMap().value("filePath").toUrl());
    QTRY_COMPARE_WITH_TIMEOUT(video->videoWidth(), 640, 15000);
    QVERIFY(m_driver.find("previewControls"));
    QVERIFY(m_driver.find("playButton"));
    QVERIFY(video->playing());
    QSignalSpy ended(video, &VideoPlayer::endReached);
    QVERIFY(ended.wait(15000));
    // Back at the start, paused.
    QTRY_VERIFY(video->paused() && video->position() < 0.1);
    QVERIFY(!video->playing());
    QVERIFY(video->position() < 0.1);
    QCOMPARE(ended.size(), 1);
    // Play goes again from the start.
    QVERIFY(m_driver.click(m_driver.find("playButton")));
    QTRY_VERIFY(video->playing());
    QTRY_VERIFY(video->position() > 0.3);

    // Closing the preview releases the player.
    QPointer<VideoPlayer> gone(video);
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(!gone);
}

void TestMediaPreviewScreen::hdVideoPlaysFromItsHdLink()
{
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    // 210 is a video with an HD copy: it plays the copy; its still stays the normal one.
    const QVariantMap record = records({210}).first().toMap();
    QVERIFY(openPreview({record}, 0, BusyCamera));
    QTRY_VERIFY(player() && !player()->source().isEmpty());
    QCOMPARE(player()->source(), record.value("hdFilePath").toUrl());
    QTRY_COMPARE_WITH_TIMEOUT(player()->videoWidth(), 1280, 15000);
    const QJsonArray asked = m_driver.emulator().requestsTo("/apiAppMedia/getHdFile");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(bodyOf(asked, 0).value("mediaId"), QJsonValue(QString::number(20000 + 210)));
    QCOMPARE(bodyOf(asked, 0).value("fileType"), QJsonValue("1"));
    QQuickItem *still = findItem(m_driver.window(), "previewImage");
    QCOMPARE(still->property("source").toString(),
             record.value("filePath").toString() +
                 QStringLiteral("?x-oss-process=video/snapshot,t_0,f_jpg,w_0,h_0,m_fast"));
    QVERIFY(!still->isVisible());
    shoot("preview-video-playing");
}

void TestMediaPreviewScreen::onePlayerAtATime()
{
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    // The HD link of the first video is held; the page turns meanwhile.
    const QString hdPath = QStringLiteral("/apiAppMedia/getHdFile");
    QVERIFY(m_driver.emulator().hold(hdPath));
    const QVariantList list = records({210, 203, 202});
    QVERIFY(openPreview(list, 0, BusyCamera));
    QTRY_VERIFY(player());
    QTRY_COMPARE(m_driver.emulator().heldCount(hdPath), 1);
    QPointer<VideoPlayer> first(player());
    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), 1);
    QTRY_VERIFY(!first);
    QTRY_VERIFY(player());
    VideoPlayer *second = player();
    // The page asks for the address before it opens the player.
    QTRY_COMPARE(second->source(), list.at(1).toMap().value("filePath").toUrl());
    QTRY_COMPARE_WITH_TIMEOUT(second->videoWidth(), 640, 15000);
    // The late link opens nothing anywhere.
    QCOMPARE(m_driver.emulator().release(hdPath), 1);
    QCOMPARE(m_driver.emulator().heldCount(hdPath), 0);
    m_driver.settle();
    QCOMPARE(player(), second);
    QCOMPARE(second->source(), list.at(1).toMap().value("filePath").toUrl());
    const QList<VideoPlayer *> players = previewPage()->findChildren<VideoPlayer *>();
    int alive = 0;
    for (VideoPlayer *p : players)
        alive += p->isReleased() ? 0 : 1;
    QCOMPARE(alive, 1);

    // A photo page has no player at all.
    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), 2);
    QTRY_VERIFY(!player());
    QVERIFY(m_driver.find("previewImage"));
}

void TestMediaPreviewScreen::fullScreenVideoSharesThePlayer()
{
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    QVERIFY(openPreview(records({203}), 0, BusyCamera));
    QTRY_VERIFY(player());
    VideoPlayer *video = player();
    QTRY_COMPARE_WITH_TIMEOUT(video->videoWidth(), 640, 15000);
    QQuickItem *layer = m_driver.find("videoLayer");
    QCOMPARE(video->parentItem(), layer);
    const int depth = m_driver.depth();

    QVERIFY(m_driver.click(m_driver.find("fullScreenButton", m_driver.find("previewControls"))));
    QTRY_COMPARE(m_driver.depth(), depth + 1);
    QTRY_VERIFY(m_driver.currentPage()->objectName() == "fullscreenVideoPlayer");
    QTRY_COMPARE(video->parentItem(), m_driver.find("fullscreenVideoArea"));
    QCOMPARE(player(), video);
    QVERIFY(!video->isReleased());
    QVERIFY(m_driver.find("fullscreenBackButton"));
    shoot("preview-video-fullscreen");

    QVERIFY(m_driver.click(m_driver.find("fullscreenBackButton")));
    QTRY_COMPARE(m_driver.depth(), depth);
    QTRY_COMPARE(video->parentItem(), layer);
    QCOMPARE(player(), video);
    QVERIFY(!video->isReleased());
    // Playback went on through both.
    QTRY_VERIFY(video->playing() || video->paused());

    // A click on the picture opens it too; Escape closes the page.
    QTRY_VERIFY(!m_driver.stackBusy());
    QVERIFY(m_driver.clickAt(layer->mapToScene(QPointF(layer->width() / 2, layer->height() / 3))));
    QTRY_COMPARE(m_driver.depth(), depth + 1);
    m_driver.key(Qt::Key_Escape);
    QTRY_COMPARE(m_driver.depth(), depth);
    QTRY_COMPARE(video->parentItem(), layer);
}

void TestMediaPreviewScreen::downloadFromThePreview_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("hdCalls");
    QTest::newRow("photo") << 206 << QSize(640, 360) << 0;
    QTest::newRow("photo with an HD copy: the copy") << 204 << QSize(1920, 1080) << 1;
}

void TestMediaPreviewScreen::downloadFromThePreview()
{
    QFETCH(int, number);
    QFETCH(QSize, size);
    QFETCH(int, hdCalls);
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    const QVariantMap record = records({number}).first().toMap();
    QVERIFY(openPreview({record}, 0, BusyCamera));
    m_driver.emulator().clearRequests();
    QVERIFY(m_driver.click(m_driver.find("downloadButton")));
    QVERIFY(waitForSnack(fixed("previewSaved"), 20000));
    const QString name = QUrl(record.value("filePath").toString()).fileName();
    QCOMPARE(filesIn(picturesFolder()), QStringList{name});
    QCOMPARE(QImage(QDir(picturesFolder()).filePath(name)).size(), size);
    QCOMPARE(m_driver.emulator().requestsTo("/apiAppMedia/getHdFile").size(), hdCalls);
    const QVariantList local = LocalMediaService().getLocalMedia(BusyCamera);
    QCOMPARE(local.size(), 1);
    QCOMPARE(local.first().toMap().value("filePath"), record.value("filePath"));
    QTRY_VERIFY(m_driver.find("downloadButton")->isEnabled());

    // A download that fails says so, and the actions come back.
    QVERIFY(m_driver.emulator().setFault(
        {{"path", filePathOf(record, hdCalls ? "hdFilePath" : "filePath")}, {"status", 503}}));
    QDir(LocalMediaService::defaultFolder()).removeRecursively();
    clearShown();
    QVERIFY(m_driver.click(m_driver.find("downloadButton")));
    QTRY_VERIFY(std::any_of(shown().cbegin(), shown().cend(), [](const QString &text) {
        return text.startsWith(fixed("previewSaveFailed"));
    }));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    QTRY_VERIFY(m_driver.find("downloadButton")->isEnabled());
    QVERIFY(!m_driver.find("busyLayer"));
}

void TestMediaPreviewScreen::shareFromThePreview()
{
    QVERIFY(setUpMedia());
    FakeFileManager fileManager;
    QVERIFY(fileManager.listen());
    OpenedUrls opened;
    QVERIFY(signInAndShow());
    // A video can be shared here too; an item with an HD copy shares its normal file.
    const QVariantMap record = records({210}).first().toMap();
    QVERIFY(openPreview({record}, 0, BusyCamera));
    QVERIFY(m_driver.click(m_driver.find("shareButton")));
    QVERIFY(waitForSnack(AppLocalizations::instance()->filesCopiedAndShownText(), 20000));
    QCOMPARE(fileManager.shown.size(), 1);
    QCOMPARE(fileManager.shown.first().size(), 1);
    const QString shared = QUrl(fileManager.shown.first().first()).toLocalFile();
    QCOMPARE(shared,
             LocalMediaService().localPathFor(QUrl(record.value("filePath").toString()).fileName(),
                                              record.value("filePath").toString()));
    // It is saved to the gallery and recorded as downloaded on the way.
    QCOMPARE(filesIn(videosFolder()).size(), 1);
    QCOMPARE(LocalMediaService().getLocalMedia(BusyCamera).size(), 1);

    // A failure says so.
    QVERIFY(m_driver.emulator().setFault(
        {{"path", filePathOf(records({209}).first().toMap())}, {"status", 404}}));
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(!previewPage());
    QVERIFY(openPreview(records({209}), 0, BusyCamera));
    clearShown();
    QVERIFY(m_driver.click(m_driver.find("shareButton")));
    QTRY_VERIFY(std::any_of(shown().cbegin(), shown().cend(), [](const QString &text) {
        return text.startsWith(fixed("previewShareFailed"));
    }));
    QCOMPARE(fileManager.shown.size(), 1);
}

void TestMediaPreviewScreen::deleteFromThePreview_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::newRow("accepted: closes, the gallery reloads") << "accepted";
    QTest::newRow("a downloaded item: in the cloud, the local record and file stay")
        << "downloaded";
    QTest::newRow("refused: the service's reason") << "refused";
    QTest::newRow("no answer: the error") << "failed";
    QTest::newRow("cancelled in the dialog") << "cancelled";
}

void TestMediaPreviewScreen::deleteFromThePreview()
{
    QFETCH(QString, outcome);
    QVERIFY(setUpMedia());
    if (outcome == "refused")
        QVERIFY(m_driver.emulator().updateDevice(
            BusyCamera, {{"refusals", QJsonObject{{"deleteSDMedias", "SD card busy"}}}}));
    if (outcome == "failed")
        QVERIFY(m_driver.emulator().setFault(
            {{"path", "/apiAppMedia/deleteSDMedias"}, {"status", 502}}));
    const QVariantMap item = records({209}).first().toMap();
    const QString url = item.value("filePath").toString();
    QString localFile;
    if (outcome == "downloaded") {
        LocalMediaService store;
        MediaCall *download = store.downloadMedia(QUrl(url).fileName(), BusyCamera, item, url);
        QSignalSpy settled(download, &ApiCall::settled);
        QVERIFY(settled.wait(20000));
        QVERIFY(!download->hasFailed());
        localFile = download->value().toMap().value("localPath").toString();
        QVERIFY(QFileInfo::exists(localFile));
    }
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    const QVariantList localBefore = LocalMediaService().getLocalMedia(BusyCamera);
    if (outcome == "downloaded")
        QVERIFY(switchTab(1));
    QVERIFY(m_driver.click(tile(busyId(209))));
    QTRY_VERIFY(previewPage() && previewPage() == m_driver.currentPage());
    // The downloaded tab hands over its own list, marked as such, without a location.
    QCOMPARE(previewPage()->property("isLocal").toBool(), outcome == "downloaded");
    if (outcome == "downloaded") {
        QCOMPARE(previewPage()->property("mediaList").toList(), localBefore);
        QCOMPARE(previewPage()->property("installationLocation").toString(), QString());
        QVERIFY(!m_driver.find("locationLine"));
        QVERIFY(!m_driver.find("requestHdButton"));
    } else {
        QVERIFY(m_driver.find("locationLine"));
    }
    m_driver.emulator().clearRequests();

    QVERIFY(m_driver.click(m_driver.find("deleteButton")));
    QQuickItem *question = nullptr;
    QTRY_VERIFY((question = findItem(m_driver.window(), "confirmQuestion")) &&
                question->isVisible());
    QCOMPARE(textOf(question), fixed("previewConfirmDelete"));
    QCOMPARE(textOf(findItem(m_driver.window(), "confirmCancel")), fixed("previewCancel"));
    QCOMPARE(textOf(findItem(m_driver.window(), "confirmAccept")), fixed("previewDelete"));
    QObject *dialog = previewPage()->findChild<QObject *>("previewConfirmDialog");
    QCOMPARE(dialog->property("title").toString(), fixed("previewConfirmDeleteTitle"));
    if (outcome == "cancelled")
        shoot("preview-delete-confirm");
    QVERIFY(answerDialog(outcome != "cancelled"));

    if (outcome == "cancelled") {
        QVERIFY(waitForDialogClosed());
        // A yes would have raised the busy layer at once.
        QVERIFY(!m_driver.find("busyLayer"));
        QVERIFY(m_driver.emulator().requestsTo("/apiAppMedia/deleteSDMedias").isEmpty());
        QVERIFY(previewPage() == m_driver.currentPage());
        return;
    }
    if (outcome == "downloaded") {
        QTRY_COMPARE(m_driver.depth(), 2);
        // The local record and its file are left as they were, and so is the tab.
        QCOMPARE(LocalMediaService().getLocalMedia(BusyCamera), localBefore);
        QVERIFY(QFileInfo::exists(localFile));
        QCOMPARE(localModel()->records(), localBefore);
    } else if (outcome == "accepted") {
        QTRY_COMPARE(m_driver.depth(), 2);
        // The cloud tab starts again from its first page, without the item.
        QTRY_VERIFY(!m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias").isEmpty());
        QTRY_VERIFY(!gallery()->property("loading").toBool() && cloudModel()->recordCount() == 60);
        QVERIFY(!cloudModel()->ids().contains(QString::number(busyId(209))));
    } else {
        const QString expected = outcome == "refused"
                                     ? fixed("previewDeleteFailed") + "Exception: SD card busy"
                                     : fixed("previewDeleteFailed");
        QTRY_VERIFY(std::any_of(shown().cbegin(), shown().cend(), [&](const QString &text) {
            return outcome == "refused" ? text == expected : text.startsWith(expected);
        }));
        QVERIFY(previewPage() == m_driver.currentPage());
        QTRY_VERIFY(m_driver.find("deleteButton")->isEnabled());
    }
    const QJsonArray asked = m_driver.emulator().requestsTo("/apiAppMedia/deleteSDMedias");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(bodyOf(asked, 0).value("ids").toArray(), QJsonArray{QString::number(busyId(209))});
    QCOMPARE(bodyOf(asked, 0).value("deleteAll"), QJsonValue(false));
}

void TestMediaPreviewScreen::hdRequestThenTheCopyAfterARefresh()
{
    QVERIFY(setUpMedia());
    QVERIFY(m_driver.emulator().setHdDelay(300));
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QVERIFY(!m_driver.find("hdBadge", tile(busyId(209))));
    QVERIFY(m_driver.click(tile(busyId(209))));
    QTRY_VERIFY(previewPage() && previewPage() == m_driver.currentPage());
    QVERIFY(!m_driver.find("hdLabel"));
    QQuickItem *request = m_driver.find("requestHdButton");
    QVERIFY(request);
    QCOMPARE(textOf(request), fixed("previewRequestHd"));
    QVERIFY(m_driver.click(request));
    QVERIFY(waitForSnack(fixed("previewHdRequestSent")));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("success"));
    const QJsonArray asked = m_driver.emulator().requestsTo("/apiAppMedia/reqHdFile");
    QCOMPARE(asked.size(), 1);
    // Every field as text.
    QCOMPARE(bodyOf(asked, 0), (QJsonObject{{"imei", BusyCamera},
                                            {"mediaId", QString::number(20000 + 209)},
                                            {"fileType", "0"},
                                            {"dirNum", "102"},
                                            {"mediaNum", "9"}}));
    // The item changes only when the list is fetched again.
    QVERIFY(m_driver.find("requestHdButton"));

    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(m_driver.currentPage() == gallery() && !m_driver.stackBusy());
    m_driver.emulator().clearRequests();
    QVERIFY(pull(m_driver.find("cloudGrid"), 200));
    QTRY_COMPARE(m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias").size(), 1);
    QTRY_VERIFY(!gallery()->property("loading").toBool() && cloudModel()->recordCount() == 60);
    QTRY_VERIFY2(
        m_driver.find("hdBadge", tile(busyId(209))),
        qPrintable(QStringLiteral("cloud %1, list %2, requests %3")
                       .arg(records({209}).first().toMap().value("hasHd").toString(),
                            QString::number(cloudModel()->recordCount()))
                       .arg(m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias").size())));
    QVERIFY(m_driver.click(tile(busyId(209))));
    QTRY_VERIFY(previewPage() && previewPage() == m_driver.currentPage());
    QTRY_VERIFY(m_driver.find("hdLabel"));
    QVERIFY(!m_driver.find("requestHdButton"));
    shoot("preview-photo");
}

void TestMediaPreviewScreen::hdRequestRefused()
{
    QVERIFY(setUpMedia());
    // An offline camera cannot make a copy.
    QVERIFY(m_driver.emulator().updateDevice(BusyCamera,
                                             {{"camera", QJsonObject{{"isOnline", false}}}}));
    QVERIFY(signInAndShow());
    QVERIFY(openPreview(records({209}), 0, BusyCamera));
    QVERIFY(m_driver.click(m_driver.find("requestHdButton")));
    // The cloud's own reason, as it gave it.
    QVERIFY(waitForSnack(QStringLiteral("The camera is offline; try again when it is connected")));
    QCOMPARE(shown().size(), 1);
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    QTRY_VERIFY(m_driver.find("requestHdButton")->isEnabled());

    // No answer at all.
    QVERIFY(m_driver.emulator().setFault({{"path", "/apiAppMedia/reqHdFile"}, {"drop", true}}));
    clearShown();
    QVERIFY(m_driver.click(m_driver.find("requestHdButton")));
    QTRY_VERIFY(!shown().isEmpty());
    QVERIFY2(shown().first().startsWith(fixed("previewRequestFailed") + ": "),
             qPrintable(shown().first()));
    QTRY_VERIFY(m_driver.find("requestHdButton")->isEnabled());
}

void TestMediaPreviewScreen::leavingWhileARequestIsAnsweredShowsNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("the HD request") << "/apiAppMedia/reqHdFile";
    QTest::newRow("a deletion") << "/apiAppMedia/deleteSDMedias";
}

// The answer comes after the preview closed: no message, and the gallery under it stays as
// it is (a deletion would have reloaded it).
void TestMediaPreviewScreen::leavingWhileARequestIsAnsweredShowsNothing()
{
    QFETCH(QString, path);
    QVERIFY(setUpMedia());
    QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
    QVERIFY(m_driver.click(tile(busyId(209))));
    QTRY_VERIFY(previewPage() && previewPage() == m_driver.currentPage());
    m_driver.emulator().clearRequests();
    const bool deleting = path.endsWith("deleteSDMedias");
    QVERIFY(leaveDuringRequest(
        path,
        [&] {
            if (!deleting)
                return m_driver.click(m_driver.find("requestHdButton"));
            return m_driver.click(m_driver.find("deleteButton")) && answerDialog(true);
        },
        [this] {
            // The busy layer takes the clicks; Escape still closes the page.
            if (!waitForDialogClosed())
                return false;
            m_driver.key(Qt::Key_Escape);
            return QTest::qWaitFor(
                [this] { return m_driver.currentPage() == gallery() && !m_driver.stackBusy(); },
                10000);
        }));
    QVERIFY(m_driver.emulator().requestsTo("/apiAppMedia/listSDMedias").isEmpty());
    QCOMPARE(cloudModel()->recordCount(), 60);
}

void TestMediaPreviewScreen::downloadedListHidesTheHdRow()
{
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    // From the downloaded list: no HD row, no HD link, even for an item with a copy.
    QVERIFY(openPreview(records({210, 204}), 0, BusyCamera, true));
    QTRY_VERIFY(player() && !player()->source().isEmpty());
    QCOMPARE(player()->source(), records({210}).first().toMap().value("filePath").toUrl());
    QVERIFY(!m_driver.find("hdLabel"));
    QVERIFY(!m_driver.find("requestHdButton"));
    QVERIFY(!m_driver.find("locationLine"));
    m_driver.key(Qt::Key_Right);
    QTRY_COMPARE(currentIndex(), 1);
    QVERIFY(!m_driver.find("hdLabel"));
    QVERIFY(m_driver.emulator().requestsTo("/apiAppMedia/getHdFile").isEmpty());
}

void TestMediaPreviewScreen::videoThatNeverAnswers()
{
    QVERIFY(setUpMedia());
    QVERIFY(signInAndShow());
    const QVariantMap record = records({203}).first().toMap();
    QVERIFY(m_driver.emulator().setFault({{"path", filePathOf(record)}, {"delayMs", 600000}}));
    QVERIFY(openPreview({record}, 0, BusyCamera));
    QTRY_VERIFY(player());
    // The player gives up after its network time-out and says why; the page stays, with the
    // still picture in its place.
    QTRY_VERIFY_WITH_TIMEOUT(!shown().isEmpty(), 40000);
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    QTRY_VERIFY(!player());
    QQuickItem *error = m_driver.find("videoError");
    QVERIFY(error);
    QCOMPARE(textOf(error), shown().first());
    QVERIFY(m_driver.find("previewImage"));
    QVERIFY(previewPage() == m_driver.currentPage());
    QVERIFY(m_driver.find("downloadButton")->isEnabled());
}

void TestMediaPreviewScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set");
    inEveryLook([this](const QString &suffix, bool dark) {
        QVERIFY(openGallery(BusyCamera, "Ridge Trail North"));
        ThemeProvider::create(nullptr, nullptr)->toggleTheme(dark);
        QVERIFY(m_driver.click(tile(busyId(208))));
        QTRY_VERIFY(previewPage() && previewPage() == m_driver.currentPage());
        shoot("preview-photo" + suffix);
        QVERIFY(m_driver.click(m_driver.find("previewImage")));
        shoot("preview-photo-fullscreen" + suffix);
        m_driver.key(Qt::Key_Escape);
        QTest::qWait(300);
        m_driver.key(Qt::Key_Left); // 209
        m_driver.key(Qt::Key_Left); // 210, a video with an HD copy
        QTRY_VERIFY(player());
        QTRY_VERIFY_WITH_TIMEOUT(player()->videoWidth() > 0, 15000);
        QTest::qWait(600);
        shoot("preview-video" + suffix);
        QVERIFY(
            m_driver.click(m_driver.find("fullScreenButton", m_driver.find("previewControls"))));
        QTRY_VERIFY(m_driver.currentPage()->objectName() == "fullscreenVideoPlayer");
        shoot("preview-video-fullscreen" + suffix);
    });
}

ZZ_TEST_MAIN(TestMediaPreviewScreen)
#include "tst_mediapreviewscreen.moc"
