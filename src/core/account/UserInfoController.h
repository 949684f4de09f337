#pragma once

#include "providers/AuthProvider.h"
#include "services/PageController.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The user info page's two changes: the avatar, uploaded from a file the page's dialog
// chose, and the nickname, sent as the whole user record with `username` replaced. The
// session's record takes a change only once the cloud accepted it. Busy from the request
// until its answer; every outcome is a message in the page's words.
class UserInfoController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthProvider *session READ session WRITE setSession NOTIFY sessionChanged)
public:
    explicit UserInfoController(QObject *parent = nullptr);

    AuthProvider *session() const { return m_session; }
    void setSession(AuthProvider *session);

    // Uploads the picture at `file` (a local file). Ignored while busy.
    Q_INVOKABLE void uploadAvatar(const QUrl &file);
    // The nickname dialog's result: undefined when it was cancelled. Nothing is sent for
    // no text, an empty one or the current name (ProfileEdits::isNicknameChange); else the
    // text goes out as typed. Ignored while busy.
    Q_INVOKABLE void changeNickname(const QVariant &entered);

Q_SIGNALS:
    void sessionChanged();

private:
    QVariantMap record() const;
    void fail(const QString &error);

    QPointer<AuthProvider> m_session;
};
