// The emulator's map tile service over real HTTP on loopback: what a map
// view relies on (PNG tiles for each layer, the key and range checks, tiles
// that join up, every subdomain reachable) and what tests and benchmarks use
// (request counts, faults).

#include "EmulatorProcess.h"

#include <QImage>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

QImage decode(const EmulatorProcess::Reply &reply)
{
    return QImage::fromData(reply.body, "PNG");
}

// Mean absolute difference per channel between two equally long pixel runs.
double meanDifference(const QList<QRgb> &a, const QList<QRgb> &b)
{
    double sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        sum += std::abs(qRed(a[i]) - qRed(b[i])) + std::abs(qGreen(a[i]) - qGreen(b[i])) +
               std::abs(qBlue(a[i]) - qBlue(b[i]));
    }
    return sum / (3.0 * double(a.size()));
}

QList<QRgb> column(const QImage &image, int x)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        pixels.append(image.pixel(x, y));
    return pixels;
}

QList<QRgb> row(const QImage &image, int y)
{
    QList<QRgb> pixels;
    for (int x = 0; x < image.width(); ++x)
        pixels.append(image.pixel(x, y));
    return pixels;
}

} // namespace

class TestEmulatorTiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void servesEachLayerAsPng_data();
    void servesEachLayerAsPng();
    void refusesBadRequests_data();
    void refusesBadRequests();
    void acceptsOnlyTheConfiguredKey();
    void labelTilesShowTheirCoordinates_data();
    void labelTilesShowTheirCoordinates();
    void neighbouringTilesJoin_data();
    void neighbouringTilesJoin();
    void zoomLevelsAgree_data();
    void zoomLevelsAgree();
    void countsRequests();
    void reachesEverySubdomain_data();
    void reachesEverySubdomain();
    void keepsTileAndCloudHostsApart();
    void injectsTileFaults_data();
    void injectsTileFaults();

private:
    EmulatorProcess::Reply fetch(const QString &layer, int z, int x, int y)
    {
        return m_emulator.get(m_emulator.tileUrl(layer, z, x, y));
    }
    QImage tile(const QString &layer, int z, int x, int y)
    {
        const EmulatorProcess::Reply reply = fetch(layer, z, x, y);
        return reply.status == 200 ? decode(reply) : QImage();
    }

    EmulatorProcess m_emulator;
};

void TestEmulatorTiles::initTestCase()
{
    QString error;
    QVERIFY2(m_emulator.start(&error), qPrintable(error));
    QVERIFY(m_emulator.tilePort() != 0);
    QVERIFY(m_emulator.tilePort() != m_emulator.port());
}

void TestEmulatorTiles::init()
{
    m_emulator.clearFaults();
    m_emulator.clearTileStats();
}

void TestEmulatorTiles::servesEachLayerAsPng_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("opaque");

    struct Place {
        const char *name;
        int z, x, y;
    };
    const Place places[] = {
        {"world", 0, 0, 0}, {"Beijing z11", 11, 1686, 776}, {"last tile z19", 19, 524287, 524287}};
    for (const char *layer : {"vec_w", "img_w", "cva_w", "cia_w"}) {
        const bool opaque = QByteArray(layer) == "vec_w" || QByteArray(layer) == "img_w";
        for (const Place &place : places) {
            QTest::addRow("%s %s", layer, place.name)
                << QString::fromLatin1(layer) << place.z << place.x << place.y << opaque;
        }
    }
}

void TestEmulatorTiles::servesEachLayerAsPng()
{
    QFETCH(QString, layer);
    QFETCH(int, z);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, opaque);

    const EmulatorProcess::Reply reply = fetch(layer, z, x, y);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), QByteArray("image/png"));
    QVERIFY2(reply.header("Cache-Control").contains("max-age="), reply.header("Cache-Control"));
    QVERIFY(reply.body.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage image = decode(reply);
    QCOMPARE(image.size(), QSize(256, 256));
    if (opaque) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int py = 0; py < argb.height(); py += 17) {
            for (int px = 0; px < argb.width(); px += 17)
                QCOMPARE(qAlpha(argb.pixel(px, py)), 255);
        }
    } else {
        QVERIFY(image.hasAlphaChannel());
    }
    // Drawn from the coordinates alone: asking again gives the same tile.
    QCOMPARE(fetch(layer, z, x, y).body, reply.body);
}

