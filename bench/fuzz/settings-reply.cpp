// The camera settings reply: SettingsRecord's load, the page's working copy (SettingsForm)
// with a reload that meets the user's choices and a save under way, every choice list in
// both languages, what the page shows for the record, and the Save body as it goes on the
// wire.
#include "FuzzInput.h"
#include "settings/SettingsChoice.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsRecord.h"
#include "settings/SettingsView.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Imei = QStringLiteral("861234056000101");

void show(const QVariantMap &record)
{
    (void)SettingsRecord::visibleControls(record);
    for (const StringCatalogue::Language language :
         {StringCatalogue::Language::English, StringCatalogue::Language::Chinese}) {
        const SettingsView view(record, language);
        (void)view.waitingForSync();
        (void)view.showsDetectionControls();
        (void)view.showsCaptureInterval();
        (void)view.showsPhotoControls();
        (void)view.showsVideoControls();
        (void)view.recordAudio();
        (void)view.workTimeOn();
        (void)view.loopRecording();
        (void)view.workTimeStartText();
        (void)view.workTimeEndText();
        (void)view.captureIntervalText();
        FuzzInput::require(SettingsRecord::secondsOf(view.intervalHours(), view.intervalMinutes(),
                                                     view.intervalSeconds()) <=
                               SettingsRecord::LongestIntervalS,
                           "the wheels show at most 23:59:59");
        for (const QString &key : SettingsChoice::keys()) {
            const SettingsChoiceView list = view.choice(key);
            FuzzInput::require(list.currentIndex() >= -1 &&
                                   list.currentIndex() < list.labels().size(),
                               "the selected option is one of the list", key);
        }
    }
}

// What Save sends: unknown keys travel back as they came.
void checkSaveBody(const QVariantMap &record, const QVariantMap &body)
{
    const QStringList rewritten =
        SettingsRecord::localKeys() + QStringList{QStringLiteral("imei"),
                                                  QStringLiteral("timelapseIntervalS"),
                                                  QStringLiteral("workTimeStartHour"),
                                                  QStringLiteral("workTimeStartMinute"),
                                                  QStringLiteral("workTimeEndHour"),
                                                  QStringLiteral("workTimeEndMinute")};
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        if (rewritten.contains(it.key()))
            continue;
        FuzzInput::require(body.value(it.key()) == it.value(), "Save keeps unknown keys", it.key());
    }
    FuzzInput::require(body.value(QStringLiteral("imei")) == Imei, "Save names the camera");
    for (const QString &key : SettingsRecord::localKeys())
        FuzzInput::require(!body.contains(key), "Save sends no local key", key);
    (void)QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact);
}

void takeReply(const QVariantMap &reply)
{
    const SettingsRecord::Load load = SettingsRecord::read(reply);
    FuzzInput::require((load.kind == SettingsRecord::Load::Kind::Failed) != load.error.isEmpty(),
                       "a refused record says why, a taken one does not", load.error);
    if (load.kind == SettingsRecord::Load::Kind::Record) {
        show(load.record);
        checkSaveBody(load.record, SettingsRecord::saveBody(load.record, Imei));
    }

    SettingsForm form;
    const QString error = form.takeReply(reply);
    FuzzInput::require(error == load.error, "the page refuses what the record refuses");
    if (!form.isLoaded())
        return;
    show(form.record());

    // The user picks the last option of every list (the record's own value when it is none
    // of the fixed ones), then the first; a reload arrives during a save that fails, and the
    // edits stay on top of it.
    for (const QString &key : SettingsChoice::keys()) {
        const qsizetype options =
            SettingsChoice::build(key, form.record(), StringCatalogue::Language::English)
                .options.size();
        form.choose(key, int(options - 1));
        form.choose(key, 0);
    }
    (void)form.confirmInterval(SettingsRecord::captureInterval(form.record()));
    form.setWorkTime(QStringLiteral("workTimeStart"), 7, 5);
    const QVariantMap edited = form.record();
    form.beginSave();
    (void)form.saveBody(Imei);
    FuzzInput::require(form.takeReply(reply).isEmpty(), "a reload during a save is held");
    form.endSave(false);
    for (const QString &key : SettingsChoice::keys()) {
        FuzzInput::require(form.record().value(key) == edited.value(key),
                           "a reload keeps the user's choices", key);
    }
    show(form.record());
    checkSaveBody(form.record(), form.saveBody(Imei));
    form.beginSave();
    form.endSave(true);
    FuzzInput::require(!form.isEdited(), "a saved copy holds no edits");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzInput::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QVariantMap> reply = FuzzInput::reply(FuzzInput::bytes(data, size));
    if (!reply)
        return 0;
    takeReply(*reply);
    // The input as the record itself, so that its fields are fuzzed at the top level.
    const QVariantMap wrapped{{QStringLiteral("code"), qint64(200)},
                              {QStringLiteral("data"), *reply}};
    takeReply(wrapped);
    return 0;
}
