// The camera rows: a new list is merged in by bindImei with row changes,
// moves, inserts and removals rather than a reset, checked by Qt's model
// tester; every role of a record with odd field types is readable.
#include "cameras/CameraListModel.h"
#include "cameras/StatusLevel.h"
#include "l10n/AppLocalizations.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QJsonDocument>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A list written compactly: "A B C" gives three cameras with bindImei A, B
// and C; "A* " marks a camera whose record differs from the plain one
// (another signal level); "-" a camera without bindImei.
QVariantList cameras(const QString &layout)
{
    QVariantList list;
    const QStringList items = layout.split(' ', Qt::SkipEmptyParts);
    for (const QString &item : items) {
        QVariantMap record;
        QString key = item;
        const bool changed = key.endsWith('*');
        if (changed)
            key.chop(1);
        if (key != QLatin1String("-"))
            record.insert("bindImei", key);
        record.insert("cameraName", "Camera " + key);
        record.insert("signalPercent", changed ? 20.0 : 80.0);
        list.append(record);
    }
    return list;
}

QVariantList rows(const CameraListModel &model)
{
    QVariantList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.append(model.get(row));
    return list;
}

} // namespace

class TestCameraListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mergesInPlace_data();
    void mergesInPlace();
    void unchangedReloadSignalsNothing();
    void changedRecordSignalsOneRow();
    void languageChangeGivesTheRowsAgain();
    void rolesOfOddRecord_data();
    void rolesOfOddRecord();
    void rolesOfDemoRecord();
};

void TestCameraListModel::mergesInPlace_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("expectedMoves");   // -1: not checked
    QTest::addColumn<int>("expectedInserts"); // rows inserted in the merge

    QTest::newRow("first load") << ""
                                << "A B C" << 0 << 3;
    QTest::newRow("same list") << "A B C"
                               << "A B C" << 0 << 0;
    QTest::newRow("emptied") << "A B C"
                             << "" << 0 << 0;
    QTest::newRow("first moved last") << "A B C"
                                      << "B C A" << -1 << 0;
    QTest::newRow("last moved first") << "A B C"
                                      << "C A B" << 1 << 0;
    QTest::newRow("reversed") << "A B C D"
                              << "D C B A" << -1 << 0;
    QTest::newRow("one removed") << "A B C"
                                 << "A C" << 0 << 0;
    QTest::newRow("one added in the middle") << "A C"
                                             << "A B C" << 0 << 1;
    QTest::newRow("removed, added and changed") << "A B C D"
                                                << "E C* A" << -1 << 1;
    QTest::newRow("all replaced") << "A B"
                                  << "C D" << 0 << 2;
    QTest::newRow("rows without bindImei are replaced") << "- A -"
                                                        << "A - -" << 0 << 2;
    QTest::newRow("duplicate identifiers") << "A A B"
                                           << "B A" << -1 << 0;
    QTest::newRow("identifier appears twice") << "A B"
                                              << "A B A" << 0 << 1;
}

void TestCameraListModel::mergesInPlace()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, expectedMoves);
    QFETCH(int, expectedInserts);

    CameraListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCameras(cameras(before));
    QCOMPARE(rows(model), cameras(before));

    // Rows of the cameras that stay must still be the same rows afterwards.
    QList<QPair<QString, QPersistentModelIndex>> kept;
    const QStringList afterKeys = after.split(' ', Qt::SkipEmptyParts);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString key = model.data(model.index(row), CameraListModel::BindImeiRole).toString();
        bool unique = !key.isEmpty() && afterKeys.count(key) == 1 &&
                      before.split(' ', Qt::SkipEmptyParts).count(key) == 1;
        if (unique)
            kept.append({key, QPersistentModelIndex(model.index(row))});
    }

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy counts(&model, &CameraListModel::countChanged);
    model.setCameras(cameras(after));

    QCOMPARE(rows(model), cameras(after));
    QCOMPARE(model.rowCount(), int(cameras(after).size()));
    QCOMPARE(resets.count(), 0);
    if (expectedMoves >= 0)
        QCOMPARE(moves.count(), expectedMoves);
    int inserted = 0;
    for (const QList<QVariant> &signal : inserts)
        inserted += signal.at(2).toInt() - signal.at(1).toInt() + 1;
    QCOMPARE(inserted, expectedInserts);
    QCOMPARE(counts.count(), cameras(before).size() == cameras(after).size() ? 0 : 1);
    for (const auto &[key, index] : kept) {
        QVERIFY2(index.isValid(), qPrintable(key));
        QCOMPARE(index.data(CameraListModel::BindImeiRole).toString(), key);
    }
}

