#include "MapView.h"

#include "MapMarker.h"
#include "MapNode.h"
#include "TileCache.h"
#include "TileLayer.h"
#include "TileMath.h"

#include <QNativeGestureEvent>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

MapView::MapView(QQuickItem *parent)
    : QQuickItem(parent), m_cache(TileCache::shared()), m_fetcher(m_cache), m_animator(*this),
      m_gestures(*this, m_animator)
{
    setFlag(ItemHasContents);
    setClip(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setFiltersChildMouseEvents(true);
    m_view.centre = TileMath::project({0, 0});
    connect(&m_fetcher, &TileFetcher::tileLoaded, this, [this] { polish(); });
}

MapView::~MapView()
{
    for (const TileKey &key : std::as_const(m_pinned))
        m_cache.unpin(key);
}

double MapView::latitude() const
{
    return TileMath::unproject(m_view.centre).latitude;
}

double MapView::longitude() const
{
    return TileMath::unproject(m_view.centre).longitude;
}

void MapView::setLatitude(double latitude)
{
    if (!std::isfinite(latitude))
        return;
    const QPointF projected = TileMath::project({latitude, 0});
    setView({m_view.centre.x(), projected.y()}, m_view.zoom, m_view.bearing);
}

void MapView::setLongitude(double longitude)
{
    if (!std::isfinite(longitude))
        return;
    const QPointF projected = TileMath::project({0, TileMath::wrapLongitude(longitude)});
    setView({projected.x(), m_view.centre.y()}, m_view.zoom, m_view.bearing);
}

void MapView::setZoom(double zoom)
{
    if (std::isfinite(zoom))
        setView(m_view.centre, zoom, m_view.bearing);
}

void MapView::setBearing(double bearing)
{
    if (std::isfinite(bearing))
        setView(m_view.centre, m_view.zoom, bearing);
}

void MapView::setMinimumZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom == m_minimumZoom)
        return;
    m_minimumZoom = std::max(0.0, zoom);
    m_maximumZoom = std::max(m_maximumZoom, m_minimumZoom);
    Q_EMIT zoomLimitsChanged();
    setView(m_view.centre, m_view.zoom, m_view.bearing);
}

void MapView::setMaximumZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom == m_maximumZoom)
        return;
    m_maximumZoom = std::max(0.0, zoom);
    m_minimumZoom = std::min(m_minimumZoom, m_maximumZoom);
    Q_EMIT zoomLimitsChanged();
    setView(m_view.centre, m_view.zoom, m_view.bearing);
}

void MapView::setMaximumTileLevel(int level)
{
    level = std::clamp(level, 0, TileMath::MaxLevel);
    if (level == m_maximumTileLevel)
        return;
    m_maximumTileLevel = level;
    Q_EMIT maximumTileLevelChanged();
    polish();
}

double MapView::clampZoom(double zoom) const
{
    return std::clamp(zoom, m_minimumZoom, m_maximumZoom);
}

void MapView::setView(QPointF centre, double zoom, double bearing)
{
    zoom = clampZoom(zoom);
    centre = TileMath::wrapNormalised(centre);
    bearing = MapViewport::wrapBearing(bearing);
    if (centre == m_view.centre && zoom == m_view.zoom && bearing == m_view.bearing)
        return;
    m_view.centre = centre;
    m_view.zoom = zoom;
    m_view.bearing = bearing;
    m_tracker.viewChanged();
    viewMoved();
}

void MapView::viewMoved()
{
    placeMarkers();
    polish();
    Q_EMIT viewChanged();
}

// Activities and the moving flag ------------------------------------------------------------

void MapView::beginActivity(MoveEndTracker::Activity activity)
{
    const bool wasMoving = m_tracker.isMoving();
    m_tracker.begin(activity);
    if (!wasMoving)
        Q_EMIT movingChanged();
}

