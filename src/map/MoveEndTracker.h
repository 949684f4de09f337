#pragma once

// Turns the overlapping activities that move a map (a drag, the fling after it, a burst of
// wheel steps, a pinch, an animation) into one "move ended" per movement: a movement starts
// when the first activity begins and ends when the last one is over; it is reported only if
// the view changed meanwhile, so a click that moves nothing reports nothing.
//
// Whoever hands one activity over to the next (a released drag turning into a fling) begins
// the next before ending the first, so the movement does not end in between.
class MoveEndTracker {
public:
    enum Activity {
        Drag = 1 << 0,
        Fling = 1 << 1,
        Wheel = 1 << 2,
        Pinch = 1 << 3,
        GestureAnimation = 1 << 4, // double-click, keys
        ControllerMove = 1 << 5,   // moveTo
    };

    void begin(Activity activity);
    // True when this ended a movement that changed the view: the caller reports it then.
    bool end(Activity activity);
    void viewChanged();

    bool isActive(Activity activity) const { return (m_active & activity) != 0; }
    bool isMoving() const { return m_active != 0; }
    // Whether the movement that ended last had a user's gesture in it, and not only
    // controller moves.
    bool endedByUser() const { return m_endedByUser; }

private:
    int m_active = 0;
    bool m_changed = false;
    bool m_byUser = false;
    bool m_endedByUser = false;
};
