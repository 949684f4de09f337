#include "CodeVerificationController.h"

#include "account/AccountFormCheck.h"
#include "l10n/AppLocalizations.h"
#include "platform/AppSettings.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

namespace {
QString text(const QString &key)
{
    return AppLocalizations::instance()->text(key);
}
} // namespace

CodeVerificationController::CodeVerificationController(QObject *parent)
    : PageController(parent), m_countdown(this)
{}

CodeVerificationController::~CodeVerificationController()
{
    leave();
}

void CodeVerificationController::setReset(bool isReset)
{
    if (m_isReset == isReset)
        return;
    m_isReset = isReset;
    Q_EMIT isResetChanged();
}

void CodeVerificationController::sendCode(const QString &email)
{
    const QString problem = AccountFormCheck::codeRequestProblem(email);
    if (!problem.isEmpty()) {
        sayError(text(problem));
        return;
    }
    if (!api())
        return;
    const QString address = email.trimmed();
    beginRequest();
    follow(
        m_isReset ? api()->sendResetPwdCode(address) : api()->sendRegisterCode(address),
        [this](const QVariantMap &reply) {
            if (CloudReply::isSuccess(reply)) {
                say(text(QStringLiteral("verificationCodeSent")), QString::fromLatin1(Success));
                Q_EMIT codeSent();
                m_countdown.start();
            } else {
                sayError(CloudReply::message(reply, text(QStringLiteral("sendFailed"))));
            }
            endRequest();
        },
        [this](const QString &) {
            sayError(text(QStringLiteral("networkErrorRetry")));
            endRequest();
        });
}

void CodeVerificationController::submit(const QString &email, const QString &password,
                                        const QString &code)
{
    if (isBusy())
        return;
    const QString address = email.trimmed();
    const QString secret = password.trimmed();
    const QString typedCode = code.trimmed();
    const QString problem = AccountFormCheck::submitProblem(address, secret, typedCode, m_isReset);
    if (!problem.isEmpty()) {
        sayError(text(problem));
        return;
    }
    if (!api())
        return;
    const bool isReset = m_isReset;
    beginRequest();
    follow(
        isReset ? api()->resetPassword(address, secret, typedCode)
                : api()->registerAccount(address, secret, typedCode),
        [this, isReset, address](const QVariantMap &reply) {
            if (CloudReply::isSuccess(reply)) {
                if (!isReset) {
                    AppSettings settings;
                    settings.setRememberedEmail(address);
                    settings.sync();
                }
                say(text(isReset ? QStringLiteral("passwordResetSuccess")
                                 : QStringLiteral("registerSuccess")),
                    QString::fromLatin1(Success));
                // Busy stays raised: the page is about to close.
                Q_EMIT submitted();
                return;
            }
            sayError(CloudReply::message(reply, text(isReset ? QStringLiteral("resetFailed")
                                                             : QStringLiteral("registerFailed"))));
            endRequest();
        },
        [this](const QString &) {
            sayError(text(QStringLiteral("networkErrorRetry")));
            endRequest();
        });
}

void CodeVerificationController::leaving()
{
    m_countdown.stop();
}

void CodeVerificationController::beginRequest()
{
    ++m_requests;
    setBusy(true);
}

void CodeVerificationController::endRequest()
{
    if (--m_requests == 0)
        setBusy(false);
}

void CodeVerificationController::sayError(const QString &message)
{
    say(message, QString::fromLatin1(Error));
}
