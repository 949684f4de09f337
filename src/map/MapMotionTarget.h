#pragma once

#include "MapViewport.h"
#include "MoveEndTracker.h"

#include <QPointF>

// The map view as its gesture handling and its animator see it: what it shows, a way to show
// something else, and the activities that make up a movement, so that the view can report one
// move-end per movement whoever moved it.
class MapMotionTarget {
public:
    virtual const MapViewport &viewport() const = 0;
    // The zoom within the view's limits.
    virtual double clampZoom(double zoom) const = 0;
    // Shows the view at a centre (normalised), zoom and bearing: the zoom is clamped, the centre
    // wrapped into the world and the bearing into 0..360.
    virtual void setView(QPointF centre, double zoom, double bearing) = 0;
    virtual void beginActivity(MoveEndTracker::Activity activity) = 0;
    virtual void endActivity(MoveEndTracker::Activity activity) = 0;

protected:
    ~MapMotionTarget() = default;
};
