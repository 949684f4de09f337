#pragma once

#include "providers/AuthProvider.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The login screen's sign-in: it asks the session to sign in and, when that
// succeeds, records the address in the account history. The session replaces
// the screen as soon as someone is signed in, so the history write is tied to
// the session, not to this object, and completes even if the screen is gone.
class LoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthProvider *session READ session WRITE setSession NOTIFY sessionChanged)
    // The account history, most recent first; read when this object is made.
    Q_PROPERTY(QStringList history READ history NOTIFY historyChanged)
    // A sign-in started here has not finished yet.
    Q_PROPERTY(bool signingIn READ isSigningIn NOTIFY signingInChanged)
public:
    explicit LoginController(QObject *parent = nullptr);

    AuthProvider *session() const { return m_session; }
    void setSession(AuthProvider *session);
    QStringList history() const { return m_history; }
    bool isSigningIn() const { return m_signingIn; }

    // Signs in with the texts exactly as typed. Ends with signedIn or signInFailed
    // while this object lives. Ignored while a sign-in of this object runs.
    Q_INVOKABLE void signIn(const QString &email, const QString &password);

Q_SIGNALS:
    void sessionChanged();
    void historyChanged();
    void signingInChanged();
    void signedIn();
    void signInFailed();

private:
    void finish(bool success, const QStringList &history);

    QPointer<AuthProvider> m_session;
    QStringList m_history;
    bool m_signingIn = false;
};
