// The gallery's controller against the emulator: the cloud tab's pages of 60 as the cloud is
// asked for them, Load More until a short page, failures and refusals that keep the list and
// say what they say, a refresh that a late page cannot spoil; the installation location from
// the camera list; the selection's download batch (whose end is told whatever became of its
// items), share and delete, in the cloud and locally; and a page left while its request is
// answered, which then changes and shows nothing.
#include "EmulatorProcess.h"
#include "MediaFixture.h"
#include "ServiceTestSetup.h"
#include "gallery/AbstractShareSheet.h"
#include "gallery/DownloadBatch.h"
#include "gallery/GalleryController.h"
#include "gallery/LocalMediaService.h"
#include "gallery/MediaListModel.h"
#include "gallery/MediaSelection.h"
#include "l10n/AppLocalizations.h"
#include "platform/AppSettings.h"
#include "providers/CameraProvider.h"
#include "services/MediaCall.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

const QString ListPath = QStringLiteral("/apiAppMedia/listSDMedias");
const QString DeletePath = QStringLiteral("/apiAppMedia/deleteSDMedias");
const QString HdPath = QStringLiteral("/apiAppMedia/getHdFile");
// 210 uploads (ids 3001 to 3210, ascending with capture time; 3000 + n is a video when n is a
// multiple of 7, with an HD copy when it is a multiple of 3); 35 for the other.
const QString BusyCamera = QStringLiteral("861234056000101");
const QString QuietCamera = QStringLiteral("861234056000105");

bool waitForPage(GalleryController &gallery)
{
    return QTest::qWaitFor([&gallery] { return !gallery.isLoading(); }, 20000);
}

// The share sheet of a desktop without one: it takes the files and says so, or refuses.
class ShareSheetStandIn : public AbstractShareSheet {
public:
    explicit ShareSheetStandIn(QObject *parent = nullptr) : AbstractShareSheet(parent) {}

    MediaCall *share(const QStringList &files, const QString &subject,
                     const QString &language) override
    {
        auto *call = new MediaCall(this);
        shared.append(files);
        subjects.append(subject + QLatin1Char('|') + language);
        QTimer::singleShot(0, call, [this, call] {
            if (refusal.isEmpty())
                call->succeed({{QStringLiteral("message"), QStringLiteral("Shown")}});
            else
                call->fail(refusal);
        });
        return call;
    }

    QList<QStringList> shared;
    QStringList subjects;
    QString refusal;
};

QStringList textsOf(const QSignalSpy &messages)
{
    QStringList texts;
    for (const QList<QVariant> &message : messages)
        texts.append(message.at(0).toString() + QLatin1Char('|') + message.at(1).toString());
    return texts;
}

QString idOf(int n)
{
    return QString::number(3000 + n);
}

} // namespace

class TestGalleryController : public QObject {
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
    void theLocationComesFromTheCameraList();
    void downloadTellsTheEndWhateverBecameOfTheItems_data();
    void downloadTellsTheEndWhateverBecameOfTheItems();
    void shareHandsThePhotosToTheSheet_data();
    void shareHandsThePhotosToTheSheet();
    void deleteInTheCloud_data();
    void deleteInTheCloud();
    void deleteLocallyKeepsTheFilesAndTheCloud();
    void leavingDuringARequestShowsNothing_data();
    void leavingDuringARequestShowsNothing();

private:
    // A controller of the busy camera with its first page; selects the records `numbers`.
    bool openBusy(GalleryController &gallery, const QList<int> &numbers = {});

    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    QTemporaryDir m_root;
};

void TestGalleryController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "gallery-controller", &error), qPrintable(error));
    // The Pictures and Videos folders are named where the preferences live.
    QVERIFY(MediaFixture::useFolders(m_root.path(), QFile::decodeName(qgetenv("XDG_CONFIG_HOME"))));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestGalleryController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn("demo@zeroziz.com", "Demo1234"));
    m_emulator.clearRequests();
    QDir(LocalMediaService::defaultFolder()).removeRecursively();
    AppSettings settings;
    for (const QString &imei : {BusyCamera, QuietCamera})
        settings.setLocalMedia(imei, {});
    QVERIFY(settings.sync());
}

void TestGalleryController::cleanup()
{
    m_emulator.clearFaults();
    m_emulator.release();
}

