// The camera list reply: its rows through CameraListModel (a new list merged into the one
// shown, checked by QAbstractItemModelTester), every reader of a camera record and the view
// the screens read it through, the last-update line, the name sort, the settings page's
// position line and the gallery's installation location.
#include "FuzzInput.h"
#include "cameras/CameraListModel.h"
#include "cameras/CameraRecord.h"
#include "cameras/CameraView.h"
#include "cameras/LastUpdateLine.h"
#include "gallery/GalleryController.h"
#include "geo/GeoText.h"
#include "l10n/AppLocalizations.h"

#include <QAbstractItemModelTester>
#include <QTimeZone>

#include <algorithm>

namespace {

using Language = StringCatalogue::Language;

void readRecord(const QVariantMap &record)
{
    (void)CameraRecord::bindImei(record);
    (void)CameraRecord::hasBindImei(record);
    (void)CameraRecord::avatarSource(record);
    (void)CameraRecord::onlineStatus(record);
    (void)CameraRecord::signalStatus(record);
    (void)CameraRecord::batteryStatus(record);
    (void)CameraRecord::memoryCardStatus(record);
    (void)CameraRecord::position(record);
    (void)CameraRecord::panelRowName(record);
    (void)CameraRecord::listRowName(record);
    (void)CameraRecord::desktopCardTitle(record, Language::English);
    (void)CameraRecord::desktopCardTitle(record, Language::Chinese);
    (void)CameraRecord::mobileCardTitle(record);
    (void)CameraRecord::screenName(record);
    (void)CameraRecord::mobileLiveName(record);
    (void)CameraRecord::settingsName(record);
    (void)CameraRecord::markerLabel(record);
    (void)CameraRecord::locationName(record);
    (void)CameraRecord::reportTime(record);
    const QString letter = CameraRecord::placeholderLetter(record);
    FuzzInput::require(!letter.isEmpty() && letter.size() <= 2 && !letter.front().isLowSurrogate(),
                       "the placeholder letter is one whole character", letter);

    // What the screens read of it, in both languages.
    for (const char *locale : {"en", "zh"}) {
        AppLocalizations::instance()->setLocaleName(QString::fromLatin1(locale));
        FuzzInput::readProperties(CameraView(record));
    }

    // The clock fixed, in local time and in a zone of its own, as the tests fix it.
    const QVariant reportTime = record.value(QStringLiteral("reportTime"));
    const QDateTime local(QDate(2026, 12, 20), QTime(8, 0));
    const QDateTime zoned(QDate(2026, 12, 20), QTime(8, 0), QTimeZone(8 * 3600));
    for (const QDateTime &now : {local, zoned}) {
        for (const Language language : {Language::English, Language::Chinese}) {
            const LastUpdateLine::Line line = LastUpdateLine::build(reportTime, now, language);
            FuzzInput::require(line.shown || line.text.isEmpty(), "a hidden line has no text");
        }
    }

    // The settings page's location line.
    const std::optional<double> latitude = CameraRecord::latitude(record);
    const std::optional<double> longitude = CameraRecord::longitude(record);
    if (latitude && longitude)
        (void)GeoText::positionLine(*latitude, *longitude);
}

void readRows(const CameraListModel &model)
{
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        (void)model.data(index, Qt::DisplayRole);
        for (const int role : roles)
            (void)model.data(index, role);
        (void)model.get(row);
    }
}

void sortByName(const QVariantList &rows)
{
    QStringList keys;
    for (const QVariant &row : rows)
        keys.append(CameraRecord::sortKey(row.toMap()));
    for (const QString &key : keys) {
        FuzzInput::require(CameraRecord::compareSortKeys(key, key) == 0, "a sort key equals itself",
                           key);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        return CameraRecord::compareSortKeys(a, b) < 0;
    });
    for (qsizetype i = 1; i < keys.size(); ++i) {
        FuzzInput::require(CameraRecord::compareSortKeys(keys.at(i - 1), keys.at(i)) <= 0,
                           "sorted keys are in order");
        FuzzInput::require(CameraRecord::compareSortKeys(keys.at(i), keys.at(i - 1)) >= 0,
                           "the order of two keys does not depend on which comes first");
    }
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

    // The rows sit at the top or inside `data`; the model is given whatever list is there,
    // rows that are not objects included, which is more than CameraProvider lets through.
    QVariant rows = reply->value(QStringLiteral("rows"));
    if (rows.typeId() != QMetaType::QVariantList)
        rows = reply->value(QStringLiteral("data")).toMap().value(QStringLiteral("rows"));
    QVariantList list = rows.toList();
    if (list.isEmpty())
        list.append(*reply);

    for (const QVariant &row : std::as_const(list))
        readRecord(row.toMap());
    sortByName(list);

    // The gallery's "Installation Location" line, found in the list by the camera's IMEI.
    for (const QVariant &row : std::as_const(list))
        (void)GalleryController::installationLocationOf(list, CameraRecord::bindImei(row.toMap()));

    CameraListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A reload merges into the rows shown: the same list, the list reversed, every other
    // camera gone, and back.
    QVariantList reversed = list;
    std::reverse(reversed.begin(), reversed.end());
    QVariantList halved;
    for (qsizetype i = 0; i < list.size(); i += 2)
        halved.append(list.at(i));
    for (const QVariantList &next : {list, list, reversed, halved, list, QVariantList()}) {
        model.setCameras(next);
        FuzzInput::require(model.rowCount() == next.size(), "the model has a row per camera");
        for (qsizetype i = 0; i < next.size(); ++i) {
            FuzzInput::require(model.get(int(i)) == next.at(i).toMap(),
                               "each row holds its camera, in list order");
        }
        readRows(model);
    }
    return 0;
}
