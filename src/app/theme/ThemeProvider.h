#pragma once

#include "platform/AppSettings.h"
#include "theme/AppColorScheme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SystemAppearance;
class QQmlEngine;
class QJSEngine;

// The colour theme mode (system, light, dark), persisted as "theme_mode"
// 0/1/2, and the colour scheme that follows from it. Setting the mode
// notifies all three; a change of the system's preference notifies the two
// that follow it while the mode is system.
class ThemeProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY isDarkModeChanged)
    // The scheme in force now, and both, for previews and cross-fades.
    Q_PROPERTY(AppColorScheme colors READ colors NOTIFY colorsChanged)
    Q_PROPERTY(AppColorScheme lightColors READ lightColors CONSTANT)
    Q_PROPERTY(AppColorScheme darkColors READ darkColors CONSTANT)
    // The typeface every text style uses.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
public:
    enum Mode { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(Mode)

    // `appearance` tells the operating system's preference; not owned.
    explicit ThemeProvider(SystemAppearance *appearance, QObject *parent = nullptr);
    ~ThemeProvider() override;

    static ThemeProvider *create(QQmlEngine *, QJSEngine *);
    static void setInstance(ThemeProvider *instance);

    int themeMode() const { return m_mode; }
    bool isDarkMode() const;
    AppColorScheme colors() const;
    AppColorScheme lightColors() const;
    AppColorScheme darkColors() const;
    QString fontFamily() const;

    Q_INVOKABLE void toggleTheme(bool isDark);

Q_SIGNALS:
    void themeModeChanged();
    void isDarkModeChanged();
    void colorsChanged();
    void loaded();

private:
    void loadTheme();
    void notifyMode();
    void notifyLook();

    SystemAppearance *m_appearance;
    AppSettings m_settings;
    int m_mode = System;
    // Set by toggleTheme, so a stored mode read afterwards cannot undo the choice.
    bool m_toggled = false;
};
