// The live view page's work without a window, against the cloud emulator over HTTPS: what
// each kind of reply to the start request leads to, the stream address with its time, the
// three states, the picture deadline, the stop request on leaving (also while the start is
// still on its way, and when the page just goes), and the snapshot's file, gallery copy and
// messages, none of which comes after the page was left.
#include "EmulatorProcess.h"
#include "MediaFixture.h"
#include "ServiceTestSetup.h"
#include "gallery/LocalMediaService.h"
#include "gallery/PhotoGallery.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "live/LiveStream.h"
#include "live/LiveViewController.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>
#include <memory>

namespace {

const QString Demo = QStringLiteral("demo@zeroziz.com");
const QString Streaming = QStringLiteral("861234056000101");
const QString Silent = QStringLiteral("861234056000106");
const QString NoAddress = QStringLiteral("861234056000112");
const QString LivePath = QStringLiteral("/apiAppCamera/liveCamera");

QString fixed(const char *key)
{
    return StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(),
                                      QString::fromLatin1(key));
}

// The calls under `owner` (a controller, a client) that are under way.
qsizetype callsUnderWay(const QObject *owner)
{
    qsizetype count = 0;
    for (const ApiCall *call : owner->findChildren<ApiCall *>()) {
        if (!call->isDone())
            ++count;
    }
    return count;
}

// The clients that outlive their page (the stream's, until its stop has ended).
QList<ApiService *> outlivingClients()
{
    return QCoreApplication::instance()->findChildren<ApiService *>(Qt::FindDirectChildrenOnly);
}

// The photo gallery's copies have ended and their answers reached whoever is still there.
void galleryCopiesEnded()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TestLiveViewController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startReplies_data();
    void startReplies();
    void streamAddressCarriesTheTime();
    void firstPictureEndsConnectingOnce();
    void failureAfterThePictureIsTheErrorState();
    void pictureDeadline();
    void leavingSendsTheStopOnce();
    void leavingWhileTheStartIsOnItsWay_data();
    void leavingWhileTheStartIsOnItsWay();
    void goingWithoutLeavingStillStops();
    void snapshotGoesToTheGallery();
    void snapshotFailures();
    void snapshotAfterLeavingSaysNothing_data();
    void snapshotAfterLeavingSaysNothing();

private:
    int stopsOf(const QString &imei);
    int startsOf(const QString &imei);
    QString streamAddress(const QString &imei) const;

    QTemporaryDir m_root;
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
    std::unique_ptr<LiveViewController> m_controller;
};

void TestLiveViewController::initTestCase()
{
    QVERIFY(m_root.isValid());
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("liveview-test"), &error), qPrintable(error));
    QVERIFY(MediaFixture::useFolders(m_root.path(), qEnvironmentVariable("XDG_CONFIG_HOME")));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestLiveViewController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::storeToken(m_emulator.signIn(Demo, QStringLiteral("Demo1234"))));
    m_controller = std::make_unique<LiveViewController>();
}

void TestLiveViewController::cleanup()
{
    m_controller.reset();
    // The stop requests of this case's controllers have ended before the next case starts.
    QTRY_VERIFY_WITH_TIMEOUT(QCoreApplication::instance()->findChildren<ApiService *>().isEmpty(),
                             15000);
    QDir(LocalMediaService::defaultFolder()).removeRecursively();
    QDir(m_root.filePath(QStringLiteral("Pictures"))).removeRecursively();
}

int TestLiveViewController::stopsOf(const QString &imei)
{
    return m_emulator.liveState()["cameras"][imei]["stops"].toInt(-1);
}

int TestLiveViewController::startsOf(const QString &imei)
{
    return m_emulator.liveState()["cameras"][imei]["starts"].toInt(-1);
}

QString TestLiveViewController::streamAddress(const QString &imei) const
{
    return QStringLiteral("rtsp://127.0.0.1:%1/live/%2").arg(m_emulator.rtspPort()).arg(imei);
}

