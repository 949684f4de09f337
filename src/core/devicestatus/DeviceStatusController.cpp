#include "DeviceStatusController.h"

#include "l10n/AppLocalizations.h"
#include "services/ApiService.h"

namespace {

StringCatalogue::Language language()
{
    return AppLocalizations::instance()->currentLanguage();
}

} // namespace

DeviceStatusController::DeviceStatusController(QObject *parent) : PageController(parent)
{
    // The cards are words of the string table: they follow a change of language.
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &DeviceStatusController::statusChanged);
}

void DeviceStatusController::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    Q_EMIT imeiChanged();
    if (m_record)
        Q_EMIT statusChanged();
}

StatusView DeviceStatusController::status() const
{
    return m_record ? StatusView(*m_record, m_imei, language()) : StatusView();
}

void DeviceStatusController::load()
{
    if (!api())
        return;
    setBusy(true);
    setFailureText(QString());
    follow(
        api()->getStatusCamera(m_imei),
        [this](const QVariantMap &reply) {
            const StatusRecord::Load read = StatusRecord::read(reply, language());
            if (read.record) {
                m_record = read.record;
                Q_EMIT statusChanged();
            } else {
                setFailureText(read.message);
            }
            setBusy(false);
        },
        [this](const QString &error) {
            setFailureText(StringCatalogue::value(language(), u"networkError", error));
            setBusy(false);
        });
}

void DeviceStatusController::confirmCopy(const QString &label, const QString &value)
{
    say(StatusRecord::copyMessage(label, value, language()), QString::fromLatin1(Success),
        CopiedMessageMs);
}

void DeviceStatusController::setFailureText(const QString &text)
{
    if (text == m_failureText)
        return;
    m_failureText = text;
    Q_EMIT failureTextChanged();
}
