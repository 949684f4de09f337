// The QML engine's managers keep what they fetched on disk, shared through one
// folder: a tile fetched by one manager is served from the cache to another, and a
// picture that comes without any freshness information is still served from disk
// when it is asked for again the ordinary way. Every picture is bounded: only web
// addresses, a size limit on what is declared and what arrives, the dimensions its
// header declares, a deadline on silence and on the whole; the disk cache keeps only
// bodies of a known size, is brought within its size before the first manager, and is
// emptied on demand.
#include "EmulatorProcess.h"
#include "platform/NetworkCacheFactory.h"
#include "platform/PictureDiskCache.h"
#include "platform/PictureLimits.h"

#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestNetworkCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void secondManagerReadsTheFirstOnesCopy();
    void redirectsButNeverToPlainHttp_data();
    void redirectsButNeverToPlainHttp();
    void aPictureWithoutFreshnessIsNotFetchedAgain();
    void freshness_data();
    void freshness();
    void hostilePicturesAreCutOff_data();
    void hostilePicturesAreCutOff();
    void onlyWebAddressesAreLoaded_data();
    void onlyWebAddressesAreLoaded();
    void silenceAndDeadlineEndAPicture_data();
    void silenceAndDeadlineEndAPicture();
    void onlyBodiesOfAKnownSizeAreKept_data();
    void onlyBodiesOfAKnownSizeAreKept();
    void whatIsOverTheCapGoesBeforeTheFirstManager();
    void clearEmptiesTheCache();

private:
    struct Fetched {
        bool finished = false;
        int status = 0;
        bool fromCache = false;
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QUrl finalUrl;
        QList<QNetworkReply::RawHeaderPair> headers;
    };
    Fetched fetch(QNetworkAccessManager &manager, const QUrl &url,
                  QNetworkRequest::CacheLoadControl control = QNetworkRequest::PreferCache);

    EmulatorProcess m_emulator;
};

namespace {

const QString Photo = QStringLiteral("/files/media/861234056000101/100/IMG_0003.JPG");

// The cache entries below `folder` and their sizes.
QList<QPair<QString, qint64>> cacheFiles(const QString &folder)
{
    QList<QPair<QString, qint64>> files;
    QDirIterator it(folder, {"*.d"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.append({it.filePath(), it.fileInfo().size()});
    }
    return files;
}

qint64 cacheBytes(const QString &folder)
{
    qint64 total = 0;
    for (const auto &[path, size] : cacheFiles(folder))
        total += size;
    return total;
}

// The largest resident size this process has had, in KiB.
qint64 peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

void TestNetworkCache::initTestCase()
{
    QString error;
    QVERIFY2(m_emulator.start(&error), qPrintable(error));
}

TestNetworkCache::Fetched TestNetworkCache::fetch(QNetworkAccessManager &manager, const QUrl &url,
                                                  QNetworkRequest::CacheLoadControl control)
{
    Fetched fetched;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, control);
    if (url.scheme() == QLatin1String("https"))
        request.setSslConfiguration(m_emulator.sslConfiguration());
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    fetched.finished = done.wait(15000);
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    // An aborted reply is closed.
    fetched.body = reply->isOpen() ? reply->readAll() : QByteArray();
    fetched.error = reply->error();
    fetched.finalUrl = reply->url();
    fetched.headers = reply->rawHeaderPairs();
    return fetched;
}

void TestNetworkCache::secondManagerReadsTheFirstOnesCopy()
{
    QTemporaryDir folder;
    NetworkCacheFactory factory(folder.filePath("network"));
    QObject owner;
    std::unique_ptr<QNetworkAccessManager> first(factory.create(&owner));
    std::unique_ptr<QNetworkAccessManager> second(factory.create(&owner));
    QVERIFY(first->cache() && second->cache() && first->cache() != second->cache());

    const QUrl tile = m_emulator.tileUrl(QStringLiteral("vec_w"), 2, 1, 2);
    m_emulator.clearTileStats();
    const Fetched fresh = fetch(*first, tile);
    QVERIFY(fresh.finished);
    QCOMPARE(fresh.status, 200);
    QVERIFY(!fresh.fromCache);

    const Fetched again = fetch(*second, tile);
    QVERIFY(again.finished);
    QVERIFY(again.fromCache);
    QCOMPARE(again.body, fresh.body);
    QCOMPARE(m_emulator.tileStats().value("total").toInt(), 1);
    QVERIFY(!QDir(folder.filePath("network")).isEmpty());
}

void TestNetworkCache::redirectsButNeverToPlainHttp_data()
{
    QTest::addColumn<bool>("fromHttps");
    QTest::addColumn<bool>("toHttps");
    QTest::addColumn<bool>("followed");
    QTest::newRow("http to http") << false << false << true;
    QTest::newRow("https to https") << true << true << true;
    QTest::newRow("https to http") << true << false << false;
}

// Pictures and tiles carry no secret and may move, but a redirect must not
// take an https address to plain http.
void TestNetworkCache::redirectsButNeverToPlainHttp()
{
    QFETCH(bool, fromHttps);
    QFETCH(bool, toHttps);
    QFETCH(bool, followed);

    QTemporaryDir folder;
    NetworkCacheFactory factory(folder.filePath("network"));
    QObject owner;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(&owner));