void MapView::endActivity(MoveEndTracker::Activity activity)
{
    // An animation that arrived lets the fetcher go on (passingThrough).
    polish();
    if (!m_tracker.isActive(activity))
        return;
    const bool ended = m_tracker.end(activity);
    if (!m_tracker.isMoving())
        Q_EMIT movingChanged();
    if (ended) {
        // A settled view is a good moment to give failed tiles one more try.
        m_fetcher.forgetFailures();
        polish();
        Q_EMIT moveEnded(m_tracker.endedByUser());
    }
}

// Controller -------------------------------------------------------------------------------------

void MapView::moveTo(double latitude, double longitude, double zoom)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return;
    if (!std::isfinite(zoom))
        zoom = m_view.zoom;
    const bool shown = window() && isVisible() && width() > 0 && height() > 0;
    m_animator.moveTo(TileMath::project({latitude, longitude}), clampZoom(zoom), shown);
}

QPointF MapView::fromCoordinate(double latitude, double longitude) const
{
    return m_view.toScreen(TileMath::project({latitude, longitude}));
}

QVariantMap MapView::toCoordinate(QPointF point) const
{
    const GeoPoint position = TileMath::unproject(m_view.toNormalised(point));
    return {{QStringLiteral("latitude"), position.latitude},
            {QStringLiteral("longitude"), TileMath::wrapLongitude(position.longitude)}};
}

// Input -------------------------------------------------------------------------------------

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (!m_gestures.mousePress(event)) {
        event->ignore();
        return;
    }
    forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    event->setAccepted(m_gestures.mouseMove(event));
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    event->setAccepted(m_gestures.mouseRelease(event));
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->setAccepted(m_gestures.mouseDoubleClick(event));
}

void MapView::mouseUngrabEvent()
{
    m_gestures.mouseUngrab();
}

bool MapView::childMouseEventFilter(QQuickItem *item, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
        event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (!m_gestures.childMouse(mouse, mapFromItem(item, mouse->position())))
        return false;
    mouse->setExclusiveGrabber(mouse->point(0), this);
    return true;
}

void MapView::touchEvent(QTouchEvent *event)
{
    event->setAccepted(m_gestures.touch(event));
}

void MapView::touchUngrabEvent()
{
    m_gestures.touchUngrab();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    event->setAccepted(m_gestures.wheel(event));
}

bool MapView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture &&
        m_gestures.nativeGesture(static_cast<QNativeGestureEvent *>(event))) {
        event->accept();
        return true;
    }
    return QQuickItem::event(event);
}

void MapView::keyPressEvent(QKeyEvent *event)
{
    if (m_gestures.key(event))
        event->accept();
    else
        QQuickItem::keyPressEvent(event);
}

// Layers -------------------------------------------------------------------------------------

QQmlListProperty<TileLayer> MapView::layers()
{
    return {this,
            nullptr,
            &MapView::layerAppend,
            &MapView::layerCount,
            &MapView::layerAt,
            &MapView::layerClear};
}

void MapView::layerAppend(QQmlListProperty<TileLayer> *list, TileLayer *layer)
{
    static_cast<MapView *>(list->object)->addLayer(layer);
}

qsizetype MapView::layerCount(QQmlListProperty<TileLayer> *list)
{
    return static_cast<MapView *>(list->object)->m_layers.size();
}

TileLayer *MapView::layerAt(QQmlListProperty<TileLayer> *list, qsizetype index)
{
    return static_cast<MapView *>(list->object)->m_layers.value(index);
}

void MapView::layerClear(QQmlListProperty<TileLayer> *list)
{
    static_cast<MapView *>(list->object)->clearLayers();
}

void MapView::addLayer(TileLayer *layer)
{
    if (!layer)
        return;
    m_layers.append(layer);
    connect(layer, &TileLayer::changed, this, &QQuickItem::polish);
    connect(layer, &QObject::destroyed, this, [this, layer] {
        m_layers.removeAll(layer);
        polish();
        Q_EMIT layersChanged();
    });
    polish();
    Q_EMIT layersChanged();
}

void MapView::clearLayers()
{
    for (TileLayer *layer : std::as_const(m_layers))
        layer->disconnect(this);
    m_layers.clear();
    polish();
    Q_EMIT layersChanged();
}

