#include "AddCameraController.h"

#include "cameras/AddCameraForm.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "cameras/CameraTask.h"
#include "providers/CameraProvider.h"

namespace {
QString fixedText(const char *key)
{
    return StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(),
                                      QString::fromLatin1(key));
}
} // namespace

AddCameraController::AddCameraController(QObject *parent) : PageController(parent)
{}

void AddCameraController::setCameras(CameraProvider *cameras)
{
    if (m_cameras == cameras)
        return;
    m_cameras = cameras;
    Q_EMIT camerasChanged();
}

void AddCameraController::add(const QString &imei, const QString &name)
{
    if (!m_cameras || !isOpen() || isBusy())
        return;
    if (!AddCameraForm::isComplete(imei, name)) {
        say(fixedText("addCameraIncomplete"));
        return;
    }
    setBusy(true);
    // The provider answers a refusal or a failed request with false, never with an error.
    follow(m_cameras->addCamera(imei, name), [this](const QVariant &result) {
        if (result.typeId() == QMetaType::Bool && result.toBool()) {
            say(fixedText("addCameraSucceeded"));
            Q_EMIT added();
            return;
        }
        say(fixedText("addCameraFailed"));
        setBusy(false);
    });
}
