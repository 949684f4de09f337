#include "MoveEndTracker.h"

void MoveEndTracker::begin(Activity activity)
{
    if (m_active == 0) {
        m_changed = false;
        m_byUser = false;
    }
    m_active |= activity;
    if (activity != ControllerMove)
        m_byUser = true;
}

bool MoveEndTracker::end(Activity activity)
{
    if ((m_active & activity) == 0)
        return false;
    m_active &= ~activity;
    if (m_active != 0 || !m_changed)
        return false;
    m_endedByUser = m_byUser;
    m_changed = false;
    return true;
}

void MoveEndTracker::viewChanged()
{
    if (m_active != 0)
        m_changed = true;
}