void TestEmulatorTiles::refusesBadRequests_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");

    const QString key = QString::fromLatin1(EmulatorProcess::DefaultTileKey);
    QTest::newRow("wrong key") << QStringLiteral("T=vec_w&x=0&y=0&l=0&tk=0123456789abcdef") << 403;
    QTest::newRow("missing key") << QStringLiteral("T=vec_w&x=0&y=0&l=0") << 403;
    QTest::newRow("empty key") << QStringLiteral("T=vec_w&x=0&y=0&l=0&tk=") << 403;
    QTest::newRow("key in other case")
        << QStringLiteral("T=vec_w&x=0&y=0&l=0&tk=") + key.toUpper() << 403;
    QTest::newRow("wrong key before unknown layer")
        << QStringLiteral("T=xyz_w&x=0&y=0&l=0&tk=nope") << 403;
    QTest::newRow("unknown layer") << QStringLiteral("T=ter_w&x=0&y=0&l=0&tk=") + key << 400;
    QTest::newRow("missing layer") << QStringLiteral("x=0&y=0&l=0&tk=") + key << 400;
    QTest::newRow("layer in other case") << QStringLiteral("T=VEC_W&x=0&y=0&l=0&tk=") + key << 400;
    QTest::newRow("x not a number") << QStringLiteral("T=vec_w&x=a&y=0&l=0&tk=") + key << 400;
    QTest::newRow("missing zoom") << QStringLiteral("T=vec_w&x=0&y=0&tk=") + key << 400;
    QTest::newRow("x one past the row") << QStringLiteral("T=vec_w&x=8&y=0&l=3&tk=") + key << 404;
    QTest::newRow("y one past the column")
        << QStringLiteral("T=img_w&x=0&y=8&l=3&tk=") + key << 404;
    QTest::newRow("negative x") << QStringLiteral("T=vec_w&x=-1&y=0&l=3&tk=") + key << 404;
    QTest::newRow("negative y") << QStringLiteral("T=cva_w&x=0&y=-1&l=3&tk=") + key << 404;
    QTest::newRow("zoom 20") << QStringLiteral("T=vec_w&x=0&y=0&l=20&tk=") + key << 404;
    QTest::newRow("negative zoom") << QStringLiteral("T=vec_w&x=0&y=0&l=-1&tk=") + key << 404;
    QTest::newRow("last tile of zoom 3") << QStringLiteral("T=cia_w&x=7&y=7&l=3&tk=") + key << 200;
}

void TestEmulatorTiles::refusesBadRequests()
{
    QFETCH(QString, query);
    QFETCH(int, status);

    const EmulatorProcess::Reply reply = m_emulator.get(
        QUrl(QStringLiteral("http://127.0.0.1:%1/DataServer?").arg(m_emulator.tilePort()) + query));
    QCOMPARE(reply.status, status);
    QCOMPARE(decode(reply).isNull(), status != 200);
}

void TestEmulatorTiles::acceptsOnlyTheConfiguredKey()
{
    const QString key = QStringLiteral("f00dfeedf00dfeedf00dfeedf00dfeed");
    EmulatorProcess other({QStringLiteral("--tile-key"), key});
    QString error;
    QVERIFY2(other.start(&error), qPrintable(error));
    QCOMPARE(other.get(other.tileUrl(QStringLiteral("vec_w"), 1, 0, 1, 3, key)).status, 200);
    QCOMPARE(other.get(other.tileUrl(QStringLiteral("vec_w"), 1, 0, 1, 3)).status, 403);
}

void TestEmulatorTiles::labelTilesShowTheirCoordinates_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    for (const char *layer : {"cva_w", "cia_w"}) {
        QTest::addRow("%s 0/0/0", layer) << QString::fromLatin1(layer) << 0 << 0 << 0;
        QTest::addRow("%s 12/3372/1552", layer) << QString::fromLatin1(layer) << 12 << 3372 << 1552;
        QTest::addRow("%s 19/524287/0", layer) << QString::fromLatin1(layer) << 19 << 524287 << 0;
    }
}

