// The gallery's selection rules: long press enters, tap toggles, Select/Cancel, leaving on
// a tab switch, Select All over every record (those in no day group too), and the labels.
#include "JsonFixture.h"
#include "gallery/MediaListModel.h"
#include "gallery/MediaSelection.h"
#include "l10n/AppLocalizations.h"
#include "l10n/StringCatalogue.h"

#include <QtTest>

class TestMediaSelection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gestures_data();
    void gestures();
    void tabSwitchLeavesSelectionMode_data();
    void tabSwitchLeavesSelectionMode();
    void selectAllReachesRecordsInNoGroup();
    void selectedRecordsKeepListOrder();
    void labels();
};

void TestMediaSelection::gestures_data()
{
    // Steps: "hold:ID", "tap:ID", "toggle" (Select / Cancel), "leave"; a visit's tile holds
    // several ids: "holdAll:ID,ID", "tapAll:ID,ID".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<bool>>("handled");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("long press enters with the tile selected")
        << QStringList{"hold:1"} << QList<bool>{true} << true << QStringList{"1"};
    QTest::newRow("a long press in selection mode does nothing")
        << QStringList{"hold:1", "hold:2"} << QList<bool>{true, false} << true << QStringList{"1"};
    QTest::newRow("tap outside selection mode opens the preview")
        << QStringList{"tap:1"} << QList<bool>{false} << false << QStringList{};
    QTest::newRow("taps toggle in selection mode")
        << QStringList{"hold:1", "tap:2", "tap:3", "tap:1", "tap:2"}
        << QList<bool>{true, true, true, true, true} << true << QStringList{"3"};
    QTest::newRow("tapping the last one off stays in selection mode")
        << QStringList{"hold:1", "tap:1"} << QList<bool>{true, true} << true << QStringList{};
    QTest::newRow("Select enters with nothing selected")
        << QStringList{"toggle", "tap:4"} << QList<bool>{true, true} << true << QStringList{"4"};
    QTest::newRow("Cancel leaves and empties")
        << QStringList{"hold:1", "tap:2", "toggle"} << QList<bool>{true, true, true} << false
        << QStringList{};
    QTest::newRow("leaving empties") << QStringList{"hold:1", "leave", "tap:1"}
                                     << QList<bool>{true, true, false} << false << QStringList{};
    QTest::newRow("a visit held enters with all its captures")
        << QStringList{"holdAll:5,6,7"} << QList<bool>{true} << true << QStringList{"5", "6", "7"};
    QTest::newRow("a visit partly selected is selected whole, then none of it")
        << QStringList{"hold:6", "tapAll:5,6,7", "tap:1", "tapAll:5,6,7"}
        << QList<bool>{true, true, true, true} << true << QStringList{"1"};
    QTest::newRow("a visit tapped outside selection mode opens the preview")
        << QStringList{"tapAll:5,6"} << QList<bool>{false} << false << QStringList{};
}

void TestMediaSelection::gestures()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, handled);
    QFETCH(bool, active);
    QFETCH(QStringList, ids);

    MediaSelection selection;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString step = steps.at(i);
        const QString id = step.section(':', 1);
        bool result = true;
        const int revision = selection.revision();
        if (step.startsWith("holdAll:"))
            result = selection.pressAndHoldAll(id.split(','));
        else if (step.startsWith("tapAll:"))
            result = selection.tapAll(id.split(','));
        else if (step.startsWith("hold:"))
            result = selection.pressAndHold(id);
        else if (step.startsWith("tap:"))
            result = selection.tap(id);
        else if (step == "toggle")
            selection.toggleMode();
        else
            selection.leave();
        QCOMPARE(result, handled.at(i));
        // Whatever a step changed, the delegates' bindings hear of it.
        if (result)
            QVERIFY(selection.revision() > revision);
    }
    QCOMPARE(selection.isActive(), active);
    QCOMPARE(selection.ids(), ids);
    QCOMPARE(selection.count(), ids.size());
    for (const QString &id : ids)
        QVERIFY(selection.contains(id));
    QCOMPARE(selection.toggleKey(), active ? QStringLiteral("cancel") : QStringLiteral("select"));
}

