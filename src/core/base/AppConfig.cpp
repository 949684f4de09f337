#include "base/AppConfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSslCertificate>
#include <QStandardPaths>

#include <future>
#include <iterator>
#include <optional>

namespace {

// One setting as the three outside sources name it.
struct SettingDefinition {
    QString AppConfig::*field;
    const char *option;  // command line, without the leading dashes
    const char *envName; // environment variable
    const char *fileKey; // key in the INI file
    const char *valueName;
    const char *description;
};

const SettingDefinition settingDefinitions[] = {
    {&AppConfig::apiBaseUrl, "api-base-url", "ZEROZIZ_API_BASE_URL", "api_base_url", "URL",
     "Cloud service address, an https:// origin without a path."},
    {&AppConfig::tileKey, "tile-key", "ZEROZIZ_TILE_KEY", "tile_key", "KEY",
     "Map tile service key."},
    {&AppConfig::tileHost, "tile-host", "ZEROZIZ_TILE_HOST", "tile_host", "PATTERN",
     "Map tile host pattern; {s} stands for the subdomain number."},
    {&AppConfig::tiandituHost, "tianditu-host", "ZEROZIZ_TIANDITU_HOST", "tianditu_host", "HOST",
     "Tianditu geocoder and place search host."},
    {&AppConfig::caFile, "ca-file", "ZEROZIZ_CA_FILE", "ca_file", "FILE",
     "Extra CA certificate file (PEM) trusted beside the system's."},
    {&AppConfig::colorScheme, "color-scheme", "ZEROZIZ_COLOR_SCHEME", "color_scheme", "light|dark",
     "Use the light or dark appearance whatever the system's preference."},
};

// Where a value came from, for refusal messages that tell the user what to fix.
QString sourceName(const SettingDefinition &setting, int level, const QString &configFile)
{
    switch (level) {
    case 0:
        return QStringLiteral("--") + QLatin1String(setting.option);
    case 1:
        return QLatin1String(setting.envName);
    default:
        return QStringLiteral("%1 in %2").arg(QLatin1String(setting.fileKey), configFile);
    }
}

const SettingDefinition *findDefinition(const QString &option)
{
    for (const SettingDefinition &setting : settingDefinitions) {
        if (option == QLatin1String(setting.option))
            return &setting;
    }
    return nullptr;
}

AppConfig::LoadResult refuse(const QString &message)
{
    return {AppConfig::Outcome::Refused, message};
}

// The normalised origin, or nullopt when `value` is not an https origin.
std::optional<QString> normalisedOrigin(const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        return std::nullopt;
    return url.adjusted(QUrl::RemovePath).toString(QUrl::FullyEncoded);
}

// A value shown back in a refusal must not echo a password typed into the URL.
QString shownUrl(const QString &value)
{
    const QUrl url(value);
    if (url.isValid() && !url.password().isEmpty())
        return url.toDisplayString(QUrl::RemovePassword);
    return value;
}

QList<QSslCertificate> readCertificates(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return {};
    }
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty())
        *error = QStringLiteral("holds no PEM certificate");
    return certificates;
}

// QSettings reads an unquoted value containing commas as a list of texts.
QString iniText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// The trust startTlsTrust() began and awaitTlsTrust() installs.
struct PendingTrust {
    QMutex mutex;
    bool begun = false; // from startTlsTrust() until installed
    QList<QSslCertificate> extra;
    std::future<QList<QSslCertificate>> system; // valid while read ahead and not installed
};

PendingTrust &pendingTrust()
{
    static PendingTrust pending;
    return pending;
}

AppConfig &currentStorage()
{
    static AppConfig config;
    return config;
}

} // namespace

