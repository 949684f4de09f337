// The media record's readers (text forms, the type rules of `fileType` and `hasHd`), the
// thumbnail and HD-link rules, the file names taken from addresses (hostile ones too), the
// share plan's counts and messages, the installation location from the camera list, and the
// record as a screen reads it (MediaView).
#include "JsonFixture.h"
#include "gallery/GalleryController.h"
#include "gallery/MediaFileName.h"
#include "gallery/MediaPreviewController.h"
#include "gallery/MediaRecord.h"
#include "gallery/MediaShare.h"
#include "gallery/MediaView.h"

#include <QSignalSpy>
#include <QtTest>

using Language = StringCatalogue::Language;

class TestMediaRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textForms_data();
    void textForms();
    void kinds_data();
    void kinds();
    void thumbnail_data();
    void thumbnail();
    void viewTitle_data();
    void viewTitle();
    void hdLink_data();
    void hdLink();
    void safeName_data();
    void safeName();
    void namesFromAddresses_data();
    void namesFromAddresses();
    void numberedNamesStayBounded();
    void numberedNames_data();
    void numberedNames();
    void sharePlan_data();
    void sharePlan();
    void sharePlanInChinese();
    void installationLocation_data();
    void installationLocation();
};

void TestMediaRecord::textForms_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("absent");

    QTest::newRow("id number") << "id"
                               << "42"
                               << "42" << false;
    QTest::newRow("id text") << "id"
                             << "\"42\""
                             << "42" << false;
    QTest::newRow("id large number") << "id"
                                     << "9007199254740991"
                                     << "9007199254740991" << false;
    QTest::newRow("id absent") << "id"
                               << ""
                               << "" << true;
    QTest::newRow("id null") << "id"
                             << "null"
                             << "" << true;
    QTest::newRow("mediaId number") << "mediaId"
                                    << "20001"
                                    << "20001" << false;
    QTest::newRow("dirNum number") << "dirNum"
                                   << "100"
                                   << "100" << false;
    QTest::newRow("mediaNum text") << "mediaNum"
                                   << "\"7\""
                                   << "7" << false;
    QTest::newRow("fileType number is sent as text") << "fileType"
                                                     << "1"
                                                     << "1" << false;
}

void TestMediaRecord::textForms()
{
    QFETCH(QString, field);
    QFETCH(QString, json);
    QFETCH(QString, text);
    QFETCH(bool, absent);

    const QVariantMap record = JsonFixture::withField(field, json);
    QString read;
    if (field == "id")
        read = MediaRecord::id(record);
    else if (field == "mediaId")
        read = MediaRecord::mediaId(record);
    else if (field == "dirNum")
        read = MediaRecord::dirNum(record);
    else if (field == "mediaNum")
        read = MediaRecord::mediaNum(record);
    else
        read = MediaRecord::fileTypeText(record);
    QCOMPARE(read, text);
    QCOMPARE(read.isNull(), absent);
}

void TestMediaRecord::kinds_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("sharablePhoto");
    QTest::addColumn<bool>("hd");

    QTest::newRow("photo") << R"({"fileType":"0","hasHd":0})" << false << true << false;
    QTest::newRow("video with HD") << R"({"fileType":"1","hasHd":1})" << true << false << true;
    QTest::newRow("fileType 1 as a number: shown as a photo, not shared")
        << R"({"fileType":1})" << false << false << false;
    QTest::newRow("fileType 0 as a number is no sharable photo")
        << R"({"fileType":0})" << false << false << false;
    QTest::newRow("another fileType text shows as a photo, not shared")
        << R"({"fileType":"2"})" << false << false << false;
    QTest::newRow("no fileType") << "{}" << false << false << false;
    QTest::newRow("hasHd 1.0") << R"({"hasHd":1.0})" << false << false << true;
    QTest::newRow("hasHd text 1 is no HD") << R"({"hasHd":"1"})" << false << false << false;
    QTest::newRow("hasHd true is no HD") << R"({"hasHd":true})" << false << false << false;
    QTest::newRow("hasHd 2") << R"({"hasHd":2})" << false << false << false;
}

