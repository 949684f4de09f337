// The choice lists of the settings page: their options in order with their labels in both
// languages, the exact-type selection, and the extra " (Current)" option.
#include "JsonFixture.h"
#include "l10n/StringCatalogue.h"
#include "settings/SettingsChoice.h"

#include <QtTest>

using Language = StringCatalogue::Language;

namespace {

QStringList labels(const QList<SettingsChoice::Option> &options)
{
    QStringList result;
    for (const SettingsChoice::Option &option : options)
        result.append(option.label);
    return result;
}

QVariantList values(const QList<SettingsChoice::Option> &options)
{
    QVariantList result;
    for (const SettingsChoice::Option &option : options)
        result.append(option.value);
    return result;
}

QVariantList texts(const QStringList &list)
{
    QVariantList result;
    for (const QString &text : list)
        result.append(text);
    return result;
}

QVariantList numbers(const QList<qint64> &list)
{
    QVariantList result;
    for (const qint64 number : list)
        result.append(number);
    return result;
}

} // namespace

class TestSettingsChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyLabelIsInTheTable();
    void options_data();
    void options();
    void optionValuesKeepTheirJsonType();
    void dropdown_data();
    void dropdown();
    void sameValue_data();
    void sameValue();
};

void TestSettingsChoice::everyLabelIsInTheTable()
{
    QCOMPARE(SettingsChoice::keys(),
             (QStringList{"workMode", "pirSensitivity", "pirDetDelay", "shootMode",
                          "photoResolution", "photoBurst", "videoResolution", "recordDurationS",
                          "timeFormat", "dateFormat", "fillLightDistance"}));
    for (const QString &key : SettingsChoice::keys()) {
        const QString title = SettingsChoice::titleKey(key);
        QVERIFY2(StringCatalogue::contains(title), qPrintable(title));
        for (const Language language : {Language::English, Language::Chinese}) {
            for (const QString &label : labels(SettingsChoice::options(key, language)))
                QVERIFY2(!label.isEmpty(), qPrintable(key));
        }
    }
    QVERIFY(!SettingsChoice::isChoice("recordAudio"));
    QVERIFY(SettingsChoice::options("recordAudio", Language::English).isEmpty());
}

