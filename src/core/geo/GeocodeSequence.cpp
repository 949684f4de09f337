#include "GeocodeSequence.h"

int GeocodeSequence::begin(double latitude, double longitude)
{
    const int ticket = m_next++;
    m_asked.insert(ticket, GeoPoint{latitude, longitude});
    return ticket;
}

bool GeocodeSequence::accept(int ticket, double latitude, double longitude)
{
    const auto asked = m_asked.constFind(ticket);
    if (ticket <= m_shown || asked == m_asked.cend())
        return false;
    // Exact comparison: the page asks for the very numbers it holds as its position.
    if (asked->latitude != latitude || asked->longitude != longitude)
        return false;
    m_shown = ticket;
    // Older tickets can never be accepted any more.
    m_asked.removeIf([ticket](const auto &entry) { return entry.key() <= ticket; });
    return true;
}
