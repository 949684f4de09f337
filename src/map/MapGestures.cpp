#include "MapGestures.h"

#include "MapAnimator.h"
#include "MapMotionTarget.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double startDragDistance()
{
    return QGuiApplication::styleHints()->startDragDistance();
}

} // namespace

MapGestures::MapGestures(MapMotionTarget &map, MapAnimator &animator)
    : m_map(map), m_animator(animator)
{
    m_wheelIdle.setSingleShot(true);
    m_wheelIdle.setInterval(WheelIdleMs);
    QObject::connect(&m_wheelIdle, &QTimer::timeout, &m_wheelIdle,
                     [this] { m_map.endActivity(MoveEndTracker::Wheel); });
}

QPointF MapGestures::centreOfView() const
{
    const QSizeF size = m_map.viewport().size;
    return {size.width() / 2, size.height() / 2};
}

void MapGestures::interrupt()
{
    m_wheelIdle.stop();
    m_map.endActivity(MoveEndTracker::Wheel);
    m_animator.stop();
}

// Drag and fling --------------------------------------------------------------------------------

void MapGestures::pressAt(QPointF position, qint64 timestamp)
{
    m_map.beginActivity(MoveEndTracker::Drag);
    interrupt(); // a press catches a fling or a flight
    m_pressed = true;
    m_dragging = false;
    m_pressPosition = position;
    m_dragAnchor = m_map.viewport().toNormalised(position);
    m_velocity.reset();
    m_velocity.addSample(timestamp, position);
}

void MapGestures::dragTo(QPointF position, qint64 timestamp)
{
    if (!m_pressed)
        return;
    if (!m_dragging) {
        if ((position - m_pressPosition).manhattanLength() < startDragDistance())
            return;
        m_dragging = true;
    }
    m_velocity.addSample(timestamp, position);
    const MapViewport &view = m_map.viewport();
    m_map.setView(view.centreFor(m_dragAnchor, position), view.zoom, view.bearing);
}

void MapGestures::releaseAt(qint64 timestamp)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragging)
        fling(m_velocity.velocity(timestamp));
    m_dragging = false;
    m_map.endActivity(MoveEndTracker::Drag);
}

void MapGestures::fling(QPointF velocity)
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
    const MapViewport &view = m_map.viewport();
    m_animator.panTo(view.centreFor(view.centre, centreOfView() + travel), MoveEndTracker::Fling,
                     static_cast<int>(seconds * 1000));
}

bool MapGestures::mousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    pressAt(event->position(), static_cast<qint64>(event->timestamp()));
    return true;
}

bool MapGestures::mouseMove(QMouseEvent *event)
{
    dragTo(event->position(), static_cast<qint64>(event->timestamp()));
    return true;
}

bool MapGestures::mouseRelease(QMouseEvent *event)
{
    releaseAt(static_cast<qint64>(event->timestamp()));
    return true;
}

void MapGestures::mouseUngrab()
{
    m_pressed = false;
    m_dragging = false;
    m_map.endActivity(MoveEndTracker::Drag);
}

bool MapGestures::childMouse(QMouseEvent *event, QPointF position)
{
    if (m_pressed)
        return false;
    const auto timestamp = static_cast<qint64>(event->timestamp());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_childPressed = event->button() == Qt::LeftButton;
        m_childPressPosition = position;
        m_childPressTime = timestamp;
        return false;
    case QEvent::MouseMove:
        if (!m_childPressed ||
            (position - m_childPressPosition).manhattanLength() < startDragDistance())
            return false;
        m_childPressed = false;
        pressAt(m_childPressPosition, m_childPressTime);
        dragTo(position, timestamp);
        return true;
    default:
        m_childPressed = false;
        return false;
    }
}

// Zooming with the mouse ------------------------------------------------------------------------

bool MapGestures::mouseDoubleClick(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const double step = event->modifiers().testFlag(Qt::ShiftModifier) ? -1.0 : 1.0;
    m_animator.zoomAbout(event->position(), std::round(m_map.viewport().zoom) + step,
                         MoveEndTracker::GestureAnimation, DoubleClickZoomMs);
    return true;
}

bool MapGestures::wheel(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return false;
    // The burst is the movement; each step is a zoom that adds up from where the running one
    // is heading.
    m_map.beginActivity(MoveEndTracker::Wheel);
    m_wheelIdle.start();
    const bool zooming =
        m_animator.isRunning(MoveEndTracker::GestureAnimation) && m_animator.motion().aboutAnchor;
    const double from = zooming ? m_animator.motion().toZoom : m_map.viewport().zoom;
    m_animator.zoomAbout(event->position(), from + steps, MoveEndTracker::GestureAnimation,
                         WheelZoomMs);
    return true;
}

// Two fingers -----------------------------------------------------------------------------------