void TestMediaRecord::kinds()
{
    QFETCH(QString, json);
    QFETCH(bool, video);
    QFETCH(bool, sharablePhoto);
    QFETCH(bool, hd);

    const QVariantMap record = JsonFixture::object(json);
    QCOMPARE(MediaRecord::isVideo(record), video);
    QCOMPARE(MediaRecord::isSharablePhoto(record), sharablePhoto);
    QCOMPARE(MediaRecord::hasHd(record), hd);
}

void TestMediaRecord::thumbnail_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("url");

    QTest::newRow("photo") << R"({"fileType":"0","filePath":"https://oss.example/a/IMG_1.JPG"})"
                           << "https://oss.example/a/IMG_1.JPG";
    QTest::newRow("video: the first frame")
        << R"({"fileType":"1","filePath":"https://oss.example/a/VID_1.MP4"})"
        << "https://oss.example/a/VID_1.MP4"
           "?x-oss-process=video/snapshot,t_0,f_jpg,w_0,h_0,m_fast";
    QTest::newRow("numeric fileType 1 is drawn as a photo")
        << R"({"fileType":1,"filePath":"https://oss.example/a/VID_1.MP4"})"
        << "https://oss.example/a/VID_1.MP4";
    QTest::newRow("no filePath: a plain tile") << R"({"fileType":"1"})"
                                               << "";
    QTest::newRow("empty filePath: a plain tile") << R"({"fileType":"0","filePath":""})"
                                                  << "";
    QTest::newRow("null filePath: a plain tile") << R"({"fileType":"0","filePath":null})"
                                                 << "";
    // Only web addresses: a record cannot make the program show or play a file of its own.
    QTest::newRow("a local file") << R"({"fileType":"0","filePath":"file:///etc/passwd"})"
                                  << "";
    QTest::newRow("a local video")
        << R"({"fileType":"1","filePath":"file:///home/user/private.mp4"})" << "";
    QTest::newRow("a data address")
        << R"({"fileType":"0","filePath":"data:image/png;base64,iVBORw0KGgo="})" << "";
    QTest::newRow("a resource of the program")
        << R"({"fileType":"0","filePath":"qrc:/Zeroziz/assets/images/forest_bg.jpg"})" << "";
    QTest::newRow("a relative path") << R"({"fileType":"0","filePath":"/files/IMG_1.JPG"})"
                                     << "";
    QTest::newRow("no host") << R"({"fileType":"0","filePath":"https:///IMG_1.JPG"})" << "";
    QTest::newRow("plain http is a web address")
        << R"({"fileType":"0","filePath":"http://oss.example/a/IMG_1.JPG"})"
        << "http://oss.example/a/IMG_1.JPG";
}

void TestMediaRecord::thumbnail()
{
    QFETCH(QString, json);
    QFETCH(QString, url);
    const QVariantMap record = JsonFixture::object(json);
    QCOMPARE(MediaRecord::thumbnailUrl(record), url);
    QCOMPARE(MediaView(record).thumbnailUrl(), url);
    // The full-size picture and the video the preview plays follow the same rule.
    const QString file = MediaRecord::fileUrl(record);
    QCOMPARE(file.isEmpty(), url.isEmpty());
    QVERIFY(url.startsWith(file));
    QCOMPARE(MediaView(record).fileUrl(), file);

    MediaPreviewController controller;
    controller.setRecords({record});
    QSignalSpy played(&controller, &MediaPreviewController::playbackReady);
    controller.preparePlayback(0);
    QVERIFY(played.wait(5000));
    QCOMPARE(played.first().at(1).toString(), file);
}

