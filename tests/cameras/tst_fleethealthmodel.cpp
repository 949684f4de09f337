// The fleet health table on a fixed clock: what each cell shows (a missing value as "—"),
// sorting by every column with unknown values last, the filters, the selection across
// reloads and sorts, a reload that keeps its rows in place, a camera that turns stale as the
// clock moves on, the unseen counts of the review marks, and the Chinese texts.
#include "JsonFixture.h"
#include "cameras/FleetHealthModel.h"
#include "l10n/AppLocalizations.h"
#include "review/ReviewBook.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

namespace {

using Model = FleetHealthModel;

const QDateTime Now(QDate(2026, 12, 23), QTime(12, 0), QTimeZone(8 * 3600));
const QString Dash = QStringLiteral("—");

QVariantList list(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).toVariant().toList();
}

// Five cameras, each with something of its own.
const QString Fleet = QStringLiteral(R"([
  {"bindImei":"100","cameraName":"Alder","isOnline":true,"signalPercent":86,
   "mainBatPercent":92,"memoryCardStatus":"normal","reportTime":"2026-12-23 11:48:00",
   "firmwareVersion":"V2.3.5"},
  {"bindImei":"200","cameraName":"birch","isOnline":false,"signalPercent":40,
   "mainBatPercent":15,"memoryCardStatus":"normal","reportTime":"2026-12-22 12:00:00"},
  {"bindImei":"300","cameraName":"Cedar","isOnline":false,"signalPercent":"70",
   "mainBatPercent":55,"memoryCardStatus":"abnormal","reportTime":"2026-12-20 08:00:00"},
  {"bindImei":"400","cameraName":"Dogwood","modelName":"Q530","mainBatPercent":20,
   "memoryCardStatus":"NORMAL","reportTime":"2026-12-21 12:30:00"},
  {"bindImei":"500"}
])");

QStringList column(const Model &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row), role).toString());
    return values;
}

QStringList names(const Model &model)
{
    return column(model, Model::NameRole);
}

int rowOf(const Model &model, const QString &imei)
{
    return int(column(model, Model::ImeiRole).indexOf(imei));
}

struct Fixture {
    Model model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    Fixture()
    {
        model.setNow(Now);
        model.setCameras(list(Fleet));
    }
};

} // namespace

class TestFleetHealthModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cells_data();
    void cells();
    void sorting_data();
    void sorting();
    void filters();
    void selectionOutlivesReloadsAndSorts();
    void reloadKeepsRowsInPlace();
    void turnsStaleAsTheClockMoves();
    void unseenCountsFromTheReviewMarks();
    void chineseTexts();
    void firmwareColumnOnlyWhenSomeRecordHasIt();
    void rowsThatAreNoObjects();
};

void TestFleetHealthModel::init()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestFleetHealthModel::cells_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");

    const auto row = [](const char *imei, const char *what, int role, const QVariant &value) {
        QTest::addRow("%s %s", imei, what) << QString::fromLatin1(imei) << role << value;
    };
    const int good = StatusLevel::Good;
    const int red = StatusLevel::Attention;
    const int grey = StatusLevel::Offline;

    row("100", "name", Model::NameRole, "Alder");
    row("100", "online", Model::OnlineTextRole, "Online");
    row("100", "online level", Model::OnlineLevelRole, good);
    row("100", "report", Model::ReportTextRole, "2026-12-23 11:48");
    row("100", "age", Model::ReportAgeRole, "12 minutes ago");
    row("100", "report level", Model::ReportLevelRole, good);
    row("100", "battery", Model::BatteryTextRole, "92%");
    row("100", "card", Model::CardTextRole, "Normal");
    row("100", "firmware", Model::FirmwareTextRole, "V2.3.5");
    row("100", "healthy", Model::NeedsAttentionRole, false);
    row("100", "no reasons", Model::ReasonsRole, "");

    row("200", "offline", Model::OnlineTextRole, "Offline");
    row("200", "offline level", Model::OnlineLevelRole, grey);
    row("200", "a day", Model::ReportAgeRole, "1 days ago");
    row("200", "battery low", Model::BatteryLevelRole, red);
    row("200", "weak signal", Model::SignalLevelRole, red);
    row("200", "no firmware", Model::FirmwareTextRole, Dash);
    row("200", "reasons", Model::ReasonsRole, "Battery low");

    row("300", "signal as text", Model::SignalTextRole, "70%");
    row("300", "card fault", Model::CardTextRole, "Format Error");
    row("300", "card level", Model::CardLevelRole, red);
    row("300", "stale", Model::ReportLevelRole, red);
    row("300", "reasons", Model::ReasonsRole, "No report for over 48 hours, Memory card fault");

    row("400", "no online state", Model::OnlineTextRole, Dash);
    row("400", "battery at 20 is good", Model::BatteryLevelRole, good);
    row("400", "48 h is fresh", Model::ReportLevelRole, good);
    row("400", "no signal", Model::SignalTextRole, Dash);
    row("400", "card in capitals", Model::CardTextRole, "Normal");
    row("400", "healthy", Model::NeedsAttentionRole, false);

    // A record that has nothing but its IMEI is never healthy.
    row("500", "name falls back to IMEI", Model::NameRole, "500");
    row("500", "no report", Model::ReportTextRole, Dash);
    row("500", "no age", Model::ReportAgeRole, Dash);
    row("500", "no report time known", Model::ReportKnownRole, false);
    row("100", "report time known", Model::ReportKnownRole, true);
    row("500", "no report is red", Model::ReportLevelRole, red);
    row("500", "no battery", Model::BatteryTextRole, Dash);
    row("500", "no battery is red", Model::BatteryLevelRole, red);
    row("500", "no card", Model::CardTextRole, Dash);
    row("500", "no card is red", Model::CardLevelRole, red);
    row("500", "needs attention", Model::NeedsAttentionRole, true);
    row("500", "no unseen count", Model::UnseenTextRole, Dash);
}

