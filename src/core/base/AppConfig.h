#pragma once

#include <QMap>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

// The deployment's settings. Each value is taken from the first source that
// has it: command line, then ZEROZIZ_* environment variables, then the config
// file, then the built-in default.
class AppConfig {
public:
    static constexpr const char *DefaultTileKey = "3b0d5a91c7f24e68a0b19d2c5f7e6a34";
    static constexpr const char *DefaultTileHost = "t{s}.tianditu.gov.cn";
    static constexpr const char *DefaultTiandituHost = "api.tianditu.gov.cn";

    // The cloud service origin, without a trailing slash; empty when not configured.
    QString apiBaseUrl;
    QString tileKey = QString::fromLatin1(DefaultTileKey);
    QString tileHost = QString::fromLatin1(DefaultTileHost);
    QString tiandituHost = QString::fromLatin1(DefaultTiandituHost);
    // An extra CA certificate file (PEM) trusted beside the system's; empty for none.
    QString caFile;
    // "light", "dark" or empty: overrides the operating system's appearance.
    QString colorScheme;

    enum class Outcome { Run, ShowHelp, ShowVersion, Refused };
    struct LoadResult {
        Outcome outcome = Outcome::Run;
        QString message; // the refusal, or the help/version text
    };

    // Reads the settings. `arguments` is the full command line (program name
    // first); `environment` maps variable names to values; `configFile` is the
    // INI file to read, or empty for the standard location. Validates the base
    // URL and the CA file.
    static LoadResult load(AppConfig &config, const QStringList &arguments,
                           const QMap<QString, QString> &environment,
                           const QString &configFile = QString());

    // The process environment as a map, for load().
    static QMap<QString, QString> processEnvironment();

    // The standard config file path (overridable with ZEROZIZ_CONFIG_FILE).
    static QString defaultConfigFile(const QMap<QString, QString> &environment);

    // The command-line help text listing every option.
    static QString helpText(const QString &programName);

    // The process-wide configuration that services read at construction.
    static const AppConfig &current();
    static void setCurrent(const AppConfig &config);

    // Installs the extra CA certificate into the default TLS configuration, so
    // every network access manager of the process (the API client, QML images,
    // downloads) trusts it. Returns false with a message when the file holds no
    // certificate.
    bool applyTlsTrust(QString *error = nullptr) const;

    // applyTlsTrust() in two steps, for the program's start: the system's own
    // certificates, which must be installed beside the extra one, take tens of
    // milliseconds of CPU to read, which the first screen should not compete
    // with. Reads the CA file at once (false with a message when it holds no
    // certificate); the whole list is installed by the first awaitTlsTrust(),
    // which reads the system's certificates then unless readTlsTrustAhead()
    // began reading them on another thread.
    bool startTlsTrust(QString *error = nullptr) const;

    // Begins reading the system's certificates for the trust startTlsTrust()
    // began, on another thread; the application's thread installs them when
    // they are read. Does nothing when none is begun or it is read already.
    static void readTlsTrustAhead();

    // Waits until the trust begun by startTlsTrust() is installed; at once
    // when it is or none was begun. Any thread. Whatever makes a network
    // request calls it first: a request keeps the TLS configuration it was
    // made with.
    static void awaitTlsTrust();

    // The error text for a request made while no base URL is configured.
    static QString missingBaseUrlMessage();
};