// Tiles ------------------------------------------------------------------------------------

void MapView::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_hasManager = manager != nullptr;
    m_fetcher.setNetworkAccessManager(manager);
    polish();
}

void MapView::ensureNetwork()
{
    if (m_hasManager)
        return;
    m_hasManager = true;
    if (QQmlEngine *engine = qmlEngine(this)) {
        m_fetcher.setNetworkAccessManager(engine->networkAccessManager());
    } else {
        m_fetcher.setNetworkAccessManager(new QNetworkAccessManager(this));
    }
}

void MapView::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void MapView::updatePolish()
{
    const int level = TileMath::levelForZoom(m_view.zoom, m_maximumTileLevel);
    QList<TilePlan::Layer> layers;
    QSet<QString> sources;
    m_layerOpacity.clear();
    for (TileLayer *layer : std::as_const(m_layers)) {
        layers.append({layer->tileUrls(), layer->userAgent().toUtf8(), layer->opacity()});
        m_layerOpacity.append(layer->opacity());
        if (isVisible() && TilePlan::isShown(layers.constLast()))
            sources.insert(layers.constLast().urls.pattern());
    }
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    m_plan = isVisible() ? TilePlan(m_view, level, layers, m_cache, dpr) : TilePlan();
    if (!m_plan.wanted().isEmpty())
        ensureNetwork();
    keep(m_plan.kept());
    if (passingThrough(level))
        m_fetcher.hold();
    else
        m_fetcher.setWanted(m_plan.wanted(), level, sources);
    update();
}

bool MapView::passingThrough(int level) const
{
    // A burst of wheel steps crosses several levels in a second; each one asked for would be
    // aborted a moment later, after the tile server had already sent most of it.
    return m_animator.isRunning() &&
           TileMath::levelForZoom(m_animator.motion().toZoom, m_maximumTileLevel) != level;
}

void MapView::keep(const QSet<TileKey> &tiles)
{
    for (const TileKey &key : tiles) {
        if (!m_pinned.contains(key))
            m_cache.pin(key);
    }
    for (const TileKey &key : std::as_const(m_pinned)) {
        if (!tiles.contains(key))
            m_cache.unpin(key);
    }
    m_pinned = tiles;
}

QSGNode *MapView::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<MapNode *>(oldNode);
    if (!node)
        node = new MapNode;
    QMatrix4x4 matrix;
    matrix.translate(float(width() / 2), float(height() / 2));
    matrix.rotate(float(-m_view.bearing), 0, 0, 1);
    node->setMatrix(matrix);
    // Pieces whose textures wait for a later frame's upload budget get that frame now.
    if (node->sync(window(), m_plan.pieces(), m_layerOpacity, m_view.bearing != 0) > 0)
        update();
    return node;
}

// Geometry and markers --------------------------------------------------------------------

void MapView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size())
        return;
    m_view.size = newGeometry.size();
    viewMoved();
}

void MapView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    switch (change) {
    case ItemChildAddedChange:
        if (auto *marker = qobject_cast<MapMarker *>(value.item))
            placeMarker(marker);
        break;
    case ItemSceneChange:
    case ItemVisibleHasChanged:
    case ItemDevicePixelRatioHasChanged:
        polish();
        break;
    default:
        break;
    }
}

void MapView::placeMarker(MapMarker *marker)
{
    if (!marker || marker->parentItem() != this || !marker->hasPosition())
        return;
    const QPointF point =
        m_view.toScreen(TileMath::project({marker->latitude(), marker->longitude()})) -
        marker->anchorPoint();
    // Whole pixels keep a marker's text sharp.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    marker->setPosition({MapViewport::snap(point.x(), dpr), MapViewport::snap(point.y(), dpr)});
}

void MapView::placeMarkers()
{
    const QList<QQuickItem *> children = childItems();
    for (QQuickItem *child : children) {
        if (auto *marker = qobject_cast<MapMarker *>(child))
            placeMarker(marker);
    }
}
