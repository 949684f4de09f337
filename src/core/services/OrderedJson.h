#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// Writes JSON objects whose keys keep the order they are given in; Qt's own JSON
// types sort keys alphabetically, and the cloud's request bodies have an order.
namespace OrderedJson {

using Members = QList<QPair<QString, QJsonValue>>;

// One value in compact form, as QJsonDocument would write it.
QByteArray encodeValue(const QJsonValue &value);
// An object with its members in the given order.
QByteArray encodeObject(const Members &members);

} // namespace OrderedJson
