// The media logic as the gallery and preview screens reach it from QML: every type
// registers, JavaScript numbers and objects mean what the rules give them (a number id is
// its text, a numeric fileType 1 is no video, an absent value is undefined), the language
// is passed in, and the operations' calls answer through then().
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestMediaQml : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void values_data();
    void values();
    void callsAnswerThroughThen();

private:
    QTemporaryDir m_config;
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_root;
    QVariantMap m_probe;
};

void TestMediaQml::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QQmlComponent component(&m_engine);
    component.setData(R"(
        import QtQml
        import Zeroziz
        QtObject {
            property MediaSelection selection: MediaSelection {}
            property MediaListModel grid: MediaListModel { columns: 2 }
            property CloudMediaList cloud: CloudMediaList { imei: "861234056000101" }
            property DownloadBatch batch: DownloadBatch { imei: "861234056000101" }
            property LocalMediaService store: LocalMediaService {}
            property ShareStaging staging: ShareStaging {}
            property ShareSheet sheet: ShareSheet {}
            property string downloadError: ""
            property string shareError: ""
            property bool stagedNothing: false

            function probe() {
                const out = {}
                const photo = { id: 42, fileType: "0", filePath: "https://oss.example/a/IMG_1.JPG",
                                captureTime: "2025-03-08 10:00:00", hasHd: 1 }
                const video = { id: "43", fileType: "1", filePath: "https://oss.example/a/V.MP4",
                                captureTime: "2025-03-07 10:00:00" }
                const numeric = { id: 44, fileType: 1, filePath: "https://oss.example/a/N.MP4" }
                out.numberId = MediaRecords.id(photo)
                out.absentId = MediaRecords.id({})
                out.mediaIdText = MediaRecords.mediaId({ mediaId: 20001 })
                out.numericIsVideo = MediaRecords.isVideo(numeric)
                out.textIsVideo = MediaRecords.isVideo(video)
                out.jsHasHd = MediaRecords.hasHd(photo)
                out.videoThumbnail = MediaRecords.thumbnailUrl(video)
                out.noFilePath = MediaRecords.filePath({}) === undefined
                out.hdText = MediaRecords.hdLink({ code: 200, data: "https://oss.example/hd/1.JPG" })
                out.hdObject = MediaRecords.hdLink({ code: 200, data: { filePath: "https://oss.example/hd/2.JPG" } })
                out.hdRefused = MediaRecords.hdLink({ code: 500, data: "https://x" }) === undefined
                out.hostileName = MediaRecords.downloadFileName("https://oss.example/a/..")
                out.shareName = MediaRecords.shareFileName("https://oss.example/a/IMG.JPG?sig=1")
                const plan = MediaRecords.sharePlan([photo, video, numeric], "en")
                out.planPhotos = plan.photos.length
                out.planSkipped = plan.skipped
                out.planFirstMessage = plan.messages[0].text + "|" + plan.messages[0].level
                out.location = MediaRecords.installationLocation(
                    [{ bindImei: "861", locationName: "Gate" }], "861")
                out.noLocation = MediaRecords.installationLocation([], "861") === undefined
                out.locationLine = MediaRecords.locationLine("Gate", "en")
                out.previewTitle = MediaRecords.previewTitle({})
                out.suffix = MediaRecords.videoSnapshotSuffix

                grid.setRecords([photo, video, numeric])
                out.gridRows = grid.count
                out.gridShown = grid.shownCount
                out.gridIds = grid.ids.join(",")
                out.gridFirstShown = MediaRecords.id(grid.shownRecord(0))
                out.columnsFor = grid.columnsFor(360)

                out.held = selection.pressAndHold(MediaRecords.id(photo))
                out.tapped = selection.tap("43")
                out.selectKey = selection.selectAllKey(grid.ids)
                out.deleteLabel = selection.deleteLabel("en")
                out.selectedRecords = selection.selectedRecords(grid.records()).length
                out.leftOnTabSwitch = selection.changeTab(1) && !selection.active

                out.cloudPage = cloud.nextPage
                out.cloudHasMore = cloud.hasMore
                out.cloudModelEmpty = cloud.model.empty
                out.batchIdle = !batch.running && batch.countText === "0 / 0"
                out.localList = store.getLocalMedia("000").length
                out.galleryAccess = PhotoGallery.hasAccess() && PhotoGallery.requestAccess()

                store.downloadMedia("x.jpg", "000", photo, "file:///etc/passwd")
                    .then(null, function(error) { downloadError = error })
                sheet.share([], "Share Photos", "en")
                    .then(null, function(error) { shareError = error })
                staging.stagePhotos([]).then(function(result) { stagedNothing = result.files.length === 0 })
                return out
            }
        }
    )",
                      QUrl(QStringLiteral("qrc:/tst_media_qml.qml")));
    m_root.reset(component.create());
    QVERIFY2(m_root, qPrintable(component.errorString()));
    QVariant result;
    QVERIFY(QMetaObject::invokeMethod(m_root.get(), "probe", Q_RETURN_ARG(QVariant, result)));
    m_probe = result.toMap();
}