AppConfig::LoadResult AppConfig::load(AppConfig &config, const QStringList &arguments,
                                      const QMap<QString, QString> &environment,
                                      const QString &configFile)
{
    constexpr int settingCount = int(std::size(settingDefinitions));
    QMap<QString, QString> fromCommandLine;
    const QString programName =
        arguments.isEmpty() ? QStringLiteral("zeroziz") : QFileInfo(arguments.first()).fileName();

    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return {Outcome::ShowHelp, helpText(programName)};
        if (argument == QLatin1String("--version"))
            return {Outcome::ShowVersion,
                    QStringLiteral("%1 %2").arg(programName, QStringLiteral(ZEROZIZ_VERSION))};
        if (!argument.startsWith(QLatin1String("--")) || argument.size() == 2)
            return refuse(QStringLiteral("Unexpected argument '%1'. Try --help.").arg(argument));

        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString option = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const SettingDefinition *setting = findDefinition(option);
        if (!setting)
            return refuse(QStringLiteral("Unknown option '--%1'. Try --help.").arg(option));
        QString value;
        if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size() &&
                   !arguments.at(i + 1).startsWith(QLatin1String("--"))) {
            value = arguments.at(++i);
        } else {
            return refuse(QStringLiteral("Option '--%1' needs a value (%2).")
                              .arg(option, QLatin1String(setting->valueName)));
        }
        fromCommandLine.insert(QLatin1String(setting->option), value);
    }

    const QString filePath = configFile.isEmpty() ? defaultConfigFile(environment) : configFile;
    const bool fileNamed = !configFile.isEmpty() ||
                           !environment.value(QStringLiteral("ZEROZIZ_CONFIG_FILE")).isEmpty();
    std::optional<QSettings> file;
    if (QFileInfo::exists(filePath)) {
        file.emplace(filePath, QSettings::IniFormat);
        if (file->status() != QSettings::NoError)
            return refuse(
                QStringLiteral("The config file %1 is not a valid INI file.").arg(filePath));
    } else if (fileNamed) {
        // A mistyped path would otherwise silently drop every setting in it.
        return refuse(QStringLiteral("The config file %1 does not exist.").arg(filePath));
    }

    AppConfig loaded;
    for (int s = 0; s < settingCount; ++s) {
        const SettingDefinition &setting = settingDefinitions[s];
        const QString candidates[] = {
            fromCommandLine.value(QLatin1String(setting.option)),
            environment.value(QLatin1String(setting.envName)),
            file ? iniText(file->value(QLatin1String(setting.fileKey))) : QString(),
        };
        for (int level = 0; level < 3; ++level) {
            const QString value = candidates[level].trimmed();
            if (value.isEmpty())
                continue;

            const QString source = sourceName(setting, level, filePath);
            QString accepted = value;
            if (setting.field == &AppConfig::apiBaseUrl) {
                const std::optional<QString> origin = normalisedOrigin(value);
                if (!origin)
                    return refuse(QStringLiteral("Invalid cloud service address '%1' (%2): it must "
                                                 "be an https:// origin such as "
                                                 "https://cloud.example.com, without a path, "
                                                 "query, fragment or user name.")
                                      .arg(shownUrl(value), source));
                accepted = *origin;
            } else if (setting.field == &AppConfig::caFile) {
                QString error;
                if (readCertificates(value, &error).isEmpty())
                    return refuse(QStringLiteral("The CA certificate file '%1' (%2) %3.")
                                      .arg(value, source, error));
            } else if (setting.field == &AppConfig::colorScheme) {
                accepted = value.toLower();
                if (accepted != QLatin1String("light") && accepted != QLatin1String("dark"))
                    return refuse(QStringLiteral("Invalid color scheme '%1' (%2): use light or "
                                                 "dark.")
                                      .arg(value, source));
            }
            loaded.*(setting.field) = accepted;
            break;
        }
    }

    config = loaded;
    return {Outcome::Run, QString()};
}

QMap<QString, QString> AppConfig::processEnvironment()
{
    QMap<QString, QString> map;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList names = environment.keys();
    for (const QString &name : names)
        map.insert(name, environment.value(name));
    return map;
}

QString AppConfig::defaultConfigFile(const QMap<QString, QString> &environment)
{
    const QString named = environment.value(QStringLiteral("ZEROZIZ_CONFIG_FILE"));
    if (!named.isEmpty())
        return named;
    // The generic location keeps the path independent of the application name
    // the caller may or may not have set yet.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zeroziz/zeroziz.conf");
}