bool TestGalleryController::openBusy(GalleryController &gallery, const QList<int> &numbers)
{
    gallery.setImei(BusyCamera);
    gallery.start();
    if (!waitForPage(gallery) || gallery.cloudModel()->recordCount() != 60)
        return false;
    for (const int n : numbers) {
        if (!gallery.selection()->isActive())
            gallery.selection()->pressAndHold(idOf(n));
        else
            gallery.selection()->tap(idOf(n));
    }
    return gallery.selection()->count() == numbers.size();
}

void TestGalleryController::pagesUntilAShortOne()
{
    GalleryController gallery;
    QAbstractItemModelTester tester(gallery.cloudModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    gallery.cloudModel()->setColumns(4);
    gallery.setImei(BusyCamera);
    QSignalSpy loaded(&gallery, &GalleryController::pageLoaded);
    QSignalSpy messages(&gallery, &PageController::message);

    gallery.start();
    QVERIFY(gallery.isLoading());
    // One load at a time: a Load More press meanwhile does nothing.
    QVERIFY(!gallery.loadNextPage());
    QVERIFY(waitForPage(gallery));
    QCOMPARE(gallery.cloudModel()->recordCount(), 60);
    QVERIFY(gallery.hasMore());

    QSignalSpy reset(gallery.cloudModel(), &QAbstractItemModel::modelAboutToBeReset);
    for (const int count : {120, 180, 210}) {
        QVERIFY(gallery.loadNextPage());
        QVERIFY(waitForPage(gallery));
        QCOMPARE(gallery.cloudModel()->recordCount(), count);
        QCOMPARE(gallery.hasMore(), count < 210);
    }
    QVERIFY(!gallery.loadNextPage());
    QCOMPARE(reset.size(), 0);
    QCOMPARE(messages.size(), 0);
    QVERIFY(!gallery.hasLoadFailed());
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
    const QVariantList shown = gallery.cloudModel()->shownRecords();
    QCOMPARE(shown.size(), 210);
    for (qsizetype i = 1; i < shown.size(); ++i)
        QVERIFY(shown.at(i - 1).toMap().value("captureTime").toString() >=
                shown.at(i).toMap().value("captureTime").toString());
}

void TestGalleryController::aShortFirstPageHasNoLoadMore()
{
    GalleryController gallery;
    gallery.setImei(QuietCamera);
    QVERIFY(gallery.loadNextPage());
    QVERIFY(waitForPage(gallery));
    QCOMPARE(gallery.cloudModel()->recordCount(), 35);
    QVERIFY(!gallery.hasMore());
    QCOMPARE(gallery.nextPage(), 2);
}

void TestGalleryController::aFullPageThenAnEmptyOne()
{
    // 180 of the 210 are left: three full pages, then nothing.
    const QString token = m_emulator.signIn("demo@zeroziz.com", "Demo1234");
    QJsonArray ids;
    for (int id = 3181; id <= 3210; ++id)
        ids.append(QString::number(id));
    const EmulatorProcess::Reply deleted = m_emulator.api(
        "POST", DeletePath, {{"imei", BusyCamera}, {"deleteAll", false}, {"ids", ids}}, token);
    QCOMPARE(deleted.json().value("code").toInt(), 200);

    GalleryController gallery;
    gallery.setImei(BusyCamera);
    for (int page = 1; page <= 3; ++page) {
        QVERIFY(gallery.loadNextPage());
        QVERIFY(waitForPage(gallery));
        QVERIFY(gallery.hasMore());
    }
    const QVariantList before = gallery.cloudModel()->records();
    QCOMPARE(before.size(), 180);
    QSignalSpy inserted(gallery.cloudModel(), &QAbstractItemModel::rowsInserted);
    QVERIFY(gallery.loadNextPage());
    QVERIFY(waitForPage(gallery));
    QVERIFY(!gallery.hasMore());
    QCOMPARE(gallery.cloudModel()->records(), before);
    QCOMPARE(inserted.size(), 0);
}

void TestGalleryController::failuresKeepTheList_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    QTest::newRow("HTTP error") << R"({"status":502})"
                                << "Loading failed: .*HTTP status 502";
    QTest::newRow("refusal: nothing shown") << R"({"refusal":{"code":500,"msg":"busy"}})"
                                            << "";
    QTest::newRow("rows of the wrong shape") << R"({"body":"{\"code\":200,\"rows\":{\"id\":1}}"})"
                                             << "Loading failed: .*wrong shape";
    QTest::newRow("not JSON") << R"({"body":"<html>","contentType":"text/html"})"
                              << "Loading failed: .*not JSON";
}

