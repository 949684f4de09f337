#pragma once

#include "theme/AppColorScheme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colours screens and widgets paint with: the scheme of the theme the window shows,
// e.g. `AppPalette.colors.formCard`, and a state word's colour by its level,
// `AppPalette.colors.statusColor(model.signalLevel)` (through `colors`, so that the
// binding follows a change of theme). No screen writes a colour value itself.
//
// The window sets `dark`. It trails ThemeProvider on purpose: on a change of theme the
// window first photographs the old look for its cross-fade, and only then shows the new
// one, so everything on screen must change colour at that moment and not before. One per
// QML engine; until a window sets it, the light scheme.
class AppPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ isDark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(AppColorScheme colors READ colors NOTIFY darkChanged)
    // For the pages that keep the light look in both themes (registration).
    Q_PROPERTY(AppColorScheme light READ light CONSTANT)
public:
    explicit AppPalette(QObject *parent = nullptr);

    bool isDark() const { return m_dark; }
    void setDark(bool dark);
    AppColorScheme colors() const;
    AppColorScheme light() const;

Q_SIGNALS:
    void darkChanged();

private:
    bool m_dark = false;
};
