#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The system photo gallery. On the desktop it is the user's Pictures folder for images and
// Videos folder for videos, each with a "Zeroziz" subfolder; a file handed over is copied
// there under its own name, made unique ("IMG_0001 (2).JPG") so that it never replaces
// another file, and appears under that name only once the copy is complete. The desktop
// asks no permission for this, so access is always granted.
class PhotoGallery : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr const char *FolderName = "Zeroziz";
    enum class Kind { Image, Video };

    explicit PhotoGallery(QObject *parent = nullptr);

    Q_INVOKABLE bool hasAccess() const { return true; }
    // Asks for access; the answer (yes on the desktop).
    Q_INVOKABLE bool requestAccess() { return true; }

    // The folder copies of `kind` go to; empty when the system names none.
    static QString folder(Kind kind);
    Q_INVOKABLE QString imageFolder() const { return folder(Kind::Image); }
    Q_INVOKABLE QString videoFolder() const { return folder(Kind::Video); }

    // Copies `file` into the gallery on a worker thread; `done` gets the copy's path or the
    // error on the thread of `context`, and not at all once `context` is gone.
    using Done = std::function<void(const QString &copy, const QString &error)>;
    static void add(Kind kind, const QString &file, QObject *context, Done done);

    // The copy itself: `file` into `folder`, never over another file. The copy's path, or
    // empty with `error` set.
    static QString copyInto(const QString &file, const QString &folder, QString *error);
};
