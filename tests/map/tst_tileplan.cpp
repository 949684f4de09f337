#include "map/TileCache.h"
#include "map/TileMath.h"
#include "map/TilePlan.h"

#include <QImage>
#include <QTest>

#include <algorithm>

// The tile plan of a small view over a tile cache filled by hand, no window and no network.
//
// Tiles are written "z/x/y", with a layer name in front ("labels:4/7/7") when it is not the base
// layer. A piece is written "slot <- source part": the slot is the place it fills, "z/column/row"
// with the unwrapped column and "#q" for one quarter (0 top-left ... 3 bottom-right), the source
// is the tile whose image is drawn and the part is the rectangle of that image, "x,y wxh".
class TestTilePlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void standIns_data();
    void standIns();
    void layers_data();
    void layers();
    void loadOrder_data();
    void loadOrder();
    void targets_data();
    void targets();
};

namespace {

const QString BasePattern = QStringLiteral("http://t{s}.test/base/{z}/{x}/{y}.png");
const QString LabelsPattern = QStringLiteral("http://test/labels/{z}/{x}/{y}.png");

QString patternOf(const QString &layer)
{
    return layer == u"labels" ? LabelsPattern : BasePattern;
}

QString layerOf(const QString &pattern)
{
    return pattern == LabelsPattern ? QStringLiteral("labels") : QStringLiteral("base");
}

TileKey keyOf(const QString &text)
{
    QString layer = QStringLiteral("base");
    QString numbers = text;
    if (const qsizetype colon = text.indexOf(u':'); colon >= 0) {
        layer = text.left(colon);
        numbers = text.mid(colon + 1);
    }
    const QStringList parts = numbers.split(u'/');
    return {patternOf(layer),
            {parts.value(1).toInt(), parts.value(2).toInt(), parts.value(0).toInt()}};
}

QString textOf(const TileKey &key)
{
    const QString numbers =
        QStringLiteral("%1/%2/%3").arg(key.tile.z).arg(key.tile.x).arg(key.tile.y);
    const QString layer = layerOf(key.source);
    return layer == u"base" ? numbers : layer + u':' + numbers;
}

QString textOf(const QRectF &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QString textOf(const TilePlan::Piece &piece, const QList<TilePlan::Layer> &layers)
{
    const TilePlan::Slot &slot = piece.slot;
    QString text = QStringLiteral("%1/%2/%3").arg(slot.level).arg(slot.column).arg(slot.row);
    if (slot.part >= 0)
        text += u'#' + QString::number(slot.part);
    const QString layer = layerOf(layers.at(slot.layer).urls.pattern());
    if (layer != u"base")
        text = layer + u':' + text;
    return text + QStringLiteral(" <- ") + textOf(piece.source) + u' ' + textOf(piece.sourceRect);
}

// Fills a cache with a 256-pixel image for every tile named in `tiles`.
void fill(TileCache &cache, const QString &tiles)
{
    for (const QString &tile : tiles.split(u' ', Qt::SkipEmptyParts)) {
        QImage image(TileMath::TileSize, TileMath::TileSize, QImage::Format_RGB32);
        image.fill(Qt::gray);
        cache.insert(keyOf(tile), image);
    }
}

// "base labels" gives both layers at full opacity; "labels@0" a layer with no opacity, "none" a
// layer without a template.
QList<TilePlan::Layer> layersOf(const QString &layerText)
{
    QList<TilePlan::Layer> layers;
    for (const QString &word : layerText.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u'@');
        TilePlan::Layer layer;
        if (parts.first() != u"none")
            layer.urls = TileUrlTemplate(patternOf(parts.first()), {"a", "b"});
        layer.userAgent = parts.first().toUtf8();
        layer.opacity = parts.size() > 1 ? parts.at(1).toDouble() : 1.0;
        layers.append(layer);
    }
    return layers;
}

// A view of `size` pixels at `zoom` whose centre is `centre` in tiles of `level`.
MapViewport viewAt(QPointF centre, int level, QSizeF size, double zoom, double bearing = 0)
{
    MapViewport view;
    view.centre = centre / TileMath::tileCount(level);
    view.zoom = zoom;
    view.size = size;
    view.bearing = bearing;
    return view;
}

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

void TestTilePlan::standIns_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QPointF>("centre"); // in tiles of the level
    QTest::addColumn<QString>("cached");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("kept");

