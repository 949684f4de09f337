#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// What QDesktopServices would open, kept here instead: set it as the handler of a scheme
// (QDesktopServices::setUrlHandler(scheme, &opened, "open")).
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url);
};
