#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>

// A file manager on the session bus, as the desktop's own answers the share sheet: once it
// listens on a connection it keeps every list of items it was asked to show, until it goes.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    FakeFileManager() = default;
    ~FakeFileManager() override;

    // Takes the file manager's name and object path on `bus`; whether both were free.
    bool listen(QDBusConnection bus = QDBusConnection::sessionBus());

    QList<QStringList> shown;

public Q_SLOTS:
    Q_SCRIPTABLE void ShowItems(const QStringList &uris, const QString &startupId);

private:
    QDBusConnection m_bus{QString()};
    bool m_listening = false;
};
