// The device status page's rows: every value with its fallback, the bars and their levels
// at the thresholds, which rows copy or open a page, and how a reply is read.
#include "JsonFixture.h"
#include "devicestatus/StatusRecord.h"

#include <QtTest>

using Language = StringCatalogue::Language;

namespace {

const QString CameraImei = QStringLiteral("861234000000001");

StatusRecord::Row rowOf(const QVariantMap &status, const QString &id,
                        Language language = Language::English)
{
    for (const StatusRecord::Card &card : StatusRecord::cards(status, CameraImei, language)) {
        for (const StatusRecord::Row &row : card.rows) {
            if (row.id == id)
                return row;
        }
    }
    qFatal("no row %s", qPrintable(id));
}

} // namespace

class TestStatusRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardsAndLabels_data();
    void cardsAndLabels();
    void values_data();
    void values();
    void bars_data();
    void bars();
    void read_data();
    void read();
    void copyMessage();
};

void TestStatusRecord::cardsAndLabels_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("English") << Language::English
                             << QStringList{"Network Status", "Power Status", "Device Information",
                                            "Version Information"}
                             << QStringList{"Signal Strength",
                                            "SIM Status",
                                            "Main Battery",
                                            "Emergency Battery",
                                            "Temperature",
                                            "Last Update",
                                            "Device ID",
                                            "ICCID",
                                            "IMEI",
                                            "Device Model",
                                            "Firmware Version",
                                            "Baseband Version",
                                            "MCU Version"};
    QTest::newRow("Chinese: ICCID and IMEI stay")
        << Language::Chinese
        << QStringList{StringCatalogue::value(Language::Chinese, u"networkStatus"),
                       StringCatalogue::value(Language::Chinese, u"powerStatus"),
                       StringCatalogue::value(Language::Chinese, u"deviceInfo"),
                       StringCatalogue::value(Language::Chinese, u"versionInfo")}
        << QStringList{StringCatalogue::value(Language::Chinese, u"signalStrength"),
                       StringCatalogue::value(Language::Chinese, u"simStatus"),
                       StringCatalogue::value(Language::Chinese, u"mainBattery"),
                       StringCatalogue::value(Language::Chinese, u"emergencyBattery"),
                       StringCatalogue::value(Language::Chinese, u"temperature"),
                       StringCatalogue::value(Language::Chinese, u"lastUpdate"),
                       StringCatalogue::value(Language::Chinese, u"deviceId"),
                       "ICCID",
                       "IMEI",
                       StringCatalogue::value(Language::Chinese, u"deviceModel"),
                       StringCatalogue::value(Language::Chinese, u"firmwareVersion"),
                       StringCatalogue::value(Language::Chinese, u"basebandVersion"),
                       StringCatalogue::value(Language::Chinese, u"mcuVersion")};
}

void TestStatusRecord::cardsAndLabels()
{
    QFETCH(Language, language);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, labels);

    QStringList shownTitles;
    QStringList shownLabels;
    QStringList copyable;
    QStringList opening;
    QList<int> rowsPerCard;
    for (const StatusRecord::Card &card : StatusRecord::cards({}, CameraImei, language)) {
        shownTitles.append(card.title);
        rowsPerCard.append(int(card.rows.size()));
        for (const StatusRecord::Row &row : card.rows) {
            QVERIFY2(!row.label.isEmpty(), qPrintable(row.id));
            shownLabels.append(row.label);
            if (row.copyable)
                copyable.append(row.id);
            if (row.opensPage)
                opening.append(row.id);
        }
    }
    QCOMPARE(shownTitles, titles);
    QCOMPARE(shownLabels, labels);
    QCOMPARE(rowsPerCard, (QList<int>{2, 2, 2, 7}));
    QCOMPARE(copyable, (QStringList{"deviceId", "imei"}));
    QCOMPARE(opening, QStringList{"firmwareVersion"});
}

