// zeroziz-cli: the cloud operations and the stored session from a terminal,
// for support and scripting. It shares the program's settings, its API client
// and its credential store.
#include "CliOperations.h"
#include "account/LoginReply.h"
#include "app/AppConfig.h"
#include "platform/CredentialStore.h"
#include "services/ApiService.h"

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
        "\n"
        "Options (also read from ZEROZIZ_* variables and the config file, as the program does):\n"
        "  --api-base-url URL   the cloud service origin (https://host[:port])\n"
        "  --ca-file FILE       an extra CA certificate (PEM) to trust\n"
        "  --help               this text");
}

// Splits the command line into the program's options and the command words.
// Options come first; the first word that is not an option starts the command.
void splitArguments(const QStringList &arguments, QStringList *options, QStringList *command)
{
    *options = {arguments.value(0)};
    int i = 1;
    for (; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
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
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(reply)).toJson(QJsonDocument::Compact));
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
        err(QStringLiteral("sign-in failed: ") + error);
        QCoreApplication::exit(1);
    });
    QObject::connect(call, &ApiCall::finished, qApp, [](const QVariantMap &reply) {
        const QVariant code = reply.value(QStringLiteral("code"));
        if (code.toInt() != 200 || !code.canConvert<double>()) {
            const QString msg = reply.value(QStringLiteral("msg")).toString();
            err(QStringLiteral("sign-in refused (code %1)%2")
                    .arg(code.toString(), msg.isEmpty() ? QString() : QStringLiteral(": ") + msg));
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
            login.token, qApp, [username](bool ok, const QString &error) {
                if (!ok) {
                    err(QStringLiteral("signed in, but the token could not be stored: ") + error);
                    QCoreApplication::exit(1);
                    return;
                }
                if (CredentialStore::instance().usingMemoryFallback()) {
                    err(QStringLiteral("signed in, but no credential store is available to keep "
                                       "the token"));
                    QCoreApplication::exit(1);
                    return;
                }
                out(username);
                QCoreApplication::exit(0);
            });
    });
    return -1;
}

int runLogout(const QStringList &words)
{
    if (words.size() != 1) {
        err(QStringLiteral("logout takes no arguments"));
        errRaw(usage());
        return 2;
    }
    CredentialStore::instance().removeToken(qApp, [](bool ok, const QString &error) {
        if (!ok) {
            err(QStringLiteral("could not forget the stored token: ") + error);
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::exit(0);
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
    ApiCall *call = operation->invoke(*api, values);
    QObject::connect(call, &ApiCall::errorOccurred, qApp, [](const QString &error) {
        err(error);
        QCoreApplication::exit(1);
    });
    QObject::connect(call, &ApiCall::finished, qApp, [](const QVariantMap &reply) {
        out(replyLine(reply));
        QCoreApplication::exit(0);
    });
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
        immediate = runLogout(words);
    else if (command == QLatin1String("call"))
        immediate = runCall(&api, words);
    else {
        err(command.isEmpty() ? QStringLiteral("no command given")
                              : QStringLiteral("unknown command: ") + command);
        errRaw(usage());
    }
    if (immediate >= 0)
        return immediate;
    return app.exec();
}
