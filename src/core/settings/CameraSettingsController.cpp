#include "CameraSettingsController.h"

#include "MaintenanceCommand.h"
#include "SettingsForm.h"
#include "SettingsRecord.h"
#include "cameras/CameraRecord.h"
#include "cameras/CameraTask.h"
#include "geo/GeoText.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

#include <QTime>
#include <QTimer>

namespace {

const QString WorkTimeStart = QStringLiteral("workTimeStart");
const QString WorkTimeEnd = QStringLiteral("workTimeEnd");

StringCatalogue::Language language()
{
    return AppLocalizations::instance()->currentLanguage();
}

// A refusal inside a reply, as it goes after a message's prefix: "Exception: " and the
// reply's `msg` (its `code` when it has none).
QString refusalText(const QVariantMap &reply)
{
    return QStringLiteral("Exception: ") + CloudReply::message(reply, CloudReply::codeText(reply));
}

} // namespace

CameraSettingsController::CameraSettingsController(QObject *parent)
    : PageController(parent), m_form(new SettingsForm(this)),
      m_reloadDelayMs(MaintenanceCommand::ReloadDelayMs)
{
    connect(m_form, &SettingsForm::recordChanged, this, &CameraSettingsController::updateView);
    connect(m_form, &SettingsForm::loadedChanged, this, &CameraSettingsController::loadingChanged);
    connect(m_form, &SettingsForm::savingChanged, this, &CameraSettingsController::loadingChanged);
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &CameraSettingsController::updateView);
    updateView();
}

CameraSettingsController::~CameraSettingsController()
{
    leave();
}

void CameraSettingsController::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    Q_EMIT imeiChanged();
}

void CameraSettingsController::setCameraName(const QString &name)
{
    if (name == m_cameraName)
        return;
    m_cameraName = name;
    Q_EMIT cameraNameChanged();
}

void CameraSettingsController::setCameras(CameraProvider *cameras)
{
    if (cameras == m_cameras)
        return;
    m_cameras = cameras;
    Q_EMIT camerasChanged();
}

QVariant CameraSettingsController::latitude() const
{
    return CameraRecord::variantOf(m_latitude);
}

void CameraSettingsController::setLatitude(const QVariant &latitude)
{
    m_latitude = CameraRecord::numberOf(latitude);
    Q_EMIT positionChanged();
}

QVariant CameraSettingsController::longitude() const
{
    return CameraRecord::variantOf(m_longitude);
}

void CameraSettingsController::setLongitude(const QVariant &longitude)
{
    m_longitude = CameraRecord::numberOf(longitude);
    Q_EMIT positionChanged();
}

void CameraSettingsController::setLocationName(const QVariant &name)
{
    m_locationName = name;
    Q_EMIT positionChanged();
}

QString CameraSettingsController::positionText() const
{
    if (!m_latitude || !m_longitude)
        return QString();
    return GeoText::positionLine(*m_latitude, *m_longitude);
}

QString CameraSettingsController::placeName() const
{
    if (!m_locationName.isValid() || m_locationName.isNull())
        return QString();
    return CameraRecord::textOf(m_locationName).value_or(QString());
}

bool CameraSettingsController::isLoading() const
{
    return !m_form->isLoaded() || m_form->isSaving() || m_closing;
}

void CameraSettingsController::setReloadDelayMs(int ms)
{
    if (ms == m_reloadDelayMs)
        return;
    m_reloadDelayMs = ms;
    Q_EMIT reloadDelayMsChanged();
}

void CameraSettingsController::load()
{
    follow(
        api() ? api()->getCameraSettings(m_imei) : nullptr,
        [this](const QVariantMap &reply) {
            const QString error = m_form->takeReply(reply);
            if (!error.isEmpty())
                say(text(u"getSettingsFailed", error));
        },
        [this](const QString &error) { say(text(u"getSettingsFailed", error)); });
}

void CameraSettingsController::choose(const QString &key, int index)
{
    m_form->choose(key, index);
}

void CameraSettingsController::setSwitch(const QString &key, bool on)
{
    m_form->setValue(key, on);
}

void CameraSettingsController::confirmInterval(int hours, int minutes, int seconds)
{
    if (m_form->confirmInterval(SettingsRecord::secondsOf(hours, minutes, seconds)))
        say(text(u"minimumInterval5Minutes"));
}

void CameraSettingsController::setWorkTime(const QString &key, int hour, int minute)
{
    // The two time texts only: a slip of the page must not write into other keys.
    if (key != WorkTimeStart && key != WorkTimeEnd)
        return;
    m_form->setWorkTime(key, hour, minute);
}

int CameraSettingsController::clockMinutes() const
{
    const QTime now = QTime::currentTime();
    return now.hour() * 60 + now.minute();
}

