// The QML engine's managers keep what they fetched on disk, shared through one
// folder: a tile fetched by one manager is served from the cache to another.
#include "EmulatorProcess.h"
#include "platform/NetworkCacheFactory.h"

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

private:
    struct Fetched {
        bool finished = false;
        int status = 0;
        bool fromCache = false;
        QByteArray body;
    };
    static Fetched fetch(QNetworkAccessManager &manager, const QUrl &url);

    EmulatorProcess m_emulator;
};

void TestNetworkCache::initTestCase()
{
    QString error;
    QVERIFY2(m_emulator.start(&error), qPrintable(error));
}

TestNetworkCache::Fetched TestNetworkCache::fetch(QNetworkAccessManager &manager, const QUrl &url)
{
    Fetched fetched;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    fetched.finished = done.wait(15000);
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    fetched.body = reply->readAll();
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

QTEST_GUILESS_MAIN(TestNetworkCache)
#include "tst_networkcache.moc"
