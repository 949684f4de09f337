#include "app/AppConfig.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Zeroziz"));
    QCoreApplication::setApplicationName(QStringLiteral("Zeroziz Native"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEROZIZ_VERSION));

    // Settings are checked before any window exists, so a refused setting
    // never flashes a window.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    AppConfig config;
    const auto loaded = AppConfig::load(config, arguments, AppConfig::processEnvironment());
    switch (loaded.outcome) {
    case AppConfig::Outcome::ShowHelp:
    case AppConfig::Outcome::ShowVersion:
        std::fprintf(stdout, "%s\n", qPrintable(loaded.message));
        return 0;
    case AppConfig::Outcome::Refused:
        std::fprintf(stderr, "zeroziz: %s\n", qPrintable(loaded.message));
        return 2;
    case AppConfig::Outcome::Run:
        break;
    }

    QGuiApplication app(argc, argv);
    QString tlsError;
    if (!config.applyTlsTrust(&tlsError)) {
        std::fprintf(stderr, "zeroziz: %s\n", qPrintable(tlsError));
        return 2;
    }
    AppConfig::setCurrent(config);

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Zeroziz/qml/Main.qml")));
    return app.exec();
}
