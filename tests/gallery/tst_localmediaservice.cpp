// The local media store against real parts: files from the cloud emulator's object store and
// a stand-in over HTTPS, the real preferences store, real temporary, Pictures and Videos
// folders. A download lands whole or not at all (broken, silent, oversized, redirected to
// plain HTTP, a full disk, cancelled), the photo gallery gets a copy that never replaces
// another file, records are one per id, and two items with the same file name keep their
// own files; stored entries that are not JSON objects survive every operation.
#include "EmulatorProcess.h"
#include "JsonFixture.h"
#include "MediaFixture.h"
#include "MediaStandIn.h"
#include "gallery/LocalMediaService.h"
#include "gallery/PhotoGallery.h"
#include "platform/Preferences.h"
#include "services/MediaCall.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Imei = QStringLiteral("861234056000101");
const QString AvatarPath = QStringLiteral("/files/avatars/demo-owner.png");
// Seeded media of the object store: a photo and a video of the busy camera, and the photo
// another camera's record calls fileType 1 (a number).
const QString PhotoPath = QStringLiteral("/files/media/861234056000101/100/IMG_0001.JPG");
const QString VideoPath = QStringLiteral("/files/media/861234056000101/100/MOV_0007.MP4");
const QString NumericTypePhotoPath =
    QStringLiteral("/files/media/861234056000102/100/IMG_0010.JPG");

using MediaFixture::Outcome;
using MediaFixture::waitFor;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every file below `folder`, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QByteArray pattern(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char('a' + (i * 7 + i / 251) % 26);
    return data;
}

} // namespace

class TestLocalMediaService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void downloadKeepsTheFileHandsItOverAndRecordsIt();
    void videosGoToTheVideosFolder();
    void aSecondDownloadReusesTheFileAndReplacesTheRecord();
    void itemsWithTheSameFileNameKeepTheirOwnFiles();
    void failedDownloadsLeaveNothing_data();
    void failedDownloadsLeaveNothing();
    void aFullDiskLeavesNothing();
    void redirectsAreFollowedOnlyFromHttpsToHttps();
    void progressIsReportedAndCancelStopsTheTransfer();
    void aRefusedHandOverKeepsTheFileWithoutARecord();
    void theFolderIsThisUsersOwn();
    void recordsAreOnePerIdAsJsonValue();
    void newestDownloadFirst();
    void entriesThatAreNotJsonSurvive();
    void downloadTimeForm_data();
    void downloadTimeForm();
    void downloadTimeIsTheLocalTime();

private:
    QString galleryFolder(PhotoGallery::Kind kind) const { return PhotoGallery::folder(kind); }
    void writeEntries(const QStringList &entries);

    QTemporaryDir m_root;
    EmulatorProcess m_emulator;
    MediaStandIn m_standIn;
    QString m_avatarUrl;
    QString m_bigUrl;
    QByteArray m_bigData;
};

void TestLocalMediaService::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Before anything reads them: the preferences file, the temporary folder, and the
    // Pictures and Videos folders the way the desktop names them.
    const QDir root(m_root.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config")));
    QVERIFY(MediaFixture::useFolders(m_root.path(), root.filePath("config")));
    QCOMPARE(PhotoGallery::folder(PhotoGallery::Kind::Image), root.filePath("Pictures/Zeroziz"));
    QCOMPARE(PhotoGallery::folder(PhotoGallery::Kind::Video), root.filePath("Videos/Zeroziz"));
    // This user's own cache location, not the temporary folder all users share.
    QVERIFY(LocalMediaService::defaultFolder().startsWith(root.filePath("cache") + "/"));

    QString error;
    QVERIFY2(m_emulator.start(&error), qPrintable(error));
    QVERIFY2(m_standIn.start(m_root.path(), m_emulator, &error), qPrintable(error));

    m_avatarUrl = m_emulator.baseUrl() + AvatarPath;
    // A larger file the object store serves: an upload of 3 MB.
    const QString token = m_emulator.signIn("demo@zeroziz.com", "Demo1234");
    QVERIFY(!token.isEmpty());
    m_bigData = "BM" + pattern(3 * 1024 * 1024);
    const EmulatorProcess::Reply upload = m_emulator.upload(
        "/apiAppUser/updateAvatar", "file", "big.bmp", "image/bmp", m_bigData, token);
    m_bigUrl = upload.json().value("data").toObject().value("avatar").toString();
    QVERIFY2(m_bigUrl.startsWith("https://"), upload.body.constData());
}