    // A 128-pixel view in the middle of one tile: that tile is in view, its eight neighbours
    // form the ring.
    const QPointF tile47(7.5, 7.5);
    const QPointF tile33(3.5, 3.5);

    QTest::newRow("own tile") << 4 << tile47 << "4/7/7" << QStringList{"4/7/7 <- 4/7/7 0,0 256x256"}
                              << QStringList{"4/7/7"};
    QTest::newRow("nothing cached") << 4 << tile47 << "" << QStringList{} << QStringList{};
    QTest::newRow("parent while zooming in")
        << 4 << tile47 << "3/3/3" << QStringList{"4/7/7 <- 3/3/3 128,128 128x128"}
        << QStringList{"3/3/3"};
    QTest::newRow("parent's other quarter")
        << 4 << QPointF(6.5, 7.5) << "3/3/3" << QStringList{"4/6/7 <- 3/3/3 0,128 128x128"}
        << QStringList{"3/3/3"};
    QTest::newRow("grandparent when the parent is missing")
        << 4 << tile47 << "2/1/1" << QStringList{"4/7/7 <- 2/1/1 192,192 64x64"}
        << QStringList{"2/1/1"};
    QTest::newRow("nearest ancestor wins")
        << 4 << tile47 << "2/1/1 3/3/3 1/0/0" << QStringList{"4/7/7 <- 3/3/3 128,128 128x128"}
        << QStringList{"3/3/3"};
    QTest::newRow("another ancestor's tile is no stand-in")
        << 4 << tile47 << "3/2/3 3/3/2" << QStringList{} << QStringList{};
    QTest::newRow("children while zooming out")
        << 3 << tile33 << "4/6/6 4/7/6 4/6/7 4/7/7"
        << QStringList{"3/3/3#0 <- 4/6/6 0,0 256x256", "3/3/3#1 <- 4/7/6 0,0 256x256",
                       "3/3/3#2 <- 4/6/7 0,0 256x256", "3/3/3#3 <- 4/7/7 0,0 256x256"}
        << QStringList{"4/6/6", "4/6/7", "4/7/6", "4/7/7"};
    QTest::newRow("a child alone leaves the other quarters empty")
        << 3 << tile33 << "4/7/6" << QStringList{"3/3/3#1 <- 4/7/6 0,0 256x256"}
        << QStringList{"4/7/6"};
    QTest::newRow("the ancestor fills the quarters without a child")
        << 3 << tile33 << "4/7/7 2/1/1"
        << QStringList{"3/3/3#0 <- 2/1/1 128,128 64x64", "3/3/3#1 <- 2/1/1 192,128 64x64",
                       "3/3/3#2 <- 2/1/1 128,192 64x64", "3/3/3#3 <- 4/7/7 0,0 256x256"}
        << QStringList{"2/1/1", "4/7/7"};
    QTest::newRow("own tile wins over parent and children")
        << 3 << tile33 << "3/3/3 2/1/1 4/6/6" << QStringList{"3/3/3 <- 3/3/3 0,0 256x256"}
        << QStringList{"3/3/3"};
    QTest::newRow("grandchildren do not stand in")
        << 3 << tile33 << "5/12/12 5/13/13" << QStringList{} << QStringList{};
    QTest::newRow("level 0 has no ancestor")
        << 0 << QPointF(0.5, 0.5) << "" << QStringList{} << QStringList{};
    QTest::newRow("level 0 from its children")
        << 0 << QPointF(0.5, 0.5) << "1/1/1" << QStringList{"0/0/0#3 <- 1/1/1 0,0 256x256"}
        << QStringList{"1/1/1"};
    const double middle = double(1 << 29) + 0.5;
    QTest::newRow("no children below the deepest level")
        << TileMath::MaxLevel << QPointF(middle, middle) << "31/1073741824/1073741824"
        << QStringList{} << QStringList{};
    QTest::newRow("deepest level from its parent")
        << TileMath::MaxLevel << QPointF(middle, middle) << "29/268435456/268435456"
        << QStringList{"30/536870912/536870912 <- 29/268435456/268435456 0,0 128x128"}
        << QStringList{"29/268435456/268435456"};
    // A view across the antimeridian: the tile west of it, 15/7, keeps its unwrapped column -1,
    // which places it left of column 0.
    QTest::newRow("west of the antimeridian")
        << 4 << QPointF(0, 7.5) << "3/7/3" << QStringList{"4/-1/7 <- 3/7/3 128,128 128x128"}
        << QStringList{"3/7/3"};
    QTest::newRow("cached ring tiles are kept, not drawn")
        << 4 << tile47 << "4/8/7 4/6/6 3/4/3" << QStringList{} << QStringList{"4/6/6", "4/8/7"};
    QTest::newRow("tiles beyond the ring are not kept")
        << 4 << tile47 << "4/9/7 4/7/5" << QStringList{} << QStringList{};
}