void TestGalleryController::failuresKeepTheList()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);

    GalleryController gallery;
    QVERIFY(openBusy(gallery));
    const QVariantList before = gallery.cloudModel()->records();

    QJsonObject injected = QJsonDocument::fromJson(fault.toUtf8()).object();
    injected.insert("path", ListPath);
    injected.insert("count", 1);
    QVERIFY(m_emulator.setFault(injected));
    QSignalSpy messages(&gallery, &PageController::message);
    QVERIFY(gallery.loadNextPage());
    QVERIFY(waitForPage(gallery));
    QCOMPARE(gallery.cloudModel()->records(), before);
    QCOMPARE(gallery.nextPage(), 2);
    QVERIFY(gallery.hasMore());
    QCOMPARE(gallery.hasLoadFailed(), !message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(messages.size(), 0);
    } else {
        QCOMPARE(messages.size(), 1);
        const QString text = messages.first().at(0).toString();
        QVERIFY2(QRegularExpression(message).match(text).hasMatch(), qPrintable(text));
        QCOMPARE(messages.first().at(1).toString(), QStringLiteral("error"));
    }
    // The next Load More tries again.
    QVERIFY(gallery.loadNextPage());
    QVERIFY(waitForPage(gallery));
    QCOMPARE(gallery.cloudModel()->recordCount(), 120);
    QVERIFY(!gallery.hasLoadFailed());
}

void TestGalleryController::refreshForgetsTheLoadUnderWay()
{
    GalleryController gallery;
    QVERIFY(openBusy(gallery));
    QSignalSpy loaded(&gallery, &GalleryController::pageLoaded);

    // Page 2 is held; meanwhile the user pulls to refresh.
    QVERIFY(m_emulator.hold(ListPath));
    QVERIFY(gallery.loadNextPage());
    QTRY_COMPARE(m_emulator.heldCount(ListPath), 1);
    gallery.refresh();
    QCOMPARE(gallery.cloudModel()->recordCount(), 0);
    QVERIFY(gallery.isLoading());
    QVERIFY(waitForPage(gallery));
    QCOMPARE(gallery.cloudModel()->recordCount(), 60);
    // The late page 2 arrives and is dropped.
    QCOMPARE(m_emulator.release(ListPath), 1);
    QCOMPARE(m_emulator.heldCount(ListPath), 0);
    QCOMPARE(gallery.cloudModel()->recordCount(), 60);
    QCOMPARE(gallery.nextPage(), 2);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().first().toInt(), 1);
}

void TestGalleryController::aNewCameraStartsEmpty()
{
    GalleryController gallery;
    QVERIFY(openBusy(gallery));
    gallery.setImei(QuietCamera);
    QVERIFY(gallery.cloudModel()->isEmpty());
    QCOMPARE(gallery.nextPage(), 1);
    QVERIFY(gallery.hasMore());
    QVERIFY(!gallery.isLoading());
}

void TestGalleryController::theLocationComesFromTheCameraList()
{
    CameraProvider cameras(nullptr);
    QSignalSpy loaded(&cameras, &CameraProvider::camerasChanged);
    cameras.fetchCameras();
    QVERIFY(loaded.wait(20000));
    m_emulator.clearRequests();

    GalleryController gallery;
    gallery.setCameras(&cameras);
    gallery.setImei(BusyCamera);
    gallery.start();
    QCOMPARE(gallery.installationLocation(),
             QStringLiteral("Tianmu Mountain, Lin'an District, Hangzhou"));
    QVERIFY(waitForPage(gallery));
    // Read, not fetched.
    QVERIFY(m_emulator.requestsTo("/apiAppCamera/listCamera").isEmpty());
}

void TestGalleryController::downloadTellsTheEndWhateverBecameOfTheItems_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("failing");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("downloaded");

    QTest::newRow("nothing selected")
        << QList<int>{} << 0 << QStringList{"Please select files to download|error"} << 0;
    QTest::newRow("three photos") << QList<int>{206, 205, 202} << 0
                                  << QStringList{"Downloading 3 file(s)...|success",
                                                 "Download Task Added|success"}
                                  << 3;
    QTest::newRow("every item fails: the same end")
        << QList<int>{206, 205, 202} << 3
        << QStringList{"Downloading 3 file(s)...|success", "Download Task Added|success"} << 0;
}

