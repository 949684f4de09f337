#pragma once

#include "providers/CameraProvider.h"
#include "services/PageController.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The fleet health page's refresh: it reloads the shared camera list and tells when the list
// shown was last fetched. A load that brings no new list (the cloud could not be reached or
// refused) keeps the table as it was and says so; the table is never emptied by a failure.
class FleetHealthController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CameraProvider *cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    // "Updated 18:42" when this page has seen a list arrive; empty before.
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY updatedChanged)
public:
    explicit FleetHealthController(QObject *parent = nullptr);

    CameraProvider *cameras() const { return m_cameras; }
    void setCameras(CameraProvider *cameras);
    QString updatedText() const;
    QDateTime updatedAt() const { return m_updatedAt; }

    // Reloads the list. Busy until it has ended; ignored while busy.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void camerasChanged();
    void updatedChanged();
    void refreshed();

private:
    void listArrived();

    QPointer<CameraProvider> m_cameras;
    QDateTime m_updatedAt;
    bool m_arrived = false;
};