void TestLiveViewController::startReplies_data()
{
    QTest::addColumn<QString>("imei");
    // A fault for the start request ({} for none), with %STREAM% for the camera's address.
    QTest::addColumn<QString>("fault");
    // An address the emulator answers instead of the camera's own (empty: the seed's).
    QTest::addColumn<QString>("answered");
    // The address opened before "?t=", or empty for the error state.
    QTest::addColumn<QString>("opened");
    // The error's fixed text, "request" for the request's own error, or empty.
    QTest::addColumn<QString>("error");

    const QString stream = QStringLiteral("%STREAM%");
    // clang-format off
    QTest::newRow("the camera's stream") << Streaming << "{}" << "" << stream << "";
    QTest::newRow("top level wins over data")
        << Streaming << R"({"body":"{\"code\":200,\"playUrl\":\"%STREAM%\",\"data\":{\"playUrl\":\"rtsp://127.0.0.1:1/other\"}}"})"
        << "" << stream << "";
    QTest::newRow("data alone")
        << Streaming << R"({"body":"{\"code\":200,\"data\":{\"playUrl\":\"%STREAM%\"}}"})" << "" << stream << "";
    QTest::newRow("a refusal with an address still plays")
        << Streaming << R"({"refusal":{"code":500,"msg":"Camera busy","playUrl":"%STREAM%"}})" << "" << stream << "";
    QTest::newRow("an address with a query string")
        << Streaming << R"({"body":"{\"code\":200,\"playUrl\":\"%STREAM%?token=abc\"}"})" << "" << stream + "?token=abc" << "";
    QTest::newRow("no address (the camera's mode)") << NoAddress << "{}" << "" << "" << "liveNoStreamUrl";
    QTest::newRow("a refusal without address")
        << Streaming << R"({"refusal":{"code":500,"msg":"Camera offline"}})" << "" << "" << "liveNoStreamUrl";
    QTest::newRow("an empty address")
        << Streaming << R"({"body":"{\"code\":200,\"playUrl\":\"\",\"data\":{\"playUrl\":\"\"}}"})" << "" << "" << "liveNoStreamUrl";
    QTest::newRow("a web address") << Streaming << "{}" << "https://127.0.0.1/live.m3u8" << "" << "liveNotStreamAddress";
    QTest::newRow("a local file") << Streaming << "{}" << "file:///etc/passwd" << "" << "liveNotStreamAddress";
    QTest::newRow("nonsense") << Streaming << "{}" << "camera is asleep" << "" << "liveNotStreamAddress";
    QTest::newRow("an HTTP error") << Streaming << R"({"status":502})" << "" << "" << "request";
    QTest::newRow("not JSON")
        << Streaming << R"({"body":"<html>busy</html>","contentType":"text/html"})" << "" << "" << "request";
    QTest::newRow("the connection dropped") << Streaming << R"({"drop":true})" << "" << "" << "request";
    // clang-format on
}

void TestLiveViewController::startReplies()
{
    QFETCH(QString, imei);
    QFETCH(QString, fault);
    QFETCH(QString, answered);
    QFETCH(QString, opened);
    QFETCH(QString, error);

    const QString address = streamAddress(imei);
    QJsonObject faultObject =
        QJsonDocument::fromJson(fault.replace(QStringLiteral("%STREAM%"), address).toUtf8())
            .object();
    if (!faultObject.isEmpty()) {
        faultObject.insert(QStringLiteral("path"), LivePath);
        QVERIFY(m_emulator.setFault(faultObject));
    }
    if (!answered.isEmpty())
        QVERIFY(m_emulator.setLivePlayUrl(imei, answered));
    opened.replace(QStringLiteral("%STREAM%"), address);

    LiveViewController &controller = *m_controller;
    controller.setImei(imei);
    QSignalSpy opens(&controller, &LiveViewController::openRequested);
    QSignalSpy errors(&controller, &LiveViewController::errorTextChanged);
    QVERIFY(controller.isConnecting());
    controller.initStream();
    QTRY_VERIFY_WITH_TIMEOUT(opens.count() + errors.count() > 0, 15000);

    // The request named the camera.
    const QJsonArray requests = m_emulator.requestsTo(LivePath);
    QVERIFY(!requests.isEmpty());
    QCOMPARE(
        QJsonDocument::fromJson(requests.first()["body"].toString().toUtf8())["imei"].toString(),
        imei);

    if (!opened.isEmpty()) {
        QCOMPARE(opens.count(), 1);
        const QString url = opens.first().at(0).toUrl().toString();
        QVERIFY2(url.startsWith(opened + QStringLiteral("?t=")), qPrintable(url));
        QCOMPARE(opens.first().at(1).toMap(), LiveStream::streamOptions());
        // Connecting until the picture arrives.
        QVERIFY(controller.isConnecting());
        QCOMPARE(controller.errorText(), QString());
        return;
    }
    QCOMPARE(opens.count(), 0);
    QCOMPARE(errors.count(), 1);
    QVERIFY(!controller.isConnecting());
    QVERIFY(!controller.isStarted());
    if (error == QLatin1String("request")) {
        QVERIFY(!controller.errorText().isEmpty());
        QVERIFY(controller.errorText() != fixed("liveNoStreamUrl"));
    } else {
        QCOMPARE(controller.errorText(), fixed(error.toLatin1().constData()));
    }
}