void TestTilePlan::standIns()
{
    QFETCH(int, level);
    QFETCH(QPointF, centre);
    QFETCH(QString, cached);
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, kept);

    TileCache cache;
    fill(cache, cached);
    const QList<TilePlan::Layer> layers = layersOf(QStringLiteral("base"));
    const TilePlan plan(viewAt(centre, level, {128, 128}, level), level, layers, cache, 1.0);

    QStringList drawn;
    for (const TilePlan::Piece &piece : plan.pieces()) {
        drawn.append(textOf(piece, layers));
        QVERIFY(!piece.image.isNull());
    }
    QCOMPARE(drawn, pieces);
    QStringList keptTiles;
    for (const TileKey &key : plan.kept())
        keptTiles.append(textOf(key));
    QCOMPARE(sorted(keptTiles), kept);

    // The tile in view is wanted exactly when it is not cached, and nothing cached is wanted.
    const TileKey inView{BasePattern, TileMath::tileAt(centre / TileMath::tileCount(level), level)};
    const auto wanted = [&](const TileKey &key) {
        return std::any_of(plan.wanted().cbegin(), plan.wanted().cend(),
                           [&](const TileRequest &r) { return r.key == key; });
    };
    QCOMPARE(wanted(inView), !cache.contains(inView));
    for (const TileRequest &request : plan.wanted()) {
        QVERIFY2(!cache.contains(request.key), qPrintable(textOf(request.key)));
        QCOMPARE(request.key.tile.z, level);
    }
}

void TestTilePlan::layers_data()
{
    QTest::addColumn<QString>("layers");
    QTest::addColumn<QString>("cached");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("wantedInView");

    QTest::newRow("both layers missing")
        << "base labels"
        << "" << QStringList{} << QStringList{"4/7/7", "labels:4/7/7"};
    QTest::newRow("each layer stands in on its own")
        << "base labels"
        << "labels:4/7/7 3/3/3"
        << QStringList{"4/7/7 <- 3/3/3 128,128 128x128", "labels:4/7/7 <- labels:4/7/7 0,0 256x256"}
        << QStringList{"4/7/7"};
    QTest::newRow("another layer's tile is no stand-in")
        << "base labels"
        << "labels:3/3/3" << QStringList{"labels:4/7/7 <- labels:3/3/3 128,128 128x128"}
        << QStringList{"4/7/7", "labels:4/7/7"};
    QTest::newRow("a layer with no opacity is neither drawn nor loaded")
        << "base labels@0"
        << "labels:4/7/7" << QStringList{} << QStringList{"4/7/7"};
    QTest::newRow("a layer without a template is skipped")
        << "none labels"
        << "" << QStringList{} << QStringList{"labels:4/7/7"};
    QTest::newRow("no layers") << ""
                               << "4/7/7" << QStringList{} << QStringList{};
}

