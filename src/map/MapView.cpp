#include "MapView.h"

#include "MapMarker.h"
#include "TileCache.h"
#include "TileLayer.h"
#include "TileMath.h"

#include <QGuiApplication>
#include <QNativeGestureEvent>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int FlyMs = 500;
constexpr int WheelZoomMs = 200;
constexpr int DoubleClickZoomMs = 300;
constexpr int KeyMs = 250;
constexpr double KeyPanPixels = 128;
constexpr double FlingMaxSpeed = 8000;

double wrapBearing(double bearing)
{
    double wrapped = std::fmod(bearing, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped >= 360.0 ? 0.0 : wrapped;
}

// The signed turn from one bearing to another the short way round.
double bearingDelta(double from, double to)
{
    double delta = std::fmod(to - from, 360.0);
    if (delta > 180.0)
        delta -= 360.0;
    else if (delta < -180.0)
        delta += 360.0;
    return delta;
}

double snap(double value, double dpr)
{
    return std::round(value * dpr) / dpr;
}

} // namespace

MapView::MapView(QQuickItem *parent)
    : QQuickItem(parent), m_cache(TileCache::shared()), m_fetcher(m_cache)
{
    setFlag(ItemHasContents);
    setClip(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setFiltersChildMouseEvents(true);
    m_view.centre = TileMath::project({0, 0});

    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { onAnimationStep(value.toDouble()); });
    connect(&m_animation, &QVariantAnimation::finished, this, &MapView::onAnimationFinished);

    m_wheelIdle.setSingleShot(true);
    m_wheelIdle.setInterval(WheelIdleMs);
    connect(&m_wheelIdle, &QTimer::timeout, this, [this] {
        const bool zooming = m_animation.state() == QAbstractAnimation::Running &&
                             m_plan.activity == MoveEndTracker::Wheel;
        if (!zooming)
            endActivity(MoveEndTracker::Wheel);
    });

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
    applyView({m_view.centre.x(), projected.y()}, m_view.zoom, m_view.bearing);
}

void MapView::setLongitude(double longitude)
{
    if (!std::isfinite(longitude))
        return;
    const QPointF projected = TileMath::project({0, TileMath::wrapLongitude(longitude)});
    applyView({projected.x(), m_view.centre.y()}, m_view.zoom, m_view.bearing);
}

void MapView::setZoom(double zoom)
{
    if (std::isfinite(zoom))
        applyView(m_view.centre, zoom, m_view.bearing);
}

void MapView::setBearing(double bearing)
{
    if (std::isfinite(bearing))
        applyView(m_view.centre, m_view.zoom, bearing);
}

void MapView::setMinimumZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom == m_minimumZoom)
        return;
    m_minimumZoom = std::max(0.0, zoom);
    m_maximumZoom = std::max(m_maximumZoom, m_minimumZoom);
    Q_EMIT zoomLimitsChanged();
    applyView(m_view.centre, m_view.zoom, m_view.bearing);
}

void MapView::setMaximumZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom == m_maximumZoom)
        return;
    m_maximumZoom = std::max(0.0, zoom);
    m_minimumZoom = std::min(m_minimumZoom, m_maximumZoom);
    Q_EMIT zoomLimitsChanged();
    applyView(m_view.centre, m_view.zoom, m_view.bearing);
}

void MapView::setMaximumTileLevel(int level)
{
    level = std::clamp(level, 0, 30);
    if (level == m_maximumTileLevel)
        return;
    m_maximumTileLevel = level;
    Q_EMIT maximumTileLevelChanged();
    polish();
}