void TestEmulatorTiles::labelTilesShowTheirCoordinates()
{
    QFETCH(QString, layer);
    QFETCH(int, z);
    QFETCH(int, x);
    QFETCH(int, y);

    const QImage image = tile(layer, z, x, y).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(256, 256));
    int visible = 0;
    int visibleInCentre = 0;
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            if (qAlpha(image.pixel(px, py)) == 0)
                continue;
            ++visible;
            if (px > 16 && px < 240 && py > 96 && py < 160)
                ++visibleInCentre;
        }
    }
    const int pixels = image.width() * image.height();
    QVERIFY2(visible < pixels / 4, qPrintable(QString::number(visible)));
    QVERIFY2(visibleInCentre > 200, qPrintable(QString::number(visibleInCentre)));
    // The border frames the tile on every side.
    QVERIFY(qAlpha(image.pixel(128, 0)) > 0);
    QVERIFY(qAlpha(image.pixel(0, 128)) > 0);
    QVERIFY(qAlpha(image.pixel(255, 128)) > 0);
    QVERIFY(qAlpha(image.pixel(128, 255)) > 0);

    // The text is the tile's own: a neighbour's reads differently.
    if (z > 0) {
        const QImage neighbour =
            tile(layer, z, (x + 1) % (1 << z), y).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(neighbour.size(), image.size());
        QVERIFY(neighbour != image);
    }
}

void TestEmulatorTiles::neighbouringTilesJoin_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("horizontal"); // the neighbour is east, else south

    struct Pair {
        const char *name;
        int z, x, y;
        bool horizontal;
    };
    // Along coastlines, where a seam would show, and across Beijing's roads.
    const Pair pairs[] = {{"z2 east", 2, 1, 1, true},
                          {"z2 south", 2, 2, 1, false},
                          {"z5 east", 5, 13, 10, true},
                          {"z8 south", 8, 106, 83, false},
                          {"z11 east", 11, 854, 667, true},
                          {"z11 Beijing east", 11, 1686, 776, true},
                          {"z15 south", 15, 13672, 10675, false},
                          {"z19 east", 19, 218761, 170806, true}};
    for (const char *layer : {"vec_w", "img_w"}) {
        for (const Pair &pair : pairs) {
            QTest::addRow("%s %s", layer, pair.name)
                << QString::fromLatin1(layer) << pair.z << pair.x << pair.y << pair.horizontal;
        }
    }
}

void TestEmulatorTiles::neighbouringTilesJoin()
{
    QFETCH(QString, layer);
    QFETCH(int, z);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, horizontal);

    const QImage first = tile(layer, z, x, y);
    const QImage second = tile(layer, z, horizontal ? x + 1 : x, horizontal ? y : y + 1);
    QVERIFY(!first.isNull() && !second.isNull());
    const auto line = [horizontal](const QImage &image, int at) {
        return horizontal ? column(image, at) : row(image, at);
    };
    // Across the border the picture changes no more than between any two
    // neighbouring pixel lines inside a tile.
    const double across = meanDifference(line(first, 255), line(second, 0));
    const double insideFirst = meanDifference(line(first, 254), line(first, 255));
    const double insideSecond = meanDifference(line(second, 0), line(second, 1));
    const double allowed = 1.5 * std::max(insideFirst, insideSecond) + 2.0;
    QVERIFY2(across <= allowed, qPrintable(QStringLiteral("across %1, inside %2 and %3")
                                               .arg(across)
                                               .arg(insideFirst)
                                               .arg(insideSecond)));
}

void TestEmulatorTiles::zoomLevelsAgree_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    // Tiles a coastline runs through.
    QTest::newRow("z2") << 2 << 1 << 1;
    QTest::newRow("z4") << 4 << 6 << 5;
    QTest::newRow("z9") << 9 << 213 << 166;
    QTest::newRow("z14") << 14 << 6836 << 5337;
    QTest::newRow("z18") << 18 << 109380 << 85403;
}

