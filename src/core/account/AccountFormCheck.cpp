#include "AccountFormCheck.h"

#include "account/EmailPattern.h"

QString AccountFormCheck::codeRequestProblem(const QString &email)
{
    const QString address = email.trimmed();
    if (address.isEmpty())
        return QStringLiteral("pleaseEnterEmail");
    if (!EmailPattern::matches(address))
        return QStringLiteral("invalidEmailFormat");
    return {};
}

QString AccountFormCheck::submitProblem(const QString &email, const QString &password,
                                        const QString &code, bool isReset)
{
    if (email.trimmed().isEmpty())
        return QStringLiteral("pleaseEnterEmail");
    if (password.trimmed().isEmpty())
        return isReset ? QStringLiteral("pleaseEnterNewPassword")
                       : QStringLiteral("pleaseEnterPassword");
    if (code.trimmed().isEmpty())
        return QStringLiteral("pleaseEnterVerificationCode");
    return {};
}