void TestTilePlan::layers()
{
    QFETCH(QString, layers);
    QFETCH(QString, cached);
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, wantedInView);

    TileCache cache;
    fill(cache, cached);
    const QList<TilePlan::Layer> list = layersOf(layers);
    const TilePlan plan(viewAt({7.5, 7.5}, 4, {128, 128}, 4), 4, list, cache, 1.0);

    QStringList drawn;
    for (const TilePlan::Piece &piece : plan.pieces())
        drawn.append(textOf(piece, list));
    QCOMPARE(drawn, pieces);
    QStringList wanted;
    for (const TileRequest &request : plan.wanted()) {
        if (request.key.tile.x == 7 && request.key.tile.y == 7)
            wanted.append(textOf(request.key));
        // Each request carries its own layer's address and User-Agent.
        const QString layer = layerOf(request.key.source);
        QCOMPARE(request.userAgent, layer.toUtf8());
        QCOMPARE(request.url, TileUrlTemplate(patternOf(layer), {"a", "b"}).url(request.key.tile));
    }
    QCOMPARE(wanted, wantedInView);
}

void TestTilePlan::loadOrder_data()
{
    QTest::addColumn<QString>("layers");
    QTest::addColumn<int>("level");
    QTest::addColumn<QPointF>("centre"); // in tiles of the level
    QTest::addColumn<QString>("cached");
    QTest::addColumn<QStringList>("wanted");

    // The tile in view first, then the ring: its sides before its corners, each group from the
    // top row down. One place's layers follow each other in their order.
    QTest::newRow("one layer") << "base" << 4 << QPointF(7.5, 7.5) << ""
                               << QStringList{"4/7/7", "4/7/6", "4/6/7", "4/8/7", "4/7/8",
                                              "4/6/6", "4/8/6", "4/6/8", "4/8/8"};
    QTest::newRow("two layers") << "base labels" << 4 << QPointF(7.5, 7.5) << "4/7/6 labels:4/6/6"
                                << QStringList{"4/7/7",        "labels:4/7/7", "labels:4/7/6",
                                               "4/6/7",        "labels:4/6/7", "4/8/7",
                                               "labels:4/8/7", "4/7/8",        "labels:4/7/8",
                                               "4/6/6",        "4/8/6",        "labels:4/8/6",
                                               "4/6/8",        "labels:4/6/8", "4/8/8",
                                               "labels:4/8/8"};
    // Off the middle of a tile, nearness decides: the centre lies in 7/7 towards 8/8.
    QTest::newRow("nearest first") << "base" << 4 << QPointF(7.7, 7.7) << ""
                                   << QStringList{"4/7/7", "4/8/7", "4/7/8", "4/8/8", "4/7/6",
                                                  "4/6/7", "4/8/6", "4/6/8", "4/6/6"};
    QTest::newRow("across the antimeridian the columns wrap")
        << "base" << 4 << QPointF(15.5, 7.5) << ""
        << QStringList{"4/15/7", "4/15/6", "4/14/7", "4/0/7", "4/15/8",
                       "4/14/6", "4/0/6",  "4/14/8", "4/0/8"};
    QTest::newRow("rows stop at the edge of the world")
        << "base" << 4 << QPointF(7.5, 0.5) << ""
        << QStringList{"4/7/0", "4/6/0", "4/8/0", "4/7/1", "4/6/1", "4/8/1"};
    // At level 1 the world is 512 pixels wide, and the ring around a 128-pixel view reaches its
    // next copy to the west.
    QTest::newRow("a tile seen twice is asked for once")
        << "base" << 1 << QPointF(0.5, 0.5) << ""
        << QStringList{"1/0/0", "1/1/0", "1/0/1", "1/1/1"};
}

