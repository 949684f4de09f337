#pragma once

#include "providers/CameraProvider.h"
#include "services/PageController.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The camera list page's reorder step: a drop moves the camera in the shared list at once
// (without notifying), sends the whole order of that moment and, once the cloud has it,
// asks for the list again; what the cloud answers is not looked at, the reload shows its
// order. A failed save is a message, and the list is not reloaded.
class CameraListController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CameraProvider *cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
public:
    explicit CameraListController(QObject *parent = nullptr);

    CameraProvider *cameras() const { return m_cameras; }
    void setCameras(CameraProvider *cameras);

    // A drop, as a drag-to-reorder list reports it (CameraProvider::moveCamera).
    Q_INVOKABLE void moveCamera(int oldIndex, int newIndex);

Q_SIGNALS:
    void camerasChanged();

private:
    void saveSortOrder();

    QPointer<CameraProvider> m_cameras;
};
