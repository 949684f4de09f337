// Reading offline against the emulator: once fetched, the camera list and a gallery's pages
// come back from the disk when the cloud cannot be reached (a later run of the program), with
// when they were fetched, and go once the cloud answers again; a refusal is no reason to go
// offline; another account's copy is never shown; what needs the cloud says so at once.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "cameras/CameraTask.h"
#include "cameras/PhotoRequestController.h"
#include "gallery/GalleryController.h"
#include "gallery/MediaListModel.h"
#include "gallery/MediaRecord.h"
#include "gallery/MediaSelection.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"
#include "review/OfflineCopy.h"
#include "review/ReviewBook.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QString PagePath = QStringLiteral("/apiAppMedia/listSDMedias");
const QString PhotoPath = QStringLiteral("/apiAppMedia/takePhoto");
const QString Ridge = QStringLiteral("861234056000101");
const QString Demo = QStringLiteral("https://127.0.0.1#userId=1");
const QString Ranger = QStringLiteral("https://127.0.0.1#userId=2");

bool load(CameraProvider &provider, bool answered)
{
    CameraTask *task = provider.fetchCameras();
    QSignalSpy finished(task, &CameraTask::finished);
    return finished.wait(20000) && finished.first().first().toBool() == answered;
}

bool settled(GalleryController &gallery)
{
    return QTest::qWaitFor([&gallery] { return !gallery.isLoading() && !gallery.isFilling(); },
                           30000);
}
} // namespace

class TestOfflineReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void cameraListFromTheDisk_data();
    void cameraListFromTheDisk();
    void refusalIsNotOffline();
    void neverAnotherAccountsList();
    void galleryPagesFromTheDisk();
    void actionsNeedingTheCloudSaySo();

private:
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ReviewBook> m_book;
};

void TestOfflineReading::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("offline-reading-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestOfflineReading::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")));
    m_dir = std::make_unique<QTemporaryDir>();
    m_book = std::make_unique<ReviewBook>(nullptr, m_dir->filePath(QStringLiteral("review.sqlite")));
    m_book->setAccount(Demo);
    m_book->setSeenDelayMs(0);
    ReviewBook::setInstance(m_book.get());
    m_emulator.clearRequests();
}

void TestOfflineReading::cleanup()
{
    CameraProvider::setInstance(nullptr);
    ReviewBook::setInstance(nullptr);
    m_book.reset();
    m_emulator.clearFaults();
    m_emulator.release();
}

void TestOfflineReading::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestOfflineReading::cameraListFromTheDisk_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::newRow("connection dropped") << QJsonObject{{"drop", true}};
    QTest::newRow("HTTP 502") << QJsonObject{{"status", 502}};
    QTest::newRow("not JSON") << QJsonObject{{"body", "<html>"}, {"contentType", "text/html"}};
}

void TestOfflineReading::cameraListFromTheDisk()
{
    QFETCH(QJsonObject, fault);
    QVariantList fetched;
    {
        CameraProvider provider(nullptr);
        QVERIFY(load(provider, true));
        QVERIFY(!provider.isOffline());
        fetched = provider.cameras();
        QCOMPARE(fetched.size(), 13);
    }
    fault.insert("path", ListPath);
    QVERIFY(m_emulator.setFault(fault));
    // The next run of the program, with the cloud out of reach.
    CameraProvider provider(nullptr);
    QSignalSpy changed(&provider, &CameraProvider::camerasChanged);
    QVERIFY(load(provider, false));
    QVERIFY(provider.isOffline());
    QCOMPARE(provider.cameras(), fetched);
    QCOMPARE(provider.model()->rowCount(), 13);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(provider.offlineFetchedText(),
             provider.fetchedAt().toString(QStringLiteral("HH:mm")));
    QVERIFY(provider.fetchedAt().secsTo(QDateTime::currentDateTime()) < 600);
    QCOMPARE(AppLocalizations::instance()->offlineBannerEntry().arg(provider.offlineFetchedText()),
             QStringLiteral("Offline — showing what was last fetched at ") +
                 provider.offlineFetchedText());

    // Retry, once the cloud is back.
    m_emulator.clearFaults();
    QVERIFY(load(provider, true));
    QVERIFY(!provider.isOffline());
    QCOMPARE(provider.cameras().size(), 13);
}

void TestOfflineReading::refusalIsNotOffline()
{
    {
        CameraProvider provider(nullptr);
        QVERIFY(load(provider, true));
    }
    QVERIFY(m_emulator.setFault(
        {{"path", ListPath}, {"refusal", QJsonObject{{"code", 500}, {"msg", "busy"}}}}));
    CameraProvider provider(nullptr);
    QVERIFY(load(provider, false));
    QVERIFY(!provider.isOffline());
    QVERIFY(provider.cameras().isEmpty());
}