void TestLiveViewController::streamAddressCarriesTheTime()
{
    LiveViewController &controller = *m_controller;
    controller.setImei(Streaming);
    QSignalSpy opens(&controller, &LiveViewController::openRequested);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    controller.initStream();
    QTRY_COMPARE_WITH_TIMEOUT(opens.count(), 1, 15000);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const QString url = opens.first().at(0).toUrl().toString();
    const QString prefix = streamAddress(Streaming) + QStringLiteral("?t=");
    QVERIFY2(url.startsWith(prefix), qPrintable(url));
    bool isNumber = false;
    const qint64 stamp = url.mid(prefix.size()).toLongLong(&isNumber);
    QVERIFY(isNumber);
    QVERIFY(stamp >= before && stamp <= after);

    // A second start on the same page asks nothing more.
    controller.initStream();
    QCOMPARE(callsUnderWay(&controller), 0);
    QCOMPARE(m_emulator.requestsTo(LivePath).size(), 1);
}

void TestLiveViewController::firstPictureEndsConnectingOnce()
{
    LiveViewController &controller = *m_controller;
    QSignalSpy started(&controller, &LiveViewController::startedChanged);
    QSignalSpy connecting(&controller, &LiveViewController::connectingChanged);
    controller.videoWidthReported(0);
    QVERIFY(controller.isConnecting());
    QVERIFY(!controller.isStarted());
    controller.videoWidthReported(1280);
    QVERIFY(!controller.isConnecting());
    QVERIFY(controller.isStarted());
    // A later width (a new stream size, or 0 when the player stops) changes nothing.
    controller.videoWidthReported(640);
    controller.videoWidthReported(0);
    QCOMPARE(started.count(), 1);
    QCOMPARE(connecting.count(), 1);
    QVERIFY(controller.isStarted());
    QCOMPARE(controller.errorText(), QString());
}

void TestLiveViewController::failureAfterThePictureIsTheErrorState()
{
    LiveViewController &controller = *m_controller;
    controller.videoWidthReported(1280);
    controller.playbackFailed(QStringLiteral("The stream was interrupted"));
    QCOMPARE(controller.errorText(), QStringLiteral("The stream was interrupted"));
    QVERIFY(!controller.isConnecting());
    // The first failure is the one shown.
    controller.playbackFailed(QStringLiteral("something after it"));
    QCOMPARE(controller.errorText(), QStringLiteral("The stream was interrupted"));

    // Once left, nothing changes any more.
    LiveViewController other;
    other.leave();
    other.playbackFailed(QStringLiteral("late"));
    other.videoWidthReported(1280);
    QCOMPARE(other.errorText(), QString());
    QVERIFY(!other.isStarted());
    QVERIFY(other.isConnecting());
}