void TestLocalMediaService::init()
{
    Preferences preferences;
    preferences.remove(QStringLiteral("local_media_") + Imei);
    preferences.sync();
    QDir(LocalMediaService::defaultFolder()).removeRecursively();
    QDir(m_root.filePath("Pictures")).removeRecursively();
    QDir(m_root.filePath("Videos")).removeRecursively();
}

void TestLocalMediaService::cleanup()
{
    m_emulator.clearFaults();
}

void TestLocalMediaService::writeEntries(const QStringList &entries)
{
    Preferences preferences;
    preferences.setStringList(QStringLiteral("local_media_") + Imei, entries);
    QVERIFY(preferences.sync());
}

void TestLocalMediaService::downloadKeepsTheFileHandsItOverAndRecordsIt()
{
    LocalMediaService service;
    const QString url = m_emulator.baseUrl() + PhotoPath;
    const QVariantMap record = JsonFixture::object(
        QString::fromUtf8(R"({"id":3001,"mediaId":20001,"fileType":"0","filePath":"%1",
                             "captureTime":"2026-12-14 01:00:00","hasHd":0,
                             "extra":{"kept":[1,"two"]}})")
            .arg(url));
    const Outcome outcome = waitFor(service.downloadMedia("IMG_0001.JPG", Imei, record, url));
    QVERIFY2(outcome.settled && !outcome.failed, qPrintable(outcome.error));

    const QString localPath = outcome.reply.value("localPath").toString();
    QCOMPARE(localPath, service.localPathFor("IMG_0001.JPG", url));
    QVERIFY(localPath.startsWith(service.folder() + "/"));
    QCOMPARE(QFileInfo(localPath).fileName(), QStringLiteral("IMG_0001.JPG"));
    const QByteArray served = m_emulator.get(QUrl(url)).body;
    QVERIFY(served.startsWith("\xff\xd8\xff"));
    QCOMPARE(readFile(localPath), served);

    const QString galleryPath = outcome.reply.value("galleryPath").toString();
    QCOMPARE(galleryPath, galleryFolder(PhotoGallery::Kind::Image) + "/IMG_0001.JPG");
    QCOMPARE(readFile(galleryPath), served);
    // Nothing but the file itself in either place.
    QCOMPARE(filesBelow(galleryFolder(PhotoGallery::Kind::Image)), QStringList{"IMG_0001.JPG"});
    QCOMPARE(filesBelow(service.folder()).size(), 1);

    const QVariantList local = service.getLocalMedia(Imei);
    QCOMPARE(local.size(), 1);
    QVariantMap stored = local.first().toMap();
    QCOMPARE(stored.value("localPath").toString(), localPath);
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$")
                .match(stored.value("downloadTime").toString())
                .hasMatch());
    // The cloud's record travels whole, with its own `filePath`.
    stored.remove("localPath");
    stored.remove("downloadTime");
    QCOMPARE(stored, record);
    // Another instance reads the same store.
    QCOMPARE(LocalMediaService().getLocalMedia(Imei), local);
}

