#include "map/MapViewport.h"
#include "map/TileMath.h"

#include <QSet>
#include <QTest>

#include <cmath>

// Reference values below were computed apart from this code (the published spherical Mercator
// formulas, written out in Python with the logarithm of (1 + sin) / (1 - sin)).
class TestTileMath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void project_data();
    void project();
    void roundTrip_data();
    void roundTrip();
    void levelForZoom_data();
    void levelForZoom();
    void screenRoundTrip_data();
    void screenRoundTrip();
    void bounds_data();
    void bounds();
    void tilesRingAndOrder_data();
    void tilesRingAndOrder();
    void tilesCoverTheView_data();
    void tilesCoverTheView();
    void tilesRepeatAcrossTheWorld();
    void tilesTurned();
};

void TestTileMath::project_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("worldX");
    QTest::addColumn<double>("worldY");
    QTest::addColumn<int>("tileX");
    QTest::addColumn<int>("tileY");

    QTest::newRow("origin") << 0.0 << 0.0 << 0 << 128.0 << 128.0 << 0 << 0;
    QTest::newRow("north-west corner") << 85.051128779806592 << -180.0 << 3 << 0.0 << 0.0 << 0 << 0;
    QTest::newRow("beyond the pole clamps") << 89.9 << 0.0 << 1 << 256.0 << 0.0 << 1 << 0;
    QTest::newRow("beijing z11") << 39.907334 << 116.391231 << 11 << 431651.0158848
                                 << 198660.56087382935 << 1686 << 776;
    QTest::newRow("sydney z5") << -33.8688 << 151.2093 << 5 << 7536.851626666667
                               << 4915.955723950295 << 29 << 19;
    QTest::newRow("london z16") << 51.5074 << -0.1278 << 16 << 8382652.08832 << 5578852.518435111
                                << 32744 << 21792;
    QTest::newRow("reykjavik z19")
        << 64.1466 << -21.9426 << 19 << 58928069.782186665 << 35669978.89064093 << 230187 << 139335;
}

void TestTileMath::project()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, zoom);
    QFETCH(double, worldX);
    QFETCH(double, worldY);
    QFETCH(int, tileX);
    QFETCH(int, tileY);

    const QPointF normalised = TileMath::project({latitude, longitude});
    const double size = TileMath::worldSize(zoom);
    QVERIFY2(std::abs(normalised.x() * size - worldX) < 1e-5,
             qPrintable(QString::number(normalised.x() * size, 'f', 8)));
    QVERIFY2(std::abs(normalised.y() * size - worldY) < 1e-5,
             qPrintable(QString::number(normalised.y() * size, 'f', 8)));
    const TileId tile = TileMath::tileAt(normalised, zoom);
    QCOMPARE(tile.x, tileX);
    QCOMPARE(tile.y, tileY);
    QCOMPARE(tile.z, zoom);
}

void TestTileMath::roundTrip_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");

    QTest::newRow("beijing") << 39.907334 << 116.391231;
    QTest::newRow("south") << -54.8019 << -68.3030;
    QTest::newRow("equator west") << 0.0 << -179.999;
    QTest::newRow("near the edge") << 85.0 << 179.5;
    QTest::newRow("tiny") << 1e-9 << -1e-9;
}

void TestTileMath::roundTrip()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    const GeoPoint back = TileMath::unproject(TileMath::project({latitude, longitude}));
    QVERIFY(std::abs(back.latitude - latitude) < 1e-10);
    QVERIFY(std::abs(back.longitude - longitude) < 1e-10);
}

void TestTileMath::levelForZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("maxLevel");
    QTest::addColumn<int>("level");

    QTest::newRow("whole") << 11.0 << 19 << 11;
    QTest::newRow("just below half") << 11.49 << 19 << 11;
    QTest::newRow("half goes up") << 11.5 << 19 << 12;
    QTest::newRow("deeper than tiles") << 21.7 << 19 << 19;
    QTest::newRow("below zero") << -0.8 << 19 << 0;
    QTest::newRow("lower cap") << 16.2 << 15 << 15;
}

void TestTileMath::levelForZoom()
{
    QFETCH(double, zoom);
    QFETCH(int, maxLevel);
    QFETCH(int, level);
    QCOMPARE(TileMath::levelForZoom(zoom, maxLevel), level);
}

