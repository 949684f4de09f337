// The camera configuration logic as the screens reach it from QML: every type registers,
// and records, numbers and "nothing" cross between JavaScript and C++ with the meaning the
// rules give them (a JavaScript number against the cloud's whole numbers, undefined for an
// absent value, the language passed in).
#include "base/AppConfig.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

class TestConfigurationQml : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void values_data();
    void values();

private:
    QQmlEngine m_engine;
    QVariantMap m_probe;
};

void TestConfigurationQml::initTestCase()
{
    AppConfig config;
    config.tiandituHost = QStringLiteral("127.0.0.1:9");
    AppConfig::setCurrent(config);

    QQmlComponent component(&m_engine);
    component.setData(R"(
        import QtQml
        import Zeroziz.Core
        QtObject {
            property SettingsForm form: SettingsForm {}
            property GeocodeSequence sequence: GeocodeSequence {}
            property TiandituService tianditu: TiandituService {}

            function probe() {
                const out = {}
                const jsRecord = { pirDetDelay: 120, workMode: "motionDetection", shootMode: "photo" }
                const list = SettingsRecords.dropdown("pirDetDelay", jsRecord, "en")
                out.dropdownCount = list.options.length
                out.dropdownCurrent = list.currentIndex
                out.dropdownLast = list.options[list.options.length - 1].label
                out.dropdownTitleZh = SettingsRecords.dropdown("pirDetDelay", jsRecord, "zh").title
                out.jsNumberMatches = SettingsRecords.dropdown("photoBurst", { photoBurst: 2 }, "en").currentIndex
                out.absentSelectsNothing = SettingsRecords.dropdown("workMode", {}, "en").currentIndex
                out.controls = SettingsRecords.visibleControls(jsRecord).join(",")
                out.intervalText = SettingsRecords.captureIntervalText({}, "zh")
                out.wheelsMinutes = SettingsRecords.intervalWheels(3661).minutes
                out.pickerHourIsNumber = typeof SettingsRecords.timePickerStart().hour === "number"
                out.positionLine = SettingsRecords.positionLine(22.5, 114)
                out.positionMissing = SettingsRecords.positionLine(undefined, 114)
                out.switchOnlyForTrue = SettingsRecords.isOn({ recordAudio: 1 }, "recordAudio")

                out.loadError = form.takeReply({ code: 200, data: { timelapseIntervalS: 300.5 } })
                out.loadedBefore = form.loaded
                form.takeReply({ code: 200, data: { workTimeOnOff: true, workTimeStartHour: 8,
                                                    workTimeStartMinute: 0, custom: { a: [1] } } })
                out.loadedAfter = form.loaded
                out.derivedTime = form.record.workTimeStart
                form.choose("pirDetDelay", 12)
                out.chosenDelay = form.record.pirDetDelay
                out.raised = form.confirmInterval(120)
                form.setValue("recordAudio", true)
                form.setValue("zone", { corners: [1, 2], name: "gate" })
                const body = form.saveBody("861234")
                out.bodyHourType = typeof body.workTimeStartHour
                out.bodyHour = body.workTimeStartHour
                out.bodyImei = body.imei
                out.bodyCustom = JSON.stringify(body.custom)
                out.bodySwitch = JSON.stringify(body.recordAudio)
                out.bodyZone = JSON.stringify(body.zone)
                out.bodyHasLocalKey = body.workTimeStart !== undefined
                out.edited = form.edited

                out.commandIds = MaintenanceCommands.commands.map(c => c.id).join(",")
                out.reportConfirms = MaintenanceCommands.command("reportStatus").confirms
                out.unknownCommand = MaintenanceCommands.command("reboot") === undefined
                out.reportFailure = MaintenanceCommands.failureMessage("reportStatus", "x", "en")
                out.reloadDelay = MaintenanceCommands.reloadDelayMs

                const place = LocationChoices.choosePlace({ name: "天安门", lonlat: "116.391231,39.907334" })
                out.placeLatitude = place.latitude
                out.placeUnchoosable = LocationChoices.choosePlace({ name: "A" }) === undefined
                out.parsedLongitude = LocationChoices.parsePosition(place.latitude, place.longitude).longitude
                out.unparsable = LocationChoices.parsePosition("x", "1") === undefined
                out.startKnown = LocationChoices.start(22.5, 0).known
                out.startLatitude = LocationChoices.start(22.5, 0).latitude
                out.coordinates = LocationChoices.coordinatesLine(39.907334, 116.391231)
                out.bounds = LocationChoices.boundsText(116.3, 39.85, 116.48, 39.96)
                out.foundZoom = LocationChoices.foundZoom

                const first = sequence.begin(39.9, 116.4)
                const second = sequence.begin(40.0, 116.5)
                out.leftAnswer = sequence.accept(first, 40.0, 116.5)
                out.currentAnswer = sequence.accept(second, 40.0, 116.5)
                out.tiandituHost = tianditu.host
                return out
            }
        })",
                      QUrl(QStringLiteral("qrc:/tst_configurationqml/Probe.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QVariant result;
    QVERIFY(QMetaObject::invokeMethod(object.get(), "probe", Q_RETURN_ARG(QVariant, result)));
    m_probe = result.value<QJSValue>().toVariant().toMap();
    QVERIFY(!m_probe.isEmpty());
}

void TestConfigurationQml::values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    const auto row = [](const char *name, const QVariant &expected) {
        QTest::newRow(name) << QString::fromLatin1(name) << expected;
    };
    row("dropdownCount", 25);
    row("dropdownCurrent", 24);
    row("dropdownLast", "120 (Current)");
    row("dropdownTitleZh", "侦测间隔");
    row("jsNumberMatches", 1);
    row("absentSelectsNothing", -1);
    row("controls", "cameraName,location,workMode,pirSensitivity,pirDetDelay,shootMode,"
                    "photoResolution,photoBurst,workTimeOnOff,timeFormat,dateFormat,loopRecord,"
                    "fillLightDistance");
    row("intervalText", "5分钟");
    row("wheelsMinutes", 1);
    row("pickerHourIsNumber", true);
    row("positionLine", "22.5, 114.0");
    row("positionMissing", "");
    row("switchOnlyForTrue", false);

    row("loadError", "The capture interval is not a whole number: 300.5");
    row("loadedBefore", false);
    row("loadedAfter", true);
    row("derivedTime", "08:00");
    row("chosenDelay", 300);
    row("raised", true);
    row("bodyHourType", "string");
    row("bodyHour", "08");
    row("bodyImei", "861234");
    row("bodyCustom", R"({"a":[1]})");
    row("bodySwitch", "true");
    row("bodyZone", R"({"corners":[1,2],"name":"gate"})");
    row("bodyHasLocalKey", false);
    row("edited", true);

    row("commandIds", "formatSdCard,reportStatus,clearGallery,unbind");
    row("reportConfirms", false);
    row("unknownCommand", true);
    row("reportFailure", "请求失败: x");
    row("reloadDelay", 1000);

    row("placeLatitude", "39.907334");
    row("placeUnchoosable", true);
    row("parsedLongitude", 116.391231);
    row("unparsable", true);
    row("startKnown", false);
    row("startLatitude", 39.907334);
    row("coordinates", "39.907334, 116.391231");
    row("bounds", "116.3,39.85,116.48,39.96");
    row("foundZoom", 16);

    row("leftAnswer", false);
    row("currentAnswer", true);
    row("tiandituHost", "127.0.0.1:9");
}

void TestConfigurationQml::values()
{
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    QVERIFY2(m_probe.contains(name), qPrintable(name));
    const QVariant actual = m_probe.value(name);
    // JavaScript has one number type; compare numbers as numbers.
    if (expected.typeId() == QMetaType::Int || expected.typeId() == QMetaType::Double)
        QCOMPARE(actual.toDouble(), expected.toDouble());
    else
        QCOMPARE(actual, expected);
}

QTEST_GUILESS_MAIN(TestConfigurationQml)
#include "tst_configurationqml.moc"
