#include "map/TileCache.h"

#include <QTest>

// Each step is one word: "+a" inserts tile a ("*a" inserts it pinned) (16 x 16 ARGB pixels, 1024
// bytes), "+a:32" a 32 x 32 one (4096 bytes), "?a" looks a up, "^a" pins it, "_a" unpins it, "#n"
// sets the bound to n bytes.
class TestTileCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eviction_data();
    void eviction();
    void lookupMisses();
};

namespace {

TileKey keyOf(const QString &name)
{
    return {QStringLiteral("http://test/{z}/{x}/{y}"), {name.at(0).unicode(), 0, 5}};
}

} // namespace

void TestTileCache::eviction_data()
{
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<qint64>("used");

    QTest::newRow("under the bound") << 4096LL << "+a +b +c"
                                     << "abc" << 3072LL;
    QTest::newRow("oldest goes first") << 3072LL << "+a +b +c +d"
                                       << "bcd" << 3072LL;
    QTest::newRow("a lookup renews") << 3072LL << "+a +b +c ?a +d"
                                     << "acd" << 3072LL;
    QTest::newRow("big tile pushes out several") << 5120LL << "+a +b +c +d +e:32"
                                                 << "de" << 5120LL;
    QTest::newRow("too big for the bound") << 2048LL << "+a +b:32"
                                           << "" << 0LL;
    QTest::newRow("pinned stays") << 3072LL << "+a ^a +b +c +d +e"
                                  << "ade" << 3072LL;
    QTest::newRow("pins may overfill") << 2048LL << "+a ^a +b ^b #1024"
                                       << "ab" << 2048LL;
    QTest::newRow("unpinned newcomer goes when pins fill it") << 2048LL << "+a ^a +b ^b +c"
                                                              << "ab" << 2048LL;
    QTest::newRow("pinned newcomer stays") << 2048LL << "+a ^a +b ^b *c"
                                           << "abc" << 3072LL;
    QTest::newRow("its pin is released like others") << 2048LL << "+a ^a +b ^b *c _c"
                                                     << "ab" << 2048LL;
    QTest::newRow("unpin trims") << 2048LL << "+a ^a +b ^b #1024 _a"
                                 << "b" << 1024LL;
    QTest::newRow("nested pins") << 1024LL << "+a ^a ^a +b _a"
                                 << "a" << 1024LL;
    QTest::newRow("last unpin frees") << 1024LL << "+a ^a ^a +b _a _a +c"
                                      << "c" << 1024LL;
    QTest::newRow("replace keeps pins, counts once") << 2048LL << "+a ^a +a:32 +b"
                                                     << "a" << 4096LL;
    QTest::newRow("pin of absent tile does nothing") << 2048LL << "^z +a +b +z"
                                                     << "bz" << 2048LL;
    QTest::newRow("lower bound trims") << 8192LL << "+a +b +c +d ?a #2048"
                                       << "ad" << 2048LL;
}

void TestTileCache::eviction()
{
    QFETCH(qint64, maxBytes);
    QFETCH(QString, steps);
    QFETCH(QString, kept);
    QFETCH(qint64, used);

    TileCache cache(maxBytes);
    for (const QString &step : steps.split(u' ')) {
        const QChar op = step.at(0);
        if (op == u'#') {
            cache.setMaxBytes(step.mid(1).toLongLong());
            continue;
        }
        const TileKey key = keyOf(step.mid(1, 1));
        if (op == u'+' || op == u'*') {
            const int side = step.size() > 3 ? step.mid(3).toInt() : 16;
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::red);
            cache.insert(key, image, op == u'*');
        } else if (op == u'?') {
            QVERIFY(!cache.find(key).isNull());
        } else if (op == u'^') {
            cache.pin(key);
        } else if (op == u'_') {
            cache.unpin(key);
        }
    }
    QString present;
    for (char16_t name = u'a'; name <= u'z'; ++name) {
        if (cache.contains(keyOf(QString(QChar(name)))))
            present += QChar(name);
    }
    QCOMPARE(present, kept);
    QCOMPARE(cache.usedBytes(), used);
    QCOMPARE(cache.count(), kept.size());
}

void TestTileCache::lookupMisses()
{
    TileCache cache(4096);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    cache.insert(keyOf("a"), image);
    // The same tile number of another source, or another level, is another tile.
    TileKey otherSource = keyOf("a");
    otherSource.source = QStringLiteral("http://other/{z}/{x}/{y}");
    TileKey otherLevel = keyOf("a");
    otherLevel.tile.z = 6;
    QVERIFY(cache.find(otherSource).isNull());
    QVERIFY(cache.find(otherLevel).isNull());
    QCOMPARE(cache.find(keyOf("a")).pixelColor(3, 3), QColor(Qt::blue));
}

QTEST_APPLESS_MAIN(TestTileCache)
#include "tst_tilecache.moc"
