#pragma once

#include "account/CodeCountdown.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ApiCall;
class ApiService;

// The work of the registration and password-reset pages: the checks before
// each request, the code request with its countdown, and the submit that
// registers the account (and remembers its address) or sets the new password.
// Each request goes through an ApiService of its own, a child of this object,
// so a reply that arrives after the page (and this object) went goes nowhere.
// Every outcome is a signal; a failure carries the text the page shows.
class CodeVerificationController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // false: registration; true: password reset.
    Q_PROPERTY(bool isReset READ isReset WRITE setReset NOTIFY isResetChanged)
    // A request started here has not ended yet; one flag for both kinds.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // The wait before another code may be requested.
    Q_PROPERTY(CodeCountdown *countdown READ countdown CONSTANT)
public:
    explicit CodeVerificationController(QObject *parent = nullptr);

    bool isReset() const { return m_isReset; }
    void setReset(bool isReset);
    bool isBusy() const { return m_requests > 0; }
    CodeCountdown *countdown() { return &m_countdown; }

    // Asks the cloud service to e-mail a code to the trimmed address, once it
    // passes AccountFormCheck::codeRequestProblem. Ends with codeSent, and the
    // countdown starts, or with failed. Not held back while busy: each
    // successful request restarts the countdown.
    Q_INVOKABLE void sendCode(const QString &email);
    // Registers or resets with the three texts trimmed, once they pass
    // AccountFormCheck::submitProblem. Ends with submitted or failed; a
    // registration stores the address as "remembered_email" before it reports.
    // Ignored while busy, like the page's disabled button.
    Q_INVOKABLE void submit(const QString &email, const QString &password, const QString &code);

Q_SIGNALS:
    void isResetChanged();
    void busyChanged();
    void codeSent();
    // The page closes after this, so busy stays set.
    void submitted();
    // A check that failed, the service's refusal (its `msg`, or this flow's own
    // words) or no reply at all, in the words to show.
    void failed(const QString &message);

private:
    // A service for one request, with busy raised until endRequest().
    ApiService *beginRequest();
    void endRequest();
    // Calls `onReply` with the reply object; a call that ends without one is
    // reported as a network failure. Either way the service goes afterwards.
    void whenAnswered(ApiService *service, ApiCall *call,
                      const std::function<void(const QVariantMap &)> &onReply);

    CodeCountdown m_countdown;
    bool m_isReset = false;
    int m_requests = 0;
};
