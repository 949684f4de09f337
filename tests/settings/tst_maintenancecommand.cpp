// The maintenance commands: their order, confirmations and the words of their outcomes.
#include "l10n/StringCatalogue.h"
#include "settings/MaintenanceCommand.h"

#include <QtTest>

using Language = StringCatalogue::Language;

class TestMaintenanceCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandsInPageOrder();
    void commands_data();
    void commands();
};

void TestMaintenanceCommand::commandsInPageOrder()
{
    QStringList ids;
    for (const MaintenanceCommand::Command &command : MaintenanceCommand::all()) {
        ids.append(command.id);
        for (const QString &key : {command.controlKey, command.titleKey, command.textKey,
                                   command.confirmKey, command.successKey}) {
            if (!key.isEmpty())
                QVERIFY2(StringCatalogue::contains(key), qPrintable(key));
        }
    }
    QCOMPARE(ids, (QStringList{"formatSdCard", "reportStatus", "clearGallery", "unbind"}));
    QVERIFY(!MaintenanceCommand::find("reboot"));
    QCOMPARE(MaintenanceCommand::ReloadDelayMs, 1000);
}

void TestMaintenanceCommand::commands_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("controlLevel");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<QString>("confirmTitle");
    QTest::addColumn<QString>("confirmButton");
    QTest::addColumn<QString>("confirmLevel");
    QTest::addColumn<QString>("success");
    QTest::addColumn<QString>("englishFailure");
    QTest::addColumn<QString>("chineseFailure");

    QTest::newRow("format") << "formatSdCard"
                            << "" << true << "Format SD Card"
                            << "Confirm"
                            << "danger"
                            << "Format request sent"
                            << "Request failed: timed out"
                            << "请求失败: timed out";
    QTest::newRow("report status: no dialog, Chinese failure in every language")
        << "reportStatus"
        << "" << false << ""
        << ""
        << ""
        << "Status update requested"
        << "请求失败: timed out"
        << "请求失败: timed out";
    QTest::newRow("clear gallery") << "clearGallery"
                                   << "warning" << true << "Clear Gallery"
                                   << "Confirm"
                                   << "warning"
                                   << "Clear gallery request sent"
                                   << "Request failed: timed out"
                                   << "请求失败: timed out";
    QTest::newRow("unbind: no success message") << "unbind"
                                                << "danger" << true << "Unbind Camera"
                                                << "Unbind"
                                                << "danger"
                                                << ""
                                                << "Unbind failed: timed out"
                                                << "解绑失败: timed out";
}

void TestMaintenanceCommand::commands()
{
    QFETCH(QString, id);
    QFETCH(QString, controlLevel);
    QFETCH(bool, confirms);
    QFETCH(QString, confirmTitle);
    QFETCH(QString, confirmButton);
    QFETCH(QString, confirmLevel);
    QFETCH(QString, success);
    QFETCH(QString, englishFailure);
    QFETCH(QString, chineseFailure);

    const auto english = [](const QString &key) {
        return key.isEmpty() ? QString() : StringCatalogue::value(Language::English, key);
    };
    const std::optional<MaintenanceCommand::Command> command = MaintenanceCommand::find(id);
    QVERIFY(command);
    QCOMPARE(command->controlLevel, controlLevel);
    QCOMPARE(MaintenanceCommand::confirms(*command), confirms);
    QCOMPARE(english(command->titleKey), confirmTitle);
    QCOMPARE(english(command->confirmKey), confirmButton);
    QCOMPARE(command->confirmLevel, confirmLevel);
    QCOMPARE(command->textKey.isEmpty(), !confirms);
    QCOMPARE(english(command->successKey), success);
    QCOMPARE(MaintenanceCommand::failureMessage(id, "timed out", Language::English),
             englishFailure);
    QCOMPARE(MaintenanceCommand::failureMessage(id, "timed out", Language::Chinese),
             chineseFailure);
}

QTEST_GUILESS_MAIN(TestMaintenanceCommand)
#include "tst_maintenancecommand.moc"
