// The title's shadow, painted once instead of by a drop-shadow effect each frame: the text's
// shape moved by the offset and blurred by the effect's deviation, (radius + 1) / 3.3333,
// within the room the item gives it, and laid out as the text item lays out its text.
#include "ui/TextShadow.h"

#include <QGuiApplication>
#include <QtTest>

namespace {

struct Moments {
    double mass = 0;
    double x = 0;
    double y = 0;
    double varianceX = 0;
    double varianceY = 0;
    int borderAlpha = 0;
};

Moments momentsOf(const QImage &image)
{
    Moments m;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)
                m.borderAlpha = std::max(m.borderAlpha, a);
            m.mass += a;
            m.x += a * (x + 0.5);
            m.y += a * (y + 0.5);
        }
    m.x /= m.mass;
    m.y /= m.mass;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            m.varianceX += a * (x + 0.5 - m.x) * (x + 0.5 - m.x);
            m.varianceY += a * (y + 0.5 - m.y) * (y + 0.5 - m.y);
        }
    m.varianceX /= m.mass;
    m.varianceY /= m.mass;
    return m;
}

void setUp(TextShadow &shadow, qreal radius, QPointF offset, int alignment)
{
    QFont font;
    font.setPixelSize(44);
    font.setBold(true);
    shadow.setFont(font);
    shadow.setText(QStringLiteral("Zeroziz"));
    shadow.setColor(QColor(0, 0, 0, 0x99));
    shadow.setHorizontalAlignment(alignment);
    shadow.setRadius(radius);
    shadow.setOffset(offset);
    // A text box of 400×54, with the shadow's room around it.
    const qreal e = shadow.extent();
    shadow.setSize(QSizeF(400 + 2 * e, 54 + 2 * e));
}

} // namespace

class TestTextShadow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void extent_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<qreal>("extent");
        QTest::newRow("the title's") << 12.0 << QPointF(0, 3) << 15.0; // ⌈3 · 3.9 + 3⌉
        QTest::newRow("no blur") << 0.0 << QPointF(0, 0) << 0.0;
        QTest::newRow("sideways") << 2.0 << QPointF(-4, 1) << 7.0; // ⌈3 · 0.9 + 4⌉
    }

    void extent()
    {
        QFETCH(qreal, radius);
        QFETCH(QPointF, offset);
        QFETCH(qreal, extent);
        TextShadow shadow;
        QSignalSpy changed(&shadow, &TextShadow::extentChanged);
        shadow.setRadius(radius);
        shadow.setOffset(offset);
        QCOMPARE(shadow.extent(), extent);
        QCOMPARE(changed.isEmpty(), radius == 0 && offset.isNull());
    }

    // Against the same text painted sharp and in place: moved by the offset, spread by the
    // deviation, nothing lost at the item's edges.
    void fallsBelowTheTextBlurred()
    {
        TextShadow sharp;
        setUp(sharp, 0, QPointF(0, 0), Qt::AlignHCenter);
        // The same box: the sharp text with the blurred one's room around it.
        sharp.setSize(QSizeF(430, 84));
        TextShadow soft;
        setUp(soft, 12, QPointF(0, 3), Qt::AlignHCenter);
        QCOMPARE(soft.size(), QSizeF(430, 84));

        const Moments text = momentsOf(sharp.shadowImage(1));
        const Moments shadow = momentsOf(soft.shadowImage(1));
        QVERIFY(text.mass > 0);
        // The sharp text fills the item from its top; the blurred one's box lies 15 px in
        // from every side and 3 lower: the same centre across, 18 px lower.
        QVERIFY2(std::abs(shadow.x - text.x) < 0.3,
                 qPrintable(QStringLiteral("x %1 → %2").arg(text.x).arg(shadow.x)));
        QVERIFY2(std::abs(shadow.y - text.y - 18) < 0.3,
                 qPrintable(QStringLiteral("y %1 → %2").arg(text.y).arg(shadow.y)));
        const double sigma = 13 / 3.3333;
        for (const auto &[before, after] : {std::pair{text.varianceX, shadow.varianceX},
                                            std::pair{text.varianceY, shadow.varianceY}})
            QVERIFY2(std::abs(after - before - sigma * sigma) < 0.2 * sigma * sigma,
                     qPrintable(QStringLiteral("%1 → %2").arg(before).arg(after)));
        QVERIFY2(std::abs(shadow.mass / text.mass - 1) < 0.02,
                 qPrintable(QString::number(shadow.mass / text.mass)));
        QVERIFY2(shadow.borderAlpha <= 1, qPrintable(QString::number(shadow.borderAlpha)));
    }

    // Laid out as the text: centred in its box, or from its left.
    void followsTheAlignment()
    {
        TextShadow centred;
        setUp(centred, 12, QPointF(0, 3), Qt::AlignHCenter);
        TextShadow left;
        setUp(left, 12, QPointF(0, 3), Qt::AlignLeft);
        const Moments middle = momentsOf(centred.shadowImage(1));
        const Moments start = momentsOf(left.shadowImage(1));
        QVERIFY2(std::abs(middle.x - centred.width() / 2) < 4,
                 qPrintable(QString::number(middle.x)));
        QVERIFY(start.x < middle.x - 60);
    }

    // At a pixel ratio of 2 the picture has twice the pixels and the same shape.
    void sharpOnHighDensityScreens()
    {
        TextShadow shadow;
        setUp(shadow, 12, QPointF(0, 3), Qt::AlignHCenter);
        const QImage one = shadow.shadowImage(1);
        const QImage two = shadow.shadowImage(2);
        QCOMPARE(two.size(), one.size() * 2);
        QCOMPARE(two.devicePixelRatio(), 2.0);
        const Moments a = momentsOf(one);
        const Moments b = momentsOf(two);
        QVERIFY(std::abs(b.y / 2 - a.y) < 0.5);
    }

    void nothingToShadow()
    {
        TextShadow shadow;
        setUp(shadow, 12, QPointF(0, 3), Qt::AlignHCenter);
        shadow.setText(QString());
        QCOMPARE(momentsOf(shadow.shadowImage(1)).borderAlpha, 0);
        const QImage image = shadow.shadowImage(1);
        bool empty = true;
        for (int y = 0; y < image.height() && empty; ++y)
            for (int x = 0; x < image.width() && empty; ++x)
                empty = qAlpha(image.pixel(x, y)) == 0;
        QVERIFY(empty);
    }
};

QTEST_MAIN(TestTextShadow)
#include "tst_textshadow.moc"