void TestTilePlan::loadOrder()
{
    QFETCH(QString, layers);
    QFETCH(int, level);
    QFETCH(QPointF, centre);
    QFETCH(QString, cached);
    QFETCH(QStringList, wanted);

    TileCache cache;
    fill(cache, cached);
    const TilePlan plan(viewAt(centre, level, {128, 128}, level), level, layersOf(layers), cache,
                        1.0);
    QStringList order;
    for (const TileRequest &request : plan.wanted())
        order.append(textOf(request.key));
    QCOMPARE(order, wanted);
}

void TestTilePlan::targets_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("centre"); // in tiles of the level
    QTest::addColumn<double>("bearing");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("cached");
    QTest::addColumn<QRectF>("target"); // of the first piece

    // Centred 0.3 pixels right of a tile's middle in a 128-pixel view: the tile spans -128.3 to
    // 127.7 from the view's centre, whose screen position is 64.
    const QPointF offCentre(7.5 + 0.3 / 256, 7.5);
    QTest::newRow("unturned edges on whole pixels")
        << 4 << 4.0 << offCentre << 0.0 << 1.0 << "4/7/7" << QRectF(-128, -128, 256, 256);
    QTest::newRow("on half pixels at ratio 2")
        << 4 << 4.0 << offCentre << 0.0 << 2.0 << "4/7/7" << QRectF(-128.5, -128, 256, 256);
    QTest::newRow("turned, not snapped")
        << 4 << 4.0 << offCentre << 30.0 << 1.0 << "4/7/7" << QRectF(-128.3, -128, 256, 256);
    QTest::newRow("a parent's part fills the whole tile")
        << 4 << 4.0 << QPointF(7.5, 7.5) << 0.0 << 1.0 << "3/3/3" << QRectF(-128, -128, 256, 256);
    QTest::newRow("a child fills its quarter")
        << 3 << 3.0 << QPointF(3.5, 3.5) << 0.0 << 1.0 << "4/7/7" << QRectF(0, 0, 128, 128);
    QTest::newRow("level 19 enlarged at zoom 21") << 19 << 21.0 << QPointF(7.5, 7.5) << 0.0 << 1.0
                                                  << "19/7/7" << QRectF(-512, -512, 1024, 1024);
    QTest::newRow("level 5 shrunk at zoom 4.6")
        << 5 << 4.6 << QPointF(7.5, 7.5) << 30.0 << 1.0 << "5/7/7"
        << QRectF(-97.00586025666546, -97.00586025666546, 194.0117205133309, 194.0117205133309);
}

void TestTilePlan::targets()
{
    QFETCH(int, level);
    QFETCH(double, zoom);
    QFETCH(QPointF, centre);
    QFETCH(double, bearing);
    QFETCH(double, ratio);
    QFETCH(QString, cached);
    QFETCH(QRectF, target);

    TileCache cache;
    fill(cache, cached);
    const TilePlan plan(viewAt(centre, level, {128, 128}, zoom, bearing), level,
                        layersOf(QStringLiteral("base")), cache, ratio);
    QVERIFY(!plan.pieces().isEmpty());
    const QRectF got = plan.pieces().first().target;
    QVERIFY2(std::abs(got.left() - target.left()) < 1e-9 &&
                 std::abs(got.top() - target.top()) < 1e-9 &&
                 std::abs(got.width() - target.width()) < 1e-9 &&
                 std::abs(got.height() - target.height()) < 1e-9,
             qPrintable(textOf(got)));
}

QTEST_GUILESS_MAIN(TestTilePlan)
#include "tst_tileplan.moc"
