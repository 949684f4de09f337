// The gallery's rows: day headers and rows of tiles, the preview's order, pages appended
// without a reset (rows inserted and changed in place, also inside earlier groups),
// removals, the grid's columns, and the model checked throughout by QAbstractItemModelTester.
#include "JsonFixture.h"
#include "gallery/MediaListModel.h"
#include "gallery/MediaView.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QDateTime Now(QDate(2025, 3, 8), QTime(12, 0), Qt::LocalTime);

QVariantMap media(int id, const QString &time, const QString &fileType = QStringLiteral("0"))
{
    QVariantMap record{{"id", id},
                       {"fileType", fileType},
                       {"filePath", QStringLiteral("https://oss.example/m/%1.x").arg(id)}};
    if (!time.isNull())
        record.insert("captureTime", time);
    return record;
}

// "H day" for a header, "day: id id id" for a row of tiles.
QStringList rowsOf(const MediaListModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (index.data(MediaListModel::KindRole).toString() == "header") {
            rows.append("H " + index.data(MediaListModel::DayKeyRole).toString());
            continue;
        }
        QStringList ids;
        for (const QVariant &tile : index.data(MediaListModel::TilesRole).toList())
            ids.append(tile.value<MediaView>().id());
        rows.append(index.data(MediaListModel::DayKeyRole).toString() + ": " + ids.join(' '));
    }
    return rows;
}

QStringList idsOf(const QVariantList &records)
{
    QStringList ids;
    for (const QVariant &record : records)
        ids.append(record.toMap().value("id").toString());
    return ids;
}

} // namespace

class TestMediaListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void groupedRows();
    void tilesCarryWhatTheTileShows();
    void appendingPagesInsertsWithoutReset();
    void aRecordOfAnEarlierDayJoinsItsGroupInPlace();
    void removingRecordsRemovesRows();
    void columnsAndGroupingLayOutAfresh();
    void emptyingAndReplacing();
    void gridColumns_data();
    void gridColumns();
};

