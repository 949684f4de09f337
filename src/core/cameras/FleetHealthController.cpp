#include "FleetHealthController.h"

#include "cameras/CameraTask.h"
#include "l10n/AppLocalizations.h"

#include <QLocale>

FleetHealthController::FleetHealthController(QObject *parent) : PageController(parent)
{
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &FleetHealthController::updatedChanged);
}

void FleetHealthController::setCameras(CameraProvider *cameras)
{
    if (m_cameras == cameras)
        return;
    if (m_cameras)
        disconnect(m_cameras, nullptr, this, nullptr);
    m_cameras = cameras;
    // Any load of the shared list counts, whoever started it.
    if (m_cameras)
        connect(m_cameras, &CameraProvider::camerasChanged, this,
                &FleetHealthController::listArrived);
    Q_EMIT camerasChanged();
}

QString FleetHealthController::updatedText() const
{
    if (!m_updatedAt.isValid())
        return QString();
    return StringCatalogue::value(
        AppLocalizations::instance()->currentLanguage(), u"fleetUpdatedAt",
        QLocale::c().toString(m_updatedAt.time(), QStringLiteral("HH:mm")));
}

void FleetHealthController::refresh()
{
    if (isBusy() || !m_cameras || !isOpen())
        return;
    setBusy(true);
    m_arrived = false;
    follow(m_cameras->fetchCameras(), [this](const QVariant &) {
        setBusy(false);
        if (!m_arrived)
            say(StringCatalogue::value(AppLocalizations::instance()->currentLanguage(),
                                       u"fleetRefreshFailed"),
                QString::fromLatin1(Error));
        Q_EMIT refreshed();
    });
}

void FleetHealthController::listArrived()
{
    m_arrived = true;
    m_updatedAt = QDateTime::currentDateTime();
    Q_EMIT updatedChanged();
}