void MapView::applyView(QPointF centre, double zoom, double bearing)
{
    zoom = std::clamp(zoom, m_minimumZoom, m_maximumZoom);
    centre = TileMath::wrapNormalised(centre);
    bearing = wrapBearing(bearing);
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

// Animation -----------------------------------------------------------------------------------

void MapView::animate(const Plan &plan, int durationMs, QEasingCurve::Type easing)
{
    beginActivity(plan.activity);
    if (m_animation.state() == QAbstractAnimation::Running && m_plan.activity == plan.activity) {
        m_animation.stop(); // the same activity goes on with the new plan
    } else {
        stopAnimation();
    }
    m_plan = plan;
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(easing);
    m_animation.start();
}

void MapView::stopAnimation()
{
    if (m_animation.state() != QAbstractAnimation::Running)
        return;
    m_animation.stop();
    if (m_plan.activity == MoveEndTracker::Wheel)
        m_wheelIdle.stop();
    endActivity(m_plan.activity);
}

void MapView::onAnimationStep(double progress)
{
    if (m_animation.state() != QAbstractAnimation::Running)
        return;
    const Plan &p = m_plan;
    const double zoom = p.fromZoom + (p.toZoom - p.fromZoom) * progress;
    const double bearing = p.fromBearing + bearingDelta(p.fromBearing, p.toBearing) * progress;
    if (p.aboutAnchor) {
        MapViewport next = m_view;
        next.zoom = std::clamp(zoom, m_minimumZoom, m_maximumZoom);
        next.bearing = bearing;
        applyView(next.centreFor(p.anchor, p.anchorScreen), zoom, bearing);
    } else {
        applyView(p.fromCentre + (p.toCentre - p.fromCentre) * progress, zoom, bearing);
    }
}

void MapView::onAnimationFinished()
{
    // The last step has been applied at progress 1; the end values are exact already.
    if (m_plan.activity == MoveEndTracker::Wheel && m_wheelIdle.isActive())
        return; // the burst may go on; the idle timer ends it
    endActivity(m_plan.activity);
}

void MapView::zoomAbout(QPointF screen, double toZoom, MoveEndTracker::Activity activity,
                        int durationMs)
{
    Plan plan;
    plan.activity = activity;
    plan.aboutAnchor = true;
    plan.fromZoom = m_view.zoom;
    plan.toZoom = std::clamp(toZoom, m_minimumZoom, m_maximumZoom);
    plan.fromBearing = plan.toBearing = m_view.bearing;
    plan.anchor = m_view.toNormalised(screen);
    plan.anchorScreen = screen;
    animate(plan, durationMs, QEasingCurve::OutCubic);
}

void MapView::panBy(QPointF screenOffset)
{
    // Successive key presses add up from where the running pan is heading.
    const bool going = m_animation.state() == QAbstractAnimation::Running &&
                       m_plan.activity == MoveEndTracker::GestureAnimation && !m_plan.aboutAnchor;
    MapViewport target = m_view;
    if (going) {
        target.centre = m_plan.toCentre;
        target.zoom = m_plan.toZoom;
    }
    Plan plan;
    plan.activity = MoveEndTracker::GestureAnimation;
    plan.fromCentre = m_view.centre;
    plan.toCentre = target.toNormalised(QPointF(width() / 2, height() / 2) + screenOffset);
    plan.fromZoom = m_view.zoom;
    plan.toZoom = target.zoom;
    plan.fromBearing = plan.toBearing = m_view.bearing;
    animate(plan, KeyMs, QEasingCurve::OutCubic);
}

void MapView::startFling(QPointF velocity)
{
    const double speed = std::hypot(velocity.x(), velocity.y());
    if (speed < FlingMinSpeed)
        return;
    if (speed > FlingMaxSpeed)
        velocity *= FlingMaxSpeed / speed;
    // An out-cubic curve starts at three times its mean speed: the fling leaves at the
    // pointer's speed and slows to a stop.
    const double seconds = 0.5 + 0.4 * std::min(1.0, speed / 3000.0);
    const QPointF travel = velocity * (seconds / 3.0);
    Plan plan;
    plan.activity = MoveEndTracker::Fling;
    plan.fromCentre = m_view.centre;
    plan.toCentre = m_view.centreFor(m_view.centre, QPointF(width() / 2, height() / 2) + travel);
    plan.fromZoom = plan.toZoom = m_view.zoom;
    plan.fromBearing = plan.toBearing = m_view.bearing;
    animate(plan, static_cast<int>(seconds * 1000), QEasingCurve::OutCubic);
}

// Controller -------------------------------------------------------------------------------------

void MapView::moveTo(double latitude, double longitude, double zoom)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return;
    if (!std::isfinite(zoom))
        zoom = m_view.zoom;
    zoom = std::clamp(zoom, m_minimumZoom, m_maximumZoom);
    const QPointF target = TileMath::project({latitude, longitude});

    QPointF delta = target - m_view.centre;
    delta.setX(delta.x() - std::round(delta.x()));
    const double pixels =
        std::hypot(delta.x(), delta.y()) * TileMath::worldSize(std::min(zoom, m_view.zoom));
    const double reach = 2.0 * std::max(width(), height());
    const bool shown = window() && isVisible() && width() > 0 && height() > 0;

    if (!shown || pixels > reach) {
        beginActivity(MoveEndTracker::ControllerMove);
        stopAnimation();
        applyView(target, zoom, m_view.bearing);
        endActivity(MoveEndTracker::ControllerMove);
        return;
    }
    Plan plan;
    plan.activity = MoveEndTracker::ControllerMove;
    plan.fromCentre = m_view.centre;
    plan.toCentre = m_view.centre + delta; // the short way round the world
    plan.fromZoom = m_view.zoom;
    plan.toZoom = zoom;
    plan.fromBearing = plan.toBearing = m_view.bearing;
    animate(plan, FlyMs, QEasingCurve::InOutCubic);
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

// Pointer input --------------------------------------------------------------------------------

void MapView::pressAt(QPointF position, qint64 timestamp)
{
    beginActivity(MoveEndTracker::Drag);
    stopAnimation(); // a press catches a fling or a flight
    m_pressed = true;
    m_dragging = false;
    m_pressPosition = position;
    m_dragAnchor = m_view.toNormalised(position);
    m_velocity.reset();
    m_velocity.addSample(timestamp, position);
}

void MapView::dragTo(QPointF position, qint64 timestamp)
{
    if (!m_pressed)
        return;
    if (!m_dragging) {
        const double distance = (position - m_pressPosition).manhattanLength();
        if (distance < QGuiApplication::styleHints()->startDragDistance())
            return;
        m_dragging = true;
    }
    m_velocity.addSample(timestamp, position);
    applyView(m_view.centreFor(m_dragAnchor, position), m_view.zoom, m_view.bearing);
}

void MapView::releaseAt(qint64 timestamp)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragging)
        startFling(m_velocity.velocity(timestamp));
    m_dragging = false;
    endActivity(MoveEndTracker::Drag);
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    forceActiveFocus(Qt::MouseFocusReason);
    pressAt(event->position(), static_cast<qint64>(event->timestamp()));
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event->position(), static_cast<qint64>(event->timestamp()));
    event->accept();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    releaseAt(static_cast<qint64>(event->timestamp()));
    event->accept();
}

