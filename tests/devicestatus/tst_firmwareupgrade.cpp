// The firmware upgrade page: the version read and what the request sends, the messages
// after each step and their box level.
#include "JsonFixture.h"
#include "devicestatus/FirmwareUpgrade.h"

#include <QtTest>

using Language = StringCatalogue::Language;

namespace {

const QString RequestSent =
    QStringLiteral("升级请求已发送\n请等待相机自动升级，或者手动重启相机进行升级");

} // namespace

class TestFirmwareUpgrade : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readVersion_data();
    void readVersion();
    void upgradeMessage_data();
    void upgradeMessage();
    void messageLevel_data();
    void messageLevel();
};

void TestFirmwareUpgrade::readVersion_data()
{
    QTest::addColumn<QString>("replyJson");
    QTest::addColumn<QVariant>("version");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fwVerName");
    QTest::addColumn<QString>("versionLine");

    QTest::newRow("both versions: firmwareVersion")
        << R"({"code":200,"data":{"firmwareVersion":"V2.0.1","fwVer":"V1.9"}})"
        << QVariant("V2.0.1") << ""
        << "V2.0.1"
        << "V2.0.1";
    QTest::newRow("only fwVer") << R"({"code":200,"data":{"fwVer":"V1.9"}})" << QVariant("V1.9")
                                << ""
                                << "V1.9"
                                << "V1.9";
    QTest::newRow("neither: Unknown, also sent")
        << R"({"code":200,"data":{}})" << QVariant("Unknown") << ""
        << "Unknown"
        << "Unknown";
    QTest::newRow("firmwareVersion null: fwVer")
        << R"({"code":200,"data":{"firmwareVersion":null,"fwVer":"V1.9"}})" << QVariant("V1.9")
        << ""
        << "V1.9"
        << "V1.9";
    QTest::newRow("a number as version")
        << R"({"code":200,"data":{"firmwareVersion":3}})" << QVariant("3") << ""
        << "3"
        << "3";
    QTest::newRow("500 with msg: Loading... stays, empty name sent")
        << R"({"code":500,"msg":"camera offline"})" << QVariant() << "camera offline"
        << ""
        << "Loading...";
    QTest::newRow("500 without msg") << R"({"code":500})" << QVariant() << "Failed to get status"
                                     << ""
                                     << "Loading...";
    QTest::newRow("200 with data null")
        << R"({"code":200,"data":null})" << QVariant() << "Failed to get status"
        << ""
        << "Loading...";
    QTest::newRow("data no object: a failed read")
        << R"({"code":200,"data":[1]})" << QVariant()
        << "Failed to get version: The status record is not a JSON object"
        << ""
        << "Loading...";
}

void TestFirmwareUpgrade::readVersion()
{
    QFETCH(QString, replyJson);
    QFETCH(QVariant, version);
    QFETCH(QString, message);
    QFETCH(QString, fwVerName);
    QFETCH(QString, versionLine);

    const FirmwareUpgrade::Read read =
        FirmwareUpgrade::readVersion(JsonFixture::object(replyJson), Language::English);
    QCOMPARE(read.version.has_value(), version.isValid());
    if (read.version)
        QCOMPARE(*read.version, version.toString());
    QCOMPARE(read.message, message);
    QCOMPARE(FirmwareUpgrade::fwVerName(read.version), fwVerName);
    QCOMPARE(FirmwareUpgrade::versionLine(read.version, Language::English), versionLine);
    if (!read.version) {
        QCOMPARE(FirmwareUpgrade::versionLine(read.version, Language::Chinese),
                 StringCatalogue::value(Language::Chinese, u"loading"));
        QCOMPARE(FirmwareUpgrade::messageLevel(read.message), QStringLiteral("warning"));
    }
}

void TestFirmwareUpgrade::upgradeMessage_data()
{
    QTest::addColumn<QString>("replyJson");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("level");

    QTest::newRow("success in English: the Chinese lines, green")
        << R"({"code":200,"msg":"ok"})" << Language::English << RequestSent << "success";
    QTest::newRow("success in Chinese")
        << R"({"code":200})" << Language::Chinese << RequestSent << "success";
    QTest::newRow("refused without msg")
        << R"({"code":500})" << Language::English << "Upgrade Failed"
        << "warning";
    QTest::newRow("refused without msg in Chinese")
        << R"({"code":500})" << Language::Chinese
        << StringCatalogue::value(Language::Chinese, u"upgradeFailed") << "warning";
    QTest::newRow("refused with msg")
        << R"({"code":403,"msg":"battery too low"})" << Language::English << "battery too low"
        << "warning";
    QTest::newRow("refusal whose msg says success is green")
        << R"({"code":201,"msg":"操作成功"})" << Language::English << "操作成功"
        << "success";
}

void TestFirmwareUpgrade::upgradeMessage()
{
    QFETCH(QString, replyJson);
    QFETCH(Language, language);
    QFETCH(QString, message);
    QFETCH(QString, level);

    const QString shown = FirmwareUpgrade::upgradeMessage(JsonFixture::object(replyJson), language);
    QCOMPARE(shown, message);
    QCOMPARE(FirmwareUpgrade::messageLevel(shown), level);
}

void TestFirmwareUpgrade::messageLevel_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("level");

    QTest::newRow("成功") << "升级成功"
                          << "success";
    QTest::newRow("已发送") << "请求已发送"
                            << "success";
    QTest::newRow("English success is not looked for") << "Request sent successfully"
                                                       << "warning";
    QTest::newRow("network error") << "Network error: timed out"
                                   << "warning";
    QTest::newRow("empty") << ""
                           << "warning";
}

void TestFirmwareUpgrade::messageLevel()
{
    QFETCH(QString, message);
    QFETCH(QString, level);
    QCOMPARE(FirmwareUpgrade::messageLevel(message), level);
}

QTEST_GUILESS_MAIN(TestFirmwareUpgrade)
#include "tst_firmwareupgrade.moc"