void TestLocalMediaService::videosGoToTheVideosFolder()
{
    LocalMediaService service;
    const QString videoUrl = m_emulator.baseUrl() + VideoPath;
    const QVariantMap video = JsonFixture::object(R"({"id":3007,"fileType":"1"})");
    const Outcome outcome = waitFor(service.downloadMedia("MOV_0007.MP4", Imei, video, videoUrl));
    QVERIFY2(!outcome.failed, qPrintable(outcome.error));
    const QString galleryPath = outcome.reply.value("galleryPath").toString();
    QCOMPARE(galleryPath, galleryFolder(PhotoGallery::Kind::Video) + "/MOV_0007.MP4");
    QCOMPARE(readFile(galleryPath), m_emulator.get(QUrl(videoUrl)).body);
    QCOMPARE(MediaFixture::mp4Layout(readFile(galleryPath)).videoSize, QSize(640, 360));
    QVERIFY(!QFileInfo::exists(galleryFolder(PhotoGallery::Kind::Image)));

    // A numeric 1 is no video: the seeded photo whose record says so is a photo.
    const QString photoUrl = m_emulator.baseUrl() + NumericTypePhotoPath;
    const QVariantMap numeric = JsonFixture::object(R"({"id":1189,"fileType":1})");
    const Outcome photo = waitFor(service.downloadMedia("IMG_0010.JPG", Imei, numeric, photoUrl));
    QVERIFY2(!photo.failed, qPrintable(photo.error));
    QCOMPARE(photo.reply.value("galleryPath").toString(),
             galleryFolder(PhotoGallery::Kind::Image) + "/IMG_0010.JPG");
}

void TestLocalMediaService::aSecondDownloadReusesTheFileAndReplacesTheRecord()
{
    LocalMediaService service;
    const QVariantMap first = JsonFixture::object(R"({"id":1001,"fileType":"0","v":1})");
    const QVariantMap other = JsonFixture::object(R"({"id":1002,"fileType":"0"})");
    QVERIFY(!waitFor(service.downloadMedia("a.png", Imei, first, m_avatarUrl)).failed);
    QVERIFY(!waitFor(service.downloadMedia("b.png", Imei, other, m_bigUrl)).failed);
    const QString before =
        service.getLocalMedia(Imei).last().toMap().value("downloadTime").toString();

    // The object store would refuse now: only a download that fetches nothing succeeds.
    QVERIFY(m_emulator.setFault({{"path", AvatarPath}, {"status", 500}}));
    QVariantMap again = first;
    again.insert("v", 2);
    const Outcome outcome = waitFor(service.downloadMedia("a.png", Imei, again, m_avatarUrl));
    QVERIFY2(!outcome.failed, qPrintable(outcome.error));

    const QVariantList local = service.getLocalMedia(Imei);
    QCOMPARE(local.size(), 2);
    const QVariantMap newest = local.first().toMap();
    QCOMPARE(newest.value("id").toInt(), 1001);
    QCOMPARE(newest.value("v").toInt(), 2);
    QVERIFY(newest.value("downloadTime").toString() > before);
    // Replaced and moved to the end of the stored list.
    const QStringList stored = Preferences().getStringList(QStringLiteral("local_media_") + Imei);
    QCOMPARE(stored.size(), 2);
    QVERIFY(stored.last().contains("\"v\":2"));
    // The gallery got a second copy beside the first, not over it.
    QCOMPARE(filesBelow(galleryFolder(PhotoGallery::Kind::Image)),
             (QStringList{"a (2).png", "a.png", "b.png"}));
}

