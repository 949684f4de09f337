#include "ChangePhoneController.h"

#include "account/ProfileEdits.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "providers/AuthProvider.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

namespace {
QString fixedText(const char *key)
{
    return StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(),
                                      QString::fromLatin1(key));
}
} // namespace

ChangePhoneController::ChangePhoneController(QObject *parent) : PageController(parent)
{}

void ChangePhoneController::setSession(AuthProvider *session)
{
    if (m_session == session)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
}

void ChangePhoneController::submit(const QString &typed)
{
    if (isBusy() || !api())
        return;
    const QString problem = ProfileEdits::phoneProblem(typed);
    if (!problem.isEmpty()) {
        say(problem);
        return;
    }
    const QString phone = ProfileEdits::phoneNumber(typed);
    setBusy(true);
    if (!m_session || !m_session->hasUserInfo()) {
        fail(ProfileEdits::exceptionText(fixedText("userInfoNotLoaded")));
        return;
    }
    // The whole record as the session holds it: what this page does not know goes back as
    // it came.
    follow(
        api()->updateUserProfile(
            ProfileEdits::withField(m_session->userInfo(), QStringLiteral("phone"), phone)),
        [this, phone](const QVariantMap &reply) {
            if (!CloudReply::isSuccess(reply)) {
                fail(ProfileEdits::refusalText(reply));
                return;
            }
            if (m_session)
                m_session->updateUserInfoLocal({{QStringLiteral("phone"), phone}});
            say(fixedText("phoneChanged"));
            Q_EMIT changed();
        },
        [this](const QString &error) { fail(error); });
}

void ChangePhoneController::fail(const QString &error)
{
    say(fixedText("changeFailedPrefix") + error);
    setBusy(false);
}