void TestEmulatorTiles::zoomLevelsAgree()
{
    QFETCH(int, z);
    QFETCH(int, x);
    QFETCH(int, y);

    // The four children of a tile, put together and halved, look like it:
    // land stays land and water water one level deeper.
    const QImage parent =
        tile(QStringLiteral("vec_w"), z, x, y).convertToFormat(QImage::Format_RGB32);
    QImage children(512, 512, QImage::Format_RGB32);
    for (int child = 0; child < 4; ++child) {
        const QImage image =
            tile(QStringLiteral("vec_w"), z + 1, 2 * x + child % 2, 2 * y + child / 2)
                .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        for (int py = 0; py < 256; ++py) {
            for (int px = 0; px < 256; ++px)
                children.setPixel(child % 2 * 256 + px, child / 2 * 256 + py, image.pixel(px, py));
        }
    }
    const QImage halved =
        children.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto isWater = [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 30; };
    int agree = 0;
    int water = 0;
    for (int py = 0; py < 256; ++py) {
        for (int px = 0; px < 256; ++px) {
            agree += isWater(parent.pixel(px, py)) == isWater(halved.pixel(px, py));
            water += isWater(parent.pixel(px, py));
        }
    }
    QVERIFY2(water > 256 * 256 / 20 && water < 256 * 256 * 19 / 20, "no coast in this tile");
    QVERIFY2(agree > 256 * 256 * 95 / 100,
             qPrintable(QStringLiteral("%1 of 65536 agree, %2 water").arg(agree).arg(water)));
}

void TestEmulatorTiles::countsRequests()
{
    QCOMPARE(fetch(QStringLiteral("vec_w"), 3, 1, 2).status, 200);
    QCOMPARE(fetch(QStringLiteral("vec_w"), 3, 1, 2).status, 200);
    QCOMPARE(fetch(QStringLiteral("cva_w"), 3, 1, 2).status, 200);
    QCOMPARE(
        m_emulator.get(m_emulator.tileUrl(QStringLiteral("img_w"), 5, 0, 0, 4, QStringLiteral("x")))
            .status,
        403);
    QCOMPARE(fetch(QStringLiteral("cia_w"), 3, 8, 0).status, 404);

    QJsonObject stats = m_emulator.tileStats();
    QCOMPARE(stats.value(QStringLiteral("total")).toInt(), 5);
    const QJsonObject byLayer = stats.value(QStringLiteral("byLayer")).toObject();
    QCOMPARE(byLayer.value(QStringLiteral("vec_w")).toInt(), 2);
    QCOMPARE(byLayer.value(QStringLiteral("cva_w")).toInt(), 1);
    QCOMPARE(byLayer.value(QStringLiteral("img_w")).toInt(), 1);
    QCOMPARE(byLayer.value(QStringLiteral("cia_w")).toInt(), 1);
    const QJsonObject tiles = stats.value(QStringLiteral("tiles")).toObject();
    QCOMPARE(tiles.value(QStringLiteral("vec_w/3/1/2")).toInt(), 2);
    QCOMPARE(tiles.value(QStringLiteral("cva_w/3/1/2")).toInt(), 1);
    QCOMPARE(tiles.value(QStringLiteral("img_w/5/0/0")).toInt(), 1);
    QCOMPARE(tiles.size(), 4);
    const QJsonObject byStatus = stats.value(QStringLiteral("byStatus")).toObject();
    QCOMPARE(byStatus.value(QStringLiteral("200")).toInt(), 3);
    QCOMPARE(byStatus.value(QStringLiteral("403")).toInt(), 1);
    QCOMPARE(byStatus.value(QStringLiteral("404")).toInt(), 1);

    m_emulator.clearTileStats();
    stats = m_emulator.tileStats();
    QCOMPARE(stats.value(QStringLiteral("total")).toInt(), 0);
    QVERIFY(stats.value(QStringLiteral("tiles")).toObject().isEmpty());

    // A reset of the emulator starts the count afresh too.
    QCOMPARE(fetch(QStringLiteral("vec_w"), 0, 0, 0).status, 200);
    QVERIFY(m_emulator.reset());
    QCOMPARE(m_emulator.tileStats().value(QStringLiteral("total")).toInt(), 0);
}

void TestEmulatorTiles::reachesEverySubdomain_data()
{
    QTest::addColumn<int>("subdomain");
    for (int subdomain = 0; subdomain < 8; ++subdomain)
        QTest::addRow("%d", subdomain) << subdomain;
}

