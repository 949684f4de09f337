#include "CameraListController.h"

#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "providers/CameraProvider.h"
#include "services/ApiService.h"

CameraListController::CameraListController(QObject *parent) : PageController(parent)
{}

void CameraListController::setCameras(CameraProvider *cameras)
{
    if (m_cameras == cameras)
        return;
    m_cameras = cameras;
    Q_EMIT camerasChanged();
}

void CameraListController::moveCamera(int oldIndex, int newIndex)
{
    if (!m_cameras || !api())
        return;
    if (m_cameras->moveCamera(oldIndex, newIndex))
        saveSortOrder();
}

void CameraListController::saveSortOrder()
{
    // Each drop sends the complete order of its moment; a later reload brings the cloud's.
    follow(
        api()->updateSortOrderCamera(m_cameras->sortOrder()),
        [this](const QVariantMap &) {
            if (m_cameras)
                m_cameras->fetchCameras();
        },
        [this](const QString &error) {
            say(StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(),
                                           u"sortSaveFailed") +
                error);
        });
}
