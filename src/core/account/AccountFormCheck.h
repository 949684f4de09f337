#pragma once

#include <QString>

// The checks the registration and password-reset screens make before they
// talk to the cloud service. Each returns the string-table key of the first
// failure, or an empty text when the request may go. The pages' controller
// (CodeVerificationController) makes them; QML does not.
class AccountFormCheck {
public:
    // Before a code is requested: the trimmed address must be there and have
    // the form of EmailPattern.
    static QString codeRequestProblem(const QString &email);

    // Before registering (`isReset` false) or resetting the password: address,
    // password and code in that order, each trimmed, must not be empty. The
    // address form is the cloud service's business here.
    static QString submitProblem(const QString &email, const QString &password, const QString &code,
                                 bool isReset);
};