void TestMediaQml::values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("JS number id") << "numberId" << QVariant("42");
    QTest::newRow("absent id") << "absentId" << QVariant("");
    QTest::newRow("mediaId as text") << "mediaIdText" << QVariant("20001");
    QTest::newRow("fileType 1 as a number") << "numericIsVideo" << QVariant(false);
    QTest::newRow("fileType text 1") << "textIsVideo" << QVariant(true);
    QTest::newRow("JS number hasHd") << "jsHasHd" << QVariant(true);
    QTest::newRow("video thumbnail")
        << "videoThumbnail"
        << QVariant("https://oss.example/a/V.MP4?x-oss-process=video/snapshot,t_0,f_jpg,w_0,h_0,"
                    "m_fast");
    QTest::newRow("no filePath is undefined") << "noFilePath" << QVariant(true);
    QTest::newRow("HD link as text") << "hdText" << QVariant("https://oss.example/hd/1.JPG");
    QTest::newRow("HD link as object") << "hdObject" << QVariant("https://oss.example/hd/2.JPG");
    QTest::newRow("HD link refused") << "hdRefused" << QVariant(true);
    QTest::newRow("hostile name") << "hostileName" << QVariant("media");
    QTest::newRow("share name") << "shareName" << QVariant("IMG.JPG");
    QTest::newRow("share plan photos") << "planPhotos" << QVariant(1);
    QTest::newRow("share plan skipped") << "planSkipped" << QVariant(2);
    QTest::newRow("share plan message")
        << "planFirstMessage" << QVariant("Skipped 2 video(s), sharing photos only|success");
    QTest::newRow("location") << "location" << QVariant("Gate");
    QTest::newRow("no location") << "noLocation" << QVariant(true);
    QTest::newRow("location line") << "locationLine" << QVariant("Installation Location: Gate");
    QTest::newRow("preview title") << "previewTitle" << QVariant("媒体预览");
    QTest::newRow("snapshot suffix")
        << "suffix" << QVariant("?x-oss-process=video/snapshot,t_0,f_jpg,w_0,h_0,m_fast");
    QTest::newRow("grid rows: two days, a header and a row each") << "gridRows" << QVariant(4);
    QTest::newRow("grid shows the records with a time") << "gridShown" << QVariant(2);
    QTest::newRow("grid ids") << "gridIds" << QVariant("42,43,44");
    QTest::newRow("grid's newest day first") << "gridFirstShown" << QVariant("42");
    QTest::newRow("columns for 360") << "columnsFor" << QVariant(3);
    QTest::newRow("long press") << "held" << QVariant(true);
    QTest::newRow("tap") << "tapped" << QVariant(true);
    QTest::newRow("select all key") << "selectKey" << QVariant("selectAll");
    QTest::newRow("delete label") << "deleteLabel" << QVariant("Delete (2)");
    QTest::newRow("selected records") << "selectedRecords" << QVariant(2);
    QTest::newRow("tab switch") << "leftOnTabSwitch" << QVariant(true);
    QTest::newRow("cloud list starts at page 1") << "cloudPage" << QVariant(1);
    QTest::newRow("cloud list has more") << "cloudHasMore" << QVariant(true);
    QTest::newRow("cloud model empty") << "cloudModelEmpty" << QVariant(true);
    QTest::newRow("batch idle") << "batchIdle" << QVariant(true);
    QTest::newRow("no local media") << "localList" << QVariant(0);
    QTest::newRow("gallery access") << "galleryAccess" << QVariant(true);
}

void TestMediaQml::values()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QVERIFY2(m_probe.contains(name), qPrintable(name));
    const QVariant actual = m_probe.value(name);
    if (value.typeId() == QMetaType::Int)
        QCOMPARE(actual.toInt(), value.toInt());
    else
        QCOMPARE(actual, value);
}

void TestMediaQml::callsAnswerThroughThen()
{
    QTRY_VERIFY(!m_root->property("downloadError").toString().isEmpty());
    QVERIFY(m_root->property("downloadError").toString().contains("not a web address"));
    QTRY_VERIFY(!m_root->property("shareError").toString().isEmpty());
    QVERIFY(m_root->property("shareError").toString().contains("no files"));
    QTRY_VERIFY(m_root->property("stagedNothing").toBool());
}

QTEST_GUILESS_MAIN(TestMediaQml)
#include "tst_mediaqml.moc"