void TestLocalMediaService::itemsWithTheSameFileNameKeepTheirOwnFiles()
{
    // Two items of two cameras, both IMG_0001.JPG at the object store.
    MediaStandIn::Answer north;
    north.body = "north gate picture";
    m_standIn.setAnswer("/861/100/IMG_0001.JPG", north);
    MediaStandIn::Answer south;
    south.body = "south gate picture, another one";
    m_standIn.setAnswer("/862/100/IMG_0001.JPG", south);
    const QString northUrl = m_standIn.httpsUrl("/861/100/IMG_0001.JPG").toString();
    const QString southUrl = m_standIn.httpsUrl("/862/100/IMG_0001.JPG").toString();

    LocalMediaService service;
    const Outcome a = waitFor(service.downloadMedia(
        "IMG_0001.JPG", Imei, JsonFixture::object(R"({"id":1,"fileType":"0"})"), northUrl));
    const Outcome b = waitFor(service.downloadMedia(
        "IMG_0001.JPG", Imei, JsonFixture::object(R"({"id":2,"fileType":"0"})"), southUrl));
    QVERIFY2(!a.failed && !b.failed, qPrintable(a.error + b.error));

    const QString northPath = a.reply.value("localPath").toString();
    const QString southPath = b.reply.value("localPath").toString();
    QVERIFY(northPath != southPath);
    QCOMPARE(QFileInfo(northPath).fileName(), QStringLiteral("IMG_0001.JPG"));
    QCOMPARE(QFileInfo(southPath).fileName(), QStringLiteral("IMG_0001.JPG"));
    QCOMPARE(readFile(northPath), north.body);
    QCOMPARE(readFile(southPath), south.body);
    QCOMPARE(readFile(b.reply.value("galleryPath").toString()), south.body);
    QCOMPARE(m_standIn.requestsTo("/862/100/IMG_0001.JPG"), 1);
}

void TestLocalMediaService::failedDownloadsLeaveNothing_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("error");

    const auto standIn = [this](const QString &path, const MediaStandIn::Answer &answer) {
        m_standIn.setAnswer(path, answer);
        return m_standIn.httpsUrl(path).toString();
    };
    MediaStandIn::Answer broken;
    broken.behaviour = MediaStandIn::Behaviour::BreakOff;
    broken.body = pattern(200000);
    broken.cutAfter = 70000;
    MediaStandIn::Answer silent = broken;
    silent.behaviour = MediaStandIn::Behaviour::FallSilent;
    MediaStandIn::Answer announcedHuge;
    announcedHuge.body = pattern(1000);
    announcedHuge.behaviour = MediaStandIn::Behaviour::BreakOff;
    announcedHuge.cutAfter = 1000;
    announcedHuge.announcedLength = 5ll * 1024 * 1024 * 1024;
    MediaStandIn::Answer flood;
    flood.behaviour = MediaStandIn::Behaviour::Unannounced;
    flood.body = pattern(2 * 1024 * 1024 + 10);
    MediaStandIn::Answer refused;
    refused.status = 403;
    refused.body = "<Error>AccessDenied</Error>";
    MediaStandIn::Answer toPlain;
    toPlain.behaviour = MediaStandIn::Behaviour::Redirect;
    toPlain.status = 302;
    toPlain.location = m_standIn.httpUrl("/plain/IMG.JPG").toEncoded();
    MediaStandIn::Answer plainFile;
    plainFile.body = "plain";
    m_standIn.setAnswer("/plain/IMG.JPG", plainFile);
    MediaStandIn::Answer loop;
    loop.behaviour = MediaStandIn::Behaviour::Redirect;
    loop.status = 302;
    loop.location = m_standIn.httpsUrl("/loop/IMG.JPG").toEncoded();

    QTest::newRow("breaks off halfway") << standIn("/broken/IMG.JPG", broken) << "broke off";
    QTest::newRow("falls silent") << standIn("/silent/IMG.JPG", silent) << "nothing arrived";
    QTest::newRow("announces more than the limit")
        << standIn("/huge/IMG.JPG", announcedHuge) << "larger than";
    QTest::newRow("sends more than the limit without saying")
        << standIn("/flood/IMG.JPG", flood) << "larger than";
    QTest::newRow("object store refuses")
        << standIn("/denied/IMG.JPG", refused) << "HTTP status 403";
    QTest::newRow("missing at the emulator")
        << m_emulator.baseUrl() + "/files/media/861234056000101/100/IMG_9999.JPG"
        << "HTTP status 404";
    QTest::newRow("redirect to plain HTTP")
        << standIn("/to-plain/IMG.JPG", toPlain) << "redirected";
    QTest::newRow("a redirect loop")
        << standIn("/loop/IMG.JPG", loop) << "redirected the download too often";
    QTest::newRow("dropped connection") << "drop"
                                        << "Cannot reach 127.0.0.1";
    QTest::newRow("a local file address") << "file:///etc/passwd"
                                          << "not a web address";
    QTest::newRow("no address") << ""
                                << "not a web address";
    QTest::newRow("unreachable host") << "https://127.0.0.1:1/IMG.JPG"
                                      << "Cannot reach";
}

