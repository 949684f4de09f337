#include "AppPalette.h"

AppPalette::AppPalette(QObject *parent) : QObject(parent)
{}

void AppPalette::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
}

AppColorScheme AppPalette::colors() const
{
    return m_dark ? AppColorScheme::dark() : AppColorScheme::light();
}

AppColorScheme AppPalette::light() const
{
    return AppColorScheme::light();
}