    const QUrl tile = m_emulator.tileUrl(QStringLiteral("vec_w"), 3, 5, 2);
    // The one tile fault moves the first tile request to another tile.
    const QUrl start = fromHttps ? m_emulator.url(QStringLiteral("/moved/tile.png"))
                                 : m_emulator.tileUrl(QStringLiteral("vec_w"), 3, 1, 1);
    const QUrl target = toHttps ? m_emulator.url(QStringLiteral("/files/nowhere.png")) : tile;
    QVERIFY(m_emulator.setFault({{"path", start.path()},
                                 {"redirectTo", target.toString()},
                                 {"status", 302},
                                 {"count", 1}}));
    m_emulator.clearTileStats();
    const Fetched fetched = fetch(*manager, start);
    QVERIFY(fetched.finished);
    if (followed) {
        QCOMPARE(fetched.finalUrl, target);
        QVERIFY(fetched.error != QNetworkReply::InsecureRedirectError);
    } else {
        QCOMPARE(fetched.error, QNetworkReply::InsecureRedirectError);
        QCOMPARE(m_emulator.tileStats().value("total").toInt(), 0);
    }
    if (!toHttps && followed)
        QCOMPARE(fetched.status, 200);
    m_emulator.clearFaults();
}

void TestNetworkCache::aPictureWithoutFreshnessIsNotFetchedAgain()
{
    QSslConfiguration::setDefaultConfiguration(m_emulator.sslConfiguration());
    QTemporaryDir folder;
    NetworkCacheFactory factory(folder.filePath("network"));
    QObject owner;
    std::unique_ptr<QNetworkAccessManager> first(factory.create(&owner));
    std::unique_ptr<QNetworkAccessManager> second(factory.create(&owner));

    // A thumbnail whose store says nothing on its freshness: no Cache-Control, Expires or
    // Last-Modified (the emulator's own files say they keep for a day, so the fault answers
    // in its place). QML images ask the ordinary way, which revalidates a copy that is not
    // fresh.
    const QString path = QStringLiteral("/files/media/861234056000101/100/IMG_0001.JPG");
    const QUrl picture = m_emulator.url(path);
    QVERIFY(m_emulator.setFault({{"path", path},
                                 {"body", "a picture without a word on its freshness"},
                                 {"contentType", "image/jpeg"},
                                 {"count", 1}}));
    const Fetched fresh = fetch(*first, picture, QNetworkRequest::PreferNetwork);
    QCOMPARE(fresh.status, 200);
    QVERIFY(!fresh.fromCache);
    for (const auto &[name, value] : fresh.headers) {
        const QByteArray header = name.toLower();
        QVERIFY2(header != "cache-control" && header != "expires" && header != "last-modified" &&
                     header != "pragma",
                 name.constData());
    }
    QVERIFY(m_emulator.setFault({{"path", path}, {"status", 500}}));
    const Fetched again = fetch(*second, picture, QNetworkRequest::PreferNetwork);
    m_emulator.clearFaults();
    QVERIFY(again.fromCache);
    QCOMPARE(again.status, 200);
    QCOMPARE(again.body, fresh.body);
}

