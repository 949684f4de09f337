#pragma once

#include "account/CodeCountdown.h"
#include "services/PageController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The work of the registration and password-reset pages: the checks before
// each request, the code request with its countdown, and the submit that
// registers the account (and remembers its address) or sets the new password.
// Every outcome is a message (message()): the code sent and the submit's
// success as success, a failed check, the service's refusal (its `msg`, or this
// flow's own words) or no reply at all as an error. After a successful submit
// submitted() tells the page to close.
class CodeVerificationController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // false: registration; true: password reset.
    Q_PROPERTY(bool isReset READ isReset WRITE setReset NOTIFY isResetChanged)
    // The wait before another code may be requested.
    Q_PROPERTY(CodeCountdown *countdown READ countdown CONSTANT)
public:
    explicit CodeVerificationController(QObject *parent = nullptr);
    ~CodeVerificationController() override;

    bool isReset() const { return m_isReset; }
    void setReset(bool isReset);
    CodeCountdown *countdown() { return &m_countdown; }

    // Asks the cloud service to e-mail a code to the trimmed address, once it
    // passes AccountFormCheck::codeRequestProblem. Ends with codeSent, and the
    // countdown starts, or with an error message. Not held back while busy:
    // each successful request restarts the countdown, and busy lasts until the
    // last request under way has ended.
    Q_INVOKABLE void sendCode(const QString &email);
    // Registers or resets with the three texts trimmed, once they pass
    // AccountFormCheck::submitProblem. Ends with submitted or an error message;
    // a registration stores the address as "remembered_email" before it
    // reports. Ignored while busy, like the page's disabled button.
    Q_INVOKABLE void submit(const QString &email, const QString &password, const QString &code);

Q_SIGNALS:
    void isResetChanged();
    void codeSent();
    // The page closes after this, so busy stays set.
    void submitted();

protected:
    void leaving() override;

private:
    void beginRequest();
    void endRequest();
    void sayError(const QString &text);

    CodeCountdown m_countdown;
    bool m_isReset = false;
    int m_requests = 0;
};
