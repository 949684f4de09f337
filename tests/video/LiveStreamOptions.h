#pragma once

#include "live/LiveStream.h"

#include <QVariantMap>

// The live view's stream options exactly as its page opens the stream with them.
inline QVariantMap liveStreamOptions()
{
    return LiveStream::streamOptions();
}
