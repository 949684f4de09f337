#include "MapAnimator.h"

#include "MapMotionTarget.h"
#include "TileMath.h"

#include <algorithm>
#include <cmath>

namespace {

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

} // namespace

MapAnimator::MapAnimator(MapMotionTarget &map, QObject *parent) : QObject(parent), m_map(map)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { step(value.toDouble()); });
    connect(&m_animation, &QVariantAnimation::finished, this, &MapAnimator::finish);
}

void MapAnimator::moveTo(QPointF centre, double zoom, bool shown)
{
    const MapViewport &view = m_map.viewport();
    QPointF delta = centre - view.centre;
    delta.setX(delta.x() - std::round(delta.x()));
    const double pixels =
        std::hypot(delta.x(), delta.y()) * TileMath::worldSize(std::min(zoom, view.zoom));
    const double reach = 2.0 * std::max(view.size.width(), view.size.height());

    if (!shown || pixels > reach) {
        m_map.beginActivity(MoveEndTracker::ControllerMove);
        stop();
        m_map.setView(centre, zoom, view.bearing);
        m_map.endActivity(MoveEndTracker::ControllerMove);
        return;
    }
    Motion motion;
    motion.activity = MoveEndTracker::ControllerMove;
    motion.fromCentre = view.centre;
    motion.toCentre = view.centre + delta; // the short way round the world
    motion.fromZoom = view.zoom;
    motion.toZoom = zoom;
    motion.fromBearing = motion.toBearing = view.bearing;
    run(motion, FlyMs, QEasingCurve::InOutCubic);
}

void MapAnimator::zoomAbout(QPointF screen, double zoom, MoveEndTracker::Activity activity,
                            int durationMs)
{
    const MapViewport &view = m_map.viewport();
    Motion motion;
    motion.activity = activity;
    motion.aboutAnchor = true;
    motion.fromZoom = view.zoom;
    motion.toZoom = m_map.clampZoom(zoom);
    motion.fromBearing = motion.toBearing = view.bearing;
    motion.anchor = view.toNormalised(screen);
    motion.anchorScreen = screen;
    run(motion, durationMs, QEasingCurve::OutCubic);
}

void MapAnimator::panTo(QPointF centre, MoveEndTracker::Activity activity, int durationMs)
{
    const MapViewport &view = m_map.viewport();
    Motion motion;
    motion.activity = activity;
    motion.fromCentre = view.centre;
    motion.toCentre = centre;
    motion.fromZoom = motion.toZoom = view.zoom;
    motion.fromBearing = motion.toBearing = view.bearing;
    run(motion, durationMs, QEasingCurve::OutCubic);
}

void MapAnimator::run(const Motion &motion, int durationMs, QEasingCurve::Type easing)
{
    m_map.beginActivity(motion.activity);
    if (isRunning(motion.activity))
        m_animation.stop(); // the same activity goes on with the new motion
    else
        stop();
    m_motion = motion;
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(easing);
    m_animation.start();
}

void MapAnimator::stop()
{
    if (!isRunning())
        return;
    m_animation.stop();
    m_map.endActivity(m_motion.activity);
}

void MapAnimator::step(double progress)
{
    if (!isRunning())
        return;
    const Motion &m = m_motion;
    const double zoom = m.fromZoom + (m.toZoom - m.fromZoom) * progress;
    const double bearing = m.fromBearing + bearingDelta(m.fromBearing, m.toBearing) * progress;
    if (m.aboutAnchor) {
        MapViewport next = m_map.viewport();
        next.zoom = m_map.clampZoom(zoom);
        next.bearing = bearing;
        m_map.setView(next.centreFor(m.anchor, m.anchorScreen), zoom, bearing);
    } else {
        m_map.setView(m.fromCentre + (m.toCentre - m.fromCentre) * progress, zoom, bearing);
    }
}

void MapAnimator::finish()
{
    // The last step has been applied at progress 1; the end values are exact already.
    m_map.endActivity(m_motion.activity);
}
