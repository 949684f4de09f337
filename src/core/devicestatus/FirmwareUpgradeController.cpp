#include "FirmwareUpgradeController.h"

#include "FirmwareUpgrade.h"
#include "l10n/AppLocalizations.h"
#include "services/ApiService.h"

namespace {

StringCatalogue::Language language()
{
    return AppLocalizations::instance()->currentLanguage();
}

} // namespace

FirmwareUpgradeController::FirmwareUpgradeController(QObject *parent) : PageController(parent)
{
    // "Loading..." is a word of the string table.
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &FirmwareUpgradeController::versionChanged);
}

void FirmwareUpgradeController::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    Q_EMIT imeiChanged();
}

QString FirmwareUpgradeController::versionLine() const
{
    return FirmwareUpgrade::versionLine(m_version, language());
}

bool FirmwareUpgradeController::outcomeIsSuccess() const
{
    return FirmwareUpgrade::messageLevel(m_outcome) == QLatin1String(FirmwareUpgrade::SuccessLevel);
}

void FirmwareUpgradeController::load()
{
    if (!api())
        return;
    setBusy(true);
    follow(
        api()->getStatusCamera(m_imei),
        [this](const QVariantMap &reply) {
            const FirmwareUpgrade::Read read = FirmwareUpgrade::readVersion(reply, language());
            if (read.version) {
                m_version = read.version;
                Q_EMIT versionChanged();
            } else {
                setOutcome(read.message);
            }
            setBusy(false);
        },
        [this](const QString &error) {
            setOutcome(StringCatalogue::value(language(), u"getVersionFailed", error));
            setBusy(false);
        });
}

void FirmwareUpgradeController::startUpgrade()
{
    if (!api() || isBusy())
        return;
    setBusy(true);
    setOutcome(QString());
    follow(
        api()->fwDownload(m_imei, FirmwareUpgrade::fwVerName(m_version)),
        [this](const QVariantMap &reply) {
            setOutcome(FirmwareUpgrade::upgradeMessage(reply, language()));
            setBusy(false);
        },
        [this](const QString &error) {
            setOutcome(StringCatalogue::value(language(), u"networkError", error));
            setBusy(false);
        });
}

void FirmwareUpgradeController::setOutcome(const QString &outcome)
{
    if (outcome == m_outcome)
        return;
    m_outcome = outcome;
    Q_EMIT outcomeChanged();
}
