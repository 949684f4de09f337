#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class MediaCall;

// The operating system's share sheet as the media pages' controllers reach it: they live in
// the core, which has no GUI, so the page hands them its ShareSheet (the app's, which needs the
// clipboard) through this.
class AbstractShareSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page declares a ShareSheet")
public:
    // Settles with { message }, the snack message that says what became of the files, in
    // `language` ("en" or "zh"); or fails with the error's text.
    virtual MediaCall *share(const QStringList &files, const QString &subject,
                             const QString &language) = 0;

protected:
    explicit AbstractShareSheet(QObject *parent) : QObject(parent) {}
};
