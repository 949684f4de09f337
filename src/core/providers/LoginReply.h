#pragma once

#include <QString>
#include <QVariantMap>

// Reads the session token out of an accepted sign-in reply. The service has
// answered in several shapes over time; the first match wins:
//   1. a top-level `token`;
//   2. `data`.`token`, or `data`.`Token` when that is absent or null;
//   3. `data` itself when it is text.
// A token found in 1 or 2 that is not text, or any token that fails
// SessionToken::isValid, spoils the whole sign-in.
struct LoginReply {
    enum class Outcome { Found, Missing, Malformed };

    Outcome outcome = Outcome::Missing;
    QString token;
    QString error; // why a Malformed reply was refused

    static LoginReply read(const QVariantMap &reply);

    // The user record: `data` when it is an object, else an empty map.
    static QVariantMap userRecord(const QVariantMap &reply);
    static bool hasUserRecord(const QVariantMap &reply);
};
