// The rules of the account-editing pages: which record fields they show, which
// picture addresses they load, when a nickname is a change, the whole-record
// bodies, what an avatar reply stores, how refusals read, and the password and
// phone checks.
#include "account/ProfileEdits.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

Q_DECLARE_METATYPE(QVariantMap)

namespace {
// A reply or record written as JSON, decoded as the client decodes it.
QVariantMap json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object().toVariantMap();
}
} // namespace

class TestProfileEdits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textField_data();
    void textField();
    void pictureUrl_data();
    void pictureUrl();
    void localFilePath_data();
    void localFilePath();
    void nicknameChange_data();
    void nicknameChange();
    void wholeRecordBodies_data();
    void wholeRecordBodies();
    void avatarChanges_data();
    void avatarChanges();
    void refusalText_data();
    void refusalText();
    void passwordProblems_data();
    void passwordProblems();
    void phoneCheck_data();
    void phoneCheck();
    void avatarFilePatterns();
};

void TestProfileEdits::textField_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << json(R"({"username":"Li Wei"})") << "Li Wei";
    QTest::newRow("missing") << json(R"({"email":"a@x.com"})") << "";
    QTest::newRow("null") << json(R"({"username":null})") << "";
    QTest::newRow("number") << json(R"({"username":42})") << "";
    QTest::newRow("object") << json(R"({"username":{"first":"Li"}})") << "";
    QTest::newRow("markup stays as typed") << json(R"({"username":"<b>Li</b>"})") << "<b>Li</b>";
    QTest::newRow("no record") << QVariantMap() << "";
}

void TestProfileEdits::textField()
{
    QFETCH(QVariantMap, record);
    QFETCH(QString, expected);
    QCOMPARE(ProfileEdits::textField(record, QStringLiteral("username")), expected);
}

void TestProfileEdits::pictureUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("https") << "https://127.0.0.1:8443/files/avatars/a.png"
                           << "https://127.0.0.1:8443/files/avatars/a.png";
    QTest::newRow("http") << "http://cdn.example.com/a.jpg"
                          << "http://cdn.example.com/a.jpg";
    QTest::newRow("blanks around") << "  https://x.example/a.png\n"
                                   << "https://x.example/a.png";
    QTest::newRow("upper-case scheme") << "HTTPS://x.example/a.png"
                                       << "https://x.example/a.png";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("relative path") << "/files/avatars/a.png"
                                   << "";
    QTest::newRow("local file") << "file:///home/user/.ssh/id_rsa"
                                << "";
    QTest::newRow("resource") << "qrc:/Zeroziz/assets/images/forest_bg.png"
                              << "";
    QTest::newRow("script") << "javascript:alert(1)"
                            << "";
    QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo="
                          << "";
    QTest::newRow("no host") << "https:///a.png"
                             << "";
    QTest::newRow("not an address") << "avatar.png"
                                    << "";
}

void TestProfileEdits::pictureUrl()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(ProfileEdits::pictureUrl(address).toString(), expected);
}

void TestProfileEdits::localFilePath_data()
{
    QTest::addColumn<QUrl>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file URL") << QUrl::fromLocalFile("/tmp/my photo.JPG") << "/tmp/my photo.JPG";
    QTest::newRow("bare path") << QUrl("/tmp/a.png") << "/tmp/a.png";
    QTest::newRow("web address") << QUrl("https://x.example/a.png") << "";
    QTest::newRow("empty") << QUrl() << "";
}

void TestProfileEdits::localFilePath()
{
    QFETCH(QUrl, file);
    QFETCH(QString, expected);
    QCOMPARE(ProfileEdits::localFilePath(file), expected);
}

void TestProfileEdits::nicknameChange_data()
{
    QTest::addColumn<QVariant>("entered");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<bool>("expected");
    const QVariantMap demo = json(R"({"username":"Demo Owner","email":"demo@zeroziz.com"})");
    QTest::newRow("cancelled") << QVariant() << demo << false;
    QTest::newRow("empty") << QVariant(QString()) << demo << false;
    QTest::newRow("unchanged") << QVariant(QStringLiteral("Demo Owner")) << demo << false;
    QTest::newRow("new name") << QVariant(QStringLiteral("Ranger")) << demo << true;
    QTest::newRow("spaces make it another name")
        << QVariant(QStringLiteral(" Demo Owner ")) << demo << true;
    QTest::newRow("blanks only are a name") << QVariant(QStringLiteral("   ")) << demo << true;
    QTest::newRow("letter case counts") << QVariant(QStringLiteral("demo owner")) << demo << true;
    QTest::newRow("no username yet")
        << QVariant(QStringLiteral("Ranger")) << json(R"({"email":"a@x.com"})") << true;
    QTest::newRow("nobody signed in")
        << QVariant(QStringLiteral("Ranger")) << QVariantMap() << true;
    QTest::newRow("username that is no text")
        << QVariant(QStringLiteral("42")) << json(R"({"username":42})") << true;
    QTest::newRow("a number is no value") << QVariant(42) << demo << false;
}

