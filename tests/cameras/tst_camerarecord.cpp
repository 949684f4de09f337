// The camera record's readers: status words and levels at their thresholds,
// the position parse, the name fallback of every place, and what a field of
// an unexpected JSON type shows.
#include "cameras/CameraRecord.h"
#include "l10n/StringCatalogue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Records are written as JSON so that every value has the type the cloud
// would give it.
QVariantMap record(const QString &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("bad fixture: %s", qPrintable(json));
    return document.object().toVariantMap();
}

// `value` is a JSON value, or empty for an absent field.
QVariantMap withField(const QString &key, const QString &value)
{
    if (value.isEmpty())
        return record(QStringLiteral("{}"));
    return record(QStringLiteral("{\"%1\":%2}").arg(key, value));
}

// The levels as the screens colour them: green, red and grey.
constexpr StatusLevel::Level Green = StatusLevel::Good;
constexpr StatusLevel::Level Red = StatusLevel::Attention;
constexpr StatusLevel::Level Grey = StatusLevel::Offline;

} // namespace

class TestCameraRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wordKeysAreInTheTable();
    void onlineStatus_data();
    void onlineStatus();
    void onlineBadgeAndLiveView_data();
    void onlineBadgeAndLiveView();
    void signal_data();
    void signal();
    void battery_data();
    void battery();
    void memoryCard_data();
    void memoryCard();
    void position_data();
    void position();
    void names_data();
    void names();
    void desktopCardTitleFollowsLanguage();
    void sortKey_data();
    void sortKey();
    void compareSortKeys_data();
    void compareSortKeys();
    void avatarSource_data();
    void avatarSource();
    void placeholderLetter_data();
    void placeholderLetter();
    void hasBindImei_data();
    void hasBindImei();
};

void TestCameraRecord::wordKeysAreInTheTable()
{
    const QStringList keys = {"online",        "offline", "simNormal", "simAbnormal",
                              "simUndetected", "simNone", "unknown",   "unknownCamera"};
    for (const QString &key : keys) {
        QVERIFY2(StringCatalogue::contains(key), qPrintable(key));
        QCOMPARE(StringCatalogue::insertKind(key), StringCatalogue::Insert::None);
    }
    QCOMPARE(StringCatalogue::value(StringCatalogue::Language::English, u"simAbnormal"),
             QStringLiteral("Format Error"));
}

void TestCameraRecord::onlineStatus_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("key");
    QTest::addColumn<StatusLevel::Level>("level");

    QTest::newRow("true") << "true" << true << "online" << Green;
    QTest::newRow("false") << "false" << false << "offline" << Grey;
    QTest::newRow("absent") << "" << false << "offline" << Grey;
    QTest::newRow("null") << "null" << false << "offline" << Grey;
    QTest::newRow("text true") << "\"true\"" << false << "offline" << Grey;
    QTest::newRow("number 1") << "1" << false << "offline" << Grey;
    QTest::newRow("object") << "{\"a\":true}" << false << "offline" << Grey;
}

void TestCameraRecord::onlineStatus()
{
    QFETCH(QString, value);
    QFETCH(bool, online);
    QFETCH(QString, key);
    QFETCH(StatusLevel::Level, level);

    const QVariantMap camera = withField("isOnline", value);
    QCOMPARE(CameraRecord::isOnline(camera), online);
    const CameraRecord::Status status = CameraRecord::onlineStatus(camera);
    QCOMPARE(status.key, key);
    QCOMPARE(status.level, level);
}

void TestCameraRecord::onlineBadgeAndLiveView_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("shown");

    QTest::newRow("Q530") << R"({"modelName":"Q530","isOnline":true})" << false;
    QTest::newRow("lower-case q530 is another model") << R"({"modelName":"q530"})" << true;
    QTest::newRow("Q530 with a space") << R"({"modelName":"Q530 "})" << true;
    QTest::newRow("other model") << R"({"modelName":"ZC-4G Pro"})" << true;
    QTest::newRow("no model") << R"({})" << true;
    QTest::newRow("number 530") << R"({"modelName":530})" << true;
}