void TestMediaRecord::viewTitle_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("id");

    QTest::newRow("the capture time") << R"({"id":42,"captureTime":"2025-03-08 10:00:00"})"
                                      << "2025-03-08 10:00:00"
                                      << "42";
    // 媒体预览: media preview, in every language.
    QTest::newRow("no capture time") << R"({"id":"43"})"
                                     << "媒体预览"
                                     << "43";
    QTest::newRow("blank capture time") << R"({"captureTime":"  "})"
                                        << "媒体预览"
                                        << "";
    QTest::newRow("no record") << "{}"
                               << "媒体预览"
                               << "";
}

void TestMediaRecord::viewTitle()
{
    QFETCH(QString, json);
    QFETCH(QString, title);
    QFETCH(QString, id);
    const MediaView view(JsonFixture::object(json));
    QCOMPARE(view.title(), title);
    QCOMPARE(view.id(), id);
    QCOMPARE(view.isValid(), json != "{}");
}

void TestMediaRecord::hdLink_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("link");

    QTest::newRow("data object") << R"({"code":200,"data":{"filePath":"https://oss/hd/A.JPG"}})"
                                 << "https://oss/hd/A.JPG";
    QTest::newRow("data as text") << R"({"code":200,"data":"https://oss/hd/B.JPG"})"
                                  << "https://oss/hd/B.JPG";
    QTest::newRow("data object without filePath") << R"({"code":200,"data":{"x":1}})"
                                                  << "";
    QTest::newRow("data object with empty filePath") << R"({"code":200,"data":{"filePath":""}})"
                                                     << "";
    QTest::newRow("empty text") << R"({"code":200,"data":""})"
                                << "";
    QTest::newRow("data null") << R"({"code":200,"data":null})"
                               << "";
    QTest::newRow("data a list") << R"({"code":200,"data":["https://oss/x"]})"
                                 << "";
    QTest::newRow("refusal with a link") << R"({"code":500,"data":"https://oss/hd/C.JPG"})"
                                         << "";
    QTest::newRow("code as text") << R"({"code":"200","data":"https://oss/hd/D.JPG"})"
                                  << "";
}

void TestMediaRecord::hdLink()
{
    QFETCH(QString, reply);
    QFETCH(QString, link);
    const std::optional<QString> read = MediaRecord::hdLink(JsonFixture::object(reply));
    QCOMPARE(read.value_or(QString()), link);
    QCOMPARE(read.has_value(), !link.isEmpty());
}

void TestMediaRecord::safeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");

    QTest::newRow("ordinary") << "IMG_0001.JPG"
                              << "IMG_0001.JPG";
    QTest::newRow("Chinese") << "照片 01.jpg"
                             << "照片 01.jpg";
    QTest::newRow("parent") << ".."
                            << "media";
    QTest::newRow("current") << "."
                             << "media";
    QTest::newRow("parent then backslash") << "..\\x"
                                           << "_x";
    QTest::newRow("slash") << "a/b"
                           << "a_b";
    QTest::newRow("backslash") << "a\\b"
                               << "a_b";
    QTest::newRow("reserved device") << "con"
                                     << "_con";
    QTest::newRow("reserved device, upper case with extension") << "NUL.jpg"
                                                                << "_NUL.jpg";
    QTest::newRow("reserved device with a space before the dot") << "com1 .txt"
                                                                 << "_com1 .txt";
    QTest::newRow("reserved console") << "CONOUT$"
                                      << "_CONOUT$";
    QTest::newRow("not reserved: longer") << "console.jpg"
                                          << "console.jpg";
    QTest::newRow("question mark") << "x?y"
                                   << "x_y";
    QTest::newRow("every character Windows forbids") << "a<b>c:d\"e|f?g*h"
                                                     << "a_b_c_d_e_f_g_h";
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc\x01") << "a_b_c_";
    QTest::newRow("right-to-left override")
        << QStringLiteral("photo\u202Egpj.exe") << "photo_gpj.exe";
    QTest::newRow("hidden file") << ".bashrc"
                                 << "bashrc";
    QTest::newRow("trailing dots and spaces") << "photo.jpg. . "
                                              << "photo.jpg";
    QTest::newRow("surrounding blanks") << "  photo.jpg  "
                                        << "photo.jpg";
    QTest::newRow("empty") << ""
                           << "media";
    QTest::newRow("only separators") << "//"
                                     << "__";
    // The mark of a reserved name takes a byte of its own when the name fills the bound.
    QTest::newRow("reserved device at the byte bound")
        << QStringLiteral("CONOUT$.") + QString(200, QLatin1Char('x'))
        << QStringLiteral("_CONOUT$.") + QString(141, QLatin1Char('x'));
    QTest::newRow("reserved device cut from blanks")
        << QStringLiteral("con") + QString(200, QLatin1Char(' ')) + QStringLiteral("x") << "_con";
}

