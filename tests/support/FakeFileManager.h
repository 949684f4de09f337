#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

// A file manager on the session bus, as the desktop's own answers the share sheet: register
// it at "/org/freedesktop/FileManager1" under the service of the same name, and it keeps
// every list of items it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;

public Q_SLOTS:
    Q_SCRIPTABLE void ShowItems(const QStringList &uris, const QString &startupId);
};
