#pragma once

#include <QLoggingCategory>

// The debug log: plain lines for the developer, one category per area named
// "zeroziz.<area>" and defined with ZZ_LOGGING_CATEGORY. Debug lines are on by
// default in a debug build and off in a release build; QT_LOGGING_RULES (for
// example "zeroziz.map.debug=false") still turns any category on or off.
// Warnings are written in every build.
#ifdef ZEROZIZ_DEBUG_LOG
#define ZZ_DEBUG_LOG_DEFAULT QtDebugMsg
#else
#define ZZ_DEBUG_LOG_DEFAULT QtInfoMsg
#endif

#define ZZ_LOGGING_CATEGORY(name, id) Q_LOGGING_CATEGORY(name, id, ZZ_DEBUG_LOG_DEFAULT)
