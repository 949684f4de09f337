// The media types as the gallery and preview screens reach them from QML: the controllers
// register with their models, selection and batch, the records read as `mediaView` values
// whose fields mean what MediaRecord's rules give them from JavaScript's numbers and objects
// (a number id is its text, a numeric fileType 1 is no video, an absent file is ""), and the
// page's ShareSheet is what a controller shares through.

#include "l10n/AppLocalizations.h"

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

private:
    QTemporaryDir m_config;
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_root;
    QVariantMap m_probe;
};

void TestMediaQml::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // The delete label is compared in English.
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    QQmlComponent component(&m_engine);
    component.setData(R"(
        import QtQml
        import Zeroziz
        QtObject {
            id: root
            readonly property var photo: ({ id: 42, fileType: "0", captureTime: "2025-03-08 10:00:00",
                                            filePath: "https://oss.example/a/IMG_1.JPG", hasHd: 1 })
            readonly property var video: ({ id: "43", fileType: "1", captureTime: "2025-03-07 10:00:00",
                                            filePath: "https://oss.example/a/V.MP4" })
            readonly property var numeric: ({ id: 44, fileType: 1, filePath: "https://oss.example/a/N.MP4" })
            property ShareSheet sheet: ShareSheet {}
            property GalleryController gallery: GalleryController {
                imei: "861234056000101"
                shareSheet: root.sheet
            }
            property MediaPreviewController preview: MediaPreviewController {
                records: [root.photo, root.video, root.numeric, {}]
                installationLocation: "Gate"
            }
            property MediaListModel grid: MediaListModel { columns: 2 }
            property mediaView first: preview.media(0)

            function probe() {
                const out = {}
                out.numberId = first.id
                out.jsHasHd = first.hasHd
                out.photoTitle = first.title
                out.textIsVideo = preview.media(1).isVideo
                out.videoThumbnail = preview.media(1).thumbnailUrl
                out.numericIsVideo = preview.media(2).isVideo
                out.noFilePath = preview.media(3).filePath
                out.noTitle = preview.media(3).title
                out.outsideIsInvalid = !preview.media(4).valid && preview.media(0).valid
                out.count = preview.count
                out.locationLine = preview.locationLine
                out.usesHdLink = preview.usesHdLink(0) && !preview.usesHdLink(1)

                grid.setRecords([photo, video, numeric])
                out.gridRows = grid.count
                out.gridShown = grid.shownCount
                out.gridIds = grid.ids.join(",")
                out.gridFirstTile = grid.data(grid.index(1, 0), MediaListModel.TilesRole)[0].id
                out.columnsFor = grid.columnsFor(360)

                const selection = gallery.selection
                out.held = selection.pressAndHold(first.id)
                out.tapped = selection.tap("43")
                out.selectKey = selection.selectAllKey(grid.ids)
                out.deleteLabel = selection.deleteLabel
                out.selectedRecords = selection.selectedRecords(grid.records()).length

                out.cloudHasMore = gallery.hasMore
                out.cloudModelEmpty = gallery.cloudModel.empty
                out.localUngrouped = !gallery.localModel.grouped
                out.batchIdle = !gallery.batch.running && gallery.batch.countText === "0 / 0"
                out.sharesThroughTheSheet = gallery.shareSheet === sheet
                out.galleryAccess = PhotoGallery.hasAccess() && PhotoGallery.requestAccess()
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
    // A page cannot make a batch of its own, beside its controller's.
    QQmlComponent batch(&m_engine);
    batch.setData("import Zeroziz\nDownloadBatch {}", QUrl(QStringLiteral("qrc:/batch.qml")));
    QVERIFY(batch.isError());
}

void TestMediaQml::values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("JS number id") << "numberId" << QVariant("42");
    QTest::newRow("JS number hasHd") << "jsHasHd" << QVariant(true);
    QTest::newRow("title: the capture time") << "photoTitle" << QVariant("2025-03-08 10:00:00");
    QTest::newRow("fileType text 1") << "textIsVideo" << QVariant(true);
    QTest::newRow("video thumbnail")
        << "videoThumbnail"
        << QVariant("https://oss.example/a/V.MP4?x-oss-process=video/snapshot,t_0,f_jpg,w_0,h_0,"
                    "m_fast");
    QTest::newRow("fileType 1 as a number") << "numericIsVideo" << QVariant(false);
    QTest::newRow("no filePath") << "noFilePath" << QVariant("");
    QTest::newRow("no capture time: the fixed title") << "noTitle" << QVariant("媒体预览");
    QTest::newRow("outside the list") << "outsideIsInvalid" << QVariant(true);
    QTest::newRow("records") << "count" << QVariant(4);
    QTest::newRow("location line") << "locationLine" << QVariant("Installation Location: Gate");
    QTest::newRow("HD link for the cloud's copy only") << "usesHdLink" << QVariant(true);
    QTest::newRow("grid rows: two days, a header and a row each") << "gridRows" << QVariant(4);
    QTest::newRow("grid shows the records with a time") << "gridShown" << QVariant(2);
    QTest::newRow("grid ids") << "gridIds" << QVariant("42,43,44");
    QTest::newRow("grid's tiles are media views") << "gridFirstTile" << QVariant("42");
    QTest::newRow("columns for 360") << "columnsFor" << QVariant(3);
    QTest::newRow("long press") << "held" << QVariant(true);
    QTest::newRow("tap") << "tapped" << QVariant(true);
    QTest::newRow("select all key") << "selectKey" << QVariant("selectAll");
    QTest::newRow("delete label") << "deleteLabel" << QVariant("Delete (2)");
    QTest::newRow("selected records") << "selectedRecords" << QVariant(2);
    QTest::newRow("cloud list has more") << "cloudHasMore" << QVariant(true);
    QTest::newRow("cloud model empty") << "cloudModelEmpty" << QVariant(true);
    QTest::newRow("downloaded list in list order") << "localUngrouped" << QVariant(true);
    QTest::newRow("batch idle") << "batchIdle" << QVariant(true);
    QTest::newRow("the page's share sheet") << "sharesThroughTheSheet" << QVariant(true);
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

QTEST_GUILESS_MAIN(TestMediaQml)
#include "tst_mediaqml.moc"
