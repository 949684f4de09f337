#include "RequestLog.h"

void RequestLog::append(const ApiRequest &request)
{
    // Bounded so that a long demo session cannot grow without end; tests
    // clear the log long before this.
    constexpr qsizetype MaxEntries = 20000;
    if (m_entries.size() >= MaxEntries)
        m_entries.removeFirst();
    m_entries.append(request.toJson());
}
