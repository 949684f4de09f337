#include "GeoText.h"

#include <QLocale>

#include <cmath>

namespace GeoText {

QString shortest(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Negative zero would read back as zero anyway; write it without a sign.
    if (value == 0.0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString shortestWithPoint(double value)
{
    QString text = shortest(value);
    if (!text.isEmpty() && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString sixDecimals(double value)
{
    if (!std::isfinite(value))
        return QString();
    QString text = QString::number(value, 'f', 6);
    // A tiny negative value rounds to zero; "-0.000000" would read as a place of its own.
    if (text == QLatin1String("-0.000000"))
        text.remove(0, 1);
    return text;
}

QString positionLine(double latitude, double longitude)
{
    return shortestWithPoint(latitude) + QStringLiteral(", ") + shortestWithPoint(longitude);
}

QString coordinatesLine(double latitude, double longitude)
{
    return sixDecimals(latitude) + QStringLiteral(", ") + sixDecimals(longitude);
}

} // namespace GeoText