void TestLocalMediaService::failedDownloadsLeaveNothing()
{
    QFETCH(QString, url);
    QFETCH(QString, error);
    if (url == "drop") {
        QVERIFY(m_emulator.setFault({{"path", AvatarPath}, {"drop", true}}));
        url = m_avatarUrl;
    }

    LocalMediaService service;
    service.setMaximumBytes(2 * 1024 * 1024);
    service.setSilenceTimeout(400);
    const QVariantMap record = JsonFixture::object(R"({"id":5,"fileType":"0"})");
    const Outcome outcome = waitFor(service.downloadMedia("IMG.JPG", Imei, record, url));
    QVERIFY(outcome.settled);
    QVERIFY(outcome.failed);
    QVERIFY(!outcome.cancelled);
    QVERIFY2(outcome.error.contains(error), qPrintable(outcome.error));
    // No file under the name, no temporary one, no record, nothing in the gallery.
    QCOMPARE(filesBelow(service.folder()), QStringList());
    QVERIFY(!QFileInfo::exists(service.localPathFor("IMG.JPG", url)));
    QCOMPARE(service.getLocalMedia(Imei), QVariantList());
    QCOMPARE(filesBelow(m_root.filePath("Pictures")), QStringList());
}

void TestLocalMediaService::aFullDiskLeavesNothing()
{
    // The file size limit makes writes fail as a full disk does, in the middle of the file.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 256 * 1024;

    LocalMediaService service;
    MediaCall *call = service.downloadMedia(
        "big.bmp", Imei, JsonFixture::object(R"({"id":9,"fileType":"0"})"), m_bigUrl);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const Outcome outcome = waitFor(call);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(outcome.failed);
    QVERIFY2(outcome.error.contains(QRegularExpression("^Cannot (write|save) the file big.bmp")),
             qPrintable(outcome.error));
    QCOMPARE(filesBelow(service.folder()), QStringList());
    QCOMPARE(service.getLocalMedia(Imei), QVariantList());

    // With room again the same download completes.
    const Outcome retry = waitFor(service.downloadMedia(
        "big.bmp", Imei, JsonFixture::object(R"({"id":9,"fileType":"0"})"), m_bigUrl));
    QVERIFY2(!retry.failed, qPrintable(retry.error));
    QCOMPARE(readFile(retry.reply.value("localPath").toString()), m_bigData);
}

void TestLocalMediaService::redirectsAreFollowedOnlyFromHttpsToHttps()
{
    MediaStandIn::Answer toEmulator;
    toEmulator.behaviour = MediaStandIn::Behaviour::Redirect;
    toEmulator.status = 302;
    toEmulator.location = m_avatarUrl.toUtf8();
    m_standIn.setAnswer("/moved/demo-owner.png", toEmulator);
    m_standIn.setAnswer("/plain-moved/demo-owner.png", toEmulator);

    LocalMediaService service;
    const QVariantMap record = JsonFixture::object(R"({"id":3,"fileType":"0"})");
    const Outcome followed = waitFor(service.downloadMedia(
        "demo-owner.png", Imei, record, m_standIn.httpsUrl("/moved/demo-owner.png").toString()));
    QVERIFY2(!followed.failed, qPrintable(followed.error));
    QVERIFY(readFile(followed.reply.value("localPath").toString()).startsWith("\x89PNG"));

    // From plain HTTP not even to HTTPS: a plain answer may have been changed on its way.
    const Outcome refused =
        waitFor(service.downloadMedia("demo-owner.png", Imei, record,
                                      m_standIn.httpUrl("/plain-moved/demo-owner.png").toString()));
    QVERIFY(refused.failed);
    QVERIFY2(refused.error.contains("redirected"), qPrintable(refused.error));
}