void TestGalleryController::downloadTellsTheEndWhateverBecameOfTheItems()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, failing);
    QFETCH(QStringList, messages);
    QFETCH(int, downloaded);

    GalleryController gallery;
    QVERIFY(openBusy(gallery, numbers));
    for (const QVariant &record :
         gallery.selection()->selectedRecords(gallery.cloudModel()->records()).mid(0, failing)) {
        const QString path = QUrl(record.toMap().value("filePath").toString()).path();
        QVERIFY(m_emulator.setFault({{"path", path}, {"status", 404}}));
    }
    QSignalSpy said(&gallery, &PageController::message);
    QSignalSpy finished(gallery.batch(), &DownloadBatch::finished);
    gallery.downloadSelected();
    if (!numbers.isEmpty()) {
        // Selection mode ends at once.
        QVERIFY(!gallery.selection()->isActive());
        QVERIFY(finished.wait(30000));
        QCOMPARE(gallery.batch()->failed(), failing);
    } else {
        QVERIFY(!gallery.batch()->isRunning());
    }
    QCOMPARE(textsOf(said), messages);
    // The downloaded tab's list is read again at the end.
    QCOMPARE(gallery.localModel()->recordCount(), downloaded);
}

void TestGalleryController::shareHandsThePhotosToTheSheet_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("shared");
    QTest::addColumn<bool>("selecting");

    QTest::newRow("a photo and a video")
        << QList<int>{203, 206} << QString()
        << QStringList{"Skipped 1 video(s), sharing photos only|success", "Shown|default"} << 1
        << false;
    QTest::newRow("only videos: nothing happens")
        << QList<int>{210, 203} << QString() << QStringList{"No photos selected|error"} << 0
        << true;
    QTest::newRow("the sheet refuses: selection stays")
        << QList<int>{206} << QStringLiteral("No clipboard")
        << QStringList{"Error: No clipboard|error"} << 1 << true;
}

void TestGalleryController::shareHandsThePhotosToTheSheet()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QString, refusal);
    QFETCH(QStringList, messages);
    QFETCH(int, shared);
    QFETCH(bool, selecting);

    ShareSheetStandIn sheet;
    sheet.refusal = refusal;
    GalleryController gallery;
    gallery.setShareSheet(&sheet);
    QVERIFY(openBusy(gallery, numbers));
    QString photoName;
    for (const QVariant &record :
         gallery.selection()->selectedRecords(gallery.cloudModel()->records())) {
        if (record.toMap().value("fileType") == "0")
            photoName = QUrl(record.toMap().value("filePath").toString()).fileName();
    }
    QSignalSpy said(&gallery, &PageController::message);
    gallery.shareSelected();
    QTRY_VERIFY(!gallery.isSharing());
    QTRY_COMPARE(said.size(), messages.size());
    QCOMPARE(textsOf(said), messages);
    QCOMPARE(gallery.selection()->isActive(), selecting);
    QCOMPARE(sheet.shared.size(), shared ? 1 : 0);
    if (shared) {
        QCOMPARE(sheet.shared.first().size(), shared);
        QCOMPARE(QFileInfo(sheet.shared.first().first()).fileName(), photoName);
        QVERIFY(QFileInfo(sheet.shared.first().first()).size() > 0);
        QCOMPARE(sheet.subjects, QStringList{"Share Photos|en"});
    }
}

void TestGalleryController::deleteInTheCloud_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("refreshed");
    QTest::addColumn<bool>("selecting");

    QTest::newRow("accepted: refreshed without the items")
        << QString() << "Deleted Successfully|success" << true << false;
    QTest::newRow("refused: the reason, nothing refreshed")
        << R"({"refusal":{"code":500,"msg":"Camera is busy"}})"
        << "Delete failed: Camera is busy|error" << false << false;
    QTest::newRow("refused without a reason: the code")
        << R"({"refusal":{"code":500}})"
        << "Delete failed: 500|error" << false << false;
    QTest::newRow("no answer: the error, selection stays")
        << R"({"status":502})"
        << "Delete failed: .*502.*\\|error" << false << true;
}