void TestLiveViewController::pictureDeadline()
{
    QCOMPARE(m_controller->pictureDeadlineMs(), LiveViewController::DefaultPictureDeadlineMs);

    // The silent camera's stream opens and never shows a picture.
    LiveViewController &controller = *m_controller;
    controller.setImei(Silent);
    controller.setPictureDeadlineMs(400);
    QSignalSpy opens(&controller, &LiveViewController::openRequested);
    QSignalSpy stops(&controller, &LiveViewController::stopRequested);
    controller.initStream();
    QTRY_COMPARE_WITH_TIMEOUT(opens.count(), 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(stops.count(), 1, 5000);
    QCOMPARE(controller.errorText(), fixed("liveNoPicture"));
    QVERIFY(!controller.isConnecting());

    // A picture in time leaves no deadline behind.
    LiveViewController shown;
    shown.setImei(Streaming);
    shown.setPictureDeadlineMs(400);
    QSignalSpy shownOpens(&shown, &LiveViewController::openRequested);
    QSignalSpy shownStops(&shown, &LiveViewController::stopRequested);
    shown.initStream();
    QTRY_COMPARE_WITH_TIMEOUT(shownOpens.count(), 1, 15000);
    const QTimer *shownDeadline = shown.findChild<QTimer *>(QStringLiteral("pictureDeadline"));
    QVERIFY(shownDeadline);
    QVERIFY(shownDeadline->isActive());
    shown.videoWidthReported(1280);
    QVERIFY(!shownDeadline->isActive());
    QCOMPARE(shownStops.count(), 0);
    QCOMPARE(shown.errorText(), QString());

    // A player failure before the deadline is the error, and the deadline is off.
    LiveViewController failed;
    failed.setImei(Streaming);
    failed.setPictureDeadlineMs(400);
    QSignalSpy failedOpens(&failed, &LiveViewController::openRequested);
    QSignalSpy failedStops(&failed, &LiveViewController::stopRequested);
    failed.initStream();
    QTRY_COMPARE_WITH_TIMEOUT(failedOpens.count(), 1, 15000);
    const QTimer *failedDeadline = failed.findChild<QTimer *>(QStringLiteral("pictureDeadline"));
    QVERIFY(failedDeadline);
    QVERIFY(failedDeadline->isActive());
    failed.playbackFailed(QStringLiteral("The video could not be opened"));
    QVERIFY(!failedDeadline->isActive());
    QCOMPARE(failedStops.count(), 0);
    QCOMPARE(failed.errorText(), QStringLiteral("The video could not be opened"));
}

void TestLiveViewController::leavingSendsTheStopOnce()
{
    LiveViewController &controller = *m_controller;
    controller.setImei(Streaming);
    QSignalSpy opens(&controller, &LiveViewController::openRequested);
    controller.initStream();
    QTRY_COMPARE_WITH_TIMEOUT(opens.count(), 1, 15000);
    QCOMPARE(startsOf(Streaming), 1);
    controller.leave();
    controller.leave();
    QTRY_COMPARE_WITH_TIMEOUT(stopsOf(Streaming), 1, 10000);
    // The controller goes too; no second stop follows: the stream's client went with its one
    // stop, and no other is left.
    m_controller.reset();
    QTRY_VERIFY_WITH_TIMEOUT(outlivingClients().isEmpty(), 10000);
    QCOMPARE(stopsOf(Streaming), 1);
    const QJsonArray stopRequests =
        m_emulator.requestsTo(QStringLiteral("/apiAppCamera/stopLiveCamera"));
    QCOMPARE(stopRequests.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(stopRequests.first()["body"].toString().toUtf8())["imei"]
                 .toString(),
             Streaming);
}

void TestLiveViewController::leavingWhileTheStartIsOnItsWay_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("left") << false;
    QTest::newRow("gone with the page") << true;
}

