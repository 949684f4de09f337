#include "UserInfoController.h"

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

UserInfoController::UserInfoController(QObject *parent) : PageController(parent)
{}

void UserInfoController::setSession(AuthProvider *session)
{
    if (m_session == session)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
}

QVariantMap UserInfoController::record() const
{
    return m_session ? m_session->userInfo() : QVariantMap();
}

void UserInfoController::uploadAvatar(const QUrl &file)
{
    if (isBusy() || !api())
        return;
    setBusy(true);
    follow(
        api()->updateAvatar(ProfileEdits::localFilePath(file)),
        [this](const QVariantMap &reply) {
            if (!CloudReply::isSuccess(reply)) {
                fail(ProfileEdits::refusalText(reply));
                return;
            }
            const QVariantMap changes = ProfileEdits::avatarChanges(reply);
            if (!changes.isEmpty() && m_session)
                m_session->updateUserInfoLocal(changes);
            say(fixedText("avatarUpdated"));
            setBusy(false);
        },
        [this](const QString &error) { fail(error); });
}

void UserInfoController::changeNickname(const QVariant &entered)
{
    if (isBusy() || !api())
        return;
    const QVariantMap current = record();
    if (!ProfileEdits::isNicknameChange(entered, current))
        return;
    const QString name = entered.toString();
    setBusy(true);
    // The body is the record as the session holds it, so fields this page does not know
    // (nulls, nested values, large integers) go back exactly as they came.
    follow(
        api()->updateUserProfile(ProfileEdits::withField(current, QStringLiteral("username"), name)),
        [this, name](const QVariantMap &reply) {
            if (!CloudReply::isSuccess(reply)) {
                fail(ProfileEdits::refusalText(reply));
                return;
            }
            if (m_session)
                m_session->updateUserInfoLocal({{QStringLiteral("username"), name}});
            say(fixedText("nicknameUpdated"));
            setBusy(false);
        },
        [this](const QString &error) { fail(error); });
}

void UserInfoController::fail(const QString &error)
{
    say(fixedText("updateFailedPrefix") + error);
    setBusy(false);
}
