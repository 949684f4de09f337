#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The address form accepted before a verification code is requested:
// ^[\w.-]+@[\w.-]+\.\w+$ over the whole trimmed text, where a word character
// is an ASCII letter, digit or underscore. The cloud service has the last word;
// this only spares a request that cannot succeed.
class EmailPattern : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit EmailPattern(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static bool matches(const QString &text);
};