void TestLiveViewController::leavingWhileTheStartIsOnItsWay()
{
    QFETCH(bool, destroyed);
    // The cloud has not answered the start when the page is left.
    QVERIFY(m_emulator.hold(LivePath));
    LiveViewController &controller = *m_controller;
    controller.setImei(Streaming);
    QSignalSpy opens(&controller, &LiveViewController::openRequested);
    QSignalSpy errors(&controller, &LiveViewController::errorTextChanged);
    QSignalSpy connecting(&controller, &LiveViewController::connectingChanged);
    controller.initStream();
    QTRY_COMPARE(m_emulator.heldCount(LivePath), 1);
    controller.leave();
    if (destroyed)
        m_controller.reset();

    // The stream's client waits for the start's answer before it sends the stop, so that the
    // stop cannot reach the cloud before the start: the start is its one call.
    const QList<ApiService *> clients = outlivingClients();
    QCOMPARE(clients.size(), 1);
    QCOMPARE(callsUnderWay(clients.first()), 1);
    QCOMPARE(m_emulator.release(LivePath), 1);
    QTRY_COMPARE_WITH_TIMEOUT(stopsOf(Streaming), 1, 10000);
    QCOMPARE(startsOf(Streaming), 1);
    // The answer to the start reached nothing.
    QCOMPARE(opens.count(), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(connecting.count(), 0);
}

void TestLiveViewController::goingWithoutLeavingStillStops()
{
    m_controller->setImei(Silent);
    QSignalSpy opens(m_controller.get(), &LiveViewController::openRequested);
    m_controller->initStream();
    QTRY_COMPARE_WITH_TIMEOUT(opens.count(), 1, 15000);
    m_controller.reset();
    QTRY_COMPARE_WITH_TIMEOUT(stopsOf(Silent), 1, 10000);
}

void TestLiveViewController::snapshotGoesToTheGallery()
{
    LiveViewController &controller = *m_controller;
    QCOMPARE(controller.snapshotFolder(), LocalMediaService::defaultFolder());
    QVERIFY(!QFileInfo::exists(controller.snapshotFolder()));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString path = controller.beginSnapshot();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // A new name in the temporary folder, made ready (this user's only).
    const QFileInfo info(path);
    QCOMPARE(info.absolutePath(), QFileInfo(LocalMediaService::defaultFolder()).absoluteFilePath());
    QVERIFY(QFileInfo(info.absolutePath()).isDir());
    QCOMPARE(QFileInfo(info.absolutePath()).permissions() & (QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    const QRegularExpression name(QStringLiteral("^snapshot_(\\d+)\\.jpg$"));
    const QRegularExpressionMatch match = name.match(info.fileName());
    QVERIFY2(match.hasMatch(), qPrintable(info.fileName()));
    QVERIFY(match.captured(1).toLongLong() >= before && match.captured(1).toLongLong() <= after);

    // What the player would have written.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xff\xd8\xff\xe0 a picture \xff\xd9");
    file.close();
    QSignalSpy messages(&controller, &PageController::message);
    controller.finishSnapshot(path);
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 10000);
    // Green, for four seconds.
    QCOMPARE(messages.first(),
             (QVariantList{QStringLiteral("截图已保存到相册"), QStringLiteral("success"), 4000}));
    const QString copy = PhotoGallery::folder(PhotoGallery::Kind::Image) + '/' + info.fileName();
    QVERIFY(QFileInfo::exists(copy));
    // The file stays in the temporary folder.
    QVERIFY(QFileInfo::exists(path));

    // The same texts whatever the language.
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(LiveViewController::snapshotSavedText(), QStringLiteral("截图已保存到相册"));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestLiveViewController::snapshotFailures()
{
    LiveViewController &controller = *m_controller;
    // Each one red, for the usual time.
    QSignalSpy failed(&controller, &PageController::message);
    const auto failure = [&failed] {
        const QVariantList message = failed.takeFirst();
        return message.at(1) == QStringLiteral("error") && message.at(2) == 0
                   ? message.at(0).toString()
                   : QStringLiteral("not an error: %1").arg(message.at(1).toString());
    };

    // The player had no picture.
    controller.snapshotNotTaken(true, QString());
    QCOMPARE(failure(), QStringLiteral("截图失败: Exception: 截图失败: 无法获取图像数据"));
    // The player could not write the file.
    controller.snapshotNotTaken(false, QStringLiteral("No space left on device"));
    QCOMPARE(failure(), QStringLiteral("截图失败: No space left on device"));

    // The temporary folder cannot be used: a file is in its place.
    QFile blocker(LocalMediaService::defaultFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QCOMPARE(controller.beginSnapshot(), QString());
    QCOMPARE(failed.count(), 1);
    const QString message = failure();
    QVERIFY2(message.startsWith(QStringLiteral("截图失败: ")) && message.size() > 7,
             qPrintable(message));
    QVERIFY(QFile::remove(LocalMediaService::defaultFolder()));

    // The file went before the gallery could copy it.
    controller.finishSnapshot(m_root.filePath(QStringLiteral("tmp/missing.jpg")));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    QVERIFY(failure().startsWith(QStringLiteral("截图失败: ")));
}

void TestLiveViewController::snapshotAfterLeavingSaysNothing_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("left") << false;
    QTest::newRow("gone with the page") << true;
}

// A page that is left while the gallery copies: the copy's end finds nobody, and no crash.
void TestLiveViewController::snapshotAfterLeavingSaysNothing()
{
    QFETCH(bool, destroyed);
    auto *page = new LiveViewController;
    QPointer<LiveViewController> guard(page);
    QSignalSpy messages(page, &PageController::message);
    const QString path = page->beginSnapshot();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    file.close();
    page->finishSnapshot(path);
    if (destroyed)
        delete page;
    else
        page->leave();
    galleryCopiesEnded();
    // The copy was made all the same.
    QVERIFY(QFileInfo::exists(PhotoGallery::folder(PhotoGallery::Kind::Image) + QLatin1Char('/') +
                              QFileInfo(path).fileName()));
    QCOMPARE(messages.count(), 0);
    delete guard;
}

QTEST_GUILESS_MAIN(TestLiveViewController)
#include "tst_liveviewcontroller.moc"