void TestCameraRecord::onlineBadgeAndLiveView()
{
    QFETCH(QString, json);
    QFETCH(bool, shown);
    QCOMPARE(CameraRecord::reportsOnlineState(record(json)), shown);
    QCOMPARE(CameraRecord::hasLiveView(record(json)), shown);
}

void TestCameraRecord::signal_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<StatusLevel::Level>("level");

    QTest::newRow("49 red") << "49"
                            << "49%" << Red;
    QTest::newRow("50 green") << "50"
                              << "50%" << Green;
    QTest::newRow("49.9 red") << "49.9"
                              << "49.9%" << Red;
    QTest::newRow("0") << "0"
                       << "0%" << Red;
    QTest::newRow("100") << "100"
                         << "100%" << Green;
    QTest::newRow("50.0 written with a point") << "50.0"
                                               << "50%" << Green;
    QTest::newRow("absent") << ""
                            << "0%" << Red;
    QTest::newRow("null") << "null"
                          << "0%" << Red;
    QTest::newRow("text holding 75") << "\"75\""
                                     << "75%" << Green;
    QTest::newRow("text holding 49 with spaces") << "\" 49 \""
                                                 << "49%" << Red;
    QTest::newRow("text that is no number") << "\"strong\""
                                            << "0%" << Red;
    QTest::newRow("empty text") << "\"\""
                                << "0%" << Red;
    QTest::newRow("text with a percent sign") << "\"80%\""
                                              << "0%" << Red;
    QTest::newRow("boolean") << "true"
                             << "0%" << Red;
    QTest::newRow("array") << "[80]"
                           << "0%" << Red;
}

void TestCameraRecord::signal()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(StatusLevel::Level, level);
    const CameraRecord::Status status =
        CameraRecord::signalStatus(withField("signalPercent", value));
    QCOMPARE(status.text, text);
    QCOMPARE(status.level, level);
    QVERIFY(status.key.isEmpty());
}

void TestCameraRecord::battery_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<StatusLevel::Level>("level");

    QTest::newRow("19 red") << "19"
                            << "19%" << Red;
    QTest::newRow("20 green") << "20"
                              << "20%" << Green;
    QTest::newRow("19.5 red") << "19.5"
                              << "19.5%" << Red;
    QTest::newRow("absent shows 0% in red") << ""
                                            << "0%" << Red;
    QTest::newRow("null") << "null"
                          << "0%" << Red;
    QTest::newRow("text holding 20") << "\"20\""
                                     << "20%" << Green;
    QTest::newRow("text low") << "\"low\""
                              << "0%" << Red;
    QTest::newRow("object") << "{\"level\":90}"
                            << "0%" << Red;
}

void TestCameraRecord::battery()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(StatusLevel::Level, level);
    const CameraRecord::Status status =
        CameraRecord::batteryStatus(withField("mainBatPercent", value));
    QCOMPARE(status.text, text);
    QCOMPARE(status.level, level);
}

