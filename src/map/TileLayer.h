#pragma once

#include "TileUrlTemplate.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One raster layer of a MapView: tiles from a URL template with {s}, {x}, {y}, {z}, spread
// over the subdomains, requested with the layer's User-Agent, drawn at its opacity. A view
// draws its layers in list order, the first at the bottom.
class TileLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString urlTemplate READ urlTemplate WRITE setUrlTemplate NOTIFY urlTemplateChanged)
    Q_PROPERTY(QStringList subdomains READ subdomains WRITE setSubdomains NOTIFY subdomainsChanged)
    Q_PROPERTY(QString userAgent READ userAgent WRITE setUserAgent NOTIFY userAgentChanged)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
public:
    explicit TileLayer(QObject *parent = nullptr);

    QString urlTemplate() const { return m_urlTemplate; }
    void setUrlTemplate(const QString &urlTemplate);
    QStringList subdomains() const { return m_subdomains; }
    void setSubdomains(const QStringList &subdomains);
    QString userAgent() const { return m_userAgent; }
    void setUserAgent(const QString &userAgent);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    TileUrlTemplate tileUrls() const { return {m_urlTemplate, m_subdomains}; }

Q_SIGNALS:
    void urlTemplateChanged();
    void subdomainsChanged();
    void userAgentChanged();
    void opacityChanged();
    // Any of the above.
    void changed();

private:
    QString m_urlTemplate;
    QStringList m_subdomains;
    QString m_userAgent;
    qreal m_opacity = 1.0;
};