void TestNetworkCache::freshness_data()
{
    QTest::addColumn<QList<QByteArray>>("headers");
    QTest::addColumn<bool>("givenFreshness");

    QTest::newRow("picture without a word")
        << QList<QByteArray>{"Content-Type", "image/jpeg"} << true;
    QTest::newRow("picture with parameters")
        << QList<QByteArray>{"Content-Type", "Image/PNG; charset=binary"} << true;
    QTest::newRow("not a picture")
        << QList<QByteArray>{"Content-Type", "application/json"} << false;
    QTest::newRow("no-cache is kept")
        << QList<QByteArray>{"Content-Type", "image/jpeg", "Cache-Control", "no-cache"} << false;
    QTest::newRow("Expires is kept")
        << QList<QByteArray>{"Content-Type", "image/jpeg", "Expires", "0"} << false;
    QTest::newRow("Pragma is kept")
        << QList<QByteArray>{"Content-Type", "image/jpeg", "Pragma", "no-cache"} << false;
}

void TestNetworkCache::freshness()
{
    QFETCH(QList<QByteArray>, headers);
    QFETCH(bool, givenFreshness);

    QNetworkCacheMetaData metaData;
    metaData.setUrl(QUrl("https://oss.example/a.jpg"));
    QNetworkCacheMetaData::RawHeaderList raw;
    for (qsizetype i = 0; i + 1 < headers.size(); i += 2)
        raw.append({headers.at(i), headers.at(i + 1)});
    metaData.setRawHeaders(raw);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QNetworkCacheMetaData result = PictureDiskCache::withFreshness(metaData, now);
    QCOMPARE(result.expirationDate().isValid(), givenFreshness);
    if (givenFreshness)
        QCOMPARE(result.expirationDate(), now.addSecs(PictureDiskCache::UnstatedFreshnessSeconds));

    // Whatever the server said about the time is left to it.
    QNetworkCacheMetaData dated = metaData;
    dated.setLastModified(now.addDays(-3));
    QVERIFY(!PictureDiskCache::withFreshness(dated, now).expirationDate().isValid());
    QNetworkCacheMetaData expiring = metaData;
    expiring.setExpirationDate(now.addSecs(60));
    QCOMPARE(PictureDiskCache::withFreshness(expiring, now).expirationDate(), now.addSecs(60));
}

void TestNetworkCache::hostilePicturesAreCutOff_data()
{
    QTest::addColumn<QJsonObject>("fault"); // empty: the photo as the store has it
    QTest::addColumn<bool>("refused");

    QTest::newRow("an ordinary photo") << QJsonObject() << false;
    QTest::newRow("1.5 GB declared")
        << QJsonObject{{"picture", true}, {"bodyBytes", 1.5e9}} << true;
    QTest::newRow("60 MB without a declared length")
        << QJsonObject{{"picture", true}, {"bodyBytes", 60e6}, {"chunked", true}} << true;
    QTest::newRow("endless") << QJsonObject{{"picture", true}, {"endless", true}} << true;
    QTest::newRow("endless, as fast as the connection takes it")
        << QJsonObject{{"picture", true}, {"endless", true}, {"fast", true}} << true;
    QTest::newRow("30000 × 30000 pixels in a small file")
        << QJsonObject{{"hugePicture", true}} << true;
    QTest::newRow("30000 × 30000 pixels as a JPEG") << QJsonObject{{"hugeJpeg", true}} << true;
}