bool MapGestures::touch(QTouchEvent *event)
{
    QList<QPointF> down;
    for (const QEventPoint &point : event->points()) {
        if (point.state() != QEventPoint::Released)
            down.append(point.position());
    }
    const auto timestamp = static_cast<qint64>(event->timestamp());
    const MapViewport &view = m_map.viewport();

    if (down.size() != m_touchCount) {
        // The finger count changed: start over from where the fingers are now.
        if (m_pinching && down.size() < 2) {
            m_pinching = false;
            m_map.endActivity(MoveEndTracker::Pinch);
        }
        if (down.size() >= 2) {
            if (!m_pinching) {
                m_map.beginActivity(MoveEndTracker::Pinch);
                interrupt();
                m_pinching = true;
            }
            const QPointF span = down.at(1) - down.at(0);
            const QPointF middle = (down.at(0) + down.at(1)) / 2;
            m_pinchDistance = std::max(1.0, std::hypot(span.x(), span.y()));
            m_pinchAngle = std::atan2(span.y(), span.x()) * 180.0 / std::numbers::pi;
            m_pinchZoom = view.zoom;
            m_pinchBearing = view.bearing;
            m_pinchAnchor = view.toNormalised(middle);
            m_velocity.reset();
        } else if (down.size() == 1) {
            if (m_touchCount == 0) {
                pressAt(down.first(), timestamp);
            } else {
                // Back from a pinch to one finger: it drags on from here without a jump.
                m_pressed = true;
                m_dragging = true;
                m_dragAnchor = view.toNormalised(down.first());
                m_velocity.reset();
                m_velocity.addSample(timestamp, down.first());
            }
        } else {
            releaseAt(timestamp);
        }
        m_touchCount = static_cast<int>(down.size());
        return true;
    }

    if (m_pinching && down.size() >= 2) {
        const QPointF span = down.at(1) - down.at(0);
        const QPointF middle = (down.at(0) + down.at(1)) / 2;
        const double distance = std::max(1.0, std::hypot(span.x(), span.y()));
        const double angle = std::atan2(span.y(), span.x()) * 180.0 / std::numbers::pi;
        MapViewport next = view;
        next.zoom = m_map.clampZoom(m_pinchZoom + std::log2(distance / m_pinchDistance));
        // Fingers turning clockwise turn the map clockwise, which lowers the bearing.
        next.bearing = MapViewport::wrapBearing(m_pinchBearing - (angle - m_pinchAngle));
        m_map.setView(next.centreFor(m_pinchAnchor, middle), next.zoom, next.bearing);
    } else if (down.size() == 1) {
        dragTo(down.first(), timestamp);
    }
    return true;
}

void MapGestures::touchUngrab()
{
    m_touchCount = 0;
    if (m_pinching) {
        m_pinching = false;
        m_map.endActivity(MoveEndTracker::Pinch);
    }
    mouseUngrab();
}

bool MapGestures::nativeGesture(QNativeGestureEvent *event)
{
    // Touchpad pinch and rotate on desktops.
    const MapViewport &view = m_map.viewport();
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        m_map.beginActivity(MoveEndTracker::Pinch);
        interrupt();
        return true;
    case Qt::EndNativeGesture:
        m_map.endActivity(MoveEndTracker::Pinch);
        return true;
    case Qt::ZoomNativeGesture: {
        MapViewport next = view;
        const QPointF anchor = view.toNormalised(event->position());
        next.zoom = m_map.clampZoom(view.zoom + std::log2(std::max(0.01, 1.0 + event->value())));
        m_map.setView(next.centreFor(anchor, event->position()), next.zoom, next.bearing);
        return true;
    }
    case Qt::RotateNativeGesture: {
        MapViewport next = view;
        const QPointF anchor = view.toNormalised(event->position());
        next.bearing = MapViewport::wrapBearing(view.bearing - event->value());
        m_map.setView(next.centreFor(anchor, event->position()), next.zoom, next.bearing);
        return true;
    }
    default:
        return false;
    }
}

// Keys ------------------------------------------------------------------------------------------

void MapGestures::panBy(QPointF screenOffset)
{
    // Successive key presses add up from where the running pan is heading.
    const bool going =
        m_animator.isRunning(MoveEndTracker::GestureAnimation) && !m_animator.motion().aboutAnchor;
    MapViewport target = m_map.viewport();
    if (going) {
        target.centre = m_animator.motion().toCentre;
        target.zoom = m_animator.motion().toZoom;
    }
    m_animator.panTo(target.toNormalised(centreOfView() + screenOffset),
                     MoveEndTracker::GestureAnimation, KeyMs);
}

bool MapGestures::key(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        panBy({-KeyPanPixels, 0});
        return true;
    case Qt::Key_Right:
        panBy({KeyPanPixels, 0});
        return true;
    case Qt::Key_Up:
        panBy({0, -KeyPanPixels});
        return true;
    case Qt::Key_Down:
        panBy({0, KeyPanPixels});
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus: {
        const bool going = m_animator.isRunning(MoveEndTracker::GestureAnimation);
        const double from = std::round(going ? m_animator.motion().toZoom : m_map.viewport().zoom);
        const double step = event->key() == Qt::Key_Minus ? -1.0 : 1.0;
        m_animator.zoomAbout(centreOfView(), from + step, MoveEndTracker::GestureAnimation, KeyMs);
        return true;
    }
    default:
        return false;
    }
}
