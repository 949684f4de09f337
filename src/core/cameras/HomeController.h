#pragma once

#include "providers/CameraProvider.h"
#include "services/PageController.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The work of a home layout (the desktop window, the phone-style map screen) that waits on
// the shared camera list: the load when it opens, after which the layout centres the map,
// and the desktop add device form's bind. Nothing of it reaches a layout that has gone.
class HomeController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CameraProvider *cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
public:
    explicit HomeController(QObject *parent = nullptr);

    CameraProvider *cameras() const { return m_cameras; }
    void setCameras(CameraProvider *cameras);

    // Loads the list; `loaded` once it has arrived (or failed: the list stays as it was).
    Q_INVOKABLE void load();
    // The add device form's submit, both texts as typed: an empty one is missing (blanks
    // count as filled). Busy until the bind has ended; `cameraAdded` after a successful
    // one. Ignored while busy.
    Q_INVOKABLE void addCamera(const QString &imei, const QString &name);
    // The add device form is shown afresh, busy flag included; a bind still under way
    // still tells its outcome.
    Q_INVOKABLE void addFormShown();

Q_SIGNALS:
    void camerasChanged();
    void loaded();
    void cameraAdded();

private:
    QPointer<CameraProvider> m_cameras;
};
