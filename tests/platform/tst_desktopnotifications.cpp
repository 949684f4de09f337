// Desktop notifications against a stand-in notification service on the session bus: one per
// key, replaced in place, the click and the dismissal told by key, the texts as plain text, a
// service that is absent reported once, and clicks from anyone but the service ignored.
#include "NotificationStandIn.h"
#include "platform/DesktopNotifications.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
QAtomicInt services;

// A bus name of its own per case, so that tests sharing the bus never meet.
QString freshService()
{
    return QStringLiteral("io.zeroziz.test.Notifications%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(services.fetchAndAddRelaxed(1));
}
} // namespace

class TestDesktopNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void showsAndReplacesByKey();
    void textsArePlain_data();
    void textsArePlain();
    void clickAndDismissTellTheKey();
    void absentServiceIsReportedOnce();
    void onlyTheServiceCanClick();

private:
    // Shows and waits until the stand-in has it.
    bool show(const QString &key, const QString &summary, const QString &body = QString());

    QString m_service;
    std::unique_ptr<NotificationStandIn> m_standIn;
    std::unique_ptr<DesktopNotifications> m_notifications;
};

void TestDesktopNotifications::init()
{
    m_service = freshService();
    m_standIn = std::make_unique<NotificationStandIn>();
    QVERIFY2(m_standIn->start(m_service), qPrintable(m_standIn->error()));
    m_notifications = std::make_unique<DesktopNotifications>(m_service, nullptr);
}

void TestDesktopNotifications::cleanup()
{
    m_notifications.reset();
    m_standIn.reset();
}

bool TestDesktopNotifications::show(const QString &key, const QString &summary,
                                    const QString &body)
{
    QSignalSpy shown(m_notifications.get(), &DesktopNotifications::shown);
    m_notifications->show(key, summary, body, QStringLiteral("Open the gallery"));
    return shown.wait(10000);
}

void TestDesktopNotifications::showsAndReplacesByKey()
{
    QVERIFY(show(QStringLiteral("captures:1"), QStringLiteral("Ridge Trail North: 3 new captures")));
    QVERIFY(show(QStringLiteral("captures:1"), QStringLiteral("Ridge Trail North: 5 new captures")));
    QVERIFY(show(QStringLiteral("battery:1"), QStringLiteral("Ridge Trail North: battery at 18%")));
    const QList<NotificationStandIn::Shown> &shown = m_standIn->shown();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(0).replacesId, 0u);
    QCOMPARE(shown.at(1).replacesId, shown.at(0).id);
    QCOMPARE(shown.at(1).id, shown.at(0).id);
    QCOMPARE(shown.at(2).replacesId, 0u);
    QVERIFY(shown.at(2).id != shown.at(0).id);
    QCOMPARE(m_standIn->open().size(), 2);
    QCOMPARE(shown.at(1).summary, QStringLiteral("Ridge Trail North: 5 new captures"));
    QCOMPARE(shown.at(0).actions,
             (QStringList{QStringLiteral("default"), QStringLiteral("Open the gallery")}));
    QCOMPARE(shown.at(0).hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("io.zeroziz.Native"));
    QCOMPARE(shown.at(0).icon, QStringLiteral("io.zeroziz.Native"));
    // The watch's notifications stay until dealt with.
    QCOMPARE(shown.at(0).expireTimeout, 0);
}

void TestDesktopNotifications::textsArePlain_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("sent");
    QTest::newRow("plain") << "Open the gallery" << "Open the gallery";
    // A camera name from the cloud cannot load a picture or a link in a service that reads
    // markup.
    QTest::newRow("markup") << "<img src=\"http://x/\"> & <a href=\"y\">b</a>"
                            << "&lt;img src=&quot;http://x/&quot;&gt; &amp; &lt;a "
                               "href=&quot;y&quot;&gt;b&lt;/a&gt;";
}

void TestDesktopNotifications::textsArePlain()
{
    QFETCH(QString, body);
    QFETCH(QString, sent);
    QVERIFY(show(QStringLiteral("captures:1"), QStringLiteral("<b>Ridge</b>"), body));
    QCOMPARE(m_standIn->shown().constFirst().body, sent);
    // The summary is plain text by the service's rules and goes as it is.
    QCOMPARE(m_standIn->shown().constFirst().summary, QStringLiteral("<b>Ridge</b>"));
}

void TestDesktopNotifications::clickAndDismissTellTheKey()
{
    QVERIFY(show(QStringLiteral("captures:1"), QStringLiteral("a")));
    QVERIFY(show(QStringLiteral("stale:2"), QStringLiteral("b")));
    const uint first = m_standIn->shown().at(0).id;
    const uint second = m_standIn->shown().at(1).id;
    QSignalSpy activated(m_notifications.get(), &DesktopNotifications::activated);
    QSignalSpy closed(m_notifications.get(), &DesktopNotifications::closed);

    m_standIn->click(first);
    QVERIFY(closed.wait(10000));
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().toString(), QStringLiteral("captures:1"));
    QCOMPARE(closed.first().first().toString(), QStringLiteral("captures:1"));

    m_standIn->dismiss(second);
    QVERIFY(closed.wait(10000));
    QCOMPARE(activated.size(), 1);
    QCOMPARE(closed.at(1).first().toString(), QStringLiteral("stale:2"));

    // A closed one is not replaced: the next of its key is a new notification.
    QVERIFY(show(QStringLiteral("stale:2"), QStringLiteral("c")));
    QCOMPARE(m_standIn->shown().constLast().replacesId, 0u);
}

void TestDesktopNotifications::absentServiceIsReportedOnce()
{
    DesktopNotifications absent(freshService(), nullptr);
    QSignalSpy unavailable(&absent, &DesktopNotifications::unavailable);
    absent.show(QStringLiteral("captures:1"), QStringLiteral("a"), QString(), QStringLiteral("x"));
    QVERIFY(unavailable.wait(10000));
    absent.show(QStringLiteral("captures:1"), QStringLiteral("b"), QString(), QStringLiteral("x"));
    // The second failure is logged only; the stand-in's own service still works meanwhile.
    QVERIFY(show(QStringLiteral("captures:1"), QStringLiteral("c")));
    QCOMPARE(unavailable.size(), 1);
    QVERIFY(absent.hasReportedUnavailable());
}

void TestDesktopNotifications::onlyTheServiceCanClick()
{
    QVERIFY(show(QStringLiteral("captures:1"), QStringLiteral("a")));
    const uint id = m_standIn->shown().constFirst().id;
    QSignalSpy activated(m_notifications.get(), &DesktopNotifications::activated);
    // Another program on the bus sends the same signal.
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    QDBusMessage forged = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    forged.setArguments({id, QStringLiteral("default")});
    QVERIFY(other.send(forged));
    // The service's own click comes after it and is the only one told.
    m_standIn->click(id);
    QVERIFY(activated.wait(10000));
    QCOMPARE(activated.size(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