// The tester's thumbnail of 1.5 GB took the program to 1.58 GB and left its whole body in
// the cache folder.
void TestNetworkCache::hostilePicturesAreCutOff()
{
    QFETCH(QJsonObject, fault);
    QFETCH(bool, refused);

    QSslConfiguration::setDefaultConfiguration(m_emulator.sslConfiguration());
    QTemporaryDir folder;
    NetworkCacheFactory factory(folder.filePath("network"));
    QObject owner;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(&owner));
    if (!fault.isEmpty()) {
        fault.insert("path", Photo);
        QVERIFY(m_emulator.setFault(fault));
    }
    const Fetched fetched = fetch(*manager, m_emulator.url(Photo), QNetworkRequest::AlwaysNetwork);
    m_emulator.clearFaults();
    QVERIFY(fetched.finished);
    if (refused) {
        QCOMPARE(fetched.error, QNetworkReply::OperationCanceledError);
        QVERIFY(fetched.body.size() <= PictureLimits::MaxBytes);
        QVERIFY(!manager->cache()->metaData(m_emulator.url(Photo)).isValid());
    } else {
        QCOMPARE(fetched.error, QNetworkReply::NoError);
        QVERIFY(fetched.body.startsWith("\xff\xd8\xff"));
        QVERIFY(manager->cache()->metaData(m_emulator.url(Photo)).isValid());
    }
    // Nothing on disk beyond a picture's limit, and the memory stayed far from the body.
    QVERIFY(cacheBytes(folder.filePath("network")) <= PictureLimits::MaxBytes);
    const qint64 peak = peakResidentKilobytes();
    QVERIFY2(peak > 0 && peak < 256 * 1024, qPrintable(QStringLiteral("peak %1 KiB").arg(peak)));
}

void TestNetworkCache::onlyWebAddressesAreLoaded_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::newRow("a local file") << QUrl("file:///etc/passwd");
    QTest::newRow("a data address") << QUrl("data:image/png;base64,iVBORw0KGgo=");
    QTest::newRow("a resource") << QUrl("qrc:/qt-project.org/imports/Zeroziz/qml/Main.qml");
    QTest::newRow("ftp") << QUrl("ftp://127.0.0.1/a.png");
    QTest::newRow("no host") << QUrl("https:///a.png");
}

void TestNetworkCache::onlyWebAddressesAreLoaded()
{
    QFETCH(QUrl, address);
    QTemporaryDir folder;
    NetworkCacheFactory factory(folder.filePath("network"));
    QObject owner;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(&owner));
    const Fetched fetched = fetch(*manager, address);
    QVERIFY(fetched.finished);
    QCOMPARE(fetched.error, QNetworkReply::ProtocolUnknownError);
    QVERIFY(fetched.body.isEmpty());
}

void TestNetworkCache::silenceAndDeadlineEndAPicture_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("silenceMs");
    QTest::addColumn<int>("deadlineMs");

    // Short limits, so that the test does not wait out the real ones.
    QTest::newRow("nothing arrives") << QJsonObject{{"hold", true}} << 300 << 60000;
    QTest::newRow("a byte now and then, for minutes")
        << QJsonObject{{"body", QString(2000, 'x')}, {"contentType", "image/jpeg"}, {"dripMs", 50}}
        << 15000 << 800;
}

void TestNetworkCache::silenceAndDeadlineEndAPicture()
{
    QFETCH(QJsonObject, fault);
    QFETCH(int, silenceMs);
    QFETCH(int, deadlineMs);

    QSslConfiguration::setDefaultConfiguration(m_emulator.sslConfiguration());
    QTemporaryDir folder;
    PictureLimits limits;
    limits.silenceMs = silenceMs;
    limits.deadlineMs = deadlineMs;
    NetworkCacheFactory factory(folder.filePath("network"), NetworkCacheFactory::DefaultMaximumBytes,
                                limits);
    QObject owner;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(&owner));
    fault.insert("path", Photo);
    QVERIFY(m_emulator.setFault(fault));
    const Fetched fetched = fetch(*manager, m_emulator.url(Photo), QNetworkRequest::AlwaysNetwork);
    m_emulator.clearFaults();
    m_emulator.release();
    QVERIFY(fetched.finished);
    QVERIFY2(fetched.error == QNetworkReply::OperationCanceledError ||
                 fetched.error == QNetworkReply::TimeoutError,
             qPrintable(QString::number(fetched.error)));
    QVERIFY(!manager->cache()->metaData(m_emulator.url(Photo)).isValid());
}