void TestTileMath::screenRoundTrip_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<QPointF>("screen");

    QTest::newRow("plain") << 11.0 << 0.0 << QPointF(17, 590);
    QTest::newRow("fractional zoom") << 15.37 << 0.0 << QPointF(799, 3);
    QTest::newRow("turned") << 9.5 << 33.0 << QPointF(120, 480);
    QTest::newRow("upside down") << 19.9 << 180.0 << QPointF(640, 20);
}

void TestTileMath::screenRoundTrip()
{
    QFETCH(double, zoom);
    QFETCH(double, bearing);
    QFETCH(QPointF, screen);

    MapViewport view;
    view.centre = TileMath::project({39.907334, 116.391231});
    view.zoom = zoom;
    view.size = {800, 600};
    view.bearing = bearing;
    const QPointF back = view.toScreen(view.toNormalised(screen));
    QVERIFY(std::abs(back.x() - screen.x()) < 1e-6);
    QVERIFY(std::abs(back.y() - screen.y()) < 1e-6);
    // The centre is where the view's middle is, at any bearing.
    const QPointF middle = view.toScreen(view.centre);
    QVERIFY(std::abs(middle.x() - 400) < 1e-9 && std::abs(middle.y() - 300) < 1e-9);
    // centreFor() puts a chosen point under a chosen screen position.
    MapViewport moved = view;
    moved.centre = view.centreFor(view.toNormalised(screen), {400, 300});
    const QPointF atMiddle = moved.toScreen(view.toNormalised(screen));
    QVERIFY(std::abs(atMiddle.x() - 400) < 1e-6 && std::abs(atMiddle.y() - 300) < 1e-6);
}

void TestTileMath::bounds_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<double>("west");
    QTest::addColumn<double>("south");
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("north");

    const double edge = TileMath::MaxLatitude;
    QTest::newRow("whole world") << 0.0 << 0.0 << 0.0 << QSizeF(256, 256) << 0.0 << -180.0 << -edge
                                 << 180.0 << edge;
    QTest::newRow("wider than the world")
        << 0.0 << 0.0 << 0.0 << QSizeF(700, 600) << 0.0 << -180.0 << -edge << 180.0 << edge;
    QTest::newRow("quarter") << 0.0 << 0.0 << 1.0 << QSizeF(256, 256) << 0.0 << -90.0
                             << -66.51326044311186 << 90.0 << 66.51326044311186;
    QTest::newRow("beijing") << 39.907334 << 116.391231 << 11.3 << QSizeF(800, 600) << 0.0
                             << 116.1681392163328 << 39.778866361242876 << 116.61432278366715
                             << 40.03556118161457;
    QTest::newRow("east up swaps the sides")
        << 0.0 << 0.0 << 2.0 << QSizeF(512, 256) << 90.0 << -45.0 << -66.51326044311186 << 45.0
        << 66.51326044311186;
    QTest::newRow("half turn") << 0.0 << 0.0 << 2.0 << QSizeF(512, 256) << 180.0 << -90.0
                               << -40.979898069620134 << 90.0 << 40.979898069620134;
    QTest::newRow("45 degrees box")
        << 0.0 << 0.0 << 2.0 << QSizeF(512, 256) << 45.0 << -95.4594154601839 << -68.59620806195348
        << 95.4594154601839 << 68.59620806195348;
    QTest::newRow("across the antimeridian")
        << 0.0 << 180.0 << 2.0 << QSizeF(256, 256) << 0.0 << 135.0 << -40.979898069620134 << -135.0
        << 40.979898069620134;
    QTest::newRow("ends on the antimeridian")
        << 0.0 << 90.0 << 1.0 << QSizeF(256, 256) << 0.0 << 0.0 << -66.51326044311186 << 180.0
        << 66.51326044311186;
}

void TestTileMath::bounds()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, zoom);
    QFETCH(QSizeF, size);
    QFETCH(double, bearing);
    QFETCH(double, west);
    QFETCH(double, south);
    QFETCH(double, east);
    QFETCH(double, north);

    MapViewport view;
    view.centre = TileMath::wrapNormalised(TileMath::project({latitude, longitude}));
    view.zoom = zoom;
    view.size = size;
    view.bearing = bearing;
    const MapViewport::Bounds b = view.bounds();
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    QVERIFY2(near(b.west, west), qPrintable(QString::number(b.west, 'g', 17)));
    QVERIFY2(near(b.south, south), qPrintable(QString::number(b.south, 'g', 17)));
    QVERIFY2(near(b.east, east), qPrintable(QString::number(b.east, 'g', 17)));
    QVERIFY2(near(b.north, north), qPrintable(QString::number(b.north, 'g', 17)));
}