void TestStatusRecord::values_data()
{
    QTest::addColumn<QString>("statusJson");
    QTest::addColumn<QString>("row");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("value");

    const Language en = Language::English;
    const QString unknownZh = StringCatalogue::value(Language::Chinese, u"unknown");

    QTest::newRow("signal absent") << "{}"
                                   << "signalStrength" << en << "0%";
    QTest::newRow("signal 86") << R"({"signalPercent":86})"
                               << "signalStrength" << en << "86%";
    QTest::newRow("signal 72.5") << R"({"signalPercent":72.5})"
                                 << "signalStrength" << en << "72.5%";
    QTest::newRow("signal as text") << R"({"signalPercent":"64"})"
                                    << "signalStrength" << en << "64%";
    QTest::newRow("signal text that is no number") << R"({"signalPercent":"good"})"
                                                   << "signalStrength" << en << "0%";
    QTest::newRow("main battery") << R"({"mainBatPercent":100})"
                                  << "mainBattery" << en << "100%";
    QTest::newRow("emergency battery absent") << "{}"
                                              << "emergencyBattery" << en << "0%";
    QTest::newRow("memory card absent") << "{}"
                                        << "simStatus" << en << "Unknown";
    QTest::newRow("memory card ABNORMAL") << R"({"memoryCardStatus":"ABNORMAL"})"
                                          << "simStatus" << en << "Format Error";
    QTest::newRow("memory card normal") << R"({"memoryCardStatus":"normal"})"
                                        << "simStatus" << en << "Normal";
    QTest::newRow("memory card undetected") << R"({"memoryCardStatus":"Undetected"})"
                                            << "simStatus" << en << "Memory Card Not Detected";
    QTest::newRow("memory card none") << R"({"memoryCardStatus":"none"})"
                                      << "simStatus" << en << "No Card";
    QTest::newRow("memory card word of its own keeps its case") << R"({"memoryCardStatus":"Busy"})"
                                                                << "simStatus" << en << "Busy";
    QTest::newRow("temperature absent") << "{}"
                                        << "temperature" << en << "N/A°C";
    QTest::newRow("temperature 23") << R"({"temperature":23})"
                                    << "temperature" << en << "23°C";
    QTest::newRow("temperature -4.5") << R"({"temperature":-4.5})"
                                      << "temperature" << en << "-4.5°C";
    QTest::newRow("temperature as text") << R"({"temperature":"31"})"
                                         << "temperature" << en << "31°C";
    QTest::newRow("report time") << R"({"reportTime":"2024-05-01 08:00:00"})"
                                 << "lastUpdate" << en << "2024-05-01 08:00:00";
    QTest::newRow("report time absent in Chinese")
        << "{}"
        << "lastUpdate" << Language::Chinese << unknownZh;
    QTest::newRow("device id") << R"({"deviceId":"ZZ-01","imei":"8600"})"
                               << "deviceId" << en << "ZZ-01";
    QTest::newRow("device id absent: the record's imei") << R"({"imei":"8600"})"
                                                         << "deviceId" << en << "8600";
    QTest::newRow("device id and imei absent") << "{}"
                                               << "deviceId" << en << "Unknown";
    QTest::newRow("device id as a number") << R"({"deviceId":1234567})"
                                           << "deviceId" << en << "1234567";
    QTest::newRow("iccid absent") << "{}"
                                  << "iccid" << en << "Unknown";
    QTest::newRow("iccid") << R"({"iccid":"8986"})"
                           << "iccid" << en << "8986";
    QTest::newRow("imei") << R"({"imei":"8600"})"
                          << "imei" << en << "8600";
    QTest::newRow("imei absent: the camera's") << "{}"
                                               << "imei" << en << CameraImei;
    QTest::newRow("imei null: the camera's") << R"({"imei":null})"
                                             << "imei" << en << CameraImei;
    QTest::newRow("both model parts absent") << "{}"
                                             << "deviceModel" << en << "-";
    QTest::newRow("sub-model absent") << R"({"modelName":"ZC-4G"})"
                                      << "deviceModel" << en << "ZC-4G-";
    QTest::newRow("model absent") << R"({"subModelName":"Pro"})"
                                  << "deviceModel" << en << "-Pro";
    QTest::newRow("both model parts") << R"({"modelName":"ZC-4G","subModelName":"Pro"})"
                                      << "deviceModel" << en << "ZC-4G-Pro";
    QTest::newRow("firmware") << R"({"fwVer":"V1.2.3","firmwareVersion":"V9"})"
                              << "firmwareVersion" << en << "V1.2.3";
    QTest::newRow("firmware absent") << "{}"
                                     << "firmwareVersion" << en << "Unknown";
    QTest::newRow("baseband") << R"({"baseBandVer":"EC25"})"
                              << "basebandVersion" << en << "EC25";
    QTest::newRow("baseband absent") << "{}"
                                     << "basebandVersion" << en << "Unknown";
    QTest::newRow("mcu") << R"({"mcuVer":"M3"})"
                         << "mcuVersion" << en << "M3";
    QTest::newRow("mcu object counts as absent") << R"({"mcuVer":{"v":1}})"
                                                 << "mcuVersion" << en << "Unknown";
}

void TestStatusRecord::values()
{
    QFETCH(QString, statusJson);
    QFETCH(QString, row);
    QFETCH(Language, language);
    QFETCH(QString, value);
    QCOMPARE(rowOf(JsonFixture::object(statusJson), row, language).value, value);
}

