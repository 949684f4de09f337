// The device position as the location picker asks for it: a fix read from a receiver's NMEA
// log, and each way the platform can refuse, with the words the picker shows.
#include "PositionSources.h"
#include "l10n/AppLocalizations.h"
#include "ui/DevicePosition.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestDevicePosition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fixFromTheLog_data();
    void fixFromTheLog();
    void refusals_data();
    void refusals();
    void noFixInTime();
    void oneLookUpAtATime();
    void ownWordsFollowTheLanguage();

private:
    QTemporaryDir m_dir;
};

void TestDevicePosition::init()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestDevicePosition::cleanup()
{
    DevicePosition::setSourceFactory({});
}

void TestDevicePosition::fixFromTheLog_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("West Lake") << 30.2418 << 120.1499;
    QTest::newRow("south and west") << -33.8568 << -70.6483;
}

void TestDevicePosition::fixFromTheLog()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    DevicePosition::setSourceFactory(PositionSources::replaying(
        m_dir.filePath(QStringLiteral("fix.nmea")), PositionSources::nmeaLog(latitude, longitude)));

    DevicePosition position;
    QSignalSpy located(&position, &DevicePosition::located);
    QSignalSpy failed(&position, &DevicePosition::failed);
    QSignalSpy active(&position, &DevicePosition::activeChanged);
    position.locate();
    QVERIFY(position.isActive());
    QVERIFY(located.wait(10000));
    QCOMPARE(failed.size(), 0);
    // The log's minutes have four decimals: about a metre.
    QVERIFY(qAbs(located.at(0).at(0).toDouble() - latitude) < 1e-5);
    QVERIFY(qAbs(located.at(0).at(1).toDouble() - longitude) < 1e-5);
    QVERIFY(!position.isActive());
    QCOMPARE(active.size(), 2);
}

void TestDevicePosition::refusals_data()
{
    using PositionSources::Refusal;
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no source on the system")
        << Refusal::NoSource << "Location services are disabled.";
    QTest::newRow("location turned off")
        << Refusal::ServiceOff << "Location services are disabled.";
    QTest::newRow("closed by the platform") << Refusal::Closed << "Location services are disabled.";
    QTest::newRow("refused before asking")
        << Refusal::DeniedBeforeAsking << "Location permissions are permanently denied";
    QTest::newRow("refused when asked")
        << Refusal::DeniedWhenAsked << "Location permissions are denied";
}

void TestDevicePosition::refusals()
{
    QFETCH(PositionSources::Refusal, refusal);
    QFETCH(QString, reason);
    DevicePosition::setSourceFactory(PositionSources::refusing(refusal));

    DevicePosition position;
    QSignalSpy located(&position, &DevicePosition::located);
    QSignalSpy failed(&position, &DevicePosition::failed);
    position.locate();
    // Reported from the event loop, also when known at once.
    QCOMPARE(failed.size(), 0);
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.at(0).at(0).toString(), reason);
    // No look-up is left running that could report again.
    QVERIFY(!position.isActive());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(located.size(), 0);
}

void TestDevicePosition::noFixInTime()
{
    DevicePosition::setSourceFactory(PositionSources::replaying(
        m_dir.filePath(QStringLiteral("searching.nmea")), PositionSources::nmeaLogWithoutFix()));
    DevicePosition position;
    position.setTimeout(1500);
    QSignalSpy failed(&position, &DevicePosition::failed);
    position.locate();
    QVERIFY(failed.wait(6000));
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("The device position could not be found in time"));
    // The look-up ended with its time-out: nothing is left to report again.
    QVERIFY(!position.isActive());
    QCOMPARE(failed.size(), 1);
}

void TestDevicePosition::oneLookUpAtATime()
{
    DevicePosition::setSourceFactory(PositionSources::replaying(
        m_dir.filePath(QStringLiteral("twice.nmea")), PositionSources::nmeaLog(30.5, 119.5)));
    DevicePosition position;
    QSignalSpy located(&position, &DevicePosition::located);
    position.locate();
    position.locate();
    QVERIFY(located.wait(10000));
    // The second call joined the first look-up instead of starting one: none runs now.
    QVERIFY(!position.isActive());
    QCOMPARE(located.size(), 1);
    // And another one once that ended.
    position.locate();
    QVERIFY(located.wait(10000));
    QCOMPARE(located.size(), 2);
}

void TestDevicePosition::ownWordsFollowTheLanguage()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(DevicePosition::timeoutText(), QStringLiteral("未能及时获取设备位置"));
    QCOMPARE(DevicePosition::unavailableText(), QStringLiteral("无法获取设备位置"));
    // The platform layer's words stay as they are.
    QCOMPARE(DevicePosition::permissionDeniedText(),
             QStringLiteral("Location permissions are denied"));
}

QTEST_MAIN(TestDevicePosition)
#include "tst_deviceposition.moc"
