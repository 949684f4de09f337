#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How a state word reads at a glance: good (green), needs attention (red) or
// offline (grey). The readers of a record decide the level; only the theme
// turns a level into a colour (AppColorScheme::statusColor), so nothing that
// reads records knows which theme is shown. QML: `StatusLevel.Good`.
namespace StatusLevel {
Q_NAMESPACE
QML_ELEMENT

enum Level {
    Good,
    Attention,
    Offline,
};
Q_ENUM_NS(Level)

} // namespace StatusLevel