void CameraSettingsController::save(const QString &name)
{
    if (isLoading() || !api())
        return;
    m_form->beginSave();
    setBusy(true);
    // Exact comparison: an emptied field is a new name too.
    if (name == m_cameraName) {
        sendSettings();
        return;
    }
    follow(
        api()->updateNameCamera(m_imei, name),
        [this](const QVariantMap &reply) {
            // A refused rename stops the save: the settings are not sent.
            if (!CloudReply::isSuccess(reply))
                saveFailed(refusalText(reply));
            else
                sendSettings();
        },
        [this](const QString &error) { saveFailed(error); });
}

void CameraSettingsController::sendSettings()
{
    follow(
        api()->updateCameraSettings(m_form->saveBody(m_imei)),
        [this](const QVariantMap &reply) {
            if (!CloudReply::isSuccess(reply)) {
                saveFailed(refusalText(reply));
                return;
            }
            setClosing(true);
            finishWithCameraList([this] {
                m_form->endSave(true);
                say(text(u"saveSuccess"));
                Q_EMIT closeRequested();
            });
        },
        [this](const QString &error) { saveFailed(error); });
}

void CameraSettingsController::saveFailed(const QString &error)
{
    say(text(u"saveFailed", error));
    m_form->endSave(false);
    setBusy(false);
}

void CameraSettingsController::finishWithCameraList(const std::function<void()> &done)
{
    if (!m_cameras) {
        done();
        return;
    }
    follow(m_cameras->fetchCameras(), [done](const QVariant &) { done(); });
}

QString CameraSettingsController::copyCoordinates()
{
    const QString coordinates = positionText();
    if (coordinates.isEmpty())
        return QString();
    say(text(u"copied", coordinates), QString::fromLatin1(Default), CopiedMessageMs);
    return coordinates;
}

void CameraSettingsController::locationStored()
{
    if (!isOpen() || !m_cameras)
        return;
    follow(m_cameras->fetchCameras(), [this](const QVariant &) {
        const QVariantMap camera = m_cameras ? m_cameras->cameraByImei(m_imei) : QVariantMap();
        m_latitude = CameraRecord::latitude(camera);
        m_longitude = CameraRecord::longitude(camera);
        m_locationName = CameraRecord::variantOf(CameraRecord::locationName(camera));
        Q_EMIT positionChanged();
    });
}

void CameraSettingsController::startCommand(const QString &id)
{
    const std::optional<MaintenanceCommand::Command> command = MaintenanceCommand::find(id);
    if (!command)
        return;
    if (MaintenanceCommand::confirms(*command))
        Q_EMIT confirmationRequested(MaintenanceCommandView(*command));
    else
        runCommand(id);
}

void CameraSettingsController::runCommand(const QString &id)
{
    if (!api() || !MaintenanceCommand::find(id))
        return;
    const auto failed = [this, id](const QString &error) {
        say(MaintenanceCommand::failureMessage(id, error, language()));
    };
    // Only a failed request is a failure of the first three: their replies are not examined.
    if (id == u"formatSdCard") {
        follow(
            api()->formatSdCard(m_imei),
            [this](const QVariantMap &) { say(text(u"formatRequestSent")); }, failed);
    } else if (id == u"reportStatus") {
        follow(
            api()->reportStatus(m_imei),
            [this](const QVariantMap &) {
                say(text(u"statusUpdateRequested"));
                scheduleReload();
            },
            failed);
    } else if (id == u"clearGallery") {
        follow(
            api()->deleteSDMedias(m_imei, true, {}),
            [this](const QVariantMap &) { say(text(u"clearGallerySuccess")); }, failed);
    } else if (id == u"unbind") {
        follow(
            api()->deleteCamera(m_imei),
            [this, failed](const QVariantMap &reply) {
                if (!CloudReply::isSuccess(reply)) {
                    failed(refusalText(reply));
                    return;
                }
                setClosing(true);
                finishWithCameraList([this] { Q_EMIT closeRequested(); });
            },
            failed);
    }
}

void CameraSettingsController::scheduleReload()
{
    // One reload per report; it goes when the page is left.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(m_reloadDelayMs);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        m_reloads.removeOne(timer);
        timer->deleteLater();
        Q_EMIT scheduledReloadsChanged();
        load();
    });
    m_reloads.append(timer);
    timer->start();
    Q_EMIT scheduledReloadsChanged();
}

void CameraSettingsController::leaving()
{
    if (m_reloads.isEmpty())
        return;
    qDeleteAll(m_reloads);
    m_reloads.clear();
    Q_EMIT scheduledReloadsChanged();
}

void CameraSettingsController::updateView()
{
    m_view = SettingsView(m_form->record(), language());
    Q_EMIT settingsChanged();
}

void CameraSettingsController::setClosing(bool closing)
{
    if (closing == m_closing)
        return;
    m_closing = closing;
    Q_EMIT loadingChanged();
}

QString CameraSettingsController::text(QStringView key) const
{
    return StringCatalogue::value(language(), key);
}

QString CameraSettingsController::text(QStringView key, const QString &inserted) const
{
    return StringCatalogue::value(language(), key, inserted);
}