void TestCameraListModel::unchangedReloadSignalsNothing()
{
    CameraListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCameras(cameras("A B C"));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    model.setCameras(cameras("A B C"));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(layout.count(), 0);
}

void TestCameraListModel::changedRecordSignalsOneRow()
{
    CameraListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCameras(cameras("A B C"));
    QCOMPARE(model.data(model.index(1), CameraListModel::SignalLevelRole).toInt(),
             int(StatusLevel::Good));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setCameras(cameras("A B* C"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(changes.first().at(1).toModelIndex().row(), 1);
    QCOMPARE(model.data(model.index(1), CameraListModel::SignalTextRole).toString(),
             QStringLiteral("20%"));
    QCOMPARE(model.data(model.index(1), CameraListModel::SignalLevelRole).toInt(),
             int(StatusLevel::Attention));
}

// A row's view is in the language it was made in, so a change of language gives every row
// again, and a view made after it reads in the new language.
void TestCameraListModel::languageChangeGivesTheRowsAgain()
{
    AppLocalizations *localizations = AppLocalizations::instance();
    localizations->setLocaleName(QStringLiteral("en_US"));
    CameraListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVariantList list = cameras("A B C");
    QVariantMap first = list.first().toMap();
    first.insert("reportTime", "not yet");
    list.first() = first;
    model.setCameras(list);
    const auto lastUpdate = [&model] {
        return model.data(model.index(0), CameraListModel::CameraRole)
            .value<CameraView>()
            .lastUpdateText();
    };
    const QVariant before = model.data(model.index(0), CameraListModel::CameraRole);
    QCOMPARE(lastUpdate(), QStringLiteral("Last Update: not yet"));

    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    localizations->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toModelIndex().row(), 0);
    QCOMPARE(changes.first().at(1).toModelIndex().row(), 2);
    QCOMPARE(changes.first().at(2).value<QList<int>>(), QList<int>{CameraListModel::CameraRole});
    QCOMPARE(lastUpdate(), QStringLiteral("最后更新: not yet"));
    QVERIFY(model.data(model.index(0), CameraListModel::CameraRole) != before);
    // The view read before keeps its language.
    QCOMPARE(before.value<CameraView>().lastUpdateText(), QStringLiteral("Last Update: not yet"));

    // Another Chinese locale is no change of language.
    localizations->setLocaleName(QStringLiteral("zh_TW"));
    QCOMPARE(changes.count(), 1);
    localizations->setLocaleName(QStringLiteral("en_US"));
    QCOMPARE(changes.count(), 2);
}

void TestCameraListModel::rolesOfOddRecord_data()
{
    QTest::addColumn<QString>("json");

    QTest::newRow("every field of another type")
        << R"({"bindImei":861234056000101,"cameraName":42,"modelName":false,"isOnline":"true",
               "signalPercent":"strong","mainBatPercent":[1],"memoryCardStatus":{"a":1},
               "reportTime":1700000000,"latitude":{"v":1},"longitude":"east",
               "locationName":7,"avatar":12})";
    QTest::newRow("every field null")
        << R"({"bindImei":null,"cameraName":null,"modelName":null,"isOnline":null,
               "signalPercent":null,"mainBatPercent":null,"memoryCardStatus":null,
               "reportTime":null,"latitude":null,"longitude":null,"locationName":null,
               "avatar":null})";
    QTest::newRow("empty object") << "{}";
}