void TestProfileEdits::nicknameChange()
{
    QFETCH(QVariant, entered);
    QFETCH(QVariantMap, record);
    QFETCH(bool, expected);
    QCOMPARE(ProfileEdits::isNicknameChange(entered, record), expected);
}

void TestProfileEdits::wholeRecordBodies_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("nickname, every other field kept")
        << json(R"({"userId":1,"username":"Demo Owner","email":"demo@zeroziz.com",)"
                R"("sex":"0","extra":{"nested":[1,2]},"avatar":null})")
        << "username"
        << " New Name "
        << json(R"({"userId":1,"username":" New Name ","email":"demo@zeroziz.com",)"
                R"("sex":"0","extra":{"nested":[1,2]},"avatar":null})");
    QTest::newRow("nickname, nobody signed in: the name alone")
        << QVariantMap() << "username"
        << "Ranger" << json(R"({"username":"Ranger"})");
    QTest::newRow("phone added") << json(R"({"username":"Li Wei","mobile":"+86 1"})") << "phone"
                                 << "13900001111"
                                 << json(R"({"username":"Li Wei","mobile":"+86 1",)"
                                         R"("phone":"13900001111"})");
    QTest::newRow("phone replaced, mobile untouched")
        << json(R"({"phone":"13800138000","mobile":"+86 138 0013 8000"})") << "phone"
        << "13900001111" << json(R"({"phone":"13900001111","mobile":"+86 138 0013 8000"})");
}

void TestProfileEdits::wholeRecordBodies()
{
    QFETCH(QVariantMap, record);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QVariantMap, expected);
    const QVariantMap before = record;
    const QVariantMap body = ProfileEdits::withField(record, key, value);
    // Compared as the JSON that goes out.
    QCOMPARE(QJsonObject::fromVariantMap(body), QJsonObject::fromVariantMap(expected));
    QCOMPARE(record, before);
}

