#pragma once

#include "gallery/AbstractShareSheet.h"
#include "services/MediaCall.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QMimeData;

// The operating system's share sheet, as a desktop has it: the files go on the clipboard
// as file addresses (to be pasted into a mail, a chat or a folder), and the file manager
// shows them, selected where it can: over D-Bus (org.freedesktop.FileManager1.ShowItems)
// on Linux, Explorer on Windows, the Finder on macOS; elsewhere, or when that fails, the
// folder of the first file is opened. A desktop share has no subject line, so `subject`
// is not shown there.
//
// Needs the GUI (the clipboard); it stays out of anything that runs without one.
class ShareSheet : public AbstractShareSheet {
    Q_OBJECT
    QML_ELEMENT
public:
    // How the files were shown, in the result's `shown`.
    static constexpr const char *ShownSelected = "selected";
    static constexpr const char *ShownFolder = "folder";
    static constexpr const char *ShownNone = "none";

    static constexpr const char *FileManagerService = "org.freedesktop.FileManager1";
    static constexpr const char *FileManagerPath = "/org/freedesktop/FileManager1";
    static constexpr int FileManagerTimeoutMs = 5000;

    explicit ShareSheet(QObject *parent = nullptr);
    ~ShareSheet() override;

    // Settles with { copied, shown, message }: the snack message that says what happened,
    // in `language` ("en" or "zh"); or with an error when there is nothing to share or no
    // clipboard.
    Q_INVOKABLE MediaCall *share(const QStringList &files, const QString &subject,
                                 const QString &language) override;

    // What the clipboard gets: the file addresses, the paths as text, and the form the
    // GNOME file manager pastes.
    static QMimeData *mimeDataFor(const QStringList &files);
    static QString messageFor(const QString &shown, const QString &language);

private:
    void reveal(MediaCall *call, const QStringList &files, const QString &language);
    void openFolder(MediaCall *call, const QStringList &files, const QString &language);
    void settle(MediaCall *call, const QString &shown, const QString &language);
};
