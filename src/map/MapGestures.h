#pragma once

#include "MoveEndTracker.h"
#include "VelocityTracker.h"

#include <QPointF>
#include <QTimer>

class MapAnimator;
class MapMotionTarget;
class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QTouchEvent;
class QWheelEvent;

// The standard gestures of a map view, turned into its movements:
// - a drag pans, and a release while the pointer still moves flings the map on, slowing down;
// - the wheel zooms about the cursor, a burst of steps adding up to one movement;
// - a double-click zooms in to the next whole level about the point (with Shift, out);
// - two fingers, or a touchpad, zoom and turn the map about their middle;
// - the arrow keys pan, and plus and minus zoom about the centre, steps adding up;
// - a press catches a running fling or flight.
// A press on a marker stays the marker's (a tap opens it) until the pointer moves past the drag
// distance; then the map takes over and pans, as if the press had been on the map.
//
// Each gesture is an activity of the view's movement, so the view reports one move-end for it.
// The handlers return whether they used the event.
class MapGestures {
public:
    static constexpr int WheelIdleMs = 250;
    static constexpr double FlingMinSpeed = 250.0; // pixels per second
    static constexpr double FlingMaxSpeed = 8000.0;
    static constexpr int WheelZoomMs = 200;
    static constexpr int DoubleClickZoomMs = 300;
    static constexpr int KeyMs = 250;
    static constexpr double KeyPanPixels = 128;

    MapGestures(MapMotionTarget &map, MapAnimator &animator);

    bool mousePress(QMouseEvent *event);
    bool mouseMove(QMouseEvent *event);
    bool mouseRelease(QMouseEvent *event);
    bool mouseDoubleClick(QMouseEvent *event);
    void mouseUngrab();
    bool touch(QTouchEvent *event);
    void touchUngrab();
    // A mouse event on a child of the view, `position` in the view's coordinates: true when the
    // map takes the pointer over from the child, which its owner then grabs for the map.
    bool childMouse(QMouseEvent *event, QPointF position);
    bool wheel(QWheelEvent *event);
    bool nativeGesture(QNativeGestureEvent *event);
    bool key(QKeyEvent *event);

private:
    void pressAt(QPointF position, qint64 timestamp);
    void dragTo(QPointF position, qint64 timestamp);
    void releaseAt(qint64 timestamp);
    void fling(QPointF velocity);
    void panBy(QPointF screenOffset);
    // Stops what moves the map before a new gesture takes it.
    void interrupt();
    QPointF centreOfView() const;

    MapMotionTarget &m_map;
    MapAnimator &m_animator;
    QTimer m_wheelIdle;

    bool m_childPressed = false;
    QPointF m_childPressPosition;
    qint64 m_childPressTime = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPosition;
    QPointF m_dragAnchor;
    VelocityTracker m_velocity;

    bool m_pinching = false;
    double m_pinchDistance = 0;
    double m_pinchAngle = 0;
    double m_pinchZoom = 0;
    double m_pinchBearing = 0;
    QPointF m_pinchAnchor;
    int m_touchCount = 0;
};
