// The CPU blurs that stand in for per-frame blur effects: a blurred edge must have the
// spread asked for, a flat picture must stay flat (no darkening or drift at the borders), and
// the frosted blend must mix its three widths in its proportion.
#include "ui/ImageBlur.h"

#include <QColor>
#include <QtTest>
#include <cmath>

namespace {

// A picture dark on the left half and light on the right, the edge at x = width / 2.
QImage edge(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// The normal distribution's cumulative share at x, for a deviation sigma.
double phi(double x, double sigma)
{
    return 0.5 * std::erfc(-x / (sigma * std::sqrt(2.0)));
}

// The edge's brightness across the middle row, 0 to 1, at each x (pixel centres).
double level(const QImage &image, int x)
{
    return qGreen(image.pixel(x, image.height() / 2)) / 255.0;
}

} // namespace

class TestImageBlur : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void edgeSpreadsBySigma_data()
    {
        QTest::addColumn<double>("sigma");
        QTest::newRow("fine") << 2.6;
        QTest::newRow("medium") << 5.2;
        QTest::newRow("wide") << 10.3;
        QTest::newRow("wider than some boxes") << 24.0;
    }

    // The blurred edge follows the normal distribution's curve: within a few levels of 255
    // everywhere across it (three box passes come that close to a Gaussian).
    void edgeSpreadsBySigma()
    {
        QFETCH(double, sigma);
        const QImage source = edge(400, 8);
        const QImage blurred = ImageBlur::gaussian(source, sigma);
        QCOMPARE(blurred.size(), source.size());
        QCOMPARE(blurred.format(), QImage::Format_ARGB32_Premultiplied);
        double worst = 0;
        for (int x = 0; x < source.width(); ++x) {
            // The edge lies between pixels width/2 - 1 and width/2.
            const double expected = phi(x + 0.5 - source.width() / 2.0, sigma);
            worst = std::max(worst, std::abs(level(blurred, x) - expected));
        }
        QVERIFY2(worst < 0.03, qPrintable(QString::number(worst)));
    }

    // Edges extend the picture: a flat one stays the same to its borders, as a photograph
    // cropped by the window must.
    void flatStaysFlat_data()
    {
        QTest::addColumn<double>("sigma");
        QTest::newRow("none") << 0.0;
        QTest::newRow("small") << 1.0;
        QTest::newRow("larger than the picture") << 40.0;
    }

    void flatStaysFlat()
    {
        QFETCH(double, sigma);
        QImage flat(37, 23, QImage::Format_RGB32);
        flat.fill(QColor(90, 140, 60));
        const QImage blurred = ImageBlur::gaussian(flat, sigma);
        for (const QPoint at : {QPoint(0, 0), QPoint(36, 22), QPoint(18, 11), QPoint(36, 0)})
            QCOMPARE(QColor(blurred.pixel(at)), QColor(90, 140, 60));
    }

    // Transparency is blurred with the colour (premultiplied), so a shadow fades out rather
    // than growing a dark fringe.
    void alphaBlursWithColour()
    {
        QImage dot(41, 41, QImage::Format_ARGB32_Premultiplied);
        dot.fill(Qt::transparent);
        for (int y = 15; y < 26; ++y)
            for (int x = 15; x < 26; ++x)
                dot.setPixel(x, y, qPremultiply(qRgba(0, 0, 0, 200)));
        const QImage blurred = ImageBlur::gaussian(dot, 3);
        const QRgb centre = blurred.pixel(20, 20);
        QVERIFY(qAlpha(centre) > 150 && qAlpha(centre) <= 200);
        QCOMPARE(qAlpha(blurred.pixel(0, 0)), 0);
        // Along a row through the middle, the alpha falls off evenly on both sides.
        QCOMPARE(qAlpha(blurred.pixel(10, 20)), qAlpha(blurred.pixel(30, 20)));
    }

    // The frosted glass: one part of a fine blur to two each of a medium and a wide one, their
    // deviations 8, 16 and 32 points at the scale the picture is shown at.
    void frostedBlendsThreeWidths_data()
    {
        QTest::addColumn<double>("pixelsPerPoint");
        QTest::newRow("a quarter-size copy shown at 0.78") << 0.25 / 0.78;
        QTest::newRow("shown at its own size") << 1.0;
    }

    void frostedBlendsThreeWidths()
    {
        QFETCH(double, pixelsPerPoint);
        const QImage source = edge(600, 8);
        const QImage glass = ImageBlur::frosted(source, pixelsPerPoint);
        QCOMPARE(glass.size(), source.size());
        double worst = 0;
        for (int x = 0; x < source.width(); ++x) {
            const double at = x + 0.5 - source.width() / 2.0;
            const double expected =
                (1 * phi(at, 8 * pixelsPerPoint) + 2 * phi(at, 16 * pixelsPerPoint) +
                 2 * phi(at, 32 * pixelsPerPoint)) /
                5;
            worst = std::max(worst, std::abs(level(glass, x) - expected));
        }
        QVERIFY2(worst < 0.03, qPrintable(QString::number(worst)));
    }

    void nothingFromNothing()
    {
        QVERIFY(ImageBlur::gaussian(QImage(), 4).isNull());
        QVERIFY(ImageBlur::frosted(QImage(), 1).isNull());
    }
};

QTEST_MAIN(TestImageBlur)
#include "tst_imageblur.moc"
