#include "base/AppConfig.h"
#include "base/LogAddresses.h"
#include "ui/AppRoot.h"
#include "ui/HeapTuning.h"
#include "video/VideoRuntime.h"

#include <QApplication>
#include <QIcon>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)
Q_IMPORT_QML_PLUGIN(ZerozizVideoPlugin)
Q_IMPORT_QML_PLUGIN(ZerozizScannerPlugin)

int main(int argc, char *argv[])
{
    // Before the first allocation that matters and before any thread.
    HeapTuning::apply();
    // Before anything can warn: the addresses it prints lose their signed queries.
    LogAddresses::installMessageFilter();
    QCoreApplication::setOrganizationName(QStringLiteral("Zeroziz"));
    QCoreApplication::setApplicationName(QStringLiteral("Zeroziz Native"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEROZIZ_VERSION));

    // Help and version need no display, so they are answered before the
    // application object connects to one.
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        if (word == "--help" || word == "-h" || word == "--version") {
            AppConfig unused;
            const auto shown = AppConfig::load(
                unused, {QString::fromLocal8Bit(argv[0]), QString::fromLatin1(word)}, {});
            std::fprintf(stdout, "%s\n", qPrintable(shown.message));
            return 0;
        }
    }

    // The application object first: it takes Qt's own options (-platform,
    // -style ...) off the command line, and the TLS layer that checks the CA
    // file needs it. Settings are still checked before any window exists.
    // Qt Widgets' application object: the tray watch's icon and menu need it (ui/TrayIcon).
    QApplication app(argc, argv);
    // The installed menu entry and icon (packaging/): a Wayland compositor pairs the window
    // with its entry by this name, and the window shows the icon of the desktop's theme.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.zeroziz.Native"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.zeroziz.Native")));
    AppConfig config;
    const auto loaded =
        AppConfig::load(config, QCoreApplication::arguments(), AppConfig::processEnvironment());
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

    // The CA file is checked now; the system's certificates beside it are read once the
    // first screen is drawn, and a request made before waits for them
    // (AppConfig::awaitTlsTrust).
    QString tlsError;
    if (!config.startTlsTrust(&tlsError)) {
        std::fprintf(stderr, "zeroziz: %s\n", qPrintable(tlsError));
        return 2;
    }
    AppConfig::setCurrent(config);

    // Declared after the application object, so it is destroyed first.
    AppRoot root;
    // The C numeric locale for mpv, which Qt has just set to the user's, and the scene graph
    // mpv can draw in; before the first window, while the QML compiles.
    const bool shown = root.load(&VideoRuntime::initialise);
    if (!shown)
        return 1;
    // Read once the first frame is out, and installed as soon as they are read, for whatever
    // forgets to wait.
    QObject::connect(root.window(), &QQuickWindow::frameSwapped, &app,
                     &AppConfig::readTlsTrustAhead,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    const int status = app.exec();
    // A read of the system's certificates still under way (a quit soon after the first
    // frame) reports to the application and uses the TLS backend: it ends before either goes.
    AppConfig::awaitTlsTrust();
    return status;
}
