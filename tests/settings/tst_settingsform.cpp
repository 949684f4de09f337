// The settings page's working copy: the first load, choices written with their type, the
// pickers, and how a reload meets unsaved edits and a running save.
#include "JsonFixture.h"
#include "settings/SettingsForm.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QtTest>

namespace {

QVariantMap reply(const QString &dataJson)
{
    return JsonFixture::object(QStringLiteral("{\"code\":200,\"data\":%1}").arg(dataJson));
}

const QString Loaded = QStringLiteral(
    R"({"workMode":"motionDetection","pirDetDelay":30,"waitSynced":1,"loopRecord":false,
        "workTimeOnOff":true,"workTimeStartHour":8,"workTimeStartMinute":0})");

} // namespace

class TestSettingsForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstLoad_data();
    void firstLoad();
    void failedReloadKeepsTheCopy();
    void choiceWritesTheOptionValue_data();
    void choiceWritesTheOptionValue();
    void pickers();
    void scriptValuesBecomePlainData();
    void reloadKeepsEdits_data();
    void reloadKeepsEdits();
    void reloadDuringSave_data();
    void reloadDuringSave();
};

void TestSettingsForm::firstLoad_data()
{
    QTest::addColumn<QString>("replyJson");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("error");

    QTest::newRow("record") << QStringLiteral(R"({"code":200,"data":%1})").arg(Loaded) << true
                            << "";
    QTest::newRow("no data: progress stays") << R"({"code":200,"data":null})" << false << "";
    QTest::newRow("refused: progress stays")
        << R"({"code":200,"data":{"timelapseIntervalS":"x"}})" << false
        << "The capture interval is not a whole number: x";
}

void TestSettingsForm::firstLoad()
{
    QFETCH(QString, replyJson);
    QFETCH(bool, loaded);
    QFETCH(QString, error);

    SettingsForm form;
    QSignalSpy loadedSpy(&form, &SettingsForm::loadedChanged);
    QCOMPARE(form.takeReply(JsonFixture::object(replyJson)), error);
    QCOMPARE(form.isLoaded(), loaded);
    QCOMPARE(loadedSpy.count(), loaded ? 1 : 0);
    QVERIFY(!form.isEdited());
    if (loaded)
        QCOMPARE(form.record().value("workTimeStart"), QVariant("08:00"));
    else
        QVERIFY(form.record().isEmpty());
}

void TestSettingsForm::failedReloadKeepsTheCopy()
{
    SettingsForm form;
    form.takeReply(reply(Loaded));
    form.setValue("loopRecord", true);
    const QVariantMap before = form.record();
    QCOMPARE(form.takeReply(JsonFixture::object(R"({"data":"busy"})")),
             "The settings record is not a JSON object");
    QCOMPARE(form.takeReply(JsonFixture::object(R"({"code":500})")), QString());
    QCOMPARE(form.record(), before);
    QVERIFY(form.isEdited());
}

void TestSettingsForm::choiceWritesTheOptionValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("work mode text") << "workMode" << 1 << QVariant("timelapseNormal");
    QTest::newRow("interval number") << "pirDetDelay" << 12 << QVariant(qint64(300));
    QTest::newRow("burst number") << "photoBurst" << 2 << QVariant(qint64(3));
    QTest::newRow("date format value, not label") << "dateFormat" << 0 << QVariant("ddmmyyyy");
    QTest::newRow("out of range changes nothing") << "pirDetDelay" << 24 << QVariant(qint64(30));
    QTest::newRow("negative changes nothing") << "workMode" << -1 << QVariant("motionDetection");
}

void TestSettingsForm::choiceWritesTheOptionValue()
{
    QFETCH(QString, key);
    QFETCH(int, index);
    QFETCH(QVariant, value);

    SettingsForm form;
    form.takeReply(reply(Loaded));
    form.choose(key, index);
    QCOMPARE(form.record().value(key), value);
    QCOMPARE(form.record().value(key).typeId(), value.typeId());
}

void TestSettingsForm::pickers()
{
    SettingsForm form;
    form.takeReply(reply("{}"));
    QSignalSpy changed(&form, &SettingsForm::recordChanged);
    QSignalSpy edited(&form, &SettingsForm::editedChanged);

    QVERIFY(form.confirmInterval(299));
    QCOMPARE(form.record().value("timelapseIntervalS"), QVariant(qint64(300)));
    QVERIFY(!form.confirmInterval(3661));
    QCOMPARE(form.record().value("timelapseIntervalS"), QVariant(qint64(3661)));

    form.setWorkTime("workTimeStart", 7, 5);
    form.setWorkTime("workTimeEnd", 23, 0);
    form.setValue("workTimeOnOff", true);
    QCOMPARE(changed.count(), 5);
    QCOMPARE(edited.count(), 1);
    QVERIFY(form.isEdited());

    const QVariantMap body = form.saveBody("861234");
    QCOMPARE(body.value("workTimeStartHour"), QVariant("07"));
    QCOMPARE(body.value("workTimeStartMinute"), QVariant("05"));
    QCOMPARE(body.value("workTimeEndHour"), QVariant("23"));
    QCOMPARE(body.value("workTimeEndMinute"), QVariant("00"));
    QCOMPARE(body.value("timelapseIntervalS"), QVariant(qint64(3661)));
    QCOMPARE(body.value("imei"), QVariant("861234"));
}