bool MapView::childMouseEventFilter(QQuickItem *item, QEvent *event)
{
    // A press on a marker belongs to the marker (a tap opens it), but once the pointer moves
    // past the drag distance the map takes the pointer over and pans, as if the press had
    // been on the map.
    if (m_pressed || !event->isPointerEvent())
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
        event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF position = mapFromItem(item, mouse->position());
    const auto timestamp = static_cast<qint64>(mouse->timestamp());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_childPressed = mouse->button() == Qt::LeftButton;
        m_childPressPosition = position;
        m_childPressTime = timestamp;
        return false;
    case QEvent::MouseMove: {
        if (!m_childPressed)
            return false;
        const double distance = (position - m_childPressPosition).manhattanLength();
        if (distance < QGuiApplication::styleHints()->startDragDistance())
            return false;
        m_childPressed = false;
        pressAt(m_childPressPosition, m_childPressTime);
        mouse->setExclusiveGrabber(mouse->point(0), this);
        dragTo(position, timestamp);
        return true;
    }
    default:
        m_childPressed = false;
        return false;
    }
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const double step = event->modifiers().testFlag(Qt::ShiftModifier) ? -1.0 : 1.0;
    zoomAbout(event->position(), std::round(m_view.zoom) + step, MoveEndTracker::GestureAnimation,
              DoubleClickZoomMs);
    event->accept();
}

