#include "base/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <future>

using Environment = QMap<QString, QString>;

namespace {

// How the test reaches one setting, independently of the code under test.
struct Setting {
    const char *option;
    const char *envName;
    const char *fileKey;
    QString AppConfig::*field;
    QString defaultValue;
};

QList<Setting> settings()
{
    return {
        {"api-base-url", "ZEROZIZ_API_BASE_URL", "api_base_url", &AppConfig::apiBaseUrl, QString()},
        {"tile-key", "ZEROZIZ_TILE_KEY", "tile_key", &AppConfig::tileKey,
         QStringLiteral("3b0d5a91c7f24e68a0b19d2c5f7e6a34")},
        {"tile-host", "ZEROZIZ_TILE_HOST", "tile_host", &AppConfig::tileHost,
         QStringLiteral("t{s}.tianditu.gov.cn")},
        {"tianditu-host", "ZEROZIZ_TIANDITU_HOST", "tianditu_host", &AppConfig::tiandituHost,
         QStringLiteral("api.tianditu.gov.cn")},
        {"ca-file", "ZEROZIZ_CA_FILE", "ca_file", &AppConfig::caFile, QString()},
        {"color-scheme", "ZEROZIZ_COLOR_SCHEME", "color_scheme", &AppConfig::colorScheme,
         QString()},
    };
}

bool runOpenssl(const QStringList &arguments, const QString &workingDirectory)
{
    QProcess openssl;
    openssl.setWorkingDirectory(workingDirectory);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        qWarning() << "openssl" << arguments << "failed:" << openssl.readAllStandardError();
        return false;
    }
    return true;
}

} // namespace

