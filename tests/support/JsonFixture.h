#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Fixtures written as JSON, so that every value has the type the cloud would give it
// (a whole number arrives as a 64-bit integer, 8.5 as a double). A fixture that does not
// parse stops the test program.
namespace JsonFixture {

QVariantMap object(const QString &json);
// Any one JSON value ("8", "\"8\"", "null", "[1]"); the empty text gives an invalid
// variant, which stands for an absent field.
QVariant value(const QString &json);
// An object with one member `key` holding `json`, or no member when `json` is empty.
QVariantMap withField(const QString &key, const QString &json);

} // namespace JsonFixture
