// The emulator grown to a large fleet (--fleet N): the first account lists N cameras, each
// its own IMEI, in a mix of states a fleet health view has to tell apart, the same on a
// reset; the other accounts keep theirs, and a count out of range stops the emulator.

#include "EmulatorProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTest>

namespace {

constexpr int Fleet = 500;

} // namespace

class TestEmulatorFleet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void listsTheWholeFleet();
    void otherAccountsKeepTheirs();
    void refusesACountOutOfRange_data();
    void refusesACountOutOfRange();

private:
    QJsonArray cameras(const QString &email, const QString &password);

    EmulatorProcess m_emulator{{QStringLiteral("--fleet"), QString::number(Fleet)}};
};

void TestEmulatorFleet::initTestCase()
{
    QVERIFY2(m_emulator.start(), qPrintable(m_emulator.lastError()));
}

QJsonArray TestEmulatorFleet::cameras(const QString &email, const QString &password)
{
    const QString token = m_emulator.signIn(email, password);
    if (token.isEmpty())
        return {};
    const EmulatorProcess::Reply reply = m_emulator.api(
        "GET", QStringLiteral("/apiAppCamera/listCamera?pageNum=1&pageSize=1000"), {}, token);
    return reply.json().value(QStringLiteral("rows")).toArray();
}

void TestEmulatorFleet::listsTheWholeFleet()
{
    const QJsonArray rows = cameras(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"));
    QCOMPARE(rows.size(), Fleet);

    QSet<QString> imeis;
    int offline = 0, flat = 0, noBattery = 0, badCard = 0, noState = 0, old = 0;
    for (const QJsonValue &value : rows) {
        const QJsonObject camera = value.toObject();
        imeis.insert(camera.value("bindImei").toString());
        // The made-up cameras all have names (the seed's own include one without).
        if (camera.value("bindImei").toString().startsWith("8612340570"))
            QVERIFY(!camera.value("cameraName").toString().isEmpty());
        offline += camera.value("isOnline").toBool() ? 0 : 1;
        if (!camera.contains("mainBatPercent"))
            ++noBattery;
        else if (camera.value("mainBatPercent").toDouble() < 20)
            ++flat;
        badCard +=
            camera.value("memoryCardStatus").toString().compare("normal", Qt::CaseInsensitive) != 0;
        noState += camera.value("modelName") == QJsonValue("Q530") ? 1 : 0;
        const QDateTime report = QDateTime::fromString(camera.value("reportTime").toString(),
                                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        old += report.isValid() && report.secsTo(QDateTime::currentDateTime()) > 49 * 3600;
    }
    QCOMPARE(imeis.size(), Fleet);
    // Each kind of trouble is there, and no kind is the rule.
    for (const int count : {offline, flat, noBattery, badCard, noState, old}) {
        QVERIFY2(count > 5, qPrintable(QString::number(count)));
        QVERIFY2(count < Fleet / 2, qPrintable(QString::number(count)));
    }

    // The made-up cameras answer as the seed's do, and a reset brings the same fleet.
    const QString token = m_emulator.signIn("demo@zeroziz.com", "Demo1234");
    const QString imei = rows.last().toObject().value("bindImei").toString();
    const EmulatorProcess::Reply settings = m_emulator.api(
        "POST", QStringLiteral("/apiAppCamera/settingsCamera"), {{"imei", imei}}, token);
    QCOMPARE(settings.json().value("code").toInt(), 200);
    QVERIFY(settings.json().value("data").toObject().contains("workMode"));
    QVERIFY(m_emulator.reset());
    const QJsonArray again = cameras("demo@zeroziz.com", "Demo1234");
    QCOMPARE(again.size(), Fleet);
    QCOMPARE(again.last().toObject().value("cameraName"),
             rows.last().toObject().value("cameraName"));
}

void TestEmulatorFleet::otherAccountsKeepTheirs()
{
    QCOMPARE(cameras(QStringLiteral("ranger@zeroziz.com"), QStringLiteral("Ranger5678")).size(), 2);
}

void TestEmulatorFleet::refusesACountOutOfRange_data()
{
    QTest::addColumn<QString>("count");
    QTest::newRow("zero") << "0";
    QTest::newRow("not a number") << "many";
    QTest::newRow("too many") << "100001";
}

void TestEmulatorFleet::refusesACountOutOfRange()
{
    QFETCH(QString, count);
    QProcess emulator;
    emulator.start(QStringLiteral(ZZ_EMULATOR_PATH), {"--port", "0", "--fleet", count});
    QVERIFY(emulator.waitForFinished(30000));
    QCOMPARE(emulator.exitCode(), 1);
    QVERIFY(emulator.readAllStandardError().contains("--fleet needs a number"));
}

QTEST_GUILESS_MAIN(TestEmulatorFleet)
#include "tst_emulatorfleet.moc"