void TestNetworkCache::onlyBodiesOfAKnownSizeAreKept_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("kept");
    QTest::newRow("declared") << QJsonObject{{"picture", true}, {"bodyBytes", 5000}} << true;
    QTest::newRow("not declared")
        << QJsonObject{{"picture", true}, {"bodyBytes", 5000}, {"chunked", true}} << false;
}

void TestNetworkCache::onlyBodiesOfAKnownSizeAreKept()
{
    QFETCH(QJsonObject, fault);
    QFETCH(bool, kept);

    QSslConfiguration::setDefaultConfiguration(m_emulator.sslConfiguration());
    QTemporaryDir folder;
    NetworkCacheFactory factory(folder.filePath("network"));
    QObject owner;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(&owner));
    const QString path = QStringLiteral("/files/media/known-size/%1.png").arg(kept);
    fault.insert("path", path);
    QVERIFY(m_emulator.setFault(fault));
    const Fetched fetched = fetch(*manager, m_emulator.url(path));
    m_emulator.clearFaults();
    QCOMPARE(fetched.error, QNetworkReply::NoError);
    QCOMPARE(fetched.body.size(), 5000);
    QCOMPARE(manager->cache()->metaData(m_emulator.url(path)).isValid(), kept);
}

void TestNetworkCache::whatIsOverTheCapGoesBeforeTheFirstManager()
{
    QSslConfiguration::setDefaultConfiguration(m_emulator.sslConfiguration());
    QTemporaryDir folder;
    const QString cacheFolder = folder.filePath("network");
    {
        NetworkCacheFactory earlier(cacheFolder);
        QObject owner;
        std::unique_ptr<QNetworkAccessManager> manager(earlier.create(&owner));
        QCOMPARE(fetch(*manager, m_emulator.url(Photo)).error, QNetworkReply::NoError);
    }
    // What a run that broke off in the middle of a large body left behind.
    QVERIFY(QDir().mkpath(cacheFolder + "/data8/z"));
    QFile leftover(cacheFolder + "/data8/z/leftover.d");
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    QVERIFY(leftover.resize(3 * 1024 * 1024));
    leftover.close();
    QVERIFY(cacheBytes(cacheFolder) > 3 * 1024 * 1024);

    constexpr qint64 Cap = 1024 * 1024;
    NetworkCacheFactory factory(cacheFolder, Cap);
    QObject owner;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(&owner));
    QVERIFY(cacheBytes(cacheFolder) <= Cap);
    QVERIFY(!QFile::exists(leftover.fileName()));
}

void TestNetworkCache::clearEmptiesTheCache()
{
    QSslConfiguration::setDefaultConfiguration(m_emulator.sslConfiguration());
    QTemporaryDir folder;
    NetworkCacheFactory factory(folder.filePath("network"));
    QObject owner;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(&owner));
    QCOMPARE(fetch(*manager, m_emulator.url(Photo)).error, QNetworkReply::NoError);
    QVERIFY(!cacheFiles(folder.filePath("network")).isEmpty());

    factory.clear();
    QCOMPARE(cacheFiles(folder.filePath("network")), (QList<QPair<QString, qint64>>()));
    // The manager made before goes on, from the network again.
    const Fetched again = fetch(*manager, m_emulator.url(Photo));
    QCOMPARE(again.error, QNetworkReply::NoError);
    QVERIFY(!again.fromCache);
}

QTEST_GUILESS_MAIN(TestNetworkCache)
#include "tst_networkcache.moc"