void TestMediaListModel::groupedRows()
{
    MediaListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setNow(Now);
    model.setColumns(2);
    model.setRecords({media(1, "2025-03-07 20:00:00"), media(2, "2025-03-07 10:00:00"),
                      media(3, "2025-03-06 09:00:00"), media(4, QString()),
                      media(5, "2025-03-07 08:00:00"), media(6, "unreadable")});

    QCOMPARE(rowsOf(model),
             (QStringList{"H 2025-03-08", "2025-03-08: 6", "H 2025-03-07", "2025-03-07: 1 2",
                          "2025-03-07: 5", "H 2025-03-06", "2025-03-06: 3"}));
    QCOMPARE(model.recordCount(), 6);
    QCOMPARE(model.shownCount(), 5);
    // The preview pages through the groups in the order they are shown.
    QCOMPARE(idsOf(model.shownRecords()), (QStringList{"6", "1", "2", "5", "3"}));
    QCOMPARE(idsOf(model.records()), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(model.shownRecord(3).value("id").toInt(), 5);
    QVERIFY(model.shownRecord(5).isEmpty());
    QVERIFY(model.shownRecord(-1).isEmpty());
}

void TestMediaListModel::tilesCarryWhatTheTileShows()
{
    MediaListModel model;
    model.setNow(Now);
    model.setColumns(3);
    QVariantMap video = media(7, "2025-03-01 10:00:00", "1");
    video.insert("hasHd", 1);
    QVariantMap bare = media(8, "2025-03-01 09:00:00");
    bare.remove("filePath");
    model.setRecords({media(6, "2025-03-02 10:00:00"), video, bare});

    const QModelIndex row = model.index(3);
    QCOMPARE(row.data(MediaListModel::FirstIndexRole).toInt(), 1);
    QCOMPARE(row.data(MediaListModel::TileCountRole).toInt(), 2);
    const QVariantList tiles = row.data(MediaListModel::TilesRole).toList();
    QVERIFY(tiles.at(0).canConvert<MediaView>());
    const MediaView first = tiles.at(0).value<MediaView>();
    QCOMPARE(first.id(), QStringLiteral("7"));
    QVERIFY(first.isVideo());
    QVERIFY(first.hasHd());
    QCOMPARE(first.thumbnailUrl(),
             QStringLiteral("https://oss.example/m/7.x?x-oss-process=video/snapshot,t_0,f_jpg,w_0,"
                            "h_0,m_fast"));
    // The whole record, as it goes to the preview and back to the cloud.
    QCOMPARE(first.record(), video);
    const MediaView second = tiles.at(1).value<MediaView>();
    QCOMPARE(second.thumbnailUrl(), QString());
    QCOMPARE(second.filePath(), QString());
    QVERIFY(!second.hasHd());
    QCOMPARE(model.roleNames().value(MediaListModel::TilesRole), QByteArray("tiles"));
}

void TestMediaListModel::appendingPagesInsertsWithoutReset()
{
    MediaListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setNow(Now);
    model.setColumns(2);
    model.setRecords({media(1, "2025-03-05 20:00:00"), media(2, "2025-03-05 19:00:00"),
                      media(3, "2025-03-05 18:00:00")});
    QCOMPARE(rowsOf(model), (QStringList{"H 2025-03-05", "2025-03-05: 1 2", "2025-03-05: 3"}));

    QSignalSpy reset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy counted(&model, &MediaListModel::countChanged);

    // The next page goes on with the same day and starts an older one.
    model.appendRecords({media(4, "2025-03-05 07:00:00"), media(5, "2025-03-05 06:00:00"),
                         media(6, "2025-03-04 23:00:00")});
    QCOMPARE(rowsOf(model), (QStringList{"H 2025-03-05", "2025-03-05: 1 2", "2025-03-05: 3 4",
                                         "2025-03-05: 5", "H 2025-03-04", "2025-03-04: 6"}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(removed.size(), 0);
    // Row 3 onwards is new, in one block; row 2 took a second tile.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 3);
    QCOMPARE(inserted.first().at(2).toInt(), 5);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
    QCOMPARE(counted.size(), 1);

    // A page with nothing in it changes nothing.
    changed.clear();
    inserted.clear();
    model.appendRecords({});
    QCOMPARE(changed.size() + inserted.size() + reset.size(), 0);
}

void TestMediaListModel::aRecordOfAnEarlierDayJoinsItsGroupInPlace()
{
    MediaListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setNow(Now);
    model.setColumns(3);
    model.setRecords({media(1, "2025-03-06 20:00:00"), media(2, "2025-03-05 19:00:00")});
    QSignalSpy reset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Page 2 brings an unparsable time (today, above everything) and one more of 03-06.
    model.appendRecords({media(3, "not a time"), media(4, "2025-03-06 01:00:00")});
    QCOMPARE(rowsOf(model), (QStringList{"H 2025-03-08", "2025-03-08: 3", "H 2025-03-06",
                                         "2025-03-06: 1 4", "H 2025-03-05", "2025-03-05: 2"}));
    QCOMPARE(reset.size(), 0);
    // The rows after the change show tiles that moved in the preview's order.
    bool lastRowChanged = false;
    for (const QList<QVariant> &signal : changed)
        lastRowChanged |= signal.at(1).toModelIndex().row() == 5;
    QVERIFY(lastRowChanged);
    QCOMPARE(model.index(5).data(MediaListModel::FirstIndexRole).toInt(), 3);
}

void TestMediaListModel::removingRecordsRemovesRows()
{
    MediaListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setGrouped(false);
    model.setColumns(2);
    const QVariantList five{media(1, {}), media(2, {}), media(3, {}), media(4, {}), media(5, {})};
    model.setRecords(five);
    // Without grouping every record is shown, with or without a time.
    QCOMPARE(rowsOf(model), (QStringList{": 1 2", ": 3 4", ": 5"}));

    QSignalSpy reset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.setRecords({five.at(0), five.at(2), five.at(3)});
    QCOMPARE(rowsOf(model), (QStringList{": 1 3", ": 4"}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(removed.size(), 1);

    // A whole day leaving takes its header with it.
    MediaListModel grouped;
    QAbstractItemModelTester groupedTester(&grouped,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    grouped.setNow(Now);
    const QVariantMap a = media(1, "2025-03-06 10:00:00");
    const QVariantMap b = media(2, "2025-03-05 10:00:00");
    const QVariantMap c = media(3, "2025-03-04 10:00:00");
    grouped.setRecords({a, b, c});
    QSignalSpy groupedReset(&grouped, &QAbstractItemModel::modelAboutToBeReset);
    grouped.setRecords({a, c});
    QCOMPARE(rowsOf(grouped),
             (QStringList{"H 2025-03-06", "2025-03-06: 1", "H 2025-03-04", "2025-03-04: 3"}));
    QCOMPARE(groupedReset.size(), 0);
}

void TestMediaListModel::columnsAndGroupingLayOutAfresh()
{
    MediaListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setNow(Now);
    model.setRecords({media(1, "2025-03-06 10:00:00"), media(2, "2025-03-06 09:00:00"),
                      media(3, "2025-03-06 08:00:00")});
    QCOMPARE(model.rowCount(), 4);
    QSignalSpy columns(&model, &MediaListModel::columnsChanged);
    model.setColumns(3);
    QCOMPARE(rowsOf(model), (QStringList{"H 2025-03-06", "2025-03-06: 1 2 3"}));
    QCOMPARE(columns.size(), 1);
    model.setColumns(0);
    QCOMPARE(model.columns(), 1);
    model.setGrouped(false);
    QCOMPARE(rowsOf(model), (QStringList{": 1", ": 2", ": 3"}));
}

void TestMediaListModel::emptyingAndReplacing()
{
    MediaListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setNow(Now);
    QVERIFY(model.isEmpty());
    model.setRecords({media(1, "2025-03-06 10:00:00"), media(2, "2025-03-05 10:00:00")});
    QVERIFY(!model.isEmpty());
    model.clear();
    QVERIFY(model.isEmpty());
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.shownCount(), 0);
    // A list of other days altogether.
    model.setRecords({media(1, "2025-03-06 10:00:00")});
    model.setRecords({media(9, "2025-01-01 10:00:00"), media(8, "2025-03-07 10:00:00")});
    QCOMPARE(rowsOf(model),
             (QStringList{"H 2025-03-07", "2025-03-07: 8", "H 2025-01-01", "2025-01-01: 9"}));
}

void TestMediaListModel::gridColumns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("tile");

    QTest::newRow("narrow phone") << 150.0 << 1 << 150.0;
    QTest::newRow("just over one tile") << 159.0 << 2 << 75.5;
    QTest::newRow("phone 360") << 360.0 << 3 << (360.0 - 16.0) / 3.0;
    QTest::newRow("exactly three with gaps") << 466.0 << 3 << 150.0;
    QTest::newRow("just over three") << 474.0 << 4 << (474.0 - 24.0) / 4.0;
    QTest::newRow("desktop 1100") << 1100.0 << 8 << (1100.0 - 56.0) / 8.0;
    QTest::newRow("no width yet") << 0.0 << 1 << 0.0;
}

void TestMediaListModel::gridColumns()
{
    QFETCH(double, width);
    QFETCH(int, columns);
    QFETCH(double, tile);
    QCOMPARE(MediaListModel::columnsFor(width), columns);
    QCOMPARE(MediaListModel::tileSizeFor(width), tile);
    if (width > 0)
        QVERIFY(MediaListModel::tileSizeFor(width) <= MediaListModel::TileMaxWidth);
}

QTEST_GUILESS_MAIN(TestMediaListModel)
#include "tst_medialistmodel.moc"