void TestSettingsForm::scriptValuesBecomePlainData()
{
    // What QML hands over for a JavaScript object, so the rules see a record, not a script.
    QJSEngine engine;
    SettingsForm form;
    form.setValue("zone",
                  QVariant::fromValue(engine.toScriptValue(JsonFixture::object(R"({"a":[1]})"))));
    QCOMPARE(form.record().value("zone").typeId(), int(QMetaType::QVariantMap));
    QCOMPARE(form.record().value("zone").toMap(), JsonFixture::object(R"({"a":[1]})"));
}

void TestSettingsForm::reloadKeepsEdits_data()
{
    // What the user changed after the first load, what the reload brings, and the copy
    // afterwards.
    QTest::addColumn<QString>("editsJson");
    QTest::addColumn<QString>("reloadJson");
    QTest::addColumn<QString>("expectedJson");

    QTest::newRow("no edits: the reload replaces the copy")
        << "{}"
        << R"({"workMode":"timelapseNormal","waitSynced":0})"
        << R"({"workMode":"timelapseNormal","waitSynced":0})";
    QTest::newRow("an edit survives, the rest is fresh")
        << R"({"pirDetDelay":600})"
        << R"({"workMode":"motionDetection","pirDetDelay":30,
                                          "waitSynced":0,"loopRecord":true})"
        << R"({"workMode":"motionDetection","pirDetDelay":600,"waitSynced":0,
               "loopRecord":true})";
    QTest::newRow("an edited key the reload lacks stays")
        << R"({"recordAudio":true})"
        << R"({"waitSynced":0})"
        << R"({"waitSynced":0,"recordAudio":true})";
    QTest::newRow("a picked time survives, an untouched one is derived afresh")
        << R"({"workTimeStart":"06:30"})"
        << R"({"workTimeStartHour":9,"workTimeStartMinute":0,
               "workTimeEndHour":17,"workTimeEndMinute":45})"
        << R"({"workTimeStartHour":9,"workTimeStartMinute":0,"workTimeEndHour":17,
               "workTimeEndMinute":45,"workTimeStart":"06:30","workTimeEnd":"17:45"})";
}

void TestSettingsForm::reloadKeepsEdits()
{
    QFETCH(QString, editsJson);
    QFETCH(QString, reloadJson);
    QFETCH(QString, expectedJson);

    SettingsForm form;
    form.takeReply(reply(Loaded));
    const QVariantMap edits = JsonFixture::object(editsJson);
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        form.setValue(it.key(), it.value());

    QCOMPARE(form.takeReply(reply(reloadJson)), QString());
    QCOMPARE(form.record(), JsonFixture::object(expectedJson));
    QCOMPARE(form.isEdited(), !edits.isEmpty());
}

void TestSettingsForm::reloadDuringSave_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("expectedJson");

    // A failed save brings the held reload in under the edits; a successful one drops it.
    QTest::newRow("save failed") << false << R"({"workMode":"timelapseNormal","waitSynced":0,
                                                "loopRecord":true})";
    QTest::newRow("save succeeded")
        << true << R"({"workMode":"motionDetection","pirDetDelay":30,"waitSynced":1,
                       "loopRecord":true,"workTimeOnOff":true,"workTimeStartHour":8,
                       "workTimeStartMinute":0,"workTimeStart":"08:00"})";
}

void TestSettingsForm::reloadDuringSave()
{
    QFETCH(bool, saved);
    QFETCH(QString, expectedJson);

    SettingsForm form;
    form.takeReply(reply(Loaded));
    form.setValue("loopRecord", true);
    QSignalSpy saving(&form, &SettingsForm::savingChanged);
    form.beginSave();
    QVERIFY(form.isSaving());
    const QVariantMap body = form.saveBody("861234");

    QCOMPARE(form.takeReply(reply(R"({"workMode":"timelapseNormal","waitSynced":0})")), QString());
    // The form does not change under a running save.
    QCOMPARE(form.saveBody("861234"), body);

    form.endSave(saved);
    QVERIFY(!form.isSaving());
    QCOMPARE(saving.count(), 2);
    QCOMPARE(form.record(), JsonFixture::object(expectedJson));
    QCOMPARE(form.isEdited(), !saved);
}

QTEST_GUILESS_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
