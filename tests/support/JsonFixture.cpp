#include "JsonFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace JsonFixture {

QVariantMap object(const QString &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("bad fixture: %s", qPrintable(json));
    return document.object().toVariantMap();
}

QVariant value(const QString &json)
{
    if (json.isEmpty())
        return QVariant();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(("[" + json + "]").toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        qFatal("bad fixture: %s", qPrintable(json));
    return document.array().first().toVariant();
}

QVariantMap withField(const QString &key, const QString &json)
{
    if (json.isEmpty())
        return {};
    return object(QStringLiteral("{\"%1\":%2}").arg(key, json));
}

} // namespace JsonFixture
