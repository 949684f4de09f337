#include "ChangePasswordController.h"

#include "account/ProfileEdits.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

namespace {
QString fixedText(const char *key)
{
    return StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(),
                                      QString::fromLatin1(key));
}
} // namespace

ChangePasswordController::ChangePasswordController(QObject *parent) : PageController(parent)
{}

void ChangePasswordController::submit(const QString &oldPassword, const QString &newPassword,
                                      const QString &confirmation)
{
    if (isBusy() || !api())
        return;
    const QVariantMap problems =
        ProfileEdits::passwordProblems(oldPassword, newPassword, confirmation);
    m_oldProblem = problems.value(QStringLiteral("oldPassword")).toString();
    m_newProblem = problems.value(QStringLiteral("newPassword")).toString();
    m_confirmProblem = problems.value(QStringLiteral("confirmPassword")).toString();
    Q_EMIT problemsChanged();
    if (!ProfileEdits::passwordAcceptable(problems))
        return;
    setBusy(true);
    follow(
        api()->updatePassword(oldPassword, newPassword),
        [this](const QVariantMap &reply) {
            if (!CloudReply::isSuccess(reply)) {
                fail(ProfileEdits::refusalText(reply));
                return;
            }
            say(fixedText("passwordChanged"));
            Q_EMIT changed();
        },
        [this](const QString &error) { fail(error); });
}

void ChangePasswordController::fail(const QString &error)
{
    say(fixedText("changeFailedPrefix") + error);
    setBusy(false);
}