void TestCameraRecord::memoryCard_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<StatusLevel::Level>("level");

    QTest::newRow("normal") << "\"normal\""
                            << "simNormal"
                            << "" << Green;
    QTest::newRow("NORMAL in capitals") << "\"NORMAL\""
                                        << "simNormal"
                                        << "" << Green;
    QTest::newRow("abnormal") << "\"abnormal\""
                              << "simAbnormal"
                              << "" << Red;
    QTest::newRow("Abnormal") << "\"Abnormal\""
                              << "simAbnormal"
                              << "" << Red;
    QTest::newRow("undetected") << "\"undetected\""
                                << "simUndetected"
                                << "" << Red;
    QTest::newRow("none") << "\"none\""
                          << "simNone"
                          << "" << Red;
    QTest::newRow("None") << "\"None\""
                          << "simNone"
                          << "" << Red;
    QTest::newRow("absent") << ""
                            << "unknown"
                            << "" << Red;
    QTest::newRow("null") << "null"
                          << "unknown"
                          << "" << Red;
    QTest::newRow("word outside the table") << "\"full\""
                                            << ""
                                            << "full" << Red;
    QTest::newRow("outside word keeps its case") << "\"Full Card\""
                                                 << ""
                                                 << "Full Card" << Red;
    QTest::newRow("normal with a space is another word") << "\"normal \""
                                                         << ""
                                                         << "normal " << Red;
    QTest::newRow("empty text") << "\"\""
                                << ""
                                << "" << Red;
    QTest::newRow("number") << "3"
                            << ""
                            << "3" << Red;
    QTest::newRow("boolean") << "false"
                             << ""
                             << "false" << Red;
    QTest::newRow("object counts as absent") << "{\"s\":\"normal\"}"
                                             << "unknown"
                                             << "" << Red;
}

void TestCameraRecord::memoryCard()
{
    QFETCH(QString, value);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(StatusLevel::Level, level);
    const CameraRecord::Status status =
        CameraRecord::memoryCardStatus(withField("memoryCardStatus", value));
    QCOMPARE(status.key, key);
    QCOMPARE(status.text, text);
    QCOMPARE(status.level, level);
    if (!key.isEmpty())
        QVERIFY(StringCatalogue::contains(key));
}

void TestCameraRecord::position_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QVariant>("latitude");  // double, or invalid for none
    QTest::addColumn<QVariant>("longitude"); // double, or invalid for none

    const QVariant none;
    QTest::newRow("two numbers") << R"({"latitude":30.3456,"longitude":119.4421})"
                                 << QVariant(30.3456) << QVariant(119.4421);
    QTest::newRow("latitude as text") << R"({"latitude":"30.5121","longitude":119.6088})"
                                      << QVariant(30.5121) << QVariant(119.6088);
    QTest::newRow("both as text") << R"({"latitude":"-33.9","longitude":"18.4"})" << QVariant(-33.9)
                                  << QVariant(18.4);
    QTest::newRow("whole numbers")
        << R"({"latitude":30,"longitude":120})" << QVariant(30.0) << QVariant(120.0);
    QTest::newRow("zero is a position")
        << R"({"latitude":0,"longitude":0})" << QVariant(0.0) << QVariant(0.0);
    QTest::newRow("text with spaces")
        << R"({"latitude":" 30.5 ","longitude":119})" << QVariant(30.5) << QVariant(119.0);
    QTest::newRow("exponent") << R"({"latitude":"3.05e1","longitude":119})" << QVariant(30.5)
                              << QVariant(119.0);
    QTest::newRow("empty latitude")
        << R"({"latitude":"","longitude":119.6})" << none << QVariant(119.6);
    QTest::newRow("latitude absent") << R"({"longitude":119.6})" << none << QVariant(119.6);
    QTest::newRow("longitude null")
        << R"({"latitude":30.1,"longitude":null})" << QVariant(30.1) << none;
    QTest::newRow("neither") << R"({})" << none << none;
    QTest::newRow("decimal comma")
        << R"({"latitude":"30,5","longitude":119})" << none << QVariant(119.0);
    QTest::newRow("words") << R"({"latitude":"north","longitude":119})" << none << QVariant(119.0);
    QTest::newRow("boolean") << R"({"latitude":true,"longitude":119})" << none << QVariant(119.0);
    QTest::newRow("array") << R"({"latitude":[30.1],"longitude":119})" << none << QVariant(119.0);
    QTest::newRow("not finite") << R"({"latitude":"inf","longitude":"nan"})" << none << none;
}