void TestMediaRecord::safeName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    const QString made = MediaFileName::safe(name);
    QCOMPARE(made, safe);
    // Whatever came in, one component that stays in its folder.
    QCOMPARE(QFileInfo(QStringLiteral("/folder/") + made).absolutePath(),
             QStringLiteral("/folder"));
    QCOMPARE(MediaFileName::safe(made), made);
}

void TestMediaRecord::namesFromAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("share");

    QTest::newRow("plain") << "https://oss.example/media/861/100/IMG_0001.JPG"
                           << "IMG_0001.JPG"
                           << "IMG_0001.JPG";
    QTest::newRow("a signed address: the name keeps its extension, not the signature")
        << "https://oss.example/hd/IMG_0001.JPG?OSSAccessKeyId=LTAI&Expires=1&Signature=ab%2B"
        << "IMG_0001.JPG"
        << "IMG_0001.JPG";
    QTest::newRow("a slash inside the query")
        << "https://oss.example/m/MOV_0007.MP4?x-oss-process=video/snapshot,t_0"
        << "MOV_0007.MP4"
        << "MOV_0007.MP4";
    QTest::newRow("a fragment") << "https://oss.example/m/IMG_0002.JPG#page/2"
                                << "IMG_0002.JPG"
                                << "IMG_0002.JPG";
    QTest::newRow("ends in a slash") << "https://oss.example/media/"
                                     << "media"
                                     << "media";
    QTest::newRow("last segment is a parent") << "https://oss.example/a/.."
                                              << "media"
                                              << "media";
    QTest::newRow("encoded separator stays encoded") << "https://oss.example/a%2F..%2Fb.jpg"
                                                     << "a%2F..%2Fb.jpg"
                                                     << "a%2F..%2Fb.jpg";
    QTest::newRow("backslash path in the segment") << "https://oss.example/..\\..\\x.jpg"
                                                   << "_.._x.jpg"
                                                   << "_.._x.jpg";
    QTest::newRow("reserved device") << "https://oss.example/con"
                                     << "_con"
                                     << "_con";
    QTest::newRow("no slash at all") << "x?y"
                                     << "x"
                                     << "x";
    // Invalid UTF-8 reads as replacement characters, three bytes each.
    const QString reserved = QString::fromUtf8(
        QByteArrayLiteral(
            "C\xff\x10\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
            "\xffhtt\x19\x00\x00\x00le a/CONOUT$.>\\..\\cno.x") +
        QByteArray(49, '\xff') + QByteArrayLiteral("tt\xff\xff"));
    const QString reservedSafe =
        QStringLiteral("_CONOUT$.__.._cno.x") + QString(43, QChar::ReplacementCharacter);
    QTest::newRow("reserved device filling the bound") << reserved << reservedSafe << reservedSafe;
}

void TestMediaRecord::namesFromAddresses()
{
    QFETCH(QString, url);
    QFETCH(QString, download);
    QFETCH(QString, share);
    QCOMPARE(MediaFileName::fromUrl(url), download);
    QCOMPARE(MediaFileName::forSharing(url), share);
}