void TestSettingsChoice::options_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("titleKey");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("chinese");

    QTest::newRow("work mode") << "workMode"
                               << "workMode" << texts({"motionDetection", "timelapseNormal"})
                               << QStringList{"Motion Detection", "Timelapse Mode"}
                               << QStringList{"移动侦测模式", "定时抓拍模式"};
    QTest::newRow("sensitivity") << "pirSensitivity"
                                 << "detectionSensitivity" << texts({"high", "middle", "low"})
                                 << QStringList{"High", "Middle", "Low"}
                                 << QStringList{"高", "中", "低"};
    QTest::newRow("capture mode") << "shootMode"
                                  << "captureMode" << texts({"photo", "video", "photoAndVideo"})
                                  << QStringList{"Photo", "Video", "Photo+Video"}
                                  << QStringList{"照片", "视频", "照片+视频"};
    const QStringList megapixels = {"2MP", "4MP", "8MP", "16MP", "24MP", "32MP"};
    QTest::newRow("photo resolution: fixed labels")
        << "photoResolution"
        << "photoResolution" << texts({"2M", "4M", "8M", "16M", "24M", "32M"}) << megapixels
        << megapixels;
    QTest::newRow("burst") << "photoBurst"
                           << "photoBurst" << numbers({1, 2, 3})
                           << QStringList{"1 burst", "2 burst", "3 burst"}
                           << QStringList{"1连拍", "2连拍", "3连拍"};
    const QStringList videoSizes = {"720P", "1080P", "2K", "4K"};
    QTest::newRow("video resolution")
        << "videoResolution"
        << "videoResolution" << texts(videoSizes) << videoSizes << videoSizes;
    QTest::newRow("video duration")
        << "recordDurationS"
        << "videoDuration" << numbers({5, 10, 20, 30})
        << QStringList{"5 seconds", "10 seconds", "20 seconds", "30 seconds"}
        << QStringList{"5秒", "10秒", "20秒", "30秒"};
    QTest::newRow("time format") << "timeFormat"
                                 << "timeFormat" << texts({"12h", "24h"})
                                 << QStringList{"12-hour", "24-hour"}
                                 << QStringList{"12小时制", "24小时制"};
    QTest::newRow("date format paired as the cameras know it")
        << "dateFormat"
        << "dateFormat" << texts({"ddmmyyyy", "mmddyyyy", "yyyyddmm"})
        << QStringList{"MM/DD/YYYY", "DD/MM/YYYY", "YYYY/MM/DD"}
        << QStringList{"月/日/年", "日/月/年", "年/月/日"};
    QTest::newRow("fill light") << "fillLightDistance"
                                << "fillLightDistance" << texts({"near", "middle", "far"})
                                << QStringList{"Near", "Middle", "Far"}
                                << QStringList{"近", "中", "远"};
    QTest::newRow("detection interval: 24, nothing between 60 and 300")
        << "pirDetDelay"
        << "detectionInterval"
        << numbers({5,   10,  15,  20,   25,   30,   35,   40,   45,   50,   55,   60,
                    300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000, 3300, 3600})
        << QStringList{"5 seconds",  "10 seconds", "15 seconds", "20 seconds", "25 seconds",
                       "30 seconds", "35 seconds", "40 seconds", "45 seconds", "50 seconds",
                       "55 seconds", "1 minute",   "5 minutes",  "10 minutes", "15 minutes",
                       "20 minutes", "25 minutes", "30 minutes", "35 minutes", "40 minutes",
                       "45 minutes", "50 minutes", "55 minutes", "1 hour"}
        << QStringList{"5秒",    "10秒",   "15秒",   "20秒",   "25秒",   "30秒",
                       "35秒",   "40秒",   "45秒",   "50秒",   "55秒",   "1分钟",
                       "5分钟",  "10分钟", "15分钟", "20分钟", "25分钟", "30分钟",
                       "35分钟", "40分钟", "45分钟", "50分钟", "55分钟", "1小时"};
}

void TestSettingsChoice::options()
{
    QFETCH(QString, key);
    QFETCH(QString, titleKey);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, english);
    QFETCH(QStringList, chinese);

    QCOMPARE(SettingsChoice::titleKey(key), titleKey);
    QCOMPARE(::values(SettingsChoice::options(key, Language::English)), values);
    QCOMPARE(labels(SettingsChoice::options(key, Language::English)), english);
    QCOMPARE(labels(SettingsChoice::options(key, Language::Chinese)), chinese);
}

void TestSettingsChoice::optionValuesKeepTheirJsonType()
{
    // What a choice writes goes to the cloud with this type.
    for (const QString &key : SettingsChoice::keys()) {
        const bool numeric =
            key == "pirDetDelay" || key == "photoBurst" || key == "recordDurationS";
        for (const SettingsChoice::Option &option :
             SettingsChoice::options(key, Language::English)) {
            QCOMPARE(option.value.typeId(),
                     numeric ? int(QMetaType::LongLong) : int(QMetaType::QString));
        }
    }
}

