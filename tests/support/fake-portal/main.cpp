// A stand-in for the desktop portal's Settings interface on the session bus,
// run as its own process so that calls and signals really cross the bus.
//
//   zz_fake_portal SERVICE SHAPE VALUE
//
// SHAPE says how Read answers: "nested" (the value in a second variant, as
// the real portal does), "plain" (one variant), "notfound" (the portal's
// error for an unknown key) or "stall" (never answers). Once the name is
// owned it prints "ready". Each line on standard input
//
//   emit NAMESPACE KEY VALUE
//
// sends SettingChanged with VALUE as an unsigned integer.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    FakePortalSettings(QString shape, uint value) : m_shape(std::move(shape)), m_value(value) {}

public Q_SLOTS:
    QDBusVariant Read(const QString &nameSpace, const QString &key, const QDBusMessage &message)
    {
        const bool known = nameSpace == QLatin1String("org.freedesktop.appearance") &&
                           key == QLatin1String("color-scheme");
        if (m_shape == QLatin1String("stall")) {
            message.setDelayedReply(true);
            return {};
        }
        if (!known || m_shape == QLatin1String("notfound")) {
            message.setDelayedReply(true);
            QDBusConnection::sessionBus().send(
                message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                         QStringLiteral("Requested setting not found")));
            return {};
        }
        const QDBusVariant inner(QVariant::fromValue(m_value));
        if (m_shape == QLatin1String("plain"))
            return inner;
        return QDBusVariant(QVariant::fromValue(inner));
    }

Q_SIGNALS:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    QString m_shape;
    uint m_value;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: zz_fake_portal SERVICE SHAPE VALUE\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakePortalSettings settings(args.at(2), args.at(3).toUInt());
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(args.at(1))) {
        std::fprintf(stderr, "cannot own %s: %s\n", qPrintable(args.at(1)),
                     qPrintable(bus.lastError().message()));
        return 1;
    }

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            // The test closed our input: it is done with us.
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, got);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).simplified().split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 4 && words.at(0) == "emit")
                Q_EMIT settings.SettingChanged(
                    QString::fromUtf8(words.at(1)), QString::fromUtf8(words.at(2)),
                    QDBusVariant(QVariant::fromValue(words.at(3).toUInt())));
        }
    });

    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "main.moc"