void TestMediaRecord::numberedNamesStayBounded()
{
    // 300 characters: cut to the bound, the extension kept, also once numbered.
    const QString longName = QString(300, QLatin1Char('a')) + QStringLiteral(".jpg");
    const QString safe = MediaFileName::safe(longName);
    QVERIFY(safe.toUtf8().size() <= MediaFileName::MaxBytes);
    QVERIFY(safe.endsWith(QLatin1String(".jpg")));
    QCOMPARE(MediaFileName::safe(QString(300, QLatin1Char('b'))).size(), MediaFileName::MaxBytes);

    // Characters of three bytes are never cut in half.
    const QString wide = MediaFileName::safe(QString(300, QChar(0x7167)) + QStringLiteral(".mp4"));
    QVERIFY(wide.toUtf8().size() <= MediaFileName::MaxBytes);
    QVERIFY(!wide.contains(QChar::ReplacementCharacter));
    QVERIFY(wide.endsWith(QLatin1String(".mp4")));

    QCOMPARE(MediaFileName::numbered("IMG_0001.JPG", 1), QStringLiteral("IMG_0001.JPG"));
    QCOMPARE(MediaFileName::numbered("IMG_0001.JPG", 2), QStringLiteral("IMG_0001 (2).JPG"));
    QCOMPARE(MediaFileName::numbered("README", 3), QStringLiteral("README (3)"));
    const QString numbered = MediaFileName::numbered(safe, 12);
    QVERIFY(numbered.toUtf8().size() <= MediaFileName::MaxBytes);
    QVERIFY(numbered.endsWith(QLatin1String(" (12).jpg")));
}

void TestMediaRecord::numberedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<QString>("numbered");

    // "_." and 49 replacement characters: an extension of 148 bytes leaves the stem no room,
    // so the whole name is numbered.
    const QString longExtension =
        QString::fromUtf8(QByteArrayLiteral("\n.") + QByteArray(58, '\xd2'));
    QTest::newRow("an extension that fills the bound")
        << longExtension << 2
        << QStringLiteral("_.") + QString(48, QChar::ReplacementCharacter) + QStringLiteral(" (2)");
    QTest::newRow("an extension that fills the bound, a long number")
        << longExtension << 1000000
        << QStringLiteral("_.") + QString(46, QChar::ReplacementCharacter) +
               QStringLiteral(" (1000000)");
}

void TestMediaRecord::numberedNames()
{
    QFETCH(QString, name);
    QFETCH(int, attempt);
    QFETCH(QString, numbered);
    const QString made = MediaFileName::numbered(MediaFileName::safe(name), attempt);
    QCOMPARE(made, numbered);
    QVERIFY(made.toUtf8().size() <= MediaFileName::MaxBytes);
    QCOMPARE(MediaFileName::safe(made), made);
}

void TestMediaRecord::sharePlan_data()
{
    QTest::addColumn<int>("photos");
    QTest::addColumn<int>("videos");
    QTest::addColumn<int>("numericVideos");
    QTest::addColumn<bool>("proceeds");
    QTest::addColumn<int>("shared");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("nothing selected")
        << 0 << 0 << 0 << false << 0 << QStringList{"No photos selected"};
    QTest::newRow("only videos") << 0 << 3 << 0 << false << 0 << QStringList{"No photos selected"};
    QTest::newRow("two photos") << 2 << 0 << 0 << true << 2 << QStringList{};
    QTest::newRow("nine photos: no limit yet") << 9 << 0 << 0 << true << 9 << QStringList{};
    QTest::newRow("ten photos") << 10 << 0 << 0 << true << 9
                                << QStringList{"Can only share up to 9 photos"};
    QTest::newRow("12 photos and 3 videos")
        << 12 << 3 << 0 << true << 9
        << QStringList{"Skipped 3 video(s), sharing photos only", "Can only share up to 9 photos"};
    QTest::newRow("fileType 1 as a number counts as a skipped video")
        << 1 << 0 << 1 << true << 1 << QStringList{"Skipped 1 video(s), sharing photos only"};
}