void TestFleetHealthModel::cells()
{
    QFETCH(QString, imei);
    QFETCH(int, role);
    QFETCH(QVariant, value);

    Fixture fixture;
    const int row = rowOf(fixture.model, imei);
    QVERIFY(row >= 0);
    const QVariant actual = fixture.model.data(fixture.model.index(row), role);
    if (value.typeId() == QMetaType::Bool)
        QCOMPARE(actual.toBool(), value.toBool());
    else if (value.typeId() == QMetaType::Int)
        QCOMPARE(actual.toInt(), value.toInt());
    else
        QCOMPARE(actual.toString(), value.toString());
}

void TestFleetHealthModel::sorting_data()
{
    QTest::addColumn<QString>("sortColumn");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("order");

    // clang-format off
    QTest::newRow("name A-Z") << "name" << true
        << QStringList{"500", "Alder", "birch", "Cedar", "Dogwood"};
    QTest::newRow("name Z-A") << "name" << false
        << QStringList{"Dogwood", "Cedar", "birch", "Alder", "500"};
    // The oldest report first; a camera without one last either way.
    QTest::newRow("last report, oldest first") << "lastReport" << true
        << QStringList{"Cedar", "Dogwood", "birch", "Alder", "500"};
    QTest::newRow("last report, newest first") << "lastReport" << false
        << QStringList{"Alder", "birch", "Dogwood", "Cedar", "500"};
    QTest::newRow("battery, lowest first") << "battery" << true
        << QStringList{"birch", "Dogwood", "Cedar", "Alder", "500"};
    QTest::newRow("battery, highest first") << "battery" << false
        << QStringList{"Alder", "Cedar", "Dogwood", "birch", "500"};
    QTest::newRow("signal") << "signal" << true
        << QStringList{"birch", "Cedar", "Alder", "500", "Dogwood"};
    // Offline before online, equal ones by name; no online state last.
    QTest::newRow("online") << "online" << true
        << QStringList{"500", "birch", "Cedar", "Alder", "Dogwood"};
    QTest::newRow("card, faults first") << "card" << true
        << QStringList{"Cedar", "Alder", "birch", "Dogwood", "500"};
    QTest::newRow("firmware") << "firmware" << true
        << QStringList{"Alder", "500", "birch", "Cedar", "Dogwood"};
    // clang-format on
}

