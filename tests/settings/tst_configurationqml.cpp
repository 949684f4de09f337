// The camera configuration logic as the screens reach it from QML: every type registers,
// and records, numbers and "nothing" cross between JavaScript and C++ with the meaning the
// rules give them (a JavaScript number against the cloud's whole numbers, undefined for an
// absent value, the language passed in, the typed views of the settings page).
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
            property CameraSettingsController settings: CameraSettingsController {}
            property LocationPickerController picker: LocationPickerController {}

            function probe() {
                const out = {}
                const view = settings.settings
                const delay = view.choice("pirDetDelay")
                out.choiceTitle = delay.title
                out.choiceCount = delay.labels.length
                out.choiceLast = delay.labels[delay.labels.length - 1]
                out.choiceNone = delay.currentIndex
                out.noChoice = view.choice("imei").labels.length
                out.intervalText = view.captureIntervalText
                out.intervalMinutes = view.intervalMinutes
                out.emptyTime = view.workTimeStartText
                out.switchOff = view.recordAudio
                out.loading = settings.loading
                settings.latitude = 22.5
                settings.longitude = "114"
                out.positionText = settings.positionText
                settings.latitude = undefined
                out.positionMissing = settings.positionText
                out.pickerLatitude = settings.pickerLatitude

                picker.start(22.5, 0)
                out.pickerStart = picker.coordinatesText
                out.places = picker.places.count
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
    row("choiceTitle", "Detection Interval");
    row("choiceCount", 24);
    row("choiceLast", "1 hour");
    row("choiceNone", -1);
    row("noChoice", 0);
    row("intervalText", "5 minutes");
    row("intervalMinutes", 5);
    row("emptyTime", "00:00");
    row("switchOff", false);
    row("loading", true);
    row("positionText", "22.5, 114.0");
    row("positionMissing", "");
    row("pickerLatitude", 0);
    row("pickerStart", "39.907334, 116.391231");
    row("places", 0);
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