void TestLocalMediaService::progressIsReportedAndCancelStopsTheTransfer()
{
    LocalMediaService service;
    const QVariantMap record = JsonFixture::object(R"({"id":11,"fileType":"0"})");
    const Outcome whole = waitFor(service.downloadMedia("big.bmp", Imei, record, m_bigUrl));
    QVERIFY2(!whole.failed, qPrintable(whole.error));
    QVERIFY(!whole.progress.isEmpty());
    QCOMPARE(whole.progress.last(), qMakePair(qint64(m_bigData.size()), qint64(m_bigData.size())));
    for (qsizetype i = 1; i < whole.progress.size(); ++i)
        QVERIFY(whole.progress.at(i).first >= whole.progress.at(i - 1).first);

    MediaStandIn::Answer slow;
    slow.behaviour = MediaStandIn::Behaviour::Trickle;
    slow.body = pattern(400000);
    slow.cutAfter = 16000;
    slow.pauseMs = 100;
    m_standIn.setAnswer("/slow/VID.MP4", slow);
    const QString url = m_standIn.httpsUrl("/slow/VID.MP4").toString();
    MediaCall *call = service.downloadMedia("VID.MP4", Imei, record, url);
    connect(call, &MediaCall::progressChanged, call, [call](qint64 received) {
        if (received > 0)
            call->cancel();
    });
    const Outcome cancelled = waitFor(call);
    QVERIFY(cancelled.failed);
    QVERIFY(cancelled.cancelled);
    QVERIFY(!QFileInfo::exists(service.localPathFor("VID.MP4", url)));
    QCOMPARE(filesBelow(QFileInfo(service.localPathFor("VID.MP4", url)).absolutePath()),
             QStringList());
    // The earlier download's record is all there is.
    QCOMPARE(service.getLocalMedia(Imei).size(), 1);
}

void TestLocalMediaService::aRefusedHandOverKeepsTheFileWithoutARecord()
{
    // A file where the gallery's folder should be: the copy cannot be made.
    const QString pictures = m_root.filePath("Pictures");
    QVERIFY(QDir().mkpath(pictures));
    QFile blocker(pictures + "/Zeroziz");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LocalMediaService service;
    const QVariantMap record = JsonFixture::object(R"({"id":21,"fileType":"0"})");
    const Outcome refused = waitFor(service.downloadMedia("a.png", Imei, record, m_avatarUrl));
    QVERIFY(refused.failed);
    QVERIFY2(refused.error.contains("gallery"), qPrintable(refused.error));
    const QString localPath = service.localPathFor("a.png", m_avatarUrl);
    QVERIFY(QFileInfo(localPath).isFile());
    QCOMPARE(service.getLocalMedia(Imei), QVariantList());

    // Once the gallery takes it, the file already here is used: nothing is fetched.
    QVERIFY(QFile::remove(pictures + "/Zeroziz"));
    QVERIFY(m_emulator.setFault({{"path", AvatarPath}, {"status", 500}}));
    const Outcome handedOver = waitFor(service.downloadMedia("a.png", Imei, record, m_avatarUrl));
    QVERIFY2(!handedOver.failed, qPrintable(handedOver.error));
    QCOMPARE(handedOver.reply.value("localPath").toString(), localPath);
    QCOMPARE(service.getLocalMedia(Imei).size(), 1);
}