void TestFleetHealthModel::sorting()
{
    QFETCH(QString, sortColumn);
    QFETCH(bool, ascending);
    QFETCH(QStringList, order);

    Fixture fixture;
    QSignalSpy sorted(&fixture.model, &Model::sortChanged);
    fixture.model.setSortColumn(sortColumn);
    fixture.model.setSortAscending(ascending);
    QCOMPARE(names(fixture.model), order);
    QVERIFY(sortColumn == QLatin1String("name") || !sorted.isEmpty());

    // A header click on the same column turns the order round; on another it starts from
    // the lowest value.
    fixture.model.sortBy(sortColumn);
    QCOMPARE(fixture.model.sortAscending(), !ascending);
    QCOMPARE(fixture.model.sortColumn(), sortColumn);
    const QString other = sortColumn == QLatin1String("battery") ? "signal" : "battery";
    fixture.model.sortBy(other);
    QCOMPARE(fixture.model.sortColumn(), other);
    QVERIFY(fixture.model.sortAscending());
}

void TestFleetHealthModel::filters()
{
    Fixture fixture;
    Model &model = fixture.model;
    QCOMPARE(model.totalCount(), 5);
    QCOMPARE(model.attentionCount(), 3);

    model.setShow(QStringLiteral("attention"));
    QCOMPARE(names(model), QStringList({"500", "birch", "Cedar"}));
    model.setShow(QStringLiteral("offline"));
    // A camera with no online state is not counted as offline; one without `isOnline` is.
    QCOMPARE(names(model), QStringList({"500", "birch", "Cedar"}));
    model.setShow(QStringLiteral("all"));
    model.setFilterText(QStringLiteral("  IR "));
    QCOMPARE(names(model), QStringList({"birch"}));
    model.setFilterText(QStringLiteral("30"));
    QCOMPARE(names(model), QStringList({"Cedar"}));
    model.setShow(QStringLiteral("attention"));
    model.setFilterText(QStringLiteral("alder"));
    QCOMPARE(model.rowCount(), 0);
    // The count of what needs attention is the whole list's, whatever is shown.
    QCOMPARE(model.attentionCount(), 3);

    model.setShow(QStringLiteral("nonsense"));
    QCOMPARE(model.show(), QStringLiteral("attention"));
}

void TestFleetHealthModel::selectionOutlivesReloadsAndSorts()
{
    Fixture fixture;
    Model &model = fixture.model;
    QSignalSpy selection(&model, &Model::selectionChanged);
    model.setSelected(rowOf(model, "300"), true);
    model.setSelected(rowOf(model, "100"), true);
    QCOMPARE(model.selectedCount(), 2);
    QCOMPARE(selection.count(), 2);

    model.setSortColumn(QStringLiteral("lastReport"));
    QVERIFY(model.data(model.index(rowOf(model, "300")), Model::SelectedRole).toBool());
    QVERIFY(!model.data(model.index(rowOf(model, "200")), Model::SelectedRole).toBool());
    // In the order shown.
    const auto imeis = [&] {
        QStringList out;
        for (const QVariant &camera : model.selectedCameras())
            out.append(camera.toMap().value("imei").toString());
        return out;
    };
    QCOMPARE(imeis(), QStringList({"300", "100"}));
    QCOMPARE(model.selectedCameras().first().toMap().value("name").toString(),
             QStringLiteral("Cedar"));

    // Hidden by the filter, still selected, and listed after the shown ones.
    model.setFilterText(QStringLiteral("Alder"));
    model.setSelected(0, false);
    model.setFilterText(QString());
    model.setSelected(rowOf(model, "100"), true);
    model.setFilterText(QStringLiteral("Alder"));
    QCOMPARE(imeis(), QStringList({"100", "300"}));
    model.setFilterText(QString());

    // A reload without camera 300 lets it go.
    QVariantList reloaded = list(Fleet);
    reloaded.removeAt(2);
    model.setCameras(reloaded);
    QCOMPARE(imeis(), QStringList({"100"}));

    model.selectShown();
    QCOMPARE(model.selectedCount(), 4);
    model.clearSelection();
    QCOMPARE(model.selectedCount(), 0);
}

void TestFleetHealthModel::reloadKeepsRowsInPlace()
{
    Fixture fixture;
    Model &model = fixture.model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The same cameras with new values: rows change in place.
    QVariantList reloaded = list(Fleet);
    QVariantMap birch = reloaded.at(1).toMap();
    birch.insert("mainBatPercent", 80);
    reloaded[1] = birch;
    model.setCameras(reloaded);
    QCOMPARE(reset.count(), 0);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(model.data(model.index(rowOf(model, "200")), Model::BatteryTextRole).toString(),
             QStringLiteral("80%"));
    QCOMPARE(model.attentionCount(), 2);

    // A camera more: the rows are laid out anew.
    reloaded.append(QVariantMap{{"bindImei", "600"}, {"cameraName", "Elm"}});
    model.setCameras(reloaded);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 6);

    // An empty list empties the table.
    model.setCameras({});
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.attentionCount(), 0);
}

