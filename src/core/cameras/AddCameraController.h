#pragma once

#include "providers/CameraProvider.h"
#include "services/PageController.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The add camera page's bind: the check of the two fields (AddCameraForm), then the bind
// through the shared camera list, which names the camera and reloads the list. Success is
// a message and `added`, on which the page closes (busy stays up); a refusal or a failed
// request is a message, and the page stays as typed.
class AddCameraController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CameraProvider *cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    // The pause between a scan filling the fields and the focus moving to the name.
    Q_PROPERTY(int nameFocusDelayMs READ nameFocusDelayMs CONSTANT)
public:
    static constexpr int NameFocusDelayMs = 300;

    explicit AddCameraController(QObject *parent = nullptr);

    CameraProvider *cameras() const { return m_cameras; }
    void setCameras(CameraProvider *cameras);
    int nameFocusDelayMs() const { return NameFocusDelayMs; }

    // Both texts as typed. Ignored while busy.
    Q_INVOKABLE void add(const QString &imei, const QString &name);

Q_SIGNALS:
    void camerasChanged();
    void added();

private:
    QPointer<CameraProvider> m_cameras;
};
