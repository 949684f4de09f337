#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The map pin: a round head whose lower part runs into a point, with a soft drop shadow. The
// pin is pinWidth × pinHeight; the item is larger by `margin` on every side so the shadow is
// not cut off, so place it with its pin at (margin, margin).
//
// Only the pin's outline takes the mouse: a press inside it and a release inside it is a
// click. A drag that the map takes over is none.
class PinPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal pinWidth READ pinWidth WRITE setPinWidth NOTIFY pinGeometryChanged)
    Q_PROPERTY(qreal pinHeight READ pinHeight WRITE setPinHeight NOTIFY pinGeometryChanged)
    Q_PROPERTY(qreal elevation READ elevation WRITE setElevation NOTIFY pinGeometryChanged)
    Q_PROPERTY(qreal margin READ margin NOTIFY pinGeometryChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY colorChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
public:
    static constexpr qreal DefaultWidth = 22;
    static constexpr qreal DefaultHeight = 38;
    static constexpr qreal DefaultElevation = 2;
    // Material red 500.
    static constexpr QRgb DefaultColor = 0xFFF44336;

    explicit PinPainter(QQuickItem *parent = nullptr);

    // The pin's outline for a pin of width w and height h, its top-left corner at the origin:
    // the circle of radius w/2 at (w/2, w/2) joined with the triangle from (0.3 w/2, 0.7 w) down
    // to the tip (w/2, h) and back up to (1.7 w/2, 0.7 w).
    static QPainterPath outline(qreal width, qreal height);

    qreal pinWidth() const { return m_pinWidth; }
    void setPinWidth(qreal width);
    qreal pinHeight() const { return m_pinHeight; }
    void setPinHeight(qreal height);
    qreal elevation() const { return m_elevation; }
    void setElevation(qreal elevation);
    // Room for the shadow: its blur and its drop.
    qreal margin() const;
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color);
    bool isPressed() const { return m_pressed; }

    // The outline, in the item's coordinates.
    QPainterPath pinPath() const;
    bool contains(const QPointF &point) const override;
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void pinGeometryChanged();
    void colorChanged();
    void pressedChanged();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void updateSize();
    void setPressed(bool pressed);
    QImage shadowImage(qreal devicePixelRatio) const;

    qreal m_pinWidth = DefaultWidth;
    qreal m_pinHeight = DefaultHeight;
    qreal m_elevation = DefaultElevation;
    QColor m_color = QColor::fromRgba(DefaultColor);
    QColor m_shadowColor = QColor(0, 0, 0, 128);
    bool m_pressed = false;
};