void TestSettingsChoice::dropdown_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("lastLabel");
    QTest::addColumn<QVariant>("lastValue");

    QTest::newRow("absent: nothing selected")
        << "workMode"
        << "" << 2 << -1 << "Timelapse Mode" << QVariant("timelapseNormal");
    QTest::newRow("null: nothing selected") << "pirSensitivity"
                                            << "null" << 3 << -1 << "Low" << QVariant("low");
    QTest::newRow("text among the options")
        << "workMode"
        << "\"motionDetection\"" << 2 << 0 << "Timelapse Mode" << QVariant("timelapseNormal");
    QTest::newRow("number among the options")
        << "pirDetDelay"
        << "300" << 24 << 12 << "1 hour" << QVariant(qint64(3600));
    QTest::newRow("5.0 is the number 5") << "pirDetDelay"
                                         << "5.0" << 24 << 0 << "1 hour" << QVariant(qint64(3600));
    QTest::newRow("120 gets a 25th option, selected")
        << "pirDetDelay"
        << "120" << 25 << 24 << "120 (Current)" << QVariant(qint64(120));
    QTest::newRow("7 gets a 25th option")
        << "pirDetDelay"
        << "7" << 25 << 24 << "7 (Current)" << QVariant(qint64(7));
    QTest::newRow("12M gets a seventh option")
        << "photoResolution"
        << "\"12M\"" << 7 << 6 << "12M (Current)" << QVariant("12M");
    QTest::newRow("the text 5 is no number option")
        << "recordDurationS"
        << "\"5\"" << 5 << 4 << "5 (Current)" << QVariant("5");
    QTest::newRow("the number 2 is no text option")
        << "photoResolution"
        << "2" << 7 << 6 << "2 (Current)" << QVariant(qint64(2));
    QTest::newRow("case counts") << "timeFormat"
                                 << "\"24H\"" << 3 << 2 << "24H (Current)" << QVariant("24H");
    QTest::newRow("boolean") << "photoBurst"
                             << "true" << 4 << 3 << "true (Current)" << QVariant(true);
    QTest::newRow("fraction") << "photoBurst"
                              << "1.5" << 4 << 3 << "1.5 (Current)" << QVariant(1.5);
    QTest::newRow("empty text") << "dateFormat"
                                << "\"\"" << 4 << 3 << " (Current)" << QVariant("");
}

void TestSettingsChoice::dropdown()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(QString, lastLabel);
    QFETCH(QVariant, lastValue);

    const QVariantMap record = JsonFixture::withField(key, value);
    for (const Language language : {Language::English, Language::Chinese}) {
        const SettingsChoice::List list = SettingsChoice::build(key, record, language);
        QCOMPARE(list.options.size(), count);
        QCOMPARE(list.current, current);
        QCOMPARE(list.titleKey, SettingsChoice::titleKey(key));
        QCOMPARE(list.title, StringCatalogue::value(language, list.titleKey));
        // The extra option's words are the same in both languages.
        if (count > SettingsChoice::options(key, language).size()) {
            QCOMPARE(list.options.last().label, lastLabel);
            QCOMPARE(list.options.last().value, lastValue);
            QCOMPARE(list.options.last().value.typeId(), lastValue.typeId());
        }
    }
    const SettingsChoice::List english = SettingsChoice::build(key, record, Language::English);
    QCOMPARE(english.options.last().label, lastLabel);
}

void TestSettingsChoice::sameValue_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("same");

    QTest::newRow("same text") << "\"4K\""
                               << "\"4K\"" << true;
    QTest::newRow("text case") << "\"4K\""
                               << "\"4k\"" << false;
    QTest::newRow("5 and 5.0") << "5"
                               << "5.0" << true;
    QTest::newRow("text and number") << "\"5\""
                                     << "5" << false;
    QTest::newRow("true and 1") << "true"
                                << "1" << false;
    QTest::newRow("true and true") << "true"
                                   << "true" << true;
    QTest::newRow("null and null") << "null"
                                   << "null" << false;
    QTest::newRow("text and null") << "\"\""
                                   << "null" << false;
}

void TestSettingsChoice::sameValue()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, same);
    QCOMPARE(SettingsChoice::sameValue(JsonFixture::value(left), JsonFixture::value(right)), same);
    QCOMPARE(SettingsChoice::sameValue(JsonFixture::value(right), JsonFixture::value(left)), same);
}

QTEST_GUILESS_MAIN(TestSettingsChoice)
#include "tst_settingschoice.moc"
