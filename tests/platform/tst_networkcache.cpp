// The QML engine's managers keep what they fetched on disk, shared through one
// folder: a tile fetched by one manager is served from the cache to another, and a
// picture that comes without any freshness information is still served from disk
// when it is asked for again the ordinary way.
#include "EmulatorProcess.h"
#include "platform/NetworkCacheFactory.h"
#include "platform/PictureDiskCache.h"

#include <QNetworkAccessManager>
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
    fetched.body = reply->readAll();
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

QTEST_GUILESS_MAIN(TestNetworkCache)
#include "tst_networkcache.moc"