void TestCameraRecord::position()
{
    QFETCH(QString, json);
    QFETCH(QVariant, latitude);
    QFETCH(QVariant, longitude);
    const QVariantMap camera = record(json);

    const std::optional<double> lat = CameraRecord::latitude(camera);
    const std::optional<double> lon = CameraRecord::longitude(camera);
    QCOMPARE(lat.has_value(), latitude.isValid());
    QCOMPARE(lon.has_value(), longitude.isValid());
    if (lat)
        QCOMPARE(*lat, latitude.toDouble());
    if (lon)
        QCOMPARE(*lon, longitude.toDouble());

    const std::optional<GeoPoint> point = CameraRecord::position(camera);
    QCOMPARE(point.has_value(), latitude.isValid() && longitude.isValid());
    if (point) {
        QCOMPARE(point->latitude, latitude.toDouble());
        QCOMPARE(point->longitude, longitude.toDouble());
    }
}

void TestCameraRecord::names_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("desktopCard");
    QTest::addColumn<QString>("mobileCard");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariant>("mobileLive"); // invalid for nothing
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("marker");

    QTest::newRow("named") << R"({"cameraName":"Ridge","bindImei":"861"})"
                           << "Ridge"
                           << "Ridge"
                           << "Ridge"
                           << "Ridge"
                           << "Ridge" << QVariant("Ridge") << "Ridge"
                           << "Ridge";
    QTest::newRow("no name, an IMEI") << R"({"bindImei":"861234056000107"})"
                                      << "Unknown"
                                      << "861234056000107"
                                      << "Unknown Camera"
                                      << "Unknown Camera"
                                      << "Camera" << QVariant() << ""
                                      << "";
    QTest::newRow("null name") << R"({"cameraName":null,"bindImei":"861"})"
                               << "Unknown"
                               << "861"
                               << "Unknown Camera"
                               << "Unknown Camera"
                               << "Camera" << QVariant() << ""
                               << "";
    QTest::newRow("neither name nor IMEI") << R"({})"
                                           << "Unknown"
                                           << "Unknown"
                                           << "Unknown Camera"
                                           << "Unknown Camera"
                                           << "Camera" << QVariant() << ""
                                           << "";
    // An empty name is a name: only the marker leaves its label out.
    QTest::newRow("empty name") << R"({"cameraName":"","bindImei":"861"})"
                                << ""
                                << ""
                                << ""
                                << ""
                                << "" << QVariant("") << ""
                                << "";
    QTest::newRow("number as name") << R"({"cameraName":42,"bindImei":"861"})"
                                    << "42"
                                    << "42"
                                    << "42"
                                    << "42"
                                    << "42" << QVariant("42") << "42"
                                    << "42";
    QTest::newRow("fractional number as name") << R"({"cameraName":1.5})"
                                               << "1.5"
                                               << "1.5"
                                               << "1.5"
                                               << "1.5"
                                               << "1.5" << QVariant("1.5") << "1.5"
                                               << "1.5";
    QTest::newRow("object as name counts as absent")
        << R"({"cameraName":{"en":"Gate"},"bindImei":"861"})"
        << "Unknown"
        << "861"
        << "Unknown Camera"
        << "Unknown Camera"
        << "Camera" << QVariant() << ""
        << "";
    QTest::newRow("IMEI as a JSON number") << R"({"bindImei":861234056000101})"
                                           << "Unknown"
                                           << "861234056000101"
                                           << "Unknown Camera"
                                           << "Unknown Camera"
                                           << "Camera" << QVariant() << ""
                                           << "";
    // Every digit of an integer, also beyond what a double holds exactly (2^53 + 1).
    QTest::newRow("IMEI as a long JSON integer") << R"({"bindImei":9007199254740993})"
                                                 << "Unknown"
                                                 << "9007199254740993"
                                                 << "Unknown Camera"
                                                 << "Unknown Camera"
                                                 << "Camera" << QVariant() << ""
                                                 << "";
}

