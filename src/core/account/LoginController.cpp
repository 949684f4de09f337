#include "LoginController.h"

#include "account/AccountHistory.h"
#include "providers/AuthProvider.h"

#include <QDebug>

LoginController::LoginController(QObject *parent)
    : QObject(parent), m_history(AccountHistory::read())
{}

void LoginController::setSession(AuthProvider *session)
{
    if (m_session == session)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
}

void LoginController::signIn(const QString &email, const QString &password)
{
    if (!m_session) {
        qWarning("LoginController: no session to sign in with");
        Q_EMIT signInFailed();
        return;
    }
    if (m_signingIn)
        return;
    m_signingIn = true;
    Q_EMIT signingInChanged();

    // The session is the context: the screen (and this object) may be gone
    // by the time the sign-in ends, and the address must be recorded anyway.
    QPointer<LoginController> self(this);
    connect(
        m_session, &AuthProvider::loginFinished, m_session,
        [self, email](bool success) {
            QStringList history;
            if (success)
                history = AccountHistory::remember(email);
            if (self)
                self->finish(success, history);
        },
        Qt::SingleShotConnection);
    m_session->login(email, password);
}

void LoginController::finish(bool success, const QStringList &history)
{
    m_signingIn = false;
    Q_EMIT signingInChanged();
    if (success) {
        if (!history.isEmpty() && history != m_history) {
            m_history = history;
            Q_EMIT historyChanged();
        }
        Q_EMIT signedIn();
    } else {
        Q_EMIT signInFailed();
    }
}