void TestStatusRecord::bars_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("hasBar");
    QTest::addColumn<double>("fill");
    QTest::addColumn<QString>("level");

    QTest::newRow("51 green") << "signalPercent"
                              << "51" << true << 0.51 << "good";
    QTest::newRow("50 orange") << "signalPercent"
                               << "50" << true << 0.5 << "warning";
    QTest::newRow("50.5 green") << "signalPercent"
                                << "50.5" << true << 0.505 << "good";
    QTest::newRow("21 orange") << "mainBatPercent"
                               << "21" << true << 0.21 << "warning";
    QTest::newRow("20 red") << "mainBatPercent"
                            << "20" << true << 0.2 << "critical";
    QTest::newRow("0 red") << "emergencyBatPercent"
                           << "0" << true << 0.0 << "critical";
    QTest::newRow("above 100 fills it") << "signalPercent"
                                        << "130" << true << 1.0 << "good";
    QTest::newRow("below 0 is empty") << "signalPercent"
                                      << "-5" << true << 0.0 << "critical";
    QTest::newRow("text holding 75") << "mainBatPercent"
                                     << "\"75\"" << true << 0.75 << "good";
    QTest::newRow("absent: no bar") << "signalPercent"
                                    << "" << false << 0.0 << "";
    QTest::newRow("null: no bar") << "mainBatPercent"
                                  << "null" << false << 0.0 << "";
    QTest::newRow("text that is no number: no bar") << "emergencyBatPercent"
                                                    << "\"full\"" << false << 0.0 << "";
    QTest::newRow("boolean: no bar") << "signalPercent"
                                     << "true" << false << 0.0 << "";
}

void TestStatusRecord::bars()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, hasBar);
    QFETCH(double, fill);
    QFETCH(QString, level);

    const QString row = key == "signalPercent"    ? "signalStrength"
                        : key == "mainBatPercent" ? "mainBattery"
                                                  : "emergencyBattery";
    const StatusRecord::Row shown = rowOf(JsonFixture::withField(key, value), row);
    QCOMPARE(shown.bar.has_value(), hasBar);
    if (!hasBar)
        return;
    QCOMPARE(shown.bar->fill, fill);
    QCOMPARE(shown.bar->level, level);
}

void TestStatusRecord::read_data()
{
    QTest::addColumn<QString>("replyJson");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    QTest::newRow("record") << R"({"code":200,"data":{"fwVer":"V1"}})" << true << ""
                            << "";
    QTest::newRow("200 with data null shows msg")
        << R"({"code":200,"msg":"no status yet","data":null})" << false << "no status yet"
        << "no status yet";
    QTest::newRow("200 without data, no msg")
        << R"({"code":200})" << false << "Failed to get status"
        << StringCatalogue::value(Language::Chinese, u"getStatusFailed");
    QTest::newRow("500 with msg") << R"({"code":500,"msg":"camera offline","data":{}})" << false
                                  << "camera offline"
                                  << "camera offline";
    QTest::newRow("code as text 200 is no success")
        << R"({"code":"200","data":{"fwVer":"V1"}})" << false << "Failed to get status"
        << StringCatalogue::value(Language::Chinese, u"getStatusFailed");
    QTest::newRow("empty msg falls back")
        << R"({"code":401,"msg":""})" << false << "Failed to get status"
        << StringCatalogue::value(Language::Chinese, u"getStatusFailed");
    QTest::newRow("data that is no object is a network error")
        << R"({"code":200,"data":"ok"})" << false
        << "Network error: The status record is not a JSON object"
        << StringCatalogue::value(Language::Chinese, u"networkError",
                                  "The status record is not a JSON object");
}

void TestStatusRecord::read()
{
    QFETCH(QString, replyJson);
    QFETCH(bool, taken);
    QFETCH(QString, english);
    QFETCH(QString, chinese);

    const QVariantMap reply = JsonFixture::object(replyJson);
    const StatusRecord::Load load = StatusRecord::read(reply, Language::English);
    QCOMPARE(load.record.has_value(), taken);
    if (taken)
        QCOMPARE(*load.record, reply.value("data").toMap());
    QCOMPARE(load.message, english);
    QCOMPARE(StatusRecord::read(reply, Language::Chinese).message, chinese);
}

void TestStatusRecord::copyMessage()
{
    QCOMPARE(StatusRecord::copyMessage("IMEI", "8600", Language::English),
             QStringLiteral("IMEI copied: 8600"));
    QCOMPARE(StatusRecord::copyMessage("IMEI", "8600", Language::Chinese),
             QStringLiteral("IMEI已复制: 8600"));
}

QTEST_GUILESS_MAIN(TestStatusRecord)
#include "tst_statusrecord.moc"