void TestMediaRecord::sharePlan()
{
    QFETCH(int, photos);
    QFETCH(int, videos);
    QFETCH(int, numericVideos);
    QFETCH(bool, proceeds);
    QFETCH(int, shared);
    QFETCH(QStringList, messages);

    // Photos and videos interleaved, in list order.
    QVariantList selected;
    int id = 1;
    for (int i = 0; i < qMax(photos, videos); ++i) {
        if (i < videos)
            selected.append(JsonFixture::object(
                QString::fromUtf8(R"({"id":%1,"fileType":"1","filePath":"https://o/v%1.mp4"})")
                    .arg(id++)));
        if (i < photos)
            selected.append(JsonFixture::object(
                QString::fromUtf8(R"({"id":%1,"fileType":"0","filePath":"https://o/p%1.jpg"})")
                    .arg(id++)));
    }
    for (int i = 0; i < numericVideos; ++i)
        selected.append(JsonFixture::object(
            QString::fromUtf8(R"({"id":%1,"fileType":1,"filePath":"https://o/n.mp4"})").arg(id++)));

    const MediaShare::Plan plan = MediaShare::plan(selected, Language::English);
    QCOMPARE(plan.proceeds, proceeds);
    QCOMPARE(plan.photos.size(), shared);
    QCOMPARE(plan.urls.size(), shared);
    QStringList texts;
    QStringList levels;
    for (const MediaShare::Message &message : plan.messages) {
        texts.append(message.text);
        levels.append(message.level);
    }
    QCOMPARE(texts, messages);
    QCOMPARE(levels, QStringList(messages.size(), proceeds ? "success" : "error"));

    // The first photos in list order.
    QVariantList expected;
    for (const QVariant &record : selected) {
        if (MediaRecord::isSharablePhoto(record.toMap()) && expected.size() < 9)
            expected.append(record);
    }
    QCOMPARE(plan.photos, expected);
}

void TestMediaRecord::sharePlanInChinese()
{
    QVariantList selected{JsonFixture::object(R"({"id":1,"fileType":"1"})"),
                          JsonFixture::object(R"({"id":2,"fileType":"0"})")};
    const MediaShare::Plan plan = MediaShare::plan(selected, Language::Chinese);
    QCOMPARE(plan.messages.size(), 1);
    QCOMPARE(plan.messages.first().text,
             StringCatalogue::value(Language::Chinese, u"videosSkipped", 1));
    QCOMPARE(plan.messages.first().key, QStringLiteral("videosSkipped"));
    // A photo without an address has nothing to fetch.
    QVERIFY(plan.proceeds);
    QCOMPARE(plan.urls, QStringList());
}

void TestMediaRecord::installationLocation_data()
{
    QTest::addColumn<QString>("cameras");
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("location");

    const QString list = R"([{"bindImei":"861","locationName":"North gate"},
                            {"bindImei":"862"},
                            {"bindImei":"861","locationName":"second of the same"},
                            {"locationName":"no imei"}])";
    QTest::newRow("first match") << list << "861"
                                 << "North gate";
    QTest::newRow("camera without location") << list << "862"
                                             << "";
    QTest::newRow("camera not in the list") << list << "869"
                                            << "";
    QTest::newRow("empty imei matches nothing") << list << ""
                                                << "";
    QTest::newRow("empty list") << "[]"
                                << "861"
                                << "";
}

void TestMediaRecord::installationLocation()
{
    QFETCH(QString, cameras);
    QFETCH(QString, imei);
    QFETCH(QString, location);

    const QVariantList list = JsonFixture::value(cameras).toList();
    QCOMPARE(GalleryController::installationLocationOf(list, imei), location);
}

QTEST_GUILESS_MAIN(TestMediaRecord)
#include "tst_mediarecord.moc"
