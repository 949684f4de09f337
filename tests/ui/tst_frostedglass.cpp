// The login card's frosted glass: the blurred copy of the photograph laid where the photograph
// lies (so that moving the photograph moves what the glass shows), cut to antialiased rounded
// corners, with the tint over it.
#include "ui/AssetImageProvider.h"
#include "ui/FrostedGlass.h"

#include <QGuiApplication>
#include <QPainter>
#include <QtTest>
#include <cmath>

namespace {

const QString Photo = QStringLiteral("images/forest_bg.jpg");

// The item's picture, painted as the scene graph would have it painted.
QImage paintedBy(FrostedGlass &glass)
{
    QImage image(int(glass.width()), int(glass.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    glass.paint(&painter);
    return image;
}

// The copy's colour under a point of the item, by bilinear filtering as the painter does.
QColor copyAt(const QImage &copy, const QRectF &photoRect, QPointF at)
{
    const double x = (at.x() - photoRect.x()) / photoRect.width() * copy.width() - 0.5;
    const double y = (at.y() - photoRect.y()) / photoRect.height() * copy.height() - 0.5;
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    double rgb[3] = {0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const QRgb p = copy.pixel(x0 + i, y0 + j);
            const double w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            rgb[0] += w * qRed(p);
            rgb[1] += w * qGreen(p);
            rgb[2] += w * qBlue(p);
        }
    return QColor(qRound(rgb[0]), qRound(rgb[1]), qRound(rgb[2]));
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &a, const QColor &b)
{
    return QStringLiteral("%1 against %2").arg(a.name(), b.name());
}

} // namespace

class TestFrostedGlass : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheCopyWherePhotoLies_data()
    {
        QTest::addColumn<QRectF>("photoRect");
        QTest::addColumn<QPointF>("at");
        // A card in a 1280×800 window and in a 420×800 one, and the first scrolled.
        QTest::newRow("desktop, middle") << QRectF(-364, -296, 1280, 852) << QPointF(275, 160);
        QTest::newRow("desktop, near a corner") << QRectF(-364, -296, 1280, 852) << QPointF(30, 20);
        QTest::newRow("phone") << QRectF(-401, -294, 1202, 800) << QPointF(150, 200);
        QTest::newRow("scrolled") << QRectF(-364, -216, 1280, 852) << QPointF(275, 160);
    }

    void showsTheCopyWherePhotoLies()
    {
        QFETCH(QRectF, photoRect);
        QFETCH(QPointF, at);
        FrostedGlass glass;
        glass.setSize(QSizeF(552, 326));
        glass.setRadius(24);
        glass.setSource(Photo);
        glass.setPhotoRect(photoRect);
        QVERIFY(glass.isReady());

        AssetImageProvider assets;
        const QImage copy = assets.frosted(Photo, FrostedGlass::PhotoPointsPerPixel);
        const QImage painted = paintedBy(glass);
        const QColor shown = painted.pixelColor(at.toPoint());
        const QColor expected = copyAt(copy, photoRect, QPointF(at.toPoint()) + QPointF(0.5, 0.5));
        QVERIFY2(near(shown, expected, 3), qPrintable(describe(shown, expected)));
        QCOMPARE(shown.alpha(), 255);
    }

    // Over the copy, the tint, as the window's scrim lies over the photograph.
    void tintLiesOver()
    {
        const QRectF photoRect(-364, -296, 1280, 852);
        FrostedGlass plain;
        plain.setSize(QSizeF(552, 326));
        plain.setSource(Photo);
        plain.setPhotoRect(photoRect);
        FrostedGlass tinted;
        tinted.setSize(QSizeF(552, 326));
        tinted.setSource(Photo);
        tinted.setPhotoRect(photoRect);
        tinted.setTint(QColor(0, 0, 0, 0x66));

        const QColor under = paintedBy(plain).pixelColor(200, 100);
        const QColor over = paintedBy(tinted).pixelColor(200, 100);
        const double keep = 1 - 0x66 / 255.0;
        const QColor expected(qRound(under.red() * keep), qRound(under.green() * keep),
                              qRound(under.blue() * keep));
        QVERIFY2(near(over, expected, 2), qPrintable(describe(over, expected)));
    }

    // Outside the rounded corners nothing is painted, on the arc the edge is antialiased, and
    // along the straight sides the pane is whole.
    void roundedCorners()
    {
        FrostedGlass glass;
        glass.setSize(QSizeF(200, 120));
        glass.setRadius(24);
        glass.setSource(Photo);
        glass.setPhotoRect(QRectF(-100, -100, 1280, 852));
        const QImage painted = paintedBy(glass);
        for (const QPoint corner : {QPoint(1, 1), QPoint(198, 1), QPoint(1, 118), QPoint(198, 118)})
            QCOMPARE(qAlpha(painted.pixel(corner)), 0);
        // The arc runs through the middle of pixel (7, 6): its centre lies 24.05 from the
        // corner's centre (24, 24).
        const int onArc = qAlpha(painted.pixel(7, 6));
        QVERIFY2(onArc > 0 && onArc < 255, qPrintable(QString::number(onArc)));
        QCOMPARE(qAlpha(painted.pixel(0, 60)), 255);
        QCOMPARE(qAlpha(painted.pixel(100, 119)), 255);
    }

    // Without a picture (or before a photograph is laid), only the tint.
    void withoutAPicture()
    {
        FrostedGlass glass;
        glass.setSize(QSizeF(100, 60));
        glass.setRadius(10);
        glass.setTint(QColor(0, 0, 0, 0x66));
        QVERIFY(!glass.isReady());
        QCOMPARE(qAlpha(paintedBy(glass).pixel(50, 30)), 0x66);

        QSignalSpy ready(&glass, &FrostedGlass::readyChanged);
        glass.setSource(QStringLiteral("images/no_such_picture.png"));
        QVERIFY(!glass.isReady());
        QCOMPARE(ready.size(), 0);
        glass.setSource(Photo);
        QVERIFY(glass.isReady());
        QCOMPARE(ready.size(), 1);
        // No photograph laid yet: still only the tint.
        QCOMPARE(qAlpha(paintedBy(glass).pixel(50, 30)), 0x66);
    }
};

QTEST_MAIN(TestFrostedGlass)
#include "tst_frostedglass.moc"
