#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The soft shadow of a line of text, painted once into a picture and blurred on the CPU
// rather than by a blur effect each frame. Make it a child of the text item with z: -1 and
// anchors.fill: parent, anchors.margins: -extent, and give it the text's text, font and
// horizontal alignment: it lays the text out as the text item does, in the text item's box.
class TextShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY shadowChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY shadowChanged)
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY
                   shadowChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shadowChanged)
    // As a drop shadow effect's radius: the blur's deviation is (radius + 1) / 3.3333.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY extentChanged)
    Q_PROPERTY(QPointF offset READ offset WRITE setOffset NOTIFY extentChanged)
    // How far the shadow reaches beyond the text's box on every side.
    Q_PROPERTY(qreal extent READ extent NOTIFY extentChanged)
public:
    explicit TextShadow(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    int horizontalAlignment() const { return m_alignment; }
    void setHorizontalAlignment(int alignment);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QPointF offset() const { return m_offset; }
    void setOffset(const QPointF &offset);
    qreal extent() const;

    // The shadow as it is painted, for the item's size and the window's pixel ratio.
    QImage shadowImage(qreal devicePixelRatio) const;
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void shadowChanged();
    void extentChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    qreal sigma() const;
    void changed();

    QString m_text;
    QFont m_font;
    int m_alignment = Qt::AlignLeft;
    QColor m_color = Qt::black;
    qreal m_radius = 0;
    QPointF m_offset;
    // Made again only when the text, its look or the size changes.
    mutable QImage m_shadow;
};
