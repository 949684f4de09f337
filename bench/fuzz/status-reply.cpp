// The device status reply and the firmware upgrade replies: StatusRecord's load and its four
// cards in both languages, the view the page reads them through, the memory-card word, and
// FirmwareUpgrade's version read, upgrade message and message level.
#include "FuzzInput.h"
#include "cameras/CameraView.h"
#include "devicestatus/FirmwareUpgrade.h"
#include "devicestatus/StatusRecord.h"
#include "devicestatus/StatusView.h"

namespace {

using Language = StringCatalogue::Language;

const QString Imei = QStringLiteral("861234056000101");

void showCards(const QVariantMap &status)
{
    for (const Language language : {Language::English, Language::Chinese}) {
        const QList<StatusRecord::Card> cards = StatusRecord::cards(status, Imei, language);
        FuzzInput::require(cards.size() == 4, "the page has four cards");
        for (const StatusRecord::Card &card : cards) {
            for (const StatusRecord::Row &row : card.rows) {
                if (row.bar) {
                    FuzzInput::require(row.bar->fill >= 0.0 && row.bar->fill <= 1.0,
                                       "a bar is between empty and full", row.id);
                }
                if (row.copyable)
                    (void)StatusRecord::copyMessage(row.label, row.value, language);
            }
        }
    }
    for (const Language language : {Language::English, Language::Chinese}) {
        const StatusView view(status, Imei, language);
        FuzzInput::readProperties(view);
        for (const StatusCardView &card : view.cards()) {
            FuzzInput::readProperties(card);
            for (const StatusRowView &row : card.rows())
                FuzzInput::readProperties(row);
        }
    }
    const CameraView camera(status);
    (void)camera.memoryCardKey();
    (void)camera.memoryCardText();
    (void)FirmwareUpgrade::currentVersion(status);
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

    for (const Language language : {Language::English, Language::Chinese}) {
        const StatusRecord::Load load = StatusRecord::read(*reply, language);
        FuzzInput::require(load.record.has_value() || !load.message.isEmpty(),
                           "a status reply without a record says why");
        if (load.record)
            showCards(*load.record);

        const FirmwareUpgrade::Read read = FirmwareUpgrade::readVersion(*reply, language);
        FuzzInput::require(read.version.has_value() || !read.message.isEmpty(),
                           "a version reply without a version says why");
        (void)FirmwareUpgrade::fwVerName(read.version);
        (void)FirmwareUpgrade::versionLine(read.version, language);
        const QString message =
            read.version ? FirmwareUpgrade::upgradeMessage(*reply, language) : read.message;
        const QString level = FirmwareUpgrade::messageLevel(message);
        FuzzInput::require(level == QLatin1String(FirmwareUpgrade::SuccessLevel) ||
                               level == QLatin1String(FirmwareUpgrade::WarningLevel),
                           "a message is green or orange", level);
    }

    // The input as the record itself, so that its fields are fuzzed at the top level.
    showCards(*reply);
    return 0;
}
