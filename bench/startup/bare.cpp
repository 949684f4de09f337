// The bare window of bench/startup: the least a Qt Quick Controls program in the
// Material style does before its first frame, with the program's probe line.
#include <QByteArray>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/BareWindow/BareWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    static std::atomic<bool> written{false};
    // bench/home-memory keeps the window open to read its resident memory.
    static const bool quits = qgetenv("ZEROZIZ_STARTUP_PROBE") != "stay";
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            if (written.exchange(true))
                return;
            std::fputs("First screen drawn: bare (frame 1)\n", stdout);
            std::fflush(stdout);
            if (quits)
                QMetaObject::invokeMethod(QCoreApplication::instance(),
                                          &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    return app.exec();
}
