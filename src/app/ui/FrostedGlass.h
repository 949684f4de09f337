#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A pane of frosted glass over a photograph that fills the window: what lies behind the pane,
// blurred, cut to the pane's rounded corners, with a tint over it. The blur is not an effect
// drawn each frame but a blurred copy of the whole photograph, made once per run (by the
// "assets" image provider, ahead on its worker thread), placed exactly where the photograph
// lies: `photoRect` is the photograph's painted rectangle in this item's coordinates, so the
// pane follows a scroll or a resize as a live blur would.
class FrostedGlass : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The bundled photograph, as an id of the "assets" provider ("images/forest_bg.jpg").
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QRectF photoRect READ photoRect WRITE setPhotoRect NOTIFY photoRectChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    // False until the blurred copy is there.
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
public:
    // The photograph fills the window, so the screen points it shows per pixel depend on the
    // window: 0.80 at 1280×800, 0.75 at 420×800 for the 1600-pixel login photograph. The blur
    // is made for the middle of that range; elsewhere it is as much wider or narrower, in
    // points, as the photograph is larger or smaller.
    static constexpr qreal PhotoPointsPerPixel = 0.78;

    explicit FrostedGlass(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QRectF photoRect() const { return m_photoRect; }
    void setPhotoRect(const QRectF &rect);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    bool isReady() const { return !m_glass.isNull(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void photoRectChanged();
    void radiusChanged();
    void tintChanged();
    void readyChanged();

protected:
    void componentComplete() override;

private:
    void loadGlass();

    QString m_source;
    QRectF m_photoRect;
    qreal m_radius = 0;
    QColor m_tint = Qt::transparent;
    QImage m_glass;
};
