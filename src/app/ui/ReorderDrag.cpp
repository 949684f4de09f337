#include "ReorderDrag.h"

#include <algorithm>
#include <cmath>

int ReorderDrag::dropPlace(int from, double offset, double lineHeight, int count)
{
    if (count <= 0)
        return -1;
    const int start = std::clamp(from, 0, count - 1);
    if (!(lineHeight > 0) || !std::isfinite(offset))
        return start;
    // Half a line is enough to change places, in either direction alike.
    const double lines = std::round(offset / lineHeight);
    const double place = std::clamp(double(start) + lines, 0.0, double(count - 1));
    return int(place);
}

int ReorderDrag::reportedIndex(int from, int place)
{
    return place > from ? place + 1 : place;
}
