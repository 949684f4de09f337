#include "HomeController.h"

#include "l10n/AppLocalizations.h"
#include "cameras/CameraTask.h"
#include "providers/CameraProvider.h"

HomeController::HomeController(QObject *parent) : PageController(parent)
{}

void HomeController::setCameras(CameraProvider *cameras)
{
    if (m_cameras == cameras)
        return;
    m_cameras = cameras;
    Q_EMIT camerasChanged();
}

void HomeController::load()
{
    if (!m_cameras || !isOpen())
        return;
    follow(m_cameras->fetchCameras(), [this](const QVariant &) { Q_EMIT loaded(); });
}

void HomeController::addCamera(const QString &imei, const QString &name)
{
    if (!m_cameras || !isOpen() || isBusy())
        return;
    AppLocalizations *texts = AppLocalizations::instance();
    if (imei.isEmpty() || name.isEmpty()) {
        say(texts->text(QStringLiteral("fillCompleteInfo")));
        return;
    }
    setBusy(true);
    // The provider answers a refusal or a failed request with false, never with an error.
    follow(m_cameras->addCamera(imei, name), [this](const QVariant &added) {
        AppLocalizations *texts = AppLocalizations::instance();
        if (added.typeId() == QMetaType::Bool && added.toBool()) {
            say(texts->text(QStringLiteral("addSuccess")));
            Q_EMIT cameraAdded();
        } else {
            say(texts->text(QStringLiteral("addFailed")));
        }
        setBusy(false);
    });
}

void HomeController::addFormShown()
{
    setBusy(false);
}
