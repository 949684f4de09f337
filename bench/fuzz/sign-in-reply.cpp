// The sign-in reply: the envelope's success and message, the code as the log writes it,
// LoginReply's token search with SessionToken's check, the user record as it is stored and
// read back at the next start, the debug log's line for the reply (its body never shown),
// and SessionToken's origin rule on the bytes taken as an address.
#include "FuzzInput.h"
#include "providers/LoginReply.h"
#include "services/CloudReply.h"
#include "platform/SessionToken.h"
#include "services/ApiLogFormatter.h"
#include "services/CloudReply.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzInput::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzInput::bytes(data, size);
    const QString origin = SessionToken::originOf(QString::fromUtf8(body));
    FuzzInput::require(origin.isEmpty() || origin.startsWith(QLatin1String("http")),
                       "an origin is an http(s) address", origin);

    // Whatever the body, the log line only gives its size.
    const QString line =
        ApiLogFormatter::describeReply(200, {}, body, ApiLogFormatter::Body::SizeOnly);
    FuzzInput::require(line.size() < 64, "the sign-in reply never reaches the log", line);

    const std::optional<QVariantMap> reply = FuzzInput::reply(body);
    if (!reply)
        return 0;

    (void)CloudReply::isSuccess(*reply);
    (void)CloudReply::message(*reply, QStringLiteral("Login failed"));
    (void)CloudReply::codeText(*reply);

    const LoginReply found = LoginReply::read(*reply);
    switch (found.outcome) {
    case LoginReply::Outcome::Found:
        FuzzInput::require(SessionToken::isValid(found.token), "a found token is a valid token");
        FuzzInput::require(found.error.isEmpty(), "a found token is no error");
        break;
    case LoginReply::Outcome::Missing:
        FuzzInput::require(found.token.isEmpty() && found.error.isEmpty(),
                           "a missing token is neither a token nor an error");
        break;
    case LoginReply::Outcome::Malformed:
        FuzzInput::require(found.token.isEmpty() && !found.error.isEmpty(),
                           "a refused token says why and is not kept");
        break;
    }

    // The user record is kept as JSON text and read back at the next start.
    FuzzInput::require(LoginReply::hasUserRecord(*reply) ||
                           LoginReply::userRecord(*reply).isEmpty(),
                       "no record is an empty record");
    const QVariantMap record = LoginReply::userRecord(*reply);
    const QByteArray stored = QJsonDocument(QJsonObject::fromVariantMap(record)).toJson();
    QJsonParseError error{};
    const QJsonDocument readBack = QJsonDocument::fromJson(stored, &error);
    FuzzInput::require(error.error == QJsonParseError::NoError && readBack.isObject(),
                       "a stored user record reads back", error.errorString());
    return 0;
}
