// zeroziz-cli: the cloud operations and the stored session from a terminal,
// for support and scripting. It shares the program's settings, its API client
// and its credential store.
#include "CliOperations.h"
#include "ExportCommand.h"
#include "TerminalText.h"
#include "base/AppConfig.h"
#include "platform/CredentialStore.h"
#include "platform/SessionToken.h"
#include "providers/LoginReply.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>

namespace {

void out(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void err(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("zeroziz-cli: ") + text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

void errRaw(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

QString usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  zeroziz-cli [options] login EMAIL PASSWORD\n"
        "  zeroziz-cli [options] logout\n"
        "  zeroziz-cli [options] call OPERATION [ARG ...]\n"
        "  zeroziz-cli call --help\n"
        "  zeroziz-cli [options] export (--camera IMEI ... | --all) --dest DIR [...]\n"
        "  zeroziz-cli export --help\n"
        "\n"
        "Options (also read from ZEROZIZ_* variables and the config file, as the program does):\n"
        "  --api-base-url URL   the cloud service origin (https://host[:port])\n"
        "  --ca-file FILE       an extra CA certificate (PEM) to trust\n"
        "  -h, --help           this text");
}

// Splits the command line into the program's options and the command words.
// Options come first; the first word that is not an option starts the command.
void splitArguments(const QStringList &arguments, QStringList *options, QStringList *command)
{
    *options = {arguments.value(0)};
    int i = 1;
    for (; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (word == QLatin1String("-h")) {
            *options << QStringLiteral("--help");
            continue;
        }
        if (!word.startsWith(QLatin1String("--")))
            break;
        *options << word;
        const bool takesValue = !word.contains(QLatin1Char('=')) &&
                                word != QLatin1String("--help") &&
                                word != QLatin1String("--version");
        if (takesValue && i + 1 < arguments.size())
            *options << arguments.at(++i);
    }
    *command = arguments.mid(i);
}

QString replyLine(const QVariantMap &reply)
{
    return QString::fromUtf8(TerminalText::json(
        QJsonDocument(QJsonObject::fromVariantMap(reply)).toJson(QJsonDocument::Compact)));
}

// Any text that came from the server, made harmless for the terminal.
QString shown(const QString &text)
{
    return TerminalText::escaped(text);
}

// Exits once the keyring has carried out what this run asked of it, or has
// had a fair while to: a slow keyring still gets the change instead of losing
// it with the process.
void exitWhenStored(int code)
{
    CredentialStore &store = CredentialStore::instance();
    if (!store.hasPendingChanges()) {
        QCoreApplication::exit(code);
        return;
    }
    QObject::connect(&store, &CredentialStore::pendingChangesFinished, qApp,
                     [code] { QCoreApplication::exit(code); });
    QTimer::singleShot(2 * CredentialStore::JobTimeoutMs, qApp, [code] {
        err(QStringLiteral("the credential store has not answered yet; a sign-out is kept "
                           "as a note in the preferences, so the old token is not used again"));
        QCoreApplication::exit(code);
    });
}

int runLogin(ApiService *api, const QStringList &words)
{
    if (words.size() != 3) {
        err(QStringLiteral("login takes EMAIL and PASSWORD"));
        errRaw(usage());
        return 2;
    }
    ApiCall *call = api->login(words.at(1), words.at(2));
    QObject::connect(call, &ApiCall::errorOccurred, qApp, [](const QString &error) {
        err(QStringLiteral("sign-in failed: ") + shown(error));
        QCoreApplication::exit(1);
    });
    const QString origin = api->origin();
    QObject::connect(call, &ApiCall::finished, qApp, [origin](const QVariantMap &reply) {
        // As strict as the program: only the JSON number 200 is success.
        if (!CloudReply::isSuccess(reply)) {
            const QString msg = reply.value(QStringLiteral("msg")).toString();
            err(QStringLiteral("sign-in refused (code %1)%2")
                    .arg(shown(CloudReply::codeText(reply)),
                         msg.isEmpty() ? QString() : QStringLiteral(": ") + shown(msg)));
            QCoreApplication::exit(1);
            return;
        }
        const LoginReply login = LoginReply::read(reply);
        if (login.outcome != LoginReply::Outcome::Found) {
            err(QStringLiteral("sign-in failed: ") +
                (login.error.isEmpty() ? QStringLiteral("the reply carries no token")
                                       : login.error));
            QCoreApplication::exit(1);
            return;
        }
        const QString username =
            LoginReply::userRecord(reply).value(QStringLiteral("username")).toString();
        CredentialStore::instance().writeToken(
            origin, login.token, qApp, [username](bool ok, const QString &error) {
                if (!ok) {
                    err(QStringLiteral("signed in, but the token could not be stored: ") + error);
                    exitWhenStored(1);
                    return;
                }
                if (CredentialStore::instance().usingMemoryFallback()) {
                    err(QStringLiteral("signed in, but no credential store is available to keep "
                                       "the token"));
                    exitWhenStored(1);
                    return;
                }
                out(shown(username));
                exitWhenStored(0);
            });
    });
    return -1;
}

int runLogout(ApiService *api, const QStringList &words)
{
    if (words.size() != 1) {
        err(QStringLiteral("logout takes no arguments"));
        errRaw(usage());
        return 2;
    }
    const QString origin = api->origin();
    CredentialStore::instance().readEntry(qApp, [origin](const CredentialStore::Entry &entry) {
        if (!origin.isEmpty() && !entry.isEmpty() && entry.origin != origin)
            err(QStringLiteral("not signed in at %1; the stored session of %2 is kept")
                    .arg(origin, entry.origin));
        CredentialStore::instance().removeToken(origin, qApp, [](bool ok, const QString &error) {
            if (!ok) {
                err(QStringLiteral("could not forget the stored token: ") + error);
                exitWhenStored(1);
                return;
            }
            exitWhenStored(0);
        });
    });
    return -1;
}

int runCall(ApiService *api, const QStringList &words)
{
    if (words.size() >= 2 &&
        (words.at(1) == QLatin1String("--help") || words.at(1) == QLatin1String("-h"))) {
        out(CliOperations::listing());
        return 0;
    }
    const CliOperations::Operation *operation =
        words.size() >= 2 ? CliOperations::find(words.at(1)) : nullptr;
    if (!operation) {
        err(words.size() >= 2 ? QStringLiteral("unknown operation: ") + words.at(1)
                              : QStringLiteral("call needs an operation"));
        errRaw(CliOperations::listing());
        return 2;
    }
    const QStringList given = words.mid(2);
    qsizetype required = 0;
    for (const auto &argument : operation->arguments)
        required += argument.optional ? 0 : 1;
    if (given.size() < required || given.size() > operation->arguments.size()) {
        err(QStringLiteral("wrong number of arguments for %1").arg(operation->name));
        errRaw(QStringLiteral("Usage: zeroziz-cli call ") + CliOperations::signature(*operation));
        return 2;
    }
    QVariantList values;
    for (qsizetype i = 0; i < given.size(); ++i) {
        QVariant value;
        QString error;
        if (!CliOperations::parseArgument(operation->arguments.at(i), given.at(i), &value,
                                          &error)) {
            err(error);
            errRaw(QStringLiteral("Usage: zeroziz-cli call ") +
                   CliOperations::signature(*operation));
            return 2;
        }
        values << value;
    }
    const QString origin = api->origin();
    CredentialStore::instance().readEntry(qApp, [api, operation, values,
                                                 origin](const CredentialStore::Entry &entry) {
        // The stored token is sent only to the service that issued it.
        if (!origin.isEmpty() && !entry.isEmpty() && entry.origin != origin)
            err(QStringLiteral("not signed in at %1 (the stored session belongs to %2); calling "
                               "without a token")
                    .arg(origin, entry.origin));
        else if (!entry.isEmpty() && !SessionToken::isValid(entry.token))
            err(QStringLiteral("the stored token is not a valid token; calling without it"));
        ApiCall *call = operation->invoke(*api, values);
        QObject::connect(call, &ApiCall::errorOccurred, qApp, [](const QString &error) {
            err(shown(error));
            QCoreApplication::exit(1);
        });
        QObject::connect(call, &ApiCall::finished, qApp, [](const QVariantMap &reply) {
            out(replyLine(reply));
            QCoreApplication::exit(0);
        });
    });
    return -1;
}

int runExport(ApiService *api, const QStringList &words)
{
    // It goes with the cloud client, before the application object.
    auto *command = new ExportCommand(api, api);
    QString error;
    if (!command->parse(words.mid(1), &error)) {
        err(error);
        errRaw(ExportCommand::usage());
        return 2;
    }
    if (command->wantsHelp()) {
        out(ExportCommand::usage());
        return 0;
    }
    command->run();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zeroziz"));
    QCoreApplication::setApplicationName(QStringLiteral("Zeroziz Native"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEROZIZ_VERSION));

    QStringList options;
    QStringList words;
    splitArguments(QCoreApplication::arguments(), &options, &words);
    if (options.contains(QLatin1String("--help"))) {
        out(usage());
        return 0;
    }

    AppConfig config;
    const auto loaded = AppConfig::load(config, options, AppConfig::processEnvironment());
    if (loaded.outcome == AppConfig::Outcome::Refused) {
        err(loaded.message);
        return 2;
    }
    if (loaded.outcome == AppConfig::Outcome::ShowVersion) {
        out(loaded.message);
        return 0;
    }
    QString tlsError;
    if (!config.applyTlsTrust(&tlsError)) {
        err(tlsError);
        return 2;
    }
    AppConfig::setCurrent(config);

    // Made here so that it, and the network threads behind it, are gone before
    // the application object is: TLS sockets closing later would find no app.
    ApiService api;
    const QString command = words.value(0);
    int immediate = 2;
    if (command == QLatin1String("login"))
        immediate = runLogin(&api, words);
    else if (command == QLatin1String("logout"))
        immediate = runLogout(&api, words);
    else if (command == QLatin1String("call"))
        immediate = runCall(&api, words);
    else if (command == QLatin1String("export"))
        immediate = runExport(&api, words);
    else {
        err(command.isEmpty() ? QStringLiteral("no command given")
                              : QStringLiteral("unknown command: ") + command);
        errRaw(usage());
    }
    if (immediate >= 0)
        return immediate;
    return app.exec();
}
