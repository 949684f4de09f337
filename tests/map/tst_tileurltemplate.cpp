#include "map/TileUrlTemplate.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

class TestTileUrlTemplate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void expand_data();
    void expand();
    void tiandituAddress();
    void spreadIsEven_data();
    void spreadIsEven();
    void spreadIsStable();
};

void TestTileUrlTemplate::expand_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("subdomains");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("z");
    QTest::addColumn<QString>("expected");

    QTest::newRow("every placeholder")
        << "http://{s}.tiles.test/{z}/{x}/{y}.png" << QStringList{"only"} << 3 << 5 << 4
        << "http://only.tiles.test/4/3/5.png";
    QTest::newRow("query form") << "http://t{s}.test/DataServer?T=vec_w&x={x}&y={y}&l={z}&tk=K"
                                << QStringList{"7"} << 215 << 99 << 8
                                << "http://t7.test/DataServer?T=vec_w&x=215&y=99&l=8&tk=K";
    QTest::newRow("repeated") << "{z}-{z}/{x}{x}/{y}" << QStringList{} << 1 << 2 << 3 << "3-3/11/2";
    QTest::newRow("no subdomains")
        << "http://h{s}.test/{z}" << QStringList{} << 0 << 0 << 0 << "http://h.test/0";
    QTest::newRow("unknown braces stay") << "http://a.test/{q}/{xy}/{z}{" << QStringList{} << 1 << 1
                                         << 9 << "http://a.test/{q}/{xy}/9{";
    QTest::newRow("no placeholder") << "http://a.test/static.png" << QStringList{"a"} << 1 << 2 << 3
                                    << "http://a.test/static.png";
    QTest::newRow("deep level") << "/{z}/{x}/{y}" << QStringList{} << 431651 << 198660 << 19
                                << "/19/431651/198660";
}

void TestTileUrlTemplate::expand()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, subdomains);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, z);
    QFETCH(QString, expected);
    QCOMPARE(TileUrlTemplate(pattern, subdomains).expand({x, y, z}), expected);
}

void TestTileUrlTemplate::tiandituAddress()
{
    // The tile service's form: eight hosts, the key after "&tk=".
    const TileUrlTemplate tiles(
        QStringLiteral("http://t{s}.tianditu.gov.cn/DataServer?T=cva_w&x={x}&y={y}&l={z}"
                       "&tk=3b0d5a91c7f24e68a0b19d2c5f7e6a34"),
        {"0", "1", "2", "3", "4", "5", "6", "7"});
    static const QRegularExpression shape(
        QStringLiteral(R"(^http://t[0-7]\.tianditu\.gov\.cn/DataServer\?T=cva_w&x=1686&y=776&l=11)"
                       R"(&tk=3b0d5a91c7f24e68a0b19d2c5f7e6a34$)"));
    const QUrl url = tiles.url({1686, 776, 11});
    QVERIFY(url.isValid());
    QVERIFY2(shape.match(url.toString()).hasMatch(), qPrintable(url.toString()));
}

void TestTileUrlTemplate::spreadIsEven_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("originX");
    QTest::addColumn<int>("originY");
    QTest::addColumn<bool>("everyUsed");

    // Blocks of the shapes views ask for: a small view with its ring, a desktop window,
    // odd places in the world.
    QTest::newRow("8 hosts, 3x3") << 8 << 3 << 3 << 0 << 0 << true;
    QTest::newRow("8 hosts, 3x3 elsewhere") << 8 << 3 << 3 << 1685 << 775 << true;
    QTest::newRow("8 hosts, 6x5 ring") << 8 << 6 << 5 << 210000 << 99000 << true;
    QTest::newRow("8 hosts, 9x7") << 8 << 9 << 7 << 13 << 2 << true;
    QTest::newRow("8 hosts, row of 8") << 8 << 8 << 1 << 5 << 9 << true;
    QTest::newRow("8 hosts, column of 8") << 8 << 1 << 8 << 5 << 9 << true;
    QTest::newRow("3 hosts, 4x4") << 3 << 4 << 4 << 7 << 1 << true;
    QTest::newRow("4 hosts, 5x4") << 4 << 5 << 4 << 2 << 2 << true;
    QTest::newRow("2 hosts, 3x3") << 2 << 3 << 3 << 0 << 1 << true;
    QTest::newRow("5 hosts, 10x7") << 5 << 10 << 7 << 100 << 50 << true;
}

void TestTileUrlTemplate::spreadIsEven()
{
    QFETCH(int, count);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, originX);
    QFETCH(int, originY);
    QFETCH(bool, everyUsed);

    QList<int> uses(count, 0);
    for (int x = originX; x < originX + width; ++x) {
        for (int y = originY; y < originY + height; ++y) {
            const int index = TileUrlTemplate::subdomainIndex({x, y, 12}, count);
            QVERIFY(index >= 0 && index < count);
            ++uses[index];
        }
    }
    const auto [least, most] = std::minmax_element(uses.cbegin(), uses.cend());
    QVERIFY2(*most - *least <= 2, qPrintable(QString::number(*most - *least)));
    if (everyUsed)
        QVERIFY(*least > 0);
}

void TestTileUrlTemplate::spreadIsStable()
{
    // The same tile goes to the same host from any template object, so the disk cache holds
    // one copy of it; a single host takes everything.
    const QStringList hosts{"a", "b", "c", "d", "e", "f", "g", "h"};
    const TileUrlTemplate first(QStringLiteral("http://{s}.test/{z}/{x}/{y}"), hosts);
    const TileUrlTemplate second(QStringLiteral("http://{s}.test/{z}/{x}/{y}"), hosts);
    for (int x = 0; x < 40; ++x) {
        QCOMPARE(first.expand({x, 3 * x, 7}), second.expand({x, 3 * x, 7}));
        QCOMPARE(TileUrlTemplate::subdomainIndex({x, x, 7}, 1), 0);
    }
}

QTEST_APPLESS_MAIN(TestTileUrlTemplate)
#include "tst_tileurltemplate.moc"