QString AppConfig::helpText(const QString &programName)
{
    QString text = QStringLiteral("Usage: %1 [options]\n\nOptions:\n").arg(programName);
    const auto line = [&text](const QString &left, const QString &right) {
        text += QStringLiteral("  %1 %2\n").arg(left, -28).arg(right);
    };
    line(QStringLiteral("-h, --help"), QStringLiteral("Show this help and exit."));
    line(QStringLiteral("--version"), QStringLiteral("Show the version and exit."));
    for (const SettingDefinition &setting : settingDefinitions) {
        QString description = QLatin1String(setting.description);
        // The tile key's default is a credential of sorts and stays out of the help.
        if (setting.field == &AppConfig::tileHost)
            description += QStringLiteral(" Default: %1.").arg(QLatin1String(DefaultTileHost));
        else if (setting.field == &AppConfig::tiandituHost)
            description += QStringLiteral(" Default: %1.").arg(QLatin1String(DefaultTiandituHost));
        line(QStringLiteral("--%1 %2").arg(QLatin1String(setting.option),
                                           QLatin1String(setting.valueName)),
             description);
    }
    text += QStringLiteral("\nOptions may also be written --option=value. Each setting is taken "
                           "from the command line,\nthen from its environment variable, then from "
                           "the config file, then from the default:\n");
    for (const SettingDefinition &setting : settingDefinitions)
        text += QStringLiteral("  %1 %2 (config file key %3)\n")
                    .arg(QLatin1String(setting.envName), -24)
                    .arg(QStringLiteral("--") + QLatin1String(setting.option), -16)
                    .arg(QLatin1String(setting.fileKey));
    text += QStringLiteral("\nThe config file is an INI file, by default %1;\nZEROZIZ_CONFIG_FILE "
                           "names another.\n")
                .arg(defaultConfigFile({}));
    return text;
}

const AppConfig &AppConfig::current()
{
    return currentStorage();
}

void AppConfig::setCurrent(const AppConfig &config)
{
    currentStorage() = config;
}

bool AppConfig::applyTlsTrust(QString *error) const
{
    if (!startTlsTrust(error))
        return false;
    awaitTlsTrust();
    return true;
}

bool AppConfig::startTlsTrust(QString *error) const
{
    // One at a time: a trust begun before goes in first.
    awaitTlsTrust();
    if (caFile.isEmpty())
        return true;
    QString problem;
    QList<QSslCertificate> extra = readCertificates(caFile, &problem);
    if (extra.isEmpty()) {
        if (error)
            *error = QStringLiteral("The CA certificate file '%1' %2.").arg(caFile, problem);
        return false;
    }
    PendingTrust &pending = pendingTrust();
    QMutexLocker lock(&pending.mutex);
    pending.extra = std::move(extra);
    pending.begun = true;
    return true;
}

void AppConfig::readTlsTrustAhead()
{
    PendingTrust &pending = pendingTrust();
    QMutexLocker lock(&pending.mutex);
    if (!pending.begun || pending.system.valid())
        return;
    QPointer<QCoreApplication> application = QCoreApplication::instance();
    pending.system = std::async(std::launch::async, [application] {
        QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        // Installed by the application's thread as soon as it is free, unless a request
        // has done it already.
        if (application)
            QMetaObject::invokeMethod(application, &AppConfig::awaitTlsTrust, Qt::QueuedConnection);
        return system;
    });
}

void AppConfig::awaitTlsTrust()
{
    PendingTrust &pending = pendingTrust();
    QMutexLocker lock(&pending.mutex);
    if (!pending.begun)
        return;
    // Read here when nothing read them ahead.
    const QList<QSslCertificate> system = pending.system.valid()
                                              ? pending.system.get()
                                              : QSslConfiguration::systemCaCertificates();
    pending.begun = false;
    // Setting any CA list turns off the on-demand loading of the system's
    // roots, so the system's certificates are put in explicitly.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> trusted = configuration.caCertificates();
    if (trusted.isEmpty())
        trusted = system;
    for (const QSslCertificate &certificate : std::as_const(pending.extra)) {
        if (!trusted.contains(certificate))
            trusted.append(certificate);
    }
    configuration.setCaCertificates(trusted);
    QSslConfiguration::setDefaultConfiguration(configuration);
    pending.extra.clear();
}

QString AppConfig::missingBaseUrlMessage()
{
    return QStringLiteral("No cloud service address is configured: set --api-base-url or "
                          "ZEROZIZ_API_BASE_URL (or api_base_url in the config file).");
}