void MapView::mouseUngrabEvent()
{
    m_pressed = false;
    m_dragging = false;
    endActivity(MoveEndTracker::Drag);
}

void MapView::touchEvent(QTouchEvent *event)
{
    QList<QPointF> down;
    for (const QEventPoint &point : event->points()) {
        if (point.state() != QEventPoint::Released)
            down.append(point.position());
    }
    const auto timestamp = static_cast<qint64>(event->timestamp());

    if (down.size() != m_touchCount) {
        // The finger count changed: start over from where the fingers are now.
        if (m_pinching && down.size() < 2) {
            m_pinching = false;
            endActivity(MoveEndTracker::Pinch);
        }
        if (down.size() >= 2) {
            if (!m_pinching) {
                beginActivity(MoveEndTracker::Pinch);
                stopAnimation();
                m_pinching = true;
            }
            const QPointF span = down.at(1) - down.at(0);
            const QPointF middle = (down.at(0) + down.at(1)) / 2;
            m_pinchDistance = std::max(1.0, std::hypot(span.x(), span.y()));
            m_pinchAngle = std::atan2(span.y(), span.x()) * 180.0 / std::numbers::pi;
            m_pinchZoom = m_view.zoom;
            m_pinchBearing = m_view.bearing;
            m_pinchAnchor = m_view.toNormalised(middle);
            m_velocity.reset();
        } else if (down.size() == 1) {
            if (m_touchCount == 0) {
                pressAt(down.first(), timestamp);
            } else {
                // Back from a pinch to one finger: it drags on from here without a jump.
                m_pressed = true;
                m_dragging = true;
                m_dragAnchor = m_view.toNormalised(down.first());
                m_velocity.reset();
                m_velocity.addSample(timestamp, down.first());
            }
        } else {
            releaseAt(timestamp);
        }
        m_touchCount = static_cast<int>(down.size());
        event->accept();
        return;
    }

    if (m_pinching && down.size() >= 2) {
        const QPointF span = down.at(1) - down.at(0);
        const QPointF middle = (down.at(0) + down.at(1)) / 2;
        const double distance = std::max(1.0, std::hypot(span.x(), span.y()));
        const double angle = std::atan2(span.y(), span.x()) * 180.0 / std::numbers::pi;
        MapViewport next = m_view;
        next.zoom = std::clamp(m_pinchZoom + std::log2(distance / m_pinchDistance), m_minimumZoom,
                               m_maximumZoom);
        // Fingers turning clockwise turn the map clockwise, which lowers the bearing.
        next.bearing = wrapBearing(m_pinchBearing - (angle - m_pinchAngle));
        applyView(next.centreFor(m_pinchAnchor, middle), next.zoom, next.bearing);
    } else if (down.size() == 1) {
        dragTo(down.first(), timestamp);
    }
    event->accept();
}

void MapView::touchUngrabEvent()
{
    m_touchCount = 0;
    if (m_pinching) {
        m_pinching = false;
        endActivity(MoveEndTracker::Pinch);
    }
    mouseUngrabEvent();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) {
        event->ignore();
        return;
    }
    beginActivity(MoveEndTracker::Wheel);
    m_wheelIdle.start();
    const bool zooming = m_animation.state() == QAbstractAnimation::Running &&
                         m_plan.activity == MoveEndTracker::Wheel;
    const double from = zooming ? m_plan.toZoom : m_view.zoom;
    zoomAbout(event->position(), from + steps, MoveEndTracker::Wheel, WheelZoomMs);
    event->accept();
}