class TestAppConfig : public QObject {
    Q_OBJECT

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // An INI file with the given lines, or an empty string for "no file".
    QString writeConfigFile(const QString &name, const QString &content)
    {
        const QString filePath = path(name);
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(filePath));
        file.write(content.toUtf8());
        return filePath;
    }

    QTemporaryDir m_dir;
    QString m_emptyConfig;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A CA and a server certificate it signed, for the trust test; copies of
        // the CA certificate stand in for three distinct CA files.
        QVERIFY(runOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                            "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                            "/CN=Zeroziz Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                            "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                           m_dir.path()));
        QVERIFY(runOpenssl({"req",
                            "-x509",
                            "-newkey",
                            "ec",
                            "-pkeyopt",
                            "ec_paramgen_curve:P-256",
                            "-nodes",
                            "-keyout",
                            "server.key",
                            "-out",
                            "server.pem",
                            "-days",
                            "2",
                            "-subj",
                            "/CN=127.0.0.1",
                            "-addext",
                            "subjectAltName=IP:127.0.0.1",
                            "-addext",
                            "basicConstraints=critical,CA:FALSE",
                            "-CA",
                            "ca.pem",
                            "-CAkey",
                            "ca.key"},
                           m_dir.path()));
        for (const char *copy : {"cli-ca.pem", "env-ca.pem", "file-ca.pem"})
            QVERIFY(QFile::copy(path("ca.pem"), path(QLatin1String(copy))));
        writeConfigFile("not-a-cert.pem", "just some text\n");
        QVERIFY(QDir(m_dir.path()).mkpath("a-directory.pem"));
        m_emptyConfig = writeConfigFile("empty.conf", QString());
    }

    void precedence_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<QString>("fileContent");
        QTest::addColumn<QString>("expected");

        struct Values {
            QString cli, env, file;
        };
        const QMap<QString, Values> values = {
            {"api-base-url",
             {"https://cli.example.com", "https://env.example.com:8443",
              "https://file.example.com"}},
            {"tile-key", {"clikey", "envkey", "filekey"}},
            {"tile-host", {"cli{s}.example.com", "env{s}.example.com", "file{s}.example.com"}},
            {"tianditu-host", {"cli.example.com", "env.example.com", "file.example.com"}},
            {"ca-file", {path("cli-ca.pem"), path("env-ca.pem"), path("file-ca.pem")}},
            {"color-scheme", {"dark", "light", "dark"}},
        };
        for (const Setting &setting : settings()) {
            const QString option = QLatin1String(setting.option);
            const Values v = values.value(option);
            const QString fileLine =
                QStringLiteral("%1=%2\n").arg(QLatin1String(setting.fileKey), v.file);
            const Environment env = {{QLatin1String(setting.envName), v.env}};
            const QStringList cli = {"zeroziz", "--" + option, v.cli};
            const QStringList cliEquals = {"zeroziz", "--" + option + "=" + v.cli};

            QTest::addRow("%s: command line wins", setting.option)
                << option << cli << env << fileLine << v.cli;
            QTest::addRow("%s: --opt=value wins", setting.option)
                << option << cliEquals << env << fileLine << v.cli;
            QTest::addRow("%s: environment over file", setting.option)
                << option << QStringList{"zeroziz"} << env << fileLine << v.env;
            QTest::addRow("%s: file over default", setting.option)
                << option << QStringList{"zeroziz"} << Environment() << fileLine << v.file;
            QTest::addRow("%s: default", setting.option)
                << option << QStringList{"zeroziz"} << Environment() << QString()
                << setting.defaultValue;
            QTest::addRow("%s: empty values fall through", setting.option)
                << option << QStringList{"zeroziz", "--" + option + "="}
                << Environment{{QLatin1String(setting.envName), QString()}} << fileLine << v.file;
        }
    }

    void precedence()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, arguments);
        QFETCH(Environment, environment);
        QFETCH(QString, fileContent);
        QFETCH(QString, expected);

        const QString file = writeConfigFile("precedence.conf", fileContent);
        AppConfig config;
        const AppConfig::LoadResult result = AppConfig::load(config, arguments, environment, file);
        QCOMPARE(result.outcome, AppConfig::Outcome::Run);
        QVERIFY2(result.message.isEmpty(), qPrintable(result.message));

        for (const Setting &setting : settings()) {
            const QString want =
                QLatin1String(setting.option) == option ? expected : setting.defaultValue;
            QCOMPARE(config.*(setting.field), want);
        }
    }

    void configFileLocation()
    {
        const QString named = writeConfigFile("named.conf", "tile_key=fromnamed\n");
        const Environment environment = {{"ZEROZIZ_CONFIG_FILE", named}};
        QCOMPARE(AppConfig::defaultConfigFile(environment), named);
        AppConfig config;
        QCOMPARE(AppConfig::load(config, {"zeroziz"}, environment).outcome,
                 AppConfig::Outcome::Run);
        QCOMPARE(config.tileKey, QStringLiteral("fromnamed"));

        const QString standard = AppConfig::defaultConfigFile({});
        QVERIFY(standard.endsWith(QStringLiteral("/Zeroziz/zeroziz.conf")));
        QVERIFY(QDir::isAbsolutePath(standard));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<QString>("fileContent");
        QTest::addColumn<QStringList>("mentions");
        QTest::addColumn<QStringList>("mustNotMention");

        const auto cli = [](const QStringList &rest) { return QStringList{"zeroziz"} + rest; };
        const QStringList none;

        QTest::newRow("http URL") << cli({"--api-base-url", "http://cloud.example.com"})
                                  << Environment() << QString()
                                  << QStringList{"--api-base-url", "http://cloud.example.com"}
                                  << none;
        QTest::newRow("URL with a path from the environment")
            << cli({}) << Environment{{"ZEROZIZ_API_BASE_URL", "https://cloud.example.com/api"}}
            << QString() << QStringList{"ZEROZIZ_API_BASE_URL", "https://cloud.example.com/api"}
            << none;
        QTest::newRow("URL with a path from the file")
            << cli({}) << Environment() << "api_base_url=https://cloud.example.com/v1/\n"
            << QStringList{"api_base_url", "https://cloud.example.com/v1/"} << none;
        QTest::newRow("URL with a query")
            << cli({"--api-base-url=https://cloud.example.com/?a=1"}) << Environment() << QString()
            << QStringList{"https://cloud.example.com/?a=1"} << none;
        QTest::newRow("URL with a fragment")
            << cli({"--api-base-url", "https://cloud.example.com#x"}) << Environment() << QString()
            << QStringList{"https://cloud.example.com#x"} << none;
        QTest::newRow("URL with a user and password, password not echoed")
            << cli({"--api-base-url", "https://alice:hunter2@cloud.example.com"}) << Environment()
            << QString() << QStringList{"--api-base-url", "alice@cloud.example.com"}
            << QStringList{"hunter2"};
        QTest::newRow("host without scheme")
            << cli({"--api-base-url", "cloud.example.com"}) << Environment() << QString()
            << QStringList{"cloud.example.com"} << none;
        QTest::newRow("not a URL") << cli({"--api-base-url", "not a url"}) << Environment()
                                   << QString() << QStringList{"not a url"} << none;
        QTest::newRow("https without host")
            << cli({"--api-base-url", "https:///path"}) << Environment() << QString()
            << QStringList{"https:///path"} << none;
        QTest::newRow("missing CA file")
            << cli({"--ca-file", path("missing.pem")}) << Environment() << QString()
            << QStringList{"--ca-file", path("missing.pem")} << none;
        QTest::newRow("CA file is a directory")
            << cli({}) << Environment{{"ZEROZIZ_CA_FILE", path("a-directory.pem")}} << QString()
            << QStringList{"ZEROZIZ_CA_FILE", path("a-directory.pem")} << none;
        QTest::newRow("CA file without a certificate")
            << cli({}) << Environment()
            << QStringLiteral("ca_file=%1\n").arg(path("not-a-cert.pem"))
            << QStringList{"ca_file", path("not-a-cert.pem"), "no PEM certificate"} << none;
        QTest::newRow("bad color scheme")
            << cli({"--color-scheme", "blue"}) << Environment() << QString()
            << QStringList{"--color-scheme", "blue"} << none;
        QTest::newRow("bad color scheme from the environment")
            << cli({}) << Environment{{"ZEROZIZ_COLOR_SCHEME", "system"}} << QString()
            << QStringList{"ZEROZIZ_COLOR_SCHEME", "system"} << none;
        QTest::newRow("unknown option")
            << cli({"--tile", "x"}) << Environment() << QString() << QStringList{"--tile"} << none;
        QTest::newRow("unknown option with a value")
            << cli({"--base-url=https://cloud.example.com"}) << Environment() << QString()
            << QStringList{"--base-url"} << none;
        QTest::newRow("missing value at the end") << cli({"--tile-key"}) << Environment()
                                                  << QString() << QStringList{"--tile-key"} << none;
        QTest::newRow("missing value before another option")
            << cli({"--api-base-url", "--tile-key", "k"}) << Environment() << QString()
            << QStringList{"--api-base-url"} << none;
        QTest::newRow("stray argument")
            << cli({"https://cloud.example.com"}) << Environment() << QString()
            << QStringList{"https://cloud.example.com"} << none;
        QTest::newRow("named config file missing")
            << cli({}) << Environment{{"ZEROZIZ_CONFIG_FILE", path("nowhere.conf")}} << QString()
            << QStringList{path("nowhere.conf")} << none;
        QTest::newRow("refusal does not echo the tile key")
            << cli({"--tile-key", "s3cr3tkey", "--color-scheme", "blue"}) << Environment()
            << QString() << QStringList{"blue"}
            << QStringList{"s3cr3tkey", "3b0d5a91c7f24e68a0b19d2c5f7e6a34"};
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Environment, environment);
        QFETCH(QString, fileContent);
        QFETCH(QStringList, mentions);
        QFETCH(QStringList, mustNotMention);

        // The "named config file missing" row brings its own file name.
        const QString file = environment.contains("ZEROZIZ_CONFIG_FILE")
                                 ? QString()
                                 : writeConfigFile("refusal.conf", fileContent);
        AppConfig config;
        config.tileKey = QStringLiteral("untouched");
        const AppConfig::LoadResult result = AppConfig::load(config, arguments, environment, file);
        QCOMPARE(result.outcome, AppConfig::Outcome::Refused);
        for (const QString &text : mentions)
            QVERIFY2(result.message.contains(text),
                     qPrintable(QStringLiteral("'%1' not in: %2").arg(text, result.message)));
        for (const QString &text : mustNotMention)
            QVERIFY2(!result.message.contains(text), qPrintable(result.message));
        // A refused load leaves the caller's configuration alone.
        QCOMPARE(config.tileKey, QStringLiteral("untouched"));
    }

    void baseUrlNormalisation_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailing slash") << "https://cloud.example.com/"
                                        << "https://cloud.example.com";
        QTest::newRow("bare origin") << "https://cloud.example.com"
                                     << "https://cloud.example.com";
        QTest::newRow("port and slash") << "https://cloud.example.com:8443/"
                                        << "https://cloud.example.com:8443";
        QTest::newRow("upper-case scheme and host") << "HTTPS://Cloud.Example.COM/"
                                                    << "https://cloud.example.com";
        QTest::newRow("loopback address") << "https://127.0.0.1:4443/"
                                          << "https://127.0.0.1:4443";
        QTest::newRow("IPv6 loopback") << "https://[::1]:4443/"
                                       << "https://[::1]:4443";
        QTest::newRow("surrounding spaces") << "  https://cloud.example.com/ "
                                            << "https://cloud.example.com";
    }

    void baseUrlNormalisation()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        AppConfig config;
        const auto result =
            AppConfig::load(config, {"zeroziz", "--api-base-url", given}, {}, m_emptyConfig);
        QCOMPARE(result.outcome, AppConfig::Outcome::Run);
        QCOMPARE(config.apiBaseUrl, expected);
        // The operation paths are appended to the origin as they are.
        QCOMPARE(QUrl(config.apiBaseUrl + "/apiAppUser/login").path(),
                 QStringLiteral("/apiAppUser/login"));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<AppConfig::Outcome>("outcome");
        QTest::newRow("--help") << QStringList{"zeroziz", "--help"} << AppConfig::Outcome::ShowHelp;
        QTest::newRow("-h") << QStringList{"zeroziz", "-h"} << AppConfig::Outcome::ShowHelp;
        QTest::newRow("--help after a setting")
            << QStringList{"zeroziz", "--tile-key", "s3cr3tkey", "--help"}
            << AppConfig::Outcome::ShowHelp;
        QTest::newRow("--version")
            << QStringList{"zeroziz", "--version"} << AppConfig::Outcome::ShowVersion;
    }

    void helpAndVersion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(AppConfig::Outcome, outcome);
        AppConfig config;
        const auto result = AppConfig::load(config, arguments, {}, m_emptyConfig);
        QCOMPARE(result.outcome, outcome);
        if (outcome == AppConfig::Outcome::ShowVersion) {
            QVERIFY2(result.message.contains(QStringLiteral(ZEROZIZ_VERSION)),
                     qPrintable(result.message));
            return;
        }
        for (const Setting &setting : settings()) {
            QVERIFY2(result.message.contains("--" + QLatin1String(setting.option)), setting.option);
            QVERIFY2(result.message.contains(QLatin1String(setting.envName)), setting.envName);
            QVERIFY2(result.message.contains(QLatin1String(setting.fileKey)), setting.fileKey);
        }
        QVERIFY(!result.message.contains(QLatin1String(AppConfig::DefaultTileKey)));
        QVERIFY(!result.message.contains(QStringLiteral("s3cr3tkey")));
    }

    void missingBaseUrlMessageNamesTheSetting()
    {
        const QString message = AppConfig::missingBaseUrlMessage();
        QVERIFY(message.contains(QStringLiteral("--api-base-url")));
        QVERIFY(message.contains(QStringLiteral("ZEROZIZ_API_BASE_URL")));
    }

    void currentIsProcessWide()
    {
        AppConfig config;
        config.apiBaseUrl = QStringLiteral("https://current.example.com");
        AppConfig::setCurrent(config);
        QCOMPARE(AppConfig::current().apiBaseUrl, QStringLiteral("https://current.example.com"));
        AppConfig::setCurrent(AppConfig());
        QVERIFY(AppConfig::current().apiBaseUrl.isEmpty());
    }

    void processEnvironmentIsRead()
    {
        qputenv("ZEROZIZ_TEST_PROBE", "probe value");
        QCOMPARE(AppConfig::processEnvironment().value("ZEROZIZ_TEST_PROBE"),
                 QStringLiteral("probe value"));
        qunsetenv("ZEROZIZ_TEST_PROBE");
    }

    // A bad setting stops the real program before any window, with exit code 2
    // and the reason on standard error.
    void programRefusesBadSettings_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("http base URL") << QStringList{"--api-base-url", "http://cloud.example.com"}
                                       << QStringList{"--api-base-url", "http://cloud.example.com"};
        QTest::newRow("unreadable CA file") << QStringList{"--ca-file", path("missing.pem")}
                                            << QStringList{"--ca-file", path("missing.pem")};
    }

    void programRefusesBadSettings()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, mentions);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : environment.keys()) {
            if (name.startsWith(QLatin1String("ZEROZIZ_")))
                environment.remove(name);
        }
        environment.insert("ZEROZIZ_CONFIG_FILE", m_emptyConfig);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZZ_APP_PATH), arguments);
        QVERIFY2(program.waitForFinished(120000), "the program did not exit");
        const QString standardError = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        for (const QString &text : mentions)
            QVERIFY2(standardError.contains(text), qPrintable(standardError));
    }

    // The trust at once, and in the program's two steps: begun (the system's
    // certificates read on a worker thread), then installed by whichever
    // thread waits for it first. Nothing is trusted in between.
    void extraCaIsTrustedBesideTheSystems_data()
    {
        QTest::addColumn<bool>("inTwoSteps");
        QTest::addColumn<bool>("readAhead");
        QTest::newRow("at once") << false << false;
        QTest::newRow("begun, then awaited on another thread") << true << false;
        QTest::newRow("begun, read ahead and installed by the event loop") << true << true;
    }

    void extraCaIsTrustedBesideTheSystems()
    {
        QFETCH(bool, inTwoSteps);
        QFETCH(bool, readAhead);
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        const auto restore =
            qScopeGuard([&original] { QSslConfiguration::setDefaultConfiguration(original); });

        QSslServer server;
        QSslConfiguration serverTls = QSslConfiguration::defaultConfiguration();
        QFile certFile(path("server.pem"));
        QFile keyFile(path("server.key"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        serverTls.setLocalCertificate(QSslCertificate(&certFile, QSsl::Pem));
        serverTls.setPrivateKey(QSslKey(&keyFile, QSsl::Ec, QSsl::Pem));
        serverTls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(serverTls);
        QVERIFY(server.listen(QHostAddress::LocalHost));

        const auto handshake = [&server]() {
            QSslSocket client;
            QSignalSpy encrypted(&client, &QSslSocket::encrypted);
            QSignalSpy failed(&client, &QSslSocket::sslErrors);
            QSignalSpy errored(&client, &QSslSocket::errorOccurred);
            client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort());
            [&] {
                QTRY_VERIFY_WITH_TIMEOUT(
                    !encrypted.isEmpty() || !failed.isEmpty() || !errored.isEmpty(), 30000);
            }();
            return !encrypted.isEmpty() && failed.isEmpty();
        };
        QVERIFY2(!handshake(), "the test CA must not be trusted before it is installed");

        const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        AppConfig config;
        QCOMPARE(
            AppConfig::load(config, {"zeroziz", "--ca-file", path("ca.pem")}, {}, m_emptyConfig)
                .outcome,
            AppConfig::Outcome::Run);
        QString error;
        if (inTwoSteps) {
            QVERIFY2(config.startTlsTrust(&error), qPrintable(error));
            QVERIFY2(!handshake(), "trusted before anything waited for it");
            if (readAhead) {
                // Nothing waits: the application's thread installs it once it is read.
                AppConfig::readTlsTrustAhead();
                QTRY_VERIFY_WITH_TIMEOUT(handshake(), 30000);
            } else {
                std::async(std::launch::async, &AppConfig::awaitTlsTrust).get();
            }
            // Installed once; waiting again changes nothing.
            AppConfig::awaitTlsTrust();
        } else {
            QVERIFY2(config.applyTlsTrust(&error), qPrintable(error));
        }
        QVERIFY(handshake());

        const QList<QSslCertificate> trusted =
            QSslConfiguration::defaultConfiguration().caCertificates();
        QVERIFY(!system.isEmpty());
        for (const QSslCertificate &certificate : system)
            QVERIFY2(trusted.contains(certificate), "a system CA was dropped");
    }

    // A CA file that stopped being one between loading and use is reported by
    // either way of installing it, and nothing is installed.
    void tlsTrustReportsAFileThatWentBad_data()
    {
        QTest::addColumn<bool>("inTwoSteps");
        QTest::newRow("at once") << false;
        QTest::newRow("begun") << true;
    }

    void tlsTrustReportsAFileThatWentBad()
    {
        QFETCH(bool, inTwoSteps);
        const QList<QSslCertificate> before =
            QSslConfiguration::defaultConfiguration().caCertificates();
        AppConfig config;
        config.caFile = path("not-a-cert.pem");
        QString error;
        QVERIFY(inTwoSteps ? !config.startTlsTrust(&error) : !config.applyTlsTrust(&error));
        QVERIFY2(error.contains(path("not-a-cert.pem")), qPrintable(error));
        AppConfig::awaitTlsTrust();
        QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates(), before);
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
