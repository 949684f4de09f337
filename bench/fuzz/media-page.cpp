// A page of the cloud tab's media listing: MediaPaging's intake of pages 1 and 2, the pages
// laid out by MediaListModel (grouped by day and not, at several widths, checked by
// QAbstractItemModelTester), the day groups, every media record reader and the view the
// screens read a record through, Select All and the share plan, the download and share
// names, and the HD-link reply.
#include "FuzzInput.h"
#include "gallery/MediaDays.h"
#include "gallery/MediaFileName.h"
#include "gallery/MediaListModel.h"
#include "gallery/MediaPaging.h"
#include "gallery/MediaRecord.h"
#include "gallery/MediaSelection.h"
#include "gallery/MediaShare.h"
#include "gallery/MediaView.h"
#include "l10n/AppLocalizations.h"

#include <QAbstractItemModelTester>
#include <QTimeZone>

namespace {

const QDateTime Now(QDate(2026, 12, 23), QTime(22, 0), QTimeZone(8 * 3600));

void readRecord(const QVariantMap &record)
{
    (void)MediaRecord::id(record);
    (void)MediaRecord::mediaId(record);
    (void)MediaRecord::fileTypeText(record);
    (void)MediaRecord::dirNum(record);
    (void)MediaRecord::mediaNum(record);
    (void)MediaRecord::isVideo(record);
    (void)MediaRecord::isSharablePhoto(record);
    (void)MediaRecord::hasHd(record);
    (void)MediaRecord::captureTime(record);
    (void)MediaRecord::fileUrl(record);
    (void)MediaRecord::thumbnailUrl(record);
    FuzzInput::readProperties(MediaView(record));
    if (const std::optional<QString> path = MediaRecord::filePath(record)) {
        (void)MediaFileName::fromUrl(*path);
        (void)MediaFileName::forSharing(*path);
    }
    (void)MediaDays::keyOf(record, Now);
}

void readRows(const MediaListModel &model)
{
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        (void)model.data(index, Qt::DisplayRole);
        for (const int role : roles)
            (void)model.data(index, role);
    }
    FuzzInput::require(model.shownRecords().size() == model.shownCount(),
                       "the preview's list holds the shown records");
    for (int i = 0; i < model.shownCount(); ++i)
        (void)model.shownRecord(i);
    (void)model.ids();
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

    (void)MediaRecord::hdLink(*reply);

    // CloudMediaList's intake: the reply as page 1, then the same reply as page 2 (the next
    // page only follows a full page of 60 in the app; the model takes any). A reply that is a
    // single record comes as a page of its own, so its fields are fuzzed at the top level.
    MediaListModel model;
    model.setNow(Now);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QVariantMap single{{QStringLiteral("code"), qint64(200)},
                             {QStringLiteral("rows"), QVariantList{*reply}}};
    MediaPaging paging;
    QVariantList all;
    for (const QVariantMap &page : {*reply, *reply, single}) {
        const std::optional<int> asked = paging.begin();
        const MediaPaging::Page result = paging.accept(asked.value_or(paging.nextPage()), page);
        paging.finish();
        if (result.kind == MediaPaging::Page::Kind::Replace) {
            model.setRecords(result.rows);
            all = result.rows;
        } else if (result.kind == MediaPaging::Page::Kind::Append) {
            model.appendRecords(result.rows);
            all += result.rows;
        }
        FuzzInput::require(model.recordCount() == all.size(), "the list holds every record");
        readRows(model);
    }
    for (const int columns : {3, 1, 7}) {
        model.setColumns(columns);
        readRows(model);
    }
    model.setGrouped(false);
    FuzzInput::require(model.shownCount() == model.recordCount(),
                       "the downloaded tab shows every record");
    readRows(model);
    model.setGrouped(true);
    readRows(model);

    for (const QVariant &record : std::as_const(all))
        readRecord(record.toMap());
    int grouped = 0;
    for (const MediaDays::Group &group : MediaDays::group(all, Now))
        grouped += int(group.indices.size());
    FuzzInput::require(grouped == model.shownCount(), "the groups hold the shown records");

    // Select All, then the share plan of what is selected.
    MediaSelection selection;
    selection.toggleMode();
    selection.toggleAll(model.ids());
    const QVariantList selected = selection.selectedRecords(model.records());
    for (const char *locale : {"en", "zh"}) {
        AppLocalizations::instance()->setLocaleName(QString::fromLatin1(locale));
        const MediaShare::Plan plan =
            MediaShare::plan(selected, AppLocalizations::instance()->currentLanguage());
        FuzzInput::require(plan.photos.size() <= MediaShare::MaxPhotos,
                           "at most nine photos are shared");
        (void)selection.deleteLabel();
    }
    // Records leave the list (a deletion), then come back.
    QVariantList kept;
    for (qsizetype i = 1; i < all.size(); i += 2)
        kept.append(all.at(i));
    model.setRecords(kept);
    readRows(model);
    model.setRecords(all);
    readRows(model);
    model.clear();
    return 0;
}
