#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The program's version as the pages show it: the version name alone, without a build
// number ("1.2.0" of "1.2.0+37").
class AppVersion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT)
public:
    explicit AppVersion(QObject *parent = nullptr) : QObject(parent) {}

    // The application's version name; the build's own when the application names none
    // (test programs and tools).
    static QString name();
    // The name part of a version text: everything before a "+" build suffix, trimmed.
    static QString nameOf(const QString &version);
};