void TestOfflineReading::neverAnotherAccountsList()
{
    CameraProvider provider(nullptr);
    QVERIFY(load(provider, true));
    QCOMPARE(provider.cameras().size(), 13);
    // Signed out and in as someone else, with the cloud out of reach: neither the list shown
    // nor the copy on disk is theirs.
    m_book->setAccount(Ranger);
    QVERIFY(m_emulator.setFault({{"path", ListPath}, {"drop", true}}));
    QVERIFY(load(provider, false));
    QVERIFY(provider.isOffline());
    QVERIFY(provider.cameras().isEmpty());
    QCOMPARE(provider.model()->rowCount(), 0);
    QVERIFY(provider.offlineFetchedText().isEmpty());
    // Back as the first account, its own copy is there.
    m_book->setAccount(Demo);
    QVERIFY(load(provider, false));
    QCOMPARE(provider.cameras().size(), 13);
}

void TestOfflineReading::galleryPagesFromTheDisk()
{
    QVariantList fetched;
    {
        GalleryController gallery;
        gallery.setReview(m_book.get());
        gallery.setImei(Ridge);
        gallery.start();
        QVERIFY(settled(gallery));
        QVERIFY(gallery.loadNextPage());
        QVERIFY(settled(gallery));
        fetched = gallery.cloudModel()->records();
        QCOMPARE(fetched.size(), 120);
        QVERIFY(!gallery.isOffline());
    }
    QVERIFY(m_emulator.setFault({{"path", PagePath}, {"drop", true}}));
    GalleryController gallery;
    gallery.setReview(m_book.get());
    gallery.setImei(Ridge);
    QSignalSpy messages(&gallery, &PageController::message);
    gallery.start();
    QVERIFY(settled(gallery));
    QVERIFY(gallery.isOffline());
    QCOMPARE(gallery.cloudModel()->records(), fetched);
    // Nothing more can come while offline, and the copy is no failure to report.
    QVERIFY(!gallery.hasMore());
    QVERIFY(!gallery.hasLoadFailed());
    QVERIFY(!gallery.offlineFetchedText().isEmpty());
    QCOMPARE(messages.size(), 0);

    // Retry: the cloud answers again and the list is the cloud's.
    m_emulator.clearFaults();
    gallery.refresh();
    QVERIFY(settled(gallery));
    QVERIFY(!gallery.isOffline());
    QCOMPARE(gallery.cloudModel()->recordCount(), 60);
    QVERIFY(gallery.hasMore());
}

void TestOfflineReading::actionsNeedingTheCloudSaySo()
{
    {
        GalleryController gallery;
        gallery.setReview(m_book.get());
        gallery.setImei(Ridge);
        gallery.start();
        QVERIFY(settled(gallery));
    }
    CameraProvider provider(nullptr);
    QVERIFY(load(provider, true));
    CameraProvider::setInstance(&provider);
    QVERIFY(m_emulator.setFault({{"path", ListPath}, {"drop", true}}));
    QVERIFY(m_emulator.setFault({{"path", PagePath}, {"drop", true}}));
    QVERIFY(load(provider, false));
    QVERIFY(provider.isOffline());
    const QString needs = QStringLiteral("This needs a connection to the cloud");

    PhotoRequestController photos;
    QSignalSpy photoMessages(&photos, &PageController::message);
    photos.request(Ridge);
    QCOMPARE(photoMessages.size(), 1);
    QCOMPARE(photoMessages.first().first().toString(), needs);

    GalleryController gallery;
    gallery.setReview(m_book.get());
    gallery.setImei(Ridge);
    gallery.start();
    QVERIFY(settled(gallery));
    QVERIFY(gallery.isOffline());
    QVERIFY(gallery.selection()->pressAndHold(
        MediaRecord::id(gallery.cloudModel()->records().constFirst().toMap())));
    QSignalSpy messages(&gallery, &PageController::message);
    QVERIFY(gallery.deleteQuestion().isEmpty());
    gallery.downloadSelected();
    gallery.shareSelected();
    QCOMPARE(messages.size(), 3);
    for (const QList<QVariant> &message : messages)
        QCOMPARE(message.first().toString(), needs);
    QCOMPARE(m_emulator.requestsTo(PhotoPath).size(), 0);
    QCOMPARE(m_emulator.requestsTo(QStringLiteral("/apiAppMedia/deleteSDMedias")).size(), 0);
}

QTEST_GUILESS_MAIN(TestOfflineReading)
#include "tst_offlinereading.moc"