void TestMediaSelection::tabSwitchLeavesSelectionMode_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("reloadsLocalList");

    QTest::newRow("to the downloaded tab") << 1 << true;
    QTest::newRow("back to the cloud tab") << 0 << false;
}

void TestMediaSelection::tabSwitchLeavesSelectionMode()
{
    QFETCH(int, tab);
    QFETCH(bool, reloadsLocalList);

    MediaSelection selection;
    selection.pressAndHold("7");
    selection.tap("8");
    QCOMPARE(selection.changeTab(tab), reloadsLocalList);
    QVERIFY(!selection.isActive());
    QCOMPARE(selection.count(), 0);
    // Outside selection mode a switch still reloads the downloaded tab.
    QCOMPARE(selection.changeTab(tab), reloadsLocalList);
}

void TestMediaSelection::selectAllReachesRecordsInNoGroup()
{
    MediaListModel model;
    model.setRecords(JsonFixture::value(R"([{"id":1,"captureTime":"2025-03-01 10:00:00"},
                                            {"id":"2"},
                                            {"id":3,"captureTime":"garbage"}])")
                         .toList());
    QCOMPARE(model.shownCount(), 2);
    const QStringList all = model.ids();
    QCOMPARE(all, (QStringList{"1", "2", "3"}));

    MediaSelection selection;
    selection.toggleMode();
    QCOMPARE(selection.selectAllKey(all), QStringLiteral("selectAll"));
    selection.tap("1");
    QVERIFY(!selection.allSelected(all));
    selection.toggleAll(all);
    QCOMPARE(selection.count(), 3);
    QVERIFY(selection.contains("2"));
    QCOMPARE(selection.selectAllKey(all), QStringLiteral("deselectAll"));
    selection.toggleAll(all);
    QCOMPARE(selection.count(), 0);
    QVERIFY(selection.isActive());
    // An empty tab reads Select All, never Deselect All.
    QCOMPARE(selection.selectAllKey({}), QStringLiteral("selectAll"));
}

void TestMediaSelection::selectedRecordsKeepListOrder()
{
    const QVariantList records =
        JsonFixture::value(R"([{"id":1},{"id":2},{"id":"3"},{"id":4}])").toList();
    MediaSelection selection;
    selection.pressAndHold("4");
    selection.tap("1");
    selection.tap("3");
    const QVariantList chosen = selection.selectedRecords(records);
    QCOMPARE(chosen.size(), 3);
    QCOMPARE(chosen.at(0).toMap().value("id").toInt(), 1);
    QCOMPARE(chosen.at(1).toMap().value("id").toString(), QStringLiteral("3"));
    QCOMPARE(chosen.at(2).toMap().value("id").toInt(), 4);
}

void TestMediaSelection::labels()
{
    MediaSelection selection;
    selection.pressAndHold("1");
    selection.tap("2");
    selection.tap("3");
    AppLocalizations *localizations = AppLocalizations::instance();
    localizations->setLocaleName(QStringLiteral("en_US"));
    QCOMPARE(selection.deleteLabel(), QStringLiteral("Delete (3)"));
    QSignalSpy labelChanges(&selection, &MediaSelection::deleteLabelChanged);
    localizations->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(labelChanges.count(), 1);
    QCOMPARE(selection.deleteLabel(),
             StringCatalogue::value(StringCatalogue::Language::Chinese, u"delete") + " (3)");
    selection.tap("3");
    QCOMPARE(labelChanges.count(), 2);
    QCOMPARE(selection.deleteLabel(),
             StringCatalogue::value(StringCatalogue::Language::Chinese, u"delete") + " (2)");
    localizations->setLocaleName(QStringLiteral("en_US"));
}

QTEST_GUILESS_MAIN(TestMediaSelection)
#include "tst_mediaselection.moc"
