#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The Tianditu tile service as our maps use it: the tile addresses, the layer codes of the
// two map styles, the subdomains the tile servers are spread over, and the User-Agent each
// tile request carries. The host pattern and the key come from the deployment's settings.
class TiandituLayers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The configured tile key and host pattern (with {s}), read when the settings were set.
    Q_PROPERTY(QString tileKey READ tileKey CONSTANT)
    Q_PROPERTY(QString tileHost READ tileHost CONSTANT)
    Q_PROPERTY(QStringList subdomains READ subdomains CONSTANT)
    // The User-Agent of the home maps' tiles and of the location picker's.
    Q_PROPERTY(QString homeUserAgent READ homeUserAgent CONSTANT)
    Q_PROPERTY(QString pickerUserAgent READ pickerUserAgent CONSTANT)
public:
    static constexpr const char *SatelliteBase = "img_w";
    static constexpr const char *SatelliteAnnotation = "cia_w";
    static constexpr const char *VectorBase = "vec_w";
    static constexpr const char *VectorAnnotation = "cva_w";
    static constexpr const char *HomeApplicationId = "com.zeroziz.app";
    static constexpr const char *PickerApplicationId = "com.zeroziz.native";
    static constexpr const char *ProductName = "ZerozizMap";

    explicit TiandituLayers(QObject *parent = nullptr);

    // "http://" + host pattern + "/DataServer?T=" + layer + "&x={x}&y={y}&l={z}&tk=" + key,
    // the pattern's {s} left for the map view to fill with a subdomain. The layer and the key
    // are percent-encoded, so a key holding '&', '#' or braces cannot change the query or add
    // placeholders (a plain hex key comes through unchanged).
    static QString urlTemplate(const QString &layer, const QString &hostPattern,
                               const QString &key);
    // Base layer first, then its annotation layer.
    static QStringList layerCodes(bool satellite);
    // "0" to "7".
    static QStringList subdomainNames();
    // The map component's product token and version, then the application identifier in
    // parentheses: "ZerozizMap/0.1.0 (com.zeroziz.app)".
    static QString userAgent(const QString &applicationId);

    QString tileKey() const;
    QString tileHost() const;
    QStringList subdomains() const { return subdomainNames(); }
    QString homeUserAgent() const;
    QString pickerUserAgent() const;

    Q_INVOKABLE QString tileUrl(const QString &layer, const QString &hostPattern,
                                const QString &key) const
    {
        return urlTemplate(layer, hostPattern, key);
    }
    Q_INVOKABLE QStringList layers(bool satellite) const { return layerCodes(satellite); }
};