void TestCameraRecord::names()
{
    QFETCH(QString, json);
    QFETCH(QString, panel);
    QFETCH(QString, list);
    QFETCH(QString, desktopCard);
    QFETCH(QString, mobileCard);
    QFETCH(QString, screen);
    QFETCH(QVariant, mobileLive);
    QFETCH(QString, settings);
    QFETCH(QString, marker);
    const QVariantMap camera = record(json);

    QCOMPARE(CameraRecord::panelRowName(camera), panel);
    QCOMPARE(CameraRecord::listRowName(camera), list);
    QCOMPARE(CameraRecord::desktopCardTitle(camera, StringCatalogue::Language::English),
             desktopCard);
    QCOMPARE(CameraRecord::mobileCardTitle(camera), mobileCard);
    QCOMPARE(CameraRecord::screenName(camera), screen);
    const std::optional<QString> live = CameraRecord::mobileLiveName(camera);
    QCOMPARE(live.has_value(), mobileLive.isValid());
    if (live)
        QCOMPARE(*live, mobileLive.toString());
    QCOMPARE(CameraRecord::settingsName(camera), settings);
    QCOMPARE(CameraRecord::markerLabel(camera), marker);
}

void TestCameraRecord::desktopCardTitleFollowsLanguage()
{
    // Only the desktop card's fallback is translated; the mobile card says
    // "Unknown Camera" in every language.
    const QVariantMap camera = record(R"({"bindImei":"861"})");
    QCOMPARE(CameraRecord::desktopCardTitle(camera, StringCatalogue::Language::Chinese),
             StringCatalogue::value(StringCatalogue::Language::Chinese, u"unknownCamera"));
    QVERIFY(CameraRecord::desktopCardTitle(camera, StringCatalogue::Language::Chinese) !=
            QStringLiteral("Unknown Camera"));
    QCOMPARE(CameraRecord::mobileCardTitle(camera), QStringLiteral("Unknown Camera"));
    QCOMPARE(CameraRecord::panelRowName(camera), QStringLiteral("Unknown"));
}

void TestCameraRecord::sortKey_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("key");

    QTest::newRow("name lower-cased") << R"({"cameraName":"Alpha","bindImei":"Z1"})"
                                      << "alpha";
    QTest::newRow("no name: the IMEI") << R"({"bindImei":"ZZC9A7B3K2"})"
                                       << "zzc9a7b3k2";
    QTest::newRow("empty name wins over the IMEI") << R"({"cameraName":"","bindImei":"Z1"})"
                                                   << "";
    QTest::newRow("neither") << R"({})"
                             << "";
    QTest::newRow("number as name") << R"({"cameraName":7})"
                                    << "7";
    QTest::newRow("IMEI as number") << R"({"bindImei":861234056000101})"
                                    << "861234056000101";
    QTest::newRow("non-English letters") << R"({"cameraName":"ÉTANG"})"
                                         << "étang";
}

void TestCameraRecord::sortKey()
{
    QFETCH(QString, json);
    QFETCH(QString, key);
    QCOMPARE(CameraRecord::sortKey(record(json)), key);
}

void TestCameraRecord::compareSortKeys_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("order"); // -1, 0, 1

    QTest::newRow("a before b") << "alpha"
                                << "beta" << -1;
    QTest::newRow("b after a") << "beta"
                               << "alpha" << 1;
    QTest::newRow("equal") << "gate"
                           << "gate" << 0;
    QTest::newRow("both empty") << ""
                                << "" << 0;
    QTest::newRow("prefix first") << "gate"
                                  << "gate 2" << -1;
    QTest::newRow("empty first") << ""
                                 << "a" << -1;
    QTest::newRow("digits before letters") << "861234"
                                           << "alpha" << -1;
    // No collation: character codes only.
    QTest::newRow("capital before small") << "Z"
                                          << "a" << -1;
    QTest::newRow("accented after z") << "é"
                                      << "z" << 1;
    QTest::newRow("space before digits") << "a b"
                                         << "a1" << -1;
    // Code points, not UTF-16 units: U+1F600 is after U+FFFD, although its
    // first surrogate (U+D83D) is smaller.
    QTest::newRow("beyond the basic plane")
        << QStringLiteral("\uFFFD") << QString::fromUcs4(U"\U0001F600") << -1;
}

