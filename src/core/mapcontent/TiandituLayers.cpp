#include "TiandituLayers.h"

#include "base/AppConfig.h"

#include <QCoreApplication>
#include <QUrl>

TiandituLayers::TiandituLayers(QObject *parent) : QObject(parent)
{}

QString TiandituLayers::urlTemplate(const QString &layer, const QString &hostPattern,
                                    const QString &key)
{
    const auto encoded = [](const QString &text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    return QStringLiteral("http://") + hostPattern + QStringLiteral("/DataServer?T=") +
           encoded(layer) + QStringLiteral("&x={x}&y={y}&l={z}&tk=") + encoded(key);
}

QStringList TiandituLayers::layerCodes(bool satellite)
{
    if (satellite)
        return {QString::fromLatin1(SatelliteBase), QString::fromLatin1(SatelliteAnnotation)};
    return {QString::fromLatin1(VectorBase), QString::fromLatin1(VectorAnnotation)};
}

QStringList TiandituLayers::subdomainNames()
{
    QStringList names;
    for (int i = 0; i < 8; ++i)
        names.append(QString::number(i));
    return names;
}

QString TiandituLayers::userAgent(const QString &applicationId)
{
    QString version = QCoreApplication::applicationVersion();
    // Test programs and tools do not name a version; the build's own is the truth there.
    if (version.isEmpty())
        version = QStringLiteral(ZEROZIZ_VERSION);
    return QStringLiteral("%1/%2 (%3)")
        .arg(QString::fromLatin1(ProductName), version, applicationId);
}

QString TiandituLayers::tileKey() const
{
    return AppConfig::current().tileKey;
}

QString TiandituLayers::tileHost() const
{
    return AppConfig::current().tileHost;
}

QString TiandituLayers::homeUserAgent() const
{
    return userAgent(QString::fromLatin1(HomeApplicationId));
}

QString TiandituLayers::pickerUserAgent() const
{
    return userAgent(QString::fromLatin1(PickerApplicationId));
}