void TestCameraListModel::rolesOfOddRecord()
{
    QFETCH(QString, json);
    const QVariantMap record = QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap();
    QVERIFY(!record.isEmpty() || json == "{}");

    CameraListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCameras({record});
    const QModelIndex index = model.index(0);
    const QHash<int, QByteArray> roles = model.roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it)
        (void)model.data(index, it.key());

    // What such a record shows: the fallbacks, offline, 0% in red, no position.
    QCOMPARE(index.data(CameraListModel::RecordRole).toMap(), record);
    QCOMPARE(index.data(CameraListModel::IsOnlineRole).toBool(), false);
    QCOMPARE(index.data(CameraListModel::OnlineKeyRole).toString(), QStringLiteral("offline"));
    QCOMPARE(index.data(CameraListModel::OnlineLevelRole).toInt(), int(StatusLevel::Offline));
    QCOMPARE(index.data(CameraListModel::BatteryTextRole).toString(), QStringLiteral("0%"));
    QCOMPARE(index.data(CameraListModel::BatteryLevelRole).toInt(), int(StatusLevel::Attention));
    QCOMPARE(index.data(CameraListModel::SignalTextRole).toString(), QStringLiteral("0%"));
    QCOMPARE(index.data(CameraListModel::HasPositionRole).toBool(), false);
    QVERIFY(!index.data(CameraListModel::LatitudeRole).isValid());
    QCOMPARE(index.data(CameraListModel::ShowsOnlineBadgeRole).toBool(), true);
    QCOMPARE(index.data(CameraListModel::MemoryCardKeyRole).toString(), QStringLiteral("unknown"));
    QCOMPARE(index.data(CameraListModel::MemoryCardLevelRole).toInt(), int(StatusLevel::Attention));
}

void TestCameraListModel::rolesOfDemoRecord()
{
    const QVariantMap record = QJsonDocument::fromJson(R"({
        "bindImei":"861234056000108","cameraName":"Valley Gate","modelName":"ZC-4G Pro",
        "isOnline":false,"signalPercent":22,"mainBatPercent":61,"memoryCardStatus":"full",
        "reportTime":"2026-12-20T06:30:00+08:00","latitude":"30.5121","longitude":119.6088,
        "locationName":"Jiulong Valley, Anji","extra":{"kept":true}})")
                                   .toVariant()
                                   .toMap();
    CameraListModel model;
    model.setCameras({record});
    const QModelIndex index = model.index(0);
    QCOMPARE(index.data(CameraListModel::RecordRole).toMap(), record);
    QCOMPARE(index.data(CameraListModel::PanelNameRole).toString(), QStringLiteral("Valley Gate"));
    QCOMPARE(index.data(CameraListModel::BindImeiRole).toString(),
             QStringLiteral("861234056000108"));
    QCOMPARE(index.data(CameraListModel::SignalTextRole).toString(), QStringLiteral("22%"));
    QCOMPARE(index.data(CameraListModel::BatteryTextRole).toString(), QStringLiteral("61%"));
    QCOMPARE(index.data(CameraListModel::MemoryCardKeyRole).toString(), QString());
    QCOMPARE(index.data(CameraListModel::MemoryCardTextRole).toString(), QStringLiteral("full"));
    QCOMPARE(index.data(CameraListModel::MemoryCardLevelRole).toInt(), int(StatusLevel::Attention));
    QCOMPARE(index.data(CameraListModel::SignalLevelRole).toInt(), int(StatusLevel::Attention));
    QCOMPARE(index.data(CameraListModel::BatteryLevelRole).toInt(), int(StatusLevel::Good));
    QCOMPARE(index.data(CameraListModel::HasPositionRole).toBool(), true);
    QCOMPARE(index.data(CameraListModel::LatitudeRole).toDouble(), 30.5121);
    QCOMPARE(index.data(CameraListModel::AvatarSourceRole).toString(),
             QStringLiteral("qrc:/Zeroziz/assets/images/default_camera_avatar.png"));
    QCOMPARE(model.roleNames().value(CameraListModel::MemoryCardLevelRole),
             QByteArray("memoryCardLevel"));
    // A row carries levels, never colours: the theme is the view's business.
    for (const QByteArray &name : model.roleNames())
        QVERIFY2(!name.contains("olor"), name.constData());
}

QTEST_GUILESS_MAIN(TestCameraListModel)
#include "tst_cameralistmodel.moc"