void TestLocalMediaService::theFolderIsThisUsersOwn()
{
    LocalMediaService service;
    const QVariantMap record = JsonFixture::object(R"({"id":1,"fileType":"0"})");
    const Outcome first = waitFor(service.downloadMedia("a.png", Imei, record, m_avatarUrl));
    QVERIFY2(!first.failed, qPrintable(first.error));
    QCOMPARE(QFileInfo(service.folder()).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());

    // Made by someone else first: not used.
    QVERIFY(QDir(service.folder()).removeRecursively());
    QVERIFY(QDir().mkpath(service.folder()));
    QVERIFY(::chown(QFile::encodeName(service.folder()).constData(), 65534, 65534) == 0 ||
            ::geteuid() != 0);
    if (::geteuid() == 0) {
        const Outcome foreign = waitFor(service.downloadMedia("a.png", Imei, record, m_avatarUrl));
        QVERIFY(foreign.failed);
        QVERIFY2(foreign.error.contains("another user"), qPrintable(foreign.error));
    }

    // A link planted in its place, to a folder open to all: not followed, so nothing is
    // written there and the folder is not closed to its owner's friends either.
    QVERIFY(QDir(service.folder()).removeRecursively());
    const QString planted = m_root.filePath("planted");
    QVERIFY(QDir().mkpath(planted));
    QVERIFY(::chmod(QFile::encodeName(planted).constData(), 0777) == 0);
    QVERIFY(QFile::link(planted, service.folder()));
    const Outcome linked = waitFor(service.downloadMedia("a.png", Imei, record, m_avatarUrl));
    QVERIFY(linked.failed);
    QVERIFY2(linked.error.contains("not a folder"), qPrintable(linked.error));
    QCOMPARE(filesBelow(planted), QStringList());
    QCOMPARE(QFileInfo(planted).permissions() & QFileDevice::WriteOther, QFileDevice::WriteOther);
    // A link to nowhere, where the folder would be made through it: the same.
    QVERIFY(QFile::remove(service.folder()));
    QVERIFY(QFile::link(m_root.filePath("nowhere"), service.folder()));
    const Outcome dangling = waitFor(service.downloadMedia("a.png", Imei, record, m_avatarUrl));
    QVERIFY(dangling.failed);
    QVERIFY(!QFileInfo::exists(m_root.filePath("nowhere")));
    QVERIFY(QFile::remove(service.folder()));

    // This user's own folder left open (by an older version, by hand) is closed again.
    QVERIFY(QDir().mkpath(service.folder()));
    QVERIFY(::chmod(QFile::encodeName(service.folder()).constData(), 0777) == 0);
    const Outcome reopened = waitFor(service.downloadMedia("a.png", Imei, record, m_avatarUrl));
    QVERIFY2(!reopened.failed, qPrintable(reopened.error));
    QCOMPARE(QFileInfo(service.folder()).permissions() &
                 (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup |
                  QFileDevice::WriteGroup),
             QFileDevice::Permissions());
}

void TestLocalMediaService::recordsAreOnePerIdAsJsonValue()
{
    LocalMediaService service;
    const QStringList records{R"({"id":42,"localPath":"/a"})", R"({"id":"42","localPath":"/b"})",
                              R"({"id":42.0,"localPath":"/c"})", R"({"localPath":"/d"})",
                              R"({"id":null,"localPath":"/e"})"};
    for (const QString &record : records)
        QCOMPARE(service.saveMedia(Imei, JsonFixture::object(record)), QString());

    // 42 and 42.0 are the same JSON number, the text "42" is not; no id and a null id are
    // one "no id".
    QStringList paths;
    for (const QVariant &record : service.getLocalMedia(Imei))
        paths.append(record.toMap().value("localPath").toString());
    QCOMPARE(paths, (QStringList{"/e", "/c", "/b"}));

    // Deleting goes by the text form: both 42s go.
    QCOMPARE(service.deleteMedias(Imei, {"42"}), QString());
    paths.clear();
    for (const QVariant &record : service.getLocalMedia(Imei))
        paths.append(record.toMap().value("localPath").toString());
    QCOMPARE(paths, QStringList{"/e"});
    // Unknown ids change nothing; another camera's list is its own.
    QCOMPARE(service.deleteMedias(Imei, {"7"}), QString());
    QCOMPARE(service.getLocalMedia(Imei).size(), 1);
    QCOMPARE(service.getLocalMedia("861234056000102"), QVariantList());
}