void TestProfileEdits::avatarChanges_data()
{
    QTest::addColumn<QVariantMap>("reply");
    QTest::addColumn<QVariantMap>("expected");
    const QVariantMap none;
    const QVariantMap stored = json(R"({"avatar":"https://x.example/files/avatars/1.png"})");
    QTest::newRow("object with avatar")
        << json(R"({"code":200,"data":{"avatar":"https://x.example/files/avatars/1.png",)"
                R"("size":10}})")
        << stored;
    QTest::newRow("text") << json(R"({"code":200,"data":"https://x.example/files/avatars/1.png"})")
                          << stored;
    QTest::newRow("empty text is stored as it came")
        << json(R"({"code":200,"data":""})") << json(R"({"avatar":""})");
    QTest::newRow("null") << json(R"({"code":200,"data":null})") << none;
    QTest::newRow("no data") << json(R"({"code":200,"msg":"ok"})") << none;
    QTest::newRow("object without avatar") << json(R"({"code":200,"data":{"url":"x"}})") << none;
    QTest::newRow("avatar null") << json(R"({"code":200,"data":{"avatar":null}})") << none;
    QTest::newRow("avatar a number") << json(R"({"code":200,"data":{"avatar":7}})") << none;
    QTest::newRow("a list") << json(R"({"code":200,"data":["https://x.example/a.png"]})") << none;
    QTest::newRow("a number") << json(R"({"code":200,"data":5})") << none;
}

void TestProfileEdits::avatarChanges()
{
    QFETCH(QVariantMap, reply);
    QFETCH(QVariantMap, expected);
    QCOMPARE(ProfileEdits::avatarChanges(reply), expected);
}

void TestProfileEdits::refusalText_data()
{
    QTest::addColumn<QVariantMap>("reply");
    QTest::addColumn<QString>("expected");
    QTest::newRow("msg") << json(R"({"code":500,"msg":"The old password is incorrect"})")
                         << "Exception: The old password is incorrect";
    QTest::newRow("no msg: the code") << json(R"({"code":401})") << "Exception: 401";
    QTest::newRow("empty msg: the code") << json(R"({"code":500,"msg":""})") << "Exception: 500";
    QTest::newRow("msg no text: the code")
        << json(R"({"code":500,"msg":{"a":1}})") << "Exception: 500";
}

void TestProfileEdits::refusalText()
{
    QFETCH(QVariantMap, reply);
    QFETCH(QString, expected);
    QCOMPARE(ProfileEdits::refusalText(reply), expected);
}

void TestProfileEdits::passwordProblems_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("oldProblem");
    QTest::addColumn<QString>("newProblem");
    QTest::addColumn<QString>("confirmProblem");
    const QString enterOld = QStringLiteral("请输入旧密码");
    const QString tooShort = QStringLiteral("密码长度不能少于6位");
    const QString differ = QStringLiteral("两次密码不一致");
    QTest::newRow("all good") << "Demo1234"
                              << "Secret99"
                              << "Secret99"
                              << ""
                              << ""
                              << "";
    QTest::newRow("exactly 6 pass") << "old"
                                    << "abcdef"
                                    << "abcdef"
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("5 are too few") << "old"
                                   << "abcde"
                                   << "abcde"
                                   << "" << tooShort << "";
    QTest::newRow("old empty and confirmation differs") << ""
                                                        << "abcdef"
                                                        << "abcdeg" << enterOld << "" << differ;
    QTest::newRow("everything empty") << ""
                                      << ""
                                      << "" << enterOld << tooShort << "";
    QTest::newRow("blanks are characters") << " "
                                           << "      "
                                           << "      "
                                           << ""
                                           << ""
                                           << "";
    QTest::newRow("no other rule on content") << "x"
                                              << "111111"
                                              << "111111"
                                              << ""
                                              << ""
                                              << "";
    QTest::newRow("no maximum") << "x" << QString(300, 'a') << QString(300, 'a') << ""
                                << ""
                                << "";
    QTest::newRow("confirmation compared as typed") << "x"
                                                    << "abcdef"
                                                    << "abcdef "
                                                    << ""
                                                    << "" << differ;
}

void TestProfileEdits::passwordProblems()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, oldProblem);
    QFETCH(QString, newProblem);
    QFETCH(QString, confirmProblem);
    const QVariantMap problems =
        ProfileEdits::passwordProblems(oldPassword, newPassword, confirmation);
    QCOMPARE(problems.value("oldPassword").toString(), oldProblem);
    QCOMPARE(problems.value("newPassword").toString(), newProblem);
    QCOMPARE(problems.value("confirmPassword").toString(), confirmProblem);
    QCOMPARE(ProfileEdits::passwordAcceptable(problems),
             oldProblem.isEmpty() && newProblem.isEmpty() && confirmProblem.isEmpty());
}

void TestProfileEdits::phoneCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("number");
    const QString enter = QStringLiteral("请输入新手机号");
    QTest::newRow("empty") << "" << enter << "";
    QTest::newRow("spaces only") << "    " << enter << "";
    QTest::newRow("tabs and a new line") << "\t\n" << enter << "";
    QTest::newRow("trimmed") << "  13900001111 "
                             << ""
                             << "13900001111";
    QTest::newRow("inner blanks stay") << "+86 139 0000"
                                       << ""
                                       << "+86 139 0000";
    QTest::newRow("no check of the form") << "call me"
                                          << ""
                                          << "call me";
}

void TestProfileEdits::phoneCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    QFETCH(QString, number);
    QCOMPARE(ProfileEdits::phoneProblem(typed), problem);
    QCOMPARE(ProfileEdits::phoneNumber(typed), number);
}

void TestProfileEdits::avatarFilePatterns()
{
    const QStringList patterns = ProfileEdits::avatarFilePatterns().split(' ');
    const QStringList types = {"jpg", "jpeg", "png", "bmp", "webp", "gif", "tif", "tiff", "apng"};
    QCOMPARE(patterns.size(), types.size() * 2);
    for (const QString &type : types) {
        QVERIFY2(patterns.contains("*." + type), qPrintable(type));
        QVERIFY2(patterns.contains("*." + type.toUpper()), qPrintable(type));
    }
}

QTEST_GUILESS_MAIN(TestProfileEdits)
#include "tst_profileedits.moc"