bool MapView::event(QEvent *event)
{
    if (event->type() != QEvent::NativeGesture)
        return QQuickItem::event(event);
    // Touchpad pinch and rotate on desktops.
    auto *gesture = static_cast<QNativeGestureEvent *>(event);
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        beginActivity(MoveEndTracker::Pinch);
        stopAnimation();
        break;
    case Qt::EndNativeGesture:
        endActivity(MoveEndTracker::Pinch);
        break;
    case Qt::ZoomNativeGesture: {
        MapViewport next = m_view;
        const QPointF anchor = m_view.toNormalised(gesture->position());
        next.zoom = std::clamp(m_view.zoom + std::log2(std::max(0.01, 1.0 + gesture->value())),
                               m_minimumZoom, m_maximumZoom);
        applyView(next.centreFor(anchor, gesture->position()), next.zoom, next.bearing);
        break;
    }
    case Qt::RotateNativeGesture: {
        MapViewport next = m_view;
        const QPointF anchor = m_view.toNormalised(gesture->position());
        next.bearing = wrapBearing(m_view.bearing - gesture->value());
        applyView(next.centreFor(anchor, gesture->position()), next.zoom, next.bearing);
        break;
    }
    default:
        return QQuickItem::event(event);
    }
    event->accept();
    return true;
}

void MapView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        panBy({-KeyPanPixels, 0});
        break;
    case Qt::Key_Right:
        panBy({KeyPanPixels, 0});
        break;
    case Qt::Key_Up:
        panBy({0, -KeyPanPixels});
        break;
    case Qt::Key_Down:
        panBy({0, KeyPanPixels});
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus: {
        const bool going = m_animation.state() == QAbstractAnimation::Running &&
                           m_plan.activity == MoveEndTracker::GestureAnimation;
        const double from = std::round(going ? m_plan.toZoom : m_view.zoom);
        const double step = event->key() == Qt::Key_Minus ? -1.0 : 1.0;
        zoomAbout(QPointF(width() / 2, height() / 2), from + step, MoveEndTracker::GestureAnimation,
                  KeyMs);
        break;
    }
    default:
        QQuickItem::keyPressEvent(event);
        return;
    }
    event->accept();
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

QRectF MapView::pieceRect(int column, int row, int level) const
{
    const QRectF rect = m_view.tileRect(column, row, level);
    if (m_view.bearing != 0)
        return rect;
    // Unturned, tile edges fall on whole device pixels so tiles stay sharp and meet without
    // seams; neighbours compute a shared edge from the same numbers.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const double cx = width() / 2, cy = height() / 2;
    const double left = snap(cx + rect.left(), dpr) - cx;
    const double top = snap(cy + rect.top(), dpr) - cy;
    const double right = snap(cx + rect.right(), dpr) - cx;
    const double bottom = snap(cy + rect.bottom(), dpr) - cy;
    return {left, top, right - left, bottom - top};
}