void TestLocalMediaService::newestDownloadFirst()
{
    writeEntries({R"({"id":1,"downloadTime":"2025-03-08T10:00:00.000"})",
                  R"({"id":2,"downloadTime":"2025-03-08T10:00:00.000123"})", R"({"id":3})",
                  R"({"id":4,"downloadTime":"2025-03-09T09:00:00.000"})",
                  R"({"id":5,"downloadTime":"2025-03-08T10:00:00.000"})"});
    QStringList order;
    for (const QVariant &record : LocalMediaService().getLocalMedia(Imei))
        order.append(record.toMap().value("id").toString());
    // Larger text first, the record without a time last; of two equal times the one
    // stored later comes first.
    QCOMPARE(order, (QStringList{"4", "2", "5", "1", "3"}));
}

void TestLocalMediaService::entriesThatAreNotJsonSurvive()
{
    const QString broken = QStringLiteral("{\"id\":1,\"localPath\":");
    const QString list = QStringLiteral("[1,2,3]");
    writeEntries(
        {broken, R"({"id":1,"localPath":"/one"})", list, R"({"id":2,"localPath":"/two"})"});
    LocalMediaService service;
    QCOMPARE(service.getLocalMedia(Imei).size(), 2);

    const QVariantMap uno = JsonFixture::object(R"({"id":1,"localPath":"/uno"})");
    QCOMPARE(service.saveMedia(Imei, uno), QString());
    QCOMPARE(service.deleteMedias(Imei, {"2"}), QString());
    const QStringList stored = Preferences().getStringList(QStringLiteral("local_media_") + Imei);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(0), broken);
    QCOMPARE(stored.at(1), list);
    QVERIFY(stored.at(2).contains("/uno"));
    const QVariantList local = service.getLocalMedia(Imei);
    QCOMPARE(local.size(), 1);
    QCOMPARE(local.first().toMap().value("localPath").toString(), QStringLiteral("/uno"));
}

void TestLocalMediaService::downloadTimeForm_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("microseconds");
    QTest::addColumn<QString>("text");

    const QDateTime time(QDate(2025, 3, 8), QTime(14, 5, 9, 123), Qt::LocalTime);
    QTest::newRow("with microseconds") << time << 456 << "2025-03-08T14:05:09.123456";
    QTest::newRow("microseconds zero") << time << 0 << "2025-03-08T14:05:09.123";
    QTest::newRow("padded microseconds") << time << 7 << "2025-03-08T14:05:09.123007";
    QTest::newRow("padded milliseconds")
        << QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime) << 0
        << "2025-01-02T03:04:05.006";
}

void TestLocalMediaService::downloadTimeForm()
{
    QFETCH(QDateTime, time);
    QFETCH(int, microseconds);
    QFETCH(QString, text);
    QCOMPARE(LocalMediaService::downloadTimeText(time, microseconds), text);
}

// The local date and time, without a zone: in the zone this test runs in, eight hours east
// of UTC (see main), the text reads that zone's clock, not UTC's.
void TestLocalMediaService::downloadTimeIsTheLocalTime()
{
    const QDateTime before = QDateTime::currentDateTime();
    const QString text = LocalMediaService::downloadTimeNow();
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(before.offsetFromUtc(), 8 * 3600);
    const QDateTime written =
        QDateTime::fromString(text.left(23), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    QVERIFY2(written.isValid(), qPrintable(text));
    const QDateTime read(written.date(), written.time(), QTimeZone(8 * 3600));
    QVERIFY2(read >= before.addMSecs(-1) && read <= after.addMSecs(1),
             qPrintable(text + QStringLiteral(" outside ") + before.toString(Qt::ISODateWithMs) +
                        QStringLiteral(" to ") + after.toString(Qt::ISODateWithMs)));
}

int main(int argc, char **argv)
{
    // A zone whose clock is not UTC's, before anything reads the time.
    qputenv("TZ", "ZZT-8");
    QCoreApplication app(argc, argv);
    TestLocalMediaService test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_localmediaservice.moc"