void TestCameraRecord::compareSortKeys()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, order);
    QCOMPARE(CameraRecord::compareSortKeys(left, right), order);
    QCOMPARE(CameraRecord::compareSortKeys(right, left), -order);
}

void TestCameraRecord::avatarSource_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("source");

    const QString fallback = QStringLiteral("qrc:/Zeroziz/assets/images/default_camera_avatar.png");
    QTest::newRow("absent") << R"({})" << fallback;
    QTest::newRow("null") << R"({"avatar":null})" << fallback;
    QTest::newRow("empty") << R"({"avatar":""})" << fallback;
    QTest::newRow("object") << R"({"avatar":{"url":"x"}})" << fallback;
    QTest::newRow("address") << R"({"avatar":"https://127.0.0.1/files/cameras/a.jpg"})"
                             << "https://127.0.0.1/files/cameras/a.jpg";
    // Only a web address is loaded; anything else from the cloud shows the default.
    QTest::newRow("a local file") << R"({"avatar":"file:///home/user/.ssh/id_rsa"})" << fallback;
    QTest::newRow("a data address") << R"({"avatar":"data:image/png;base64,iVBORw0KGgo="})"
                                    << fallback;
    QTest::newRow("a resource of the program")
        << R"({"avatar":"qrc:/Zeroziz/assets/images/forest_bg.jpg"})" << fallback;
    QTest::newRow("a relative path") << R"({"avatar":"/files/cameras/a.jpg"})" << fallback;
}

void TestCameraRecord::avatarSource()
{
    QFETCH(QString, json);
    QFETCH(QString, source);
    QCOMPARE(CameraRecord::avatarSource(record(json)), source);
    QCOMPARE(CameraRecord::defaultAvatarUrl(),
             QStringLiteral("qrc:/Zeroziz/assets/images/default_camera_avatar.png"));
}

void TestCameraRecord::placeholderLetter_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("letter");

    QTest::newRow("name") << R"({"cameraName":"ridge"})"
                          << "R";
    QTest::newRow("no name") << R"({"bindImei":"861"})"
                             << "C";
    QTest::newRow("empty name") << R"({"cameraName":""})"
                                << "C";
    QTest::newRow("Chinese name") << R"({"cameraName":"山口"})"
                                  << "山";
    QTest::newRow("beyond the basic plane stays whole") << R"({"cameraName":"\ud83e\udd8c deer"})"
                                                        << "\U0001F98C";
    QTest::newRow("number as name") << R"({"cameraName":42})"
                                    << "4";
}

void TestCameraRecord::placeholderLetter()
{
    QFETCH(QString, json);
    QFETCH(QString, letter);
    QCOMPARE(CameraRecord::placeholderLetter(record(json)), letter);
}

void TestCameraRecord::hasBindImei_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("has");

    QTest::newRow("IMEI") << R"({"bindImei":"861234056000101"})" << true;
    QTest::newRow("serial number") << R"({"bindImei":"ZZC9A7B3K2"})" << true;
    QTest::newRow("absent") << R"({})" << false;
    QTest::newRow("null") << R"({"bindImei":null})" << false;
    QTest::newRow("empty addresses no camera") << R"({"bindImei":""})" << false;
    QTest::newRow("number") << R"({"bindImei":861234056000101})" << true;
}

void TestCameraRecord::hasBindImei()
{
    QFETCH(QString, json);
    QFETCH(bool, has);
    QCOMPARE(CameraRecord::hasBindImei(record(json)), has);
}

QTEST_GUILESS_MAIN(TestCameraRecord)
#include "tst_camerarecord.moc"