void TestEmulatorTiles::reachesEverySubdomain()
{
    QFETCH(int, subdomain);

    // The pattern the emulator announces is the one the client is given.
    const QString announced =
        m_emulator.waitForConsoleLine(QStringLiteral("Zeroziz tile service listening on"));
    QVERIFY2(announced.endsWith(
                 QStringLiteral("(tile host pattern %1)").arg(m_emulator.tileHostPattern())),
             qPrintable(announced));

    // Built the way the client builds a tile address from the host pattern.
    QString host = m_emulator.tileHostPattern();
    host.replace(QStringLiteral("{s}"), QString::number(subdomain));
    const QUrl url(QStringLiteral("http://%1/DataServer?T=cva_w&x=%2&y=0&l=3&tk=%3")
                       .arg(host)
                       .arg(subdomain)
                       .arg(QLatin1String(EmulatorProcess::DefaultTileKey)));
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1%1").arg(subdomain));
    const EmulatorProcess::Reply reply = m_emulator.get(url);
    QCOMPARE(reply.status, 200);
    QCOMPARE(decode(reply).size(), QSize(256, 256));
    QCOMPARE(m_emulator.tileStats()
                 .value(QStringLiteral("tiles"))
                 .toObject()
                 .value(QStringLiteral("cva_w/3/%1/0").arg(subdomain))
                 .toInt(),
             1);
}

void TestEmulatorTiles::keepsTileAndCloudHostsApart()
{
    // The tile hosts answer tiles only, in plain HTTP ...
    const EmulatorProcess::Reply control = m_emulator.get(QUrl(
        QStringLiteral("http://127.0.0.1:%1/__emulator/tiles/stats").arg(m_emulator.tilePort())));
    QCOMPARE(control.status, 404);
    const EmulatorProcess::Reply operation = m_emulator.get(
        QUrl(QStringLiteral("http://127.0.0.1:%1/apiAppUser/getInfo").arg(m_emulator.tilePort())));
    QCOMPARE(operation.status, 404);
    // ... and the cloud host serves no tiles.
    const EmulatorProcess::Reply onCloud =
        m_emulator.call("GET", QStringLiteral("/DataServer?T=vec_w&x=0&y=0&l=0&tk=") +
                                   QLatin1String(EmulatorProcess::DefaultTileKey));
    QCOMPARE(onCloud.status, 404);
}

void TestEmulatorTiles::injectsTileFaults_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("image");

    QTest::newRow("status") << QJsonObject{{QStringLiteral("status"), 503}} << 503 << false;
    QTest::newRow("not an image")
        << QJsonObject{{QStringLiteral("body"), QStringLiteral("<html>busy</html>")},
                       {QStringLiteral("contentType"), QStringLiteral("image/png")}}
        << 200 << false;
    QTest::newRow("dropped") << QJsonObject{{QStringLiteral("drop"), true}} << 0 << false;
    QTest::newRow("delayed") << QJsonObject{{QStringLiteral("delayMs"), 300}} << 200 << true;
}

void TestEmulatorTiles::injectsTileFaults()
{
    QFETCH(QJsonObject, fault);
    QFETCH(int, status);
    QFETCH(bool, image);

    fault.insert(QStringLiteral("path"), QStringLiteral("/DataServer"));
    QVERIFY(m_emulator.setFault(fault));
    const EmulatorProcess::Reply reply = fetch(QStringLiteral("img_w"), 4, 3, 5);
    QCOMPARE(reply.status, status);
    QCOMPARE(!decode(reply).isNull(), image);
    if (status == 0)
        QVERIFY(!reply.error.isEmpty());
    QVERIFY(m_emulator.tileStats().value(QStringLiteral("total")).toInt() >= 1);

    m_emulator.clearFaults();
    const EmulatorProcess::Reply healthy = fetch(QStringLiteral("img_w"), 4, 3, 5);
    QCOMPARE(healthy.status, 200);
    QCOMPARE(decode(healthy).size(), QSize(256, 256));
}

QTEST_GUILESS_MAIN(TestEmulatorTiles)
#include "tst_emulatortiles.moc"