void MapView::updatePolish()
{
    m_pieces.clear();
    m_layerOpacity.clear();
    QSet<TileKey> pins;
    QList<TileFetcher::Request> wanted;

    const int level = TileMath::levelForZoom(m_view.zoom, m_maximumTileLevel);
    QList<TileUrlTemplate> sources;
    QList<QByteArray> agents;
    for (TileLayer *layer : std::as_const(m_layers)) {
        sources.append(layer->tileUrls());
        agents.append(layer->userAgent().toUtf8());
        m_layerOpacity.append(layer->opacity());
    }

    const QList<MapViewport::Tile> tiles =
        (isVisible() && !sources.isEmpty()) ? m_view.tiles(level, 1) : QList<MapViewport::Tile>();
    if (!tiles.isEmpty())
        ensureNetwork();

    for (const MapViewport::Tile &tile : tiles) {
        for (qsizetype i = 0; i < sources.size(); ++i) {
            if (sources.at(i).isEmpty() || m_layerOpacity.at(i) <= 0)
                continue;
            const TileKey key{sources.at(i).pattern(), tile.id};
            if (m_cache.contains(key))
                pins.insert(key);
            else
                wanted.append({key, sources.at(i).url(tile.id), agents.at(i)});
        }
    }

    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString &source = sources.at(i).pattern();
        if (source.isEmpty() || m_layerOpacity.at(i) <= 0)
            continue;
        const int layer = static_cast<int>(i);
        const auto add = [&](MapNode::Slot slot, const TileKey &key, const QImage &image,
                             QRectF target, QRectF from) {
            m_pieces.append({slot, key, image, target, from});
            pins.insert(key);
        };
        for (const MapViewport::Tile &tile : tiles) {
            if (!tile.inView)
                continue;
            const TileKey key{source, tile.id};
            const MapNode::Slot whole{layer, level, tile.column, tile.row(), -1};
            if (const QImage image = m_cache.find(key); !image.isNull()) {
                add(whole, key, image, pieceRect(tile.column, tile.row(), level), image.rect());
                continue;
            }
            // Stand-ins: the nearest cached ancestor, and the children where they are cached.
            TileKey ancestor;
            QImage ancestorImage;
            for (int up = 1; up <= level && ancestorImage.isNull(); ++up) {
                ancestor = {source, tile.id.ancestor(up)};
                ancestorImage = m_cache.find(ancestor);
            }
            const int up = ancestorImage.isNull() ? 0 : level - ancestor.tile.z;
            // The part of the ancestor that covers tile (x, y) of level z.
            const auto partOf = [&](int x, int y, int z) {
                const int levels = z - ancestor.tile.z;
                const double side = double(ancestorImage.width()) / (1 << levels);
                const int mask = (1 << levels) - 1;
                return QRectF((x & mask) * side, (y & mask) * side, side, side);
            };
            QImage children[4];
            bool anyChild = false;
            if (level < 30) {
                for (int q = 0; q < 4; ++q) {
                    children[q] = m_cache.find({source, tile.id.child(q)});
                    anyChild = anyChild || !children[q].isNull();
                }
            }
            if (!anyChild) {
                if (up > 0)
                    add(whole, ancestor, ancestorImage, pieceRect(tile.column, tile.row(), level),
                        partOf(tile.id.x, tile.id.y, level));
                continue;
            }
            for (int q = 0; q < 4; ++q) {
                const TileId child = tile.id.child(q);
                const int column = 2 * tile.column + (q & 1);
                const MapNode::Slot part{layer, level, tile.column, tile.row(), q};
                const QRectF target = pieceRect(column, child.y, level + 1);
                if (!children[q].isNull())
                    add(part, {source, child}, children[q], target, children[q].rect());
                else if (up > 0)
                    add(part, ancestor, ancestorImage, target, partOf(child.x, child.y, level + 1));
            }
        }
    }

    for (const TileKey &key : std::as_const(pins)) {
        if (!m_pinned.contains(key))
            m_cache.pin(key);
    }
    for (const TileKey &key : std::as_const(m_pinned)) {
        if (!pins.contains(key))
            m_cache.unpin(key);
    }
    m_pinned = pins;

    m_fetcher.setWanted(wanted, level);
    update();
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
    node->sync(window(), m_pieces, m_layerOpacity);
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
    marker->setPosition({snap(point.x(), dpr), snap(point.y(), dpr)});
}

void MapView::placeMarkers()
{
    const QList<QQuickItem *> children = childItems();
    for (QQuickItem *child : children) {
        if (auto *marker = qobject_cast<MapMarker *>(child))
            placeMarker(marker);
    }
}
