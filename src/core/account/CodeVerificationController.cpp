#include "CodeVerificationController.h"

#include "account/AccountFormCheck.h"
#include "l10n/AppLocalizations.h"
#include "platform/AppSettings.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

namespace {
QString text(const char *key)
{
    return AppLocalizations::instance()->text(QString::fromLatin1(key));
}
} // namespace

CodeVerificationController::CodeVerificationController(QObject *parent)
    : QObject(parent), m_countdown(this)
{}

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
        Q_EMIT failed(AppLocalizations::instance()->text(problem));
        return;
    }
    const QString address = email.trimmed();
    ApiService *service = beginRequest();
    ApiCall *call =
        m_isReset ? service->sendResetPwdCode(address) : service->sendRegisterCode(address);
    whenAnswered(service, call, [this](const QVariantMap &reply) {
        if (CloudReply::isSuccess(reply)) {
            Q_EMIT codeSent();
            m_countdown.start();
        } else {
            Q_EMIT failed(CloudReply::message(reply, text("sendFailed")));
        }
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
        Q_EMIT failed(AppLocalizations::instance()->text(problem));
        return;
    }
    const bool isReset = m_isReset;
    ApiService *service = beginRequest();
    ApiCall *call = isReset ? service->resetPassword(address, secret, typedCode)
                            : service->registerAccount(address, secret, typedCode);
    whenAnswered(service, call, [this, isReset, address](const QVariantMap &reply) {
        if (CloudReply::isSuccess(reply)) {
            if (!isReset) {
                AppSettings settings;
                settings.setRememberedEmail(address);
                settings.sync();
            }
            // Busy stays raised: the page is about to close.
            Q_EMIT submitted();
            return;
        }
        Q_EMIT failed(CloudReply::message(reply, text(isReset ? "resetFailed" : "registerFailed")));
        endRequest();
    });
}

ApiService *CodeVerificationController::beginRequest()
{
    if (m_requests++ == 0)
        Q_EMIT busyChanged();
    return new ApiService(this);
}

void CodeVerificationController::endRequest()
{
    if (--m_requests == 0)
        Q_EMIT busyChanged();
}

void CodeVerificationController::whenAnswered(
    ApiService *service, ApiCall *call, const std::function<void(const QVariantMap &)> &onReply)
{
    connect(call, &ApiCall::finished, this, [service, onReply](const QVariantMap &reply) {
        service->deleteLater();
        onReply(reply);
    });
    connect(call, &ApiCall::errorOccurred, this, [this, service] {
        service->deleteLater();
        Q_EMIT failed(text("networkErrorRetry"));
        endRequest();
    });
}
