#pragma once

#include "MoveEndTracker.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointF>
#include <QVariantAnimation>

class MapMotionTarget;

// Moves a map view smoothly from where it is to a new centre, zoom and bearing, one motion at a
// time. A motion is one activity of the view's movement: it begins when the motion starts and
// ends when it arrives or is stopped. A motion of the activity that is running takes over from
// where the view is without ending it, so a burst of steps stays one movement; a motion of
// another activity stops the running one.
class MapAnimator : public QObject {
    Q_OBJECT
public:
    // How long an animated moveTo flies.
    static constexpr int FlyMs = 500;

    struct Motion {
        MoveEndTracker::Activity activity = MoveEndTracker::GestureAnimation;
        // Zooming about a point keeps `anchor` (normalised) under `anchorScreen` at every step;
        // otherwise the centre moves straight from one end to the other.
        bool aboutAnchor = false;
        QPointF fromCentre, toCentre;
        double fromZoom = 0, toZoom = 0;
        double fromBearing = 0, toBearing = 0; // turning the short way round
        QPointF anchor, anchorScreen;
    };

    explicit MapAnimator(MapMotionTarget &map, QObject *parent = nullptr);

    // Centres the view on `centre` (normalised) at `zoom`: flying when the target is near
    // (within two view sizes at the smaller of the two zooms), at once when it is far or the view
    // is not `shown`. Either way as the activity ControllerMove.
    void moveTo(QPointF centre, double zoom, bool shown);
    // Zooms to `zoom` (clamped) keeping the point under `screen` where it is.
    void zoomAbout(QPointF screen, double zoom, MoveEndTracker::Activity activity, int durationMs);
    // Moves the centre to `centre`, zoom and bearing staying, fast at first and slowing to a stop.
    void panTo(QPointF centre, MoveEndTracker::Activity activity, int durationMs);

    void run(const Motion &motion, int durationMs, QEasingCurve::Type easing);
    // Stops where the view is now and ends the motion's activity.
    void stop();

    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }
    bool isRunning(MoveEndTracker::Activity activity) const
    {
        return isRunning() && m_motion.activity == activity;
    }
    // The running motion (or the last one), which says where the view is heading.
    const Motion &motion() const { return m_motion; }

private:
    void step(double progress);
    void finish();

    MapMotionTarget &m_map;
    QVariantAnimation m_animation;
    Motion m_motion;
};
