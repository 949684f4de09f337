// The Tianditu tile addresses: every layer code, key and subdomain as the map view expands
// them, the layer pair of each style, and the User-Agent of each map.
#include "map/TileUrlTemplate.h"
#include "mapcontent/TiandituLayers.h"

#include <QCoreApplication>
#include <QUrlQuery>
#include <QtTest>

class TestTiandituLayers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addresses_data();
    void addresses();
    void layerPairs_data();
    void layerPairs();
    void subdomainsAreZeroToSeven();
    void oddKeysStayInsideTheQuery_data();
    void oddKeysStayInsideTheQuery();
    void userAgent_data();
    void userAgent();
};

void TestTiandituLayers::addresses_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("subdomain");
    QTest::addColumn<QString>("expectedHost");

    const QString defaultKey = QStringLiteral("3b0d5a91c7f24e68a0b19d2c5f7e6a34");
    const QString otherKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    for (const char *layer : {"vec_w", "cva_w", "img_w", "cia_w"}) {
        for (const QString &key : {defaultKey, otherKey}) {
            for (int s = 0; s < 8; ++s) {
                QTest::addRow("%s key %s s%d", layer, qPrintable(key.left(4)), s)
                    << QString::fromLatin1(layer) << QStringLiteral("t{s}.tianditu.gov.cn") << key
                    << s << QStringLiteral("t%1.tianditu.gov.cn").arg(s);
            }
        }
    }
    for (int s = 0; s < 8; ++s) {
        QTest::addRow("loopback s%d", s) << "vec_w"
                                         << "127.0.0.1{s}:40123" << defaultKey << s
                                         << QStringLiteral("127.0.0.1%1:40123").arg(s);
    }
}

void TestTiandituLayers::addresses()
{
    QFETCH(QString, layer);
    QFETCH(QString, host);
    QFETCH(QString, key);
    QFETCH(int, subdomain);
    QFETCH(QString, expectedHost);

    const QString pattern = TiandituLayers::urlTemplate(layer, host, key);
    QCOMPARE(pattern, QStringLiteral("http://") + host + QStringLiteral("/DataServer?T=") + layer +
                          QStringLiteral("&x={x}&y={y}&l={z}&tk=") + key);

    // The map view chooses the subdomain of a tile: take a tile that it sends to this one.
    const QStringList subdomains = TiandituLayers::subdomainNames();
    TileId tile{0, 7, 10};
    while (TileUrlTemplate::subdomainIndex(tile, int(subdomains.size())) != subdomain)
        ++tile.x;
    const QString address = TileUrlTemplate(pattern, subdomains).expand(tile);
    QCOMPARE(address, QStringLiteral("http://%1/DataServer?T=%2&x=%3&y=7&l=10&tk=%4")
                          .arg(expectedHost, layer)
                          .arg(tile.x)
                          .arg(key));

    // Parsed as a URL, the query says the same.
    const QUrl url(address);
    QCOMPARE(url.host() + (url.port() > 0 ? QStringLiteral(":%1").arg(url.port()) : QString()),
             expectedHost);
    const QUrlQuery query(url.query());
    QCOMPARE(query.queryItemValue("T"), layer);
    QCOMPARE(query.queryItemValue("tk"), key);
    QCOMPARE(query.queryItemValue("x"), QString::number(tile.x));
    QCOMPARE(query.queryItemValue("y"), QStringLiteral("7"));
    QCOMPARE(query.queryItemValue("l"), QStringLiteral("10"));
}

void TestTiandituLayers::layerPairs_data()
{
    QTest::addColumn<bool>("satellite");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("vector") << false << QStringList{"vec_w", "cva_w"};
    QTest::newRow("satellite") << true << QStringList{"img_w", "cia_w"};
}

void TestTiandituLayers::layerPairs()
{
    QFETCH(bool, satellite);
    QFETCH(QStringList, codes);
    QCOMPARE(TiandituLayers::layerCodes(satellite), codes);
    TiandituLayers layers;
    QCOMPARE(layers.layers(satellite), codes);
}

void TestTiandituLayers::subdomainsAreZeroToSeven()
{
    QCOMPARE(TiandituLayers::subdomainNames(),
             (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
    // A view's block of tiles uses every one of them.
    QSet<QString> used;
    const TileUrlTemplate urls(TiandituLayers::urlTemplate("vec_w", "t{s}.tianditu.gov.cn", "k"),
                               TiandituLayers::subdomainNames());
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y)
            used.insert(urls.url({x, y, 5}).host());
    }
    QCOMPARE(used.size(), 8);
    for (int s = 0; s < 8; ++s)
        QVERIFY(used.contains(QStringLiteral("t%1.tianditu.gov.cn").arg(s)));
}

void TestTiandituLayers::oddKeysStayInsideTheQuery_data()
{
    QTest::addColumn<QString>("key");

    QTest::newRow("ampersand") << "abc&T=img_w";
    QTest::newRow("hash") << "abc#frag";
    QTest::newRow("placeholder") << "{x}{s}";
    QTest::newRow("space and plus") << "a b+c";
    QTest::newRow("non-ASCII") << QStringLiteral("schlüssel");
}

void TestTiandituLayers::oddKeysStayInsideTheQuery()
{
    QFETCH(QString, key);
    const QString pattern = TiandituLayers::urlTemplate("vec_w", "t{s}.tianditu.gov.cn", key);
    const QUrl url = TileUrlTemplate(pattern, TiandituLayers::subdomainNames()).url({1, 2, 3});
    QVERIFY(url.isValid());
    QCOMPARE(url.fragment(), QString());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue("tk", QUrl::FullyDecoded), key);
    QCOMPARE(query.allQueryItemValues("T"), QStringList{"vec_w"});
    QCOMPARE(query.queryItemValue("x"), QStringLiteral("1"));
}

void TestTiandituLayers::userAgent_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("picker");

    QTest::newRow("the application's version") << "2.7.1"
                                               << "ZerozizMap/2.7.1 (com.zeroziz.app)"
                                               << "ZerozizMap/2.7.1 (com.zeroziz.native)";
    QTest::newRow("no version set: the build's")
        << "" << QStringLiteral("ZerozizMap/%1 (com.zeroziz.app)").arg(ZEROZIZ_VERSION)
        << QStringLiteral("ZerozizMap/%1 (com.zeroziz.native)").arg(ZEROZIZ_VERSION);
}

void TestTiandituLayers::userAgent()
{
    QFETCH(QString, version);
    QFETCH(QString, home);
    QFETCH(QString, picker);

    QCoreApplication::setApplicationVersion(version);
    TiandituLayers layers;
    QCOMPARE(layers.homeUserAgent(), home);
    QCOMPARE(layers.pickerUserAgent(), picker);
    QCOMPARE(TiandituLayers::userAgent("com.zeroziz.app"), home);
}

QTEST_GUILESS_MAIN(TestTiandituLayers)
#include "tst_tianditulayers.moc"
