// The bundled pictures as QML asks for them through "image://assets/": sizes
// as a plain image source would give, a picture decoded ahead handed over
// once, and nothing outside the asset folder.
#include "ui/AssetImageProvider.h"
#include "ui/ImageBlur.h"

#include <QGuiApplication>
#include <QTest>

class TestAssetImageProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");

        const QString photo = QStringLiteral("images/forest_bg.jpg");
        QTest::newRow("own size") << photo << QSize() << QSize(1600, 1065);
        QTest::newRow("own width") << photo << QSize(1600, 0) << QSize(1600, 1065);
        QTest::newRow("narrower") << photo << QSize(800, 0) << QSize(800, 533);
        QTest::newRow("lower") << photo << QSize(0, 213) << QSize(320, 213);
        QTest::newRow("box: the tighter side") << photo << QSize(800, 100) << QSize(150, 100);
        QTest::newRow("never larger") << photo << QSize(3200, 0) << QSize(1600, 1065);
        QTest::newRow("another picture")
            << QStringLiteral("images/default_camera_avatar.png") << QSize(64, 64) << QSize(64, 64);
    }

    void sizes()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);

        AssetImageProvider provider;
        QSize reported;
        const QImage image = provider.requestImage(id, &reported, requested);
        QCOMPARE(image.size(), expected);
        QCOMPARE(reported, expected);
    }

    // Decoded ahead, the picture is the one a request would decode, and only
    // the first request takes it: later ones and other sizes decode afresh.
    void prefetchedPictureIsHandedOverOnce()
    {
        const QString id = QStringLiteral("images/forest_bg.jpg");
        const QImage direct = AssetImageProvider::decode(id, QSize(800, 0));
        QVERIFY(!direct.isNull());

        AssetImageProvider provider;
        provider.prefetch(id, QSize(800, 0));
        provider.prefetch(id, QSize(800, 0)); // asked twice, decoded once
        QSize reported;
        QCOMPARE(provider.requestImage(id, &reported, QSize(800, 0)), direct);
        QCOMPARE(reported, QSize(800, 533));
        QCOMPARE(provider.requestImage(id, &reported, QSize(800, 0)), direct);
        QCOMPARE(provider.requestImage(id, &reported, QSize(400, 0)).size(), QSize(400, 266));
    }

    // A provider that goes while its decode still runs waits for it.
    void prefetchOutlivedByNothing()
    {
        auto provider = std::make_unique<AssetImageProvider>();
        provider->prefetch(QStringLiteral("images/forest_bg.jpg"), QSize());
        provider.reset();
    }

    // The frosted copy: a quarter of the picture's width, the blur of a copy decoded at that
    // size, made once per provider and the same whether begun ahead or asked for at once.
    void frostedCopy()
    {
        const QString id = QStringLiteral("images/forest_bg.jpg");
        const qreal pointsPerPixel = 0.78;
        const QImage small = AssetImageProvider::decode(id, QSize(400, 0));
        QCOMPARE(small.size(), QSize(400, 266));
        const QImage expected = ImageBlur::frosted(small, 400.0 / 1600 / pointsPerPixel);

        AssetImageProvider ahead;
        ahead.prefetchFrosted(id, pointsPerPixel);
        const QImage prefetched = ahead.frosted(id, pointsPerPixel);
        QCOMPARE(prefetched, expected);
        QCOMPARE(ahead.frosted(id, pointsPerPixel).cacheKey(), prefetched.cacheKey());

        AssetImageProvider onDemand;
        QCOMPARE(onDemand.frosted(id, pointsPerPixel), expected);
        // Another scale is another blur.
        QVERIFY(onDemand.frosted(id, 0.5) != expected);
    }

    void nothingOutsideTheAssets_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing") << QStringLiteral("images/no_such_picture.png");
        QTest::newRow("up and out") << QStringLiteral("../qml/Main.qml");
        QTest::newRow("up from a folder") << QStringLiteral("images/../../qmldir");
        QTest::newRow("absolute") << QStringLiteral("/Zeroziz/assets/images/forest_bg.jpg");
    }

    void nothingOutsideTheAssets()
    {
        QFETCH(QString, id);
        AssetImageProvider provider;
        provider.prefetch(id, QSize());
        QSize reported(1, 1);
        QVERIFY(provider.requestImage(id, &reported, QSize()).isNull());
        QVERIFY(reported.isEmpty());
        provider.prefetchFrosted(id, 1);
        QVERIFY(provider.frosted(id, 1).isNull());
    }
};

QTEST_MAIN(TestAssetImageProvider)
#include "tst_assetimageprovider.moc"