void TestGalleryController::deleteInTheCloud()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, refreshed);
    QFETCH(bool, selecting);

    GalleryController gallery;
    QVERIFY(openBusy(gallery, {208, 209}));
    QCOMPARE(gallery.deleteQuestion(), QStringLiteral("Delete 2 selected file(s)?"));
    if (!fault.isEmpty()) {
        QJsonObject injected = QJsonDocument::fromJson(fault.toUtf8()).object();
        injected.insert("path", DeletePath);
        QVERIFY(m_emulator.setFault(injected));
    }
    m_emulator.clearRequests();
    QSignalSpy said(&gallery, &PageController::message);
    gallery.deleteSelected();
    QVERIFY(gallery.isDeleting());
    QTRY_VERIFY(!gallery.isDeleting());
    QVERIFY(waitForPage(gallery));
    QCOMPARE(said.size(), 1);
    const QString text = textsOf(said).first();
    QVERIFY2(QRegularExpression(message).match(text).hasMatch(), qPrintable(text));
    QCOMPARE(gallery.selection()->isActive(), selecting);

    // The ids in list order, as texts.
    const QJsonArray asked = m_emulator.requestsTo(DeletePath);
    QCOMPARE(asked.size(), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(asked.first().toObject().value("body").toString().toUtf8())
            .object();
    QCOMPARE(body, (QJsonObject{{"imei", BusyCamera},
                                {"deleteAll", false},
                                {"ids", QJsonArray{idOf(209), idOf(208)}}}));
    const QJsonArray listed = m_emulator.requestsTo(ListPath);
    QCOMPARE(listed.size(), refreshed ? 1 : 0);
    QCOMPARE(gallery.cloudModel()->ids().contains(idOf(209)), !refreshed);
    if (refreshed)
        QVERIFY(listed.first().toObject().value("query").toString().contains("pageNum=1"));
}

void TestGalleryController::deleteLocallyKeepsTheFilesAndTheCloud()
{
    GalleryController gallery;
    QVERIFY(openBusy(gallery, {206, 205}));
    QSignalSpy finished(gallery.batch(), &DownloadBatch::finished);
    gallery.downloadSelected();
    QVERIFY(finished.wait(30000));
    gallery.changeTab(GalleryController::DownloadedTab);
    QCOMPARE(gallery.localModel()->recordCount(), 2);
    const QStringList files = QDir(LocalMediaService::defaultFolder())
                                  .entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);

    gallery.selection()->pressAndHold(idOf(206));
    QCOMPARE(gallery.deleteQuestion(), QStringLiteral("Delete 1 selected file(s)?"));
    m_emulator.clearRequests();
    QSignalSpy said(&gallery, &PageController::message);
    gallery.deleteSelected();
    QCOMPARE(textsOf(said), QStringList{"Deleted Successfully|success"});
    QCOMPARE(gallery.localModel()->ids(), QStringList{idOf(205)});
    QVERIFY(!gallery.selection()->isActive());
    QVERIFY(m_emulator.requestsTo(DeletePath).isEmpty());
    // The files stay.
    QCOMPARE(QDir(LocalMediaService::defaultFolder())
                 .entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name),
             files);

    // With nothing selected, nothing is asked.
    said.clear();
    gallery.selection()->toggleMode();
    QCOMPARE(gallery.deleteQuestion(), QString());
    QCOMPARE(textsOf(said), QStringList{"Please select files to delete|error"});
}

void TestGalleryController::leavingDuringARequestShowsNothing_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("a page load") << "page";
    QTest::newRow("a cloud deletion") << "delete";
    QTest::newRow("a download") << "download";
}

void TestGalleryController::leavingDuringARequestShowsNothing()
{
    QFETCH(QString, request);

    GalleryController gallery;
    QVERIFY(openBusy(gallery, {206}));
    const QVariantList before = gallery.cloudModel()->records();
    const QString filePath = QUrl(before.isEmpty() ? QString()
                                                   : gallery.selection()
                                                         ->selectedRecords(before)
                                                         .first()
                                                         .toMap()
                                                         .value("filePath")
                                                         .toString())
                                 .path();
    const QString path = request == "page" ? ListPath : request == "delete" ? DeletePath : filePath;
    QVERIFY(m_emulator.hold(path));
    if (request == "page")
        QVERIFY(gallery.loadNextPage());
    else if (request == "delete")
        gallery.deleteSelected();
    else
        gallery.downloadSelected();
    QTRY_COMPARE(m_emulator.heldCount(path), 1);

    QSignalSpy said(&gallery, &PageController::message);
    QSignalSpy loaded(&gallery, &GalleryController::pageLoaded);
    gallery.leave();
    QCOMPARE(m_emulator.release(path), 1);
    // The control request's own round trip lets the client take what came.
    QCOMPARE(m_emulator.heldCount(path), 0);
    QCoreApplication::processEvents();
    QCOMPARE(said.size(), 0);
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(gallery.cloudModel()->records(), before);
    QVERIFY(gallery.localModel()->isEmpty());
    QVERIFY(LocalMediaService().getLocalMedia(BusyCamera).isEmpty());
    // Nothing more goes out.
    QVERIFY(!gallery.loadNextPage());
}

QTEST_GUILESS_MAIN(TestGalleryController)
#include "tst_gallerycontroller.moc"
