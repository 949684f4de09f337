#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The width breakpoints: phone below 600, tablet from 600 up to 1100,
// desktop from 1100 up (logical pixels).
class ResponsiveLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double contentMaxWidth READ contentMaxWidth CONSTANT)
public:
    static constexpr double TabletWidth = 600;
    static constexpr double DesktopWidth = 1100;
    // The widest that ResponsiveContainer lets content grow on tablet and desktop.
    static constexpr double ContentMaxWidth = 600;

    explicit ResponsiveLayout(QObject *parent = nullptr) : QObject(parent) {}

    static double contentMaxWidth() { return ContentMaxWidth; }

    Q_INVOKABLE static bool isTablet(double width)
    {
        return width >= TabletWidth && width < DesktopWidth;
    }
    Q_INVOKABLE static bool isDesktop(double width) { return width >= DesktopWidth; }
    Q_INVOKABLE static bool isPhone(double width) { return width < TabletWidth; }
};
