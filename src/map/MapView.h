#pragma once

#include "MapAnimator.h"
#include "MapGestures.h"
#include "MapMotionTarget.h"
#include "MapViewport.h"
#include "MoveEndTracker.h"
#include "TileFetcher.h"
#include "TilePlan.h"

#include <QQmlListProperty>
#include <QQuickItem>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class MapMarker;
class QNetworkAccessManager;
class TileCache;
class TileLayer;

// A slippy map in Web Mercator: XYZ raster tile layers drawn in the scene graph, MapMarker
// children kept at their positions, the standard gestures, and a controller interface.
//
// Zoom is fractional; tiles are drawn from the nearest level up to maximumTileLevel and
// enlarged beyond it. A movement (drag with its fling, wheel burst, pinch, double-click,
// keys, moveTo) reports moveEnded once when it is over.
//
// The view holds what it shows and wires its parts: a TilePlan says, on each polish, which
// tiles and stand-ins to draw and which to load; the TileFetcher loads them into the shared
// TileCache; MapGestures turn input into movements and MapAnimator animates them; MapNode draws.
// Tiles are fetched through the QML engine's network access manager, so the program's
// network factory (its shared disk cache) applies, or through one set from C++.
class MapView : public QQuickItem, private MapMotionTarget {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude NOTIFY viewChanged)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude NOTIFY viewChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY viewChanged)
    Q_PROPERTY(double bearing READ bearing WRITE setBearing NOTIFY viewChanged)
    Q_PROPERTY(double west READ west NOTIFY viewChanged)
    Q_PROPERTY(double south READ south NOTIFY viewChanged)
    Q_PROPERTY(double east READ east NOTIFY viewChanged)
    Q_PROPERTY(double north READ north NOTIFY viewChanged)
    Q_PROPERTY(double minimumZoom READ minimumZoom WRITE setMinimumZoom NOTIFY zoomLimitsChanged)
    Q_PROPERTY(double maximumZoom READ maximumZoom WRITE setMaximumZoom NOTIFY zoomLimitsChanged)
    Q_PROPERTY(int maximumTileLevel READ maximumTileLevel WRITE setMaximumTileLevel NOTIFY
                   maximumTileLevelChanged)
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged)
    Q_PROPERTY(QQmlListProperty<TileLayer> layers READ layers NOTIFY layersChanged)
public:
    static constexpr int WheelIdleMs = MapGestures::WheelIdleMs;

    explicit MapView(QQuickItem *parent = nullptr);
    ~MapView() override;

    double latitude() const;
    void setLatitude(double latitude);
    double longitude() const;
    void setLongitude(double longitude);
    double zoom() const { return m_view.zoom; }
    void setZoom(double zoom);
    double bearing() const { return m_view.bearing; }
    void setBearing(double bearing);

    double west() const { return m_view.bounds().west; }
    double south() const { return m_view.bounds().south; }
    double east() const { return m_view.bounds().east; }
    double north() const { return m_view.bounds().north; }

    double minimumZoom() const { return m_minimumZoom; }
    void setMinimumZoom(double zoom);
    double maximumZoom() const { return m_maximumZoom; }
    void setMaximumZoom(double zoom);
    int maximumTileLevel() const { return m_maximumTileLevel; }
    void setMaximumTileLevel(int level);

    bool isMoving() const { return m_tracker.isMoving(); }
    QQmlListProperty<TileLayer> layers();
    QList<TileLayer *> layerList() const { return m_layers; }

    // Centres the map on the position at the zoom (the current one when not given): animated
    // when the target is near (within two view sizes at the smaller of the two zooms), at
    // once when it is far or the view is not shown. Either way moveEnded(false) follows.
    Q_INVOKABLE void moveTo(double latitude, double longitude, double zoom = qQNaN());
    // The view point showing a position, and the position under a view point
    // ({latitude, longitude}).
    Q_INVOKABLE QPointF fromCoordinate(double latitude, double longitude) const;
    Q_INVOKABLE QVariantMap toCoordinate(QPointF point) const;

    const MapViewport &viewport() const override { return m_view; }
    // Replaces the QML engine's manager; the view does not take ownership.
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    int pendingRequestCount() const { return m_fetcher.inFlightCount(); }
    int decodingCount() const { return m_fetcher.decodingCount(); }
    // How long one tile may take before it counts as failed (15 s unless set).
    void setTileTimeout(int ms) { m_fetcher.setTimeout(ms); }

    void placeMarker(MapMarker *marker);

Q_SIGNALS:
    // Centre, zoom, bearing or visible bounds changed (every frame of a movement).
    void viewChanged();
    // A movement is over: `byUser` is true when a gesture took part, false for moveTo alone.
    void moveEnded(bool byUser);
    void movingChanged();
    void zoomLimitsChanged();
    void maximumTileLevelChanged();
    void layersChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double clampZoom(double zoom) const override;
    void setView(QPointF centre, double zoom, double bearing) override;
    void beginActivity(MoveEndTracker::Activity activity) override;
    void endActivity(MoveEndTracker::Activity activity) override;
    void viewMoved();
    // A zoom animation is on its way to another tile level than `level`, the one shown now.
    bool passingThrough(int level) const;

    void addLayer(TileLayer *layer);
    void clearLayers();
    void ensureNetwork();
    void keep(const QSet<TileKey> &tiles);
    void placeMarkers();

    static void layerAppend(QQmlListProperty<TileLayer> *list, TileLayer *layer);
    static qsizetype layerCount(QQmlListProperty<TileLayer> *list);
    static TileLayer *layerAt(QQmlListProperty<TileLayer> *list, qsizetype index);
    static void layerClear(QQmlListProperty<TileLayer> *list);

    MapViewport m_view;
    double m_minimumZoom = 0;
    double m_maximumZoom = 22;
    int m_maximumTileLevel = 19;

    QList<TileLayer *> m_layers;
    TileCache &m_cache;
    TileFetcher m_fetcher;
    bool m_hasManager = false;
    QSet<TileKey> m_pinned;
    TilePlan m_plan;
    QList<qreal> m_layerOpacity;

    MoveEndTracker m_tracker;
    MapAnimator m_animator;
    MapGestures m_gestures;
};
