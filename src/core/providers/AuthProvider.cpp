#include "AuthProvider.h"

#include "base/ProgramLog.h"
#include "platform/CredentialStore.h"
#include "platform/SessionToken.h"
#include "providers/LoginReply.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {
QPointer<AuthProvider> sharedInstance;

// The record as it may go into the preferences file. The sign-in reply often
// carries the token inside the user record too; that is the credential, and
// the preferences file is readable by every other program of the user, so it
// stays in the credential store alone.
QVariantMap withoutToken(QVariantMap record)
{
    record.remove(QStringLiteral("token"));
    record.remove(QStringLiteral("Token"));
    return record;
}

bool holdsToken(const QVariantMap &record)
{
    return record.contains(QStringLiteral("token")) || record.contains(QStringLiteral("Token"));
}
} // namespace

AuthProvider::AuthProvider(QObject *parent) : QObject(parent), m_api(new ApiService(this))
{}

AuthProvider::~AuthProvider() = default;

AuthProvider *AuthProvider::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(sharedInstance);
    QJSEngine::setObjectOwnership(sharedInstance, QJSEngine::CppOwnership);
    return sharedInstance;
}

void AuthProvider::setInstance(AuthProvider *instance)
{
    sharedInstance = instance;
}

void AuthProvider::login(const QString &email, const QString &password)
{
    m_isLoading = true;
    Q_EMIT isLoadingChanged();

    ApiCall *call = m_api->login(email, password);
    connect(call, &ApiCall::errorOccurred, this, &AuthProvider::failLogin);
    connect(call, &ApiCall::finished, this, [this, email](const QVariantMap &reply) {
        if (!CloudReply::isSuccess(reply)) {
            ProgramLog::write(QStringLiteral("Login failed with code: ") +
                              CloudReply::codeText(reply));
            finishLogin(false);
            return;
        }
        const LoginReply found = LoginReply::read(reply);
        if (found.outcome == LoginReply::Outcome::Malformed) {
            failLogin(found.error);
            return;
        }
        if (found.outcome == LoginReply::Outcome::Missing) {
            finishLogin(false);
            return;
        }
        const bool hasRecord = LoginReply::hasUserRecord(reply);
        const QVariantMap record = LoginReply::userRecord(reply);
        const QString token = found.token;
        // The token is stored before the signed-in flag changes, so the first
        // request of the home layout already carries it.
        CredentialStore::instance().writeToken(
            m_api->origin(), token, this,
            [this, email, token, hasRecord, record](bool ok, const QString &error) {
                if (!ok) {
                    failLogin(QStringLiteral("the session could not be stored: ") + error);
                    return;
                }
                m_settings.setSavedEmail(email);
                m_settings.sync();
                m_token = token;
                m_isLoggedIn = true;
                if (hasRecord)
                    saveUserInfo(record);
                // While isLoading is still set.
                Q_EMIT tokenChanged();
                if (hasRecord)
                    notifyUserInfo();
                Q_EMIT isLoggedInChanged();
                finishLogin(true);
            });
    });
}

void AuthProvider::finishLogin(bool success)
{
    m_isLoading = false;
    Q_EMIT isLoadingChanged();
    Q_EMIT loginFinished(success);
}

void AuthProvider::failLogin(const QString &error)
{
    ProgramLog::write(QStringLiteral("Login Exception: ") + error);
    finishLogin(false);
}

void AuthProvider::checkLoginStatus()
{
    // Only a token issued by the configured service counts: one from another
    // server is left where it is, and the user is signed out here.
    const QString origin = m_api->origin();
    CredentialStore::instance().readToken(origin, this, [this](const QString &token, bool found) {
        // A token that could not have been stored (an older or damaged entry)
        // is never sent, so it cannot sign anyone in either.
        const bool usable = found && SessionToken::isValid(token);
        m_token = usable ? token : QString();
        bool recordRead = false;
        if (const std::optional<QString> stored = m_settings.userInfo()) {
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
            if (error.error != QJsonParseError::NoError) {
                ProgramLog::write(QStringLiteral("Error parsing saved user info: ") +
                                  error.errorString());
            } else if (!document.isObject()) {
                ProgramLog::write(
                    QStringLiteral("Error parsing saved user info: not a JSON object"));
            } else {
                const QVariantMap record = document.object().toVariantMap();
                m_userInfo = withoutToken(record);
                m_hasUserInfo = true;
                recordRead = true;
                if (holdsToken(record))
                    writeUserInfo(m_userInfo);
            }
        }
        m_isLoggedIn = usable;
        m_isChecking = false;
        Q_EMIT tokenChanged();
        if (recordRead)
            notifyUserInfo();
        Q_EMIT isLoggedInChanged();
        Q_EMIT isCheckingChanged();
        Q_EMIT checkFinished();
    });
}

void AuthProvider::logout()
{
    // Another origin's stored session is left alone.
    const QString origin = m_api->origin();
    CredentialStore::instance().removeToken(origin, this, [this](bool ok, const QString &error) {
        if (!ok)
            ProgramLog::write(QStringLiteral("Logout: the stored session could not be removed: ") +
                              error);
        m_settings.setUserInfo(std::nullopt);
        m_settings.sync();
        m_token.clear();
        m_userInfo.clear();
        m_hasUserInfo = false;
        m_isLoggedIn = false;
        Q_EMIT tokenChanged();
        notifyUserInfo();
        Q_EMIT isLoggedInChanged();
        Q_EMIT logoutFinished();
    });
}

void AuthProvider::updateUserInfoLocal(const QVariantMap &changes)
{
    if (!m_hasUserInfo)
        return;
    QVariantMap record = m_userInfo;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    saveUserInfo(record);
    notifyUserInfo();
}

void AuthProvider::saveUserInfo(const QVariantMap &record)
{
    // Kept whole in memory, as the profile pages and updateUserProfile expect.
    m_userInfo = record;
    m_hasUserInfo = true;
    writeUserInfo(record);
}

void AuthProvider::notifyUserInfo()
{
    Q_EMIT userInfoChanged();
    Q_EMIT hasUserInfoChanged();
}

void AuthProvider::writeUserInfo(const QVariantMap &record)
{
    m_settings.setUserInfo(
        QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(withoutToken(record)))
                              .toJson(QJsonDocument::Compact)));
    m_settings.sync();
}