void TestTileMath::tilesRingAndOrder_data()
{
    QTest::addColumn<int>("ring");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("inView");

    QTest::newRow("no ring") << 0 << 1 << 1;
    QTest::newRow("one ring") << 1 << 9 << 1;
    QTest::newRow("two rings") << 2 << 25 << 1;
}

void TestTileMath::tilesRingAndOrder()
{
    QFETCH(int, ring);
    QFETCH(int, count);
    QFETCH(int, inView);

    // A 256-pixel view exactly on tile (4, 4) of level 3.
    MapViewport view;
    view.centre = {4.5 / 8, 4.5 / 8};
    view.zoom = 3;
    view.size = {256, 256};
    const QList<MapViewport::Tile> tiles = view.tiles(3, ring);
    QCOMPARE(tiles.size(), count);
    QCOMPARE(tiles.first().id, (TileId{4, 4, 3}));
    QVERIFY(tiles.first().inView);
    QCOMPARE(std::count_if(tiles.cbegin(), tiles.cend(), [](const auto &t) { return t.inView; }),
             inView);
    QSet<TileId> seen;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const MapViewport::Tile &t = tiles.at(i);
        QVERIFY(!seen.contains(t.id));
        seen.insert(t.id);
        QVERIFY(std::abs(t.id.x - 4) <= ring && std::abs(t.id.y - 4) <= ring);
        if (i > 0)
            QVERIFY(tiles.at(i - 1).distance <= t.distance);
    }
    if (ring > 0) {
        // The four edge neighbours come before the corners.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(std::abs(tiles.at(i).id.x - 4) + std::abs(tiles.at(i).id.y - 4), 1);
    }
}

void TestTileMath::tilesCoverTheView_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");

    // Beijing in an 800 by 600 view (columns and rows computed apart from this code).
    QTest::newRow("z11.3 on level 11") << 11.3 << 11 << 1684 << 1687 << 775 << 776;
}

void TestTileMath::tilesCoverTheView()
{
    QFETCH(double, zoom);
    QFETCH(int, level);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);

    MapViewport view;
    view.centre = TileMath::project({39.907334, 116.391231});
    view.zoom = zoom;
    view.size = {800, 600};
    QSet<TileId> visible, wanted;
    for (const MapViewport::Tile &t : view.tiles(level, 1)) {
        wanted.insert(t.id);
        if (t.inView)
            visible.insert(t.id);
    }
    QSet<TileId> expected, expectedRing;
    for (int x = firstColumn - 1; x <= lastColumn + 1; ++x) {
        for (int y = firstRow - 1; y <= lastRow + 1; ++y) {
            expectedRing.insert({x, y, level});
            if (x >= firstColumn && x <= lastColumn && y >= firstRow && y <= lastRow)
                expected.insert({x, y, level});
        }
    }
    QCOMPARE(visible, expected);
    QCOMPARE(wanted, expectedRing);
}

void TestTileMath::tilesRepeatAcrossTheWorld()
{
    // At zoom 0 a 1000-pixel view shows the one tile four times; rows never leave the world.
    MapViewport view;
    view.centre = {0.5, 0.5};
    view.zoom = 0;
    view.size = {1000, 600};
    const QList<MapViewport::Tile> tiles = view.tiles(0, 1);
    QSet<int> columns;
    for (const MapViewport::Tile &t : tiles) {
        QCOMPARE(t.id, (TileId{0, 0, 0}));
        columns.insert(t.column);
    }
    QCOMPARE(columns.size(), tiles.size());
    QCOMPARE(columns, (QSet<int>{-3, -2, -1, 0, 1, 2, 3}));
}

void TestTileMath::tilesTurned()
{
    // A long thin view turned by 90 degrees covers a column of tiles instead of a row.
    MapViewport view;
    view.centre = {4.5 / 8, 4.5 / 8};
    view.zoom = 3;
    view.size = {1200, 100};
    view.bearing = 90;
    QSet<TileId> visible;
    for (const MapViewport::Tile &t : view.tiles(3, 0))
        visible.insert(t.id);
    QSet<TileId> column;
    for (int y = 2; y <= 6; ++y)
        column.insert({4, y, 3});
    QCOMPARE(visible, column);
}

QTEST_APPLESS_MAIN(TestTileMath)
#include "tst_tilemath.moc"
