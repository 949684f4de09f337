#pragma once

#include "providers/AuthProvider.h"
#include "services/PageController.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The phone page: the typed number, trimmed, goes to the cloud in the whole user record as
// its `phone`; the session's record takes it once the cloud accepted it. Success is a
// message and `changed`, on which the page closes (busy stays up); a failure is a message,
// and the page stays as typed for another try.
class ChangePhoneController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthProvider *session READ session WRITE setSession NOTIFY sessionChanged)
public:
    explicit ChangePhoneController(QObject *parent = nullptr);

    AuthProvider *session() const { return m_session; }
    void setSession(AuthProvider *session);

    // Ignored while busy.
    Q_INVOKABLE void submit(const QString &typed);

Q_SIGNALS:
    void sessionChanged();
    void changed();

private:
    void fail(const QString &error);

    QPointer<AuthProvider> m_session;
};