void TestFleetHealthModel::turnsStaleAsTheClockMoves()
{
    Fixture fixture;
    Model &model = fixture.model;
    QSignalSpy attention(&model, &Model::attentionCountChanged);
    model.setShow(QStringLiteral("attention"));
    QCOMPARE(model.attentionCount(), 3);

    // Dogwood reported 47.5 hours ago; an hour on it is 48 h 30 min (fresh), two hours on
    // 49 h 30 min: stale.
    model.setNow(Now.addSecs(3600));
    QCOMPARE(model.attentionCount(), 3);
    model.setNow(Now.addSecs(2 * 3600));
    QCOMPARE(model.attentionCount(), 4);
    QCOMPARE(attention.count(), 1);
    QVERIFY(names(model).contains("Dogwood"));
    QCOMPARE(model.data(model.index(rowOf(model, "400")), Model::ReportAgeRole).toString(),
             QStringLiteral("2 days ago"));
}

void TestFleetHealthModel::unseenCountsFromTheReviewMarks()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ReviewBook review(nullptr, folder.filePath("review.sqlite"));
    review.setAccount(QStringLiteral("https://cloud.example#7"));
    QVERIFY(review.isAvailable());
    review.setTotal(QStringLiteral("300"), 12);

    Fixture fixture;
    Model &model = fixture.model;
    QVERIFY(!model.showsUnseen());
    model.setReview(&review);
    QVERIFY(model.showsUnseen());
    QCOMPARE(model.data(model.index(rowOf(model, "300")), Model::UnseenTextRole).toString(),
             QStringLiteral("12"));
    // Its gallery was never opened here: not known.
    QCOMPARE(model.data(model.index(rowOf(model, "100")), Model::UnseenTextRole).toString(), Dash);

    // The marks change, and the cell follows.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    review.setTotal(QStringLiteral("100"), 3);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(model.data(model.index(rowOf(model, "100")), Model::UnseenCountRole).toInt(), 3);

    model.setSortColumn(QStringLiteral("unseen"));
    model.setSortAscending(false);
    QCOMPARE(names(model).mid(0, 2), QStringList({"Cedar", "Alder"}));
    model.setReview(nullptr);
}

void TestFleetHealthModel::chineseTexts()
{
    Fixture fixture;
    Model &model = fixture.model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QVERIFY(!changed.isEmpty());
    const QModelIndex cedar = model.index(rowOf(model, "300"));
    QCOMPARE(model.data(cedar, Model::OnlineTextRole).toString(), QStringLiteral("离线"));
    QCOMPARE(model.data(cedar, Model::ReasonsRole).toString(),
             QStringLiteral("超过48小时未上报，存储卡异常"));
    QCOMPARE(model.data(cedar, Model::ReportAgeRole).toString(), QStringLiteral("3天前"));
}

void TestFleetHealthModel::firmwareColumnOnlyWhenSomeRecordHasIt()
{
    Fixture fixture;
    QVERIFY(fixture.model.showsFirmware());
    fixture.model.setCameras(list(R"([{"bindImei":"1","fwVer":""},{"bindImei":"2"}])"));
    QVERIFY(!fixture.model.showsFirmware());
    fixture.model.setCameras(list(R"([{"bindImei":"1","fwVer":"ZC4G_V2.3.5"}])"));
    QVERIFY(fixture.model.showsFirmware());
    QCOMPARE(fixture.model.data(fixture.model.index(0), Model::FirmwareTextRole).toString(),
             QStringLiteral("ZC4G_V2.3.5"));
}

void TestFleetHealthModel::rowsThatAreNoObjects()
{
    Fixture fixture;
    Model &model = fixture.model;
    model.setCameras(list(R"([null, 5, "x", {"cameraName":"Fir"}])"));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.attentionCount(), 4);
    // Without an IMEI there is nothing to send work to.
    for (int row = 0; row < model.rowCount(); ++row) {
        QVERIFY(!model.data(model.index(row), Model::SelectableRole).toBool());
        model.setSelected(row, true);
    }
    QCOMPARE(model.selectedCount(), 0);
}

QTEST_GUILESS_MAIN(TestFleetHealthModel)
#include "tst_fleethealthmodel.moc"
