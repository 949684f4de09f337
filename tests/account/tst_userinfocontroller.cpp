// The user info page's work without a window, against the emulator: the avatar upload and
// the nickname change with each kind of outcome, the whole user record going back as it
// came, and answers that come after the page was left.
#include "EmulatorProcess.h"
#include "ProfileSession.h"
#include "ServiceTestSetup.h"
#include "account/UserInfoController.h"
#include "l10n/AppLocalizations.h"
#include "providers/AuthProvider.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QString AvatarPath = QStringLiteral("/apiAppUser/updateAvatar");
const QString ProfilePath = QStringLiteral("/apiAppUser/updateUserProfile");
const QByteArray Png = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
} // namespace

class TestUserInfoController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void avatarOutcomes_data();
    void avatarOutcomes();
    void nicknameOutcomes_data();
    void nicknameOutcomes();
    void nicknameSendsTheRecordWhole();
    void answerAfterLeavingShowsNothing_data();
    void answerAfterLeavingShowsNothing();

private:
    QString writeFile(const QString &name, const QByteArray &content);

    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
    QTemporaryDir m_files;
    std::unique_ptr<AuthProvider> m_auth;
};

void TestUserInfoController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("user-info-controller-test"), &error),
             qPrintable(error));
    QVERIFY(m_files.isValid());
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestUserInfoController::init()
{
    QVERIFY(m_emulator.reset());
    m_auth = std::make_unique<AuthProvider>(nullptr);
    QVERIFY(TestSession::signIn(*m_auth, QString::fromLatin1(ProfileSession::Demo),
                                QString::fromLatin1(ProfileSession::DemoPassword)));
    m_emulator.clearRequests();
}

void TestUserInfoController::cleanup()
{
    m_auth.reset();
}

void TestUserInfoController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

QString TestUserInfoController::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(content);
    return path;
}

void TestUserInfoController::avatarOutcomes_data()
{
    QTest::addColumn<QString>("replyForm"); // the emulator's avatarReply option
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("message"); // a prefix when it ends in "*"
    QTest::addColumn<bool>("stored");

    QTest::newRow("data an object") << "object" << QJsonObject() << true << "头像更新成功" << true;
    QTest::newRow("data the address") << "text" << QJsonObject() << true << "头像更新成功" << true;
    QTest::newRow("data null: said, nothing stored")
        << "null" << QJsonObject() << true << "头像更新成功" << false;
    QTest::newRow("refusal")
        << "object" << QJsonObject{{"refusal", QJsonObject{{"code", 413}, {"msg", "Too big"}}}}
        << true << "更新失败: Exception: Too big" << false;
    QTest::newRow("refusal without msg")
        << "object" << QJsonObject{{"refusal", QJsonObject{{"code", 413}}}} << true
        << "更新失败: Exception: 413" << false;
    QTest::newRow("HTTP 502") << "object" << QJsonObject{{"status", 502}} << true
                              << "更新失败: The cloud service answered with HTTP status 502"
                              << false;
    QTest::newRow("file gone") << "object" << QJsonObject() << false
                               << "更新失败: Cannot read the picture *" << false;
}

void TestUserInfoController::avatarOutcomes()
{
    QFETCH(QString, replyForm);
    QFETCH(QJsonObject, fault);
    QFETCH(bool, readable);
    QFETCH(QString, message);
    QFETCH(bool, stored);
    QVERIFY(m_emulator.setOptions({{"avatarReply", replyForm}}));
    if (!fault.isEmpty()) {
        fault.insert("path", AvatarPath);
        QVERIFY(m_emulator.setFault(fault));
    }
    const QString path = readable ? writeFile(QStringLiteral("portrait.png"), Png)
                                  : m_files.filePath(QStringLiteral("gone.png"));
    const QString before = m_auth->user().avatar();

    UserInfoController controller;
    controller.setSession(m_auth.get());
    QSignalSpy messages(&controller, &PageController::message);
    controller.uploadAvatar(QUrl::fromLocalFile(path));
    QVERIFY(controller.isBusy());
    QVERIFY(messages.wait(20000));
    QVERIFY(!controller.isBusy());
    QCOMPARE(messages.size(), 1);
    const QString text = messages.at(0).at(0).toString();
    if (message.endsWith(QLatin1Char('*')))
        QVERIFY2(text.startsWith(message.chopped(1)), qPrintable(text));
    else
        QCOMPARE(text, message);
    QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("default"));
    QCOMPARE(messages.at(0).at(2).toInt(), 0);
    QCOMPARE(m_emulator.requestsTo(AvatarPath).size(), readable ? 1 : 0);
    const QString after = m_auth->user().avatar();
    QCOMPARE(after != before, stored);
    if (stored)
        QVERIFY2(after.startsWith(m_emulator.baseUrl() + "/files/avatars/"), qPrintable(after));
}

void TestUserInfoController::nicknameOutcomes_data()
{
    QTest::addColumn<QVariant>("entered"); // invalid: the dialog was cancelled
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message"); // empty: nothing is sent
    QTest::addColumn<QString>("name");    // the session's afterwards

    QTest::newRow("cancelled") << QVariant() << QJsonObject() << "" << "Demo Owner";
    QTest::newRow("empty") << QVariant(QString()) << QJsonObject() << "" << "Demo Owner";
    QTest::newRow("unchanged") << QVariant("Demo Owner") << QJsonObject() << "" << "Demo Owner";
    QTest::newRow("new, spaces kept")
        << QVariant("  Ranger Li ") << QJsonObject() << "昵称更新成功" << "  Ranger Li ";
    QTest::newRow("refused")
        << QVariant("Ranger") << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "Name taken"}}}}
        << "更新失败: Exception: Name taken" << "Demo Owner";
    QTest::newRow("not JSON")
        << QVariant("Ranger") << QJsonObject{{"body", "<html/>"}, {"contentType", "text/html"}}
        << "更新失败: The cloud service sent a reply that is not JSON" << "Demo Owner";
}

void TestUserInfoController::nicknameOutcomes()
{
    QFETCH(QVariant, entered);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    QFETCH(QString, name);
    if (!fault.isEmpty()) {
        fault.insert("path", ProfilePath);
        QVERIFY(m_emulator.setFault(fault));
    }
    UserInfoController controller;
    controller.setSession(m_auth.get());
    QSignalSpy messages(&controller, &PageController::message);
    controller.changeNickname(entered);
    if (message.isEmpty()) {
        QVERIFY(!controller.isBusy());
        QCOMPARE(messages.size(), 0);
        QCOMPARE(m_emulator.requestsTo(ProfilePath).size(), 0);
        return;
    }
    QVERIFY(controller.isBusy());
    QVERIFY(messages.wait(20000));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), message);
    QVERIFY(!controller.isBusy());
    QCOMPARE(m_auth->user().name(), name);
    QCOMPARE(m_emulator.requestsTo(ProfilePath).size(), 1);
}

// Fields no page knows go back exactly as the sign-in brought them, the name replaced.
void TestUserInfoController::nicknameSendsTheRecordWhole()
{
    m_auth = std::make_unique<AuthProvider>(nullptr);
    QVERIFY(ProfileSession::signIn(*m_auth, m_emulator, ProfileSession::unusualRecord()));
    m_emulator.clearRequests();
    UserInfoController controller;
    controller.setSession(m_auth.get());
    QSignalSpy messages(&controller, &PageController::message);
    controller.changeNickname(QStringLiteral("Ranger"));
    QVERIFY(messages.wait(20000));
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("昵称更新成功"));

    const QJsonArray sent = m_emulator.requestsTo(ProfilePath);
    QCOMPARE(sent.size(), 1);
    const QByteArray body = sent.at(0).toObject().value("body").toString().toUtf8();
    QJsonObject expected = QJsonDocument::fromJson(ProfileSession::unusualRecord()).object();
    expected.insert("username", "Ranger");
    QCOMPARE(QJsonDocument::fromJson(body).object(), expected);
    QVERIFY2(body.contains("\"userId\":9007199254740993"), body.constData());
}

void TestUserInfoController::answerAfterLeavingShowsNothing_data()
{
    QTest::addColumn<bool>("avatar");
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("avatar, left") << true << false;
    QTest::newRow("avatar, gone") << true << true;
    QTest::newRow("nickname, left") << false << false;
    QTest::newRow("nickname, gone") << false << true;
}

void TestUserInfoController::answerAfterLeavingShowsNothing()
{
    QFETCH(bool, avatar);
    QFETCH(bool, destroyed);
    const QString path = avatar ? AvatarPath : ProfilePath;
    const QString file = writeFile(QStringLiteral("late.png"), Png);
    const UserView before = m_auth->user();
    QVERIFY(m_emulator.hold(path));
    auto *controller = new UserInfoController;
    controller->setSession(m_auth.get());
    QSignalSpy messages(controller, &PageController::message);
    if (avatar)
        controller->uploadAvatar(QUrl::fromLocalFile(file));
    else
        controller->changeNickname(QStringLiteral("Late Name"));
    QTRY_COMPARE(m_emulator.heldCount(path), 1);
    if (destroyed)
        delete controller;
    else
        controller->leave();
    QCOMPARE(m_emulator.release(path), 1);
    // The control request's round trip lets the client take the held answer.
    QCOMPARE(m_emulator.heldCount(path), 0);
    QCoreApplication::processEvents();
    QVERIFY(m_auth->user() == before);
    if (!destroyed) {
        QCOMPARE(messages.size(), 0);
        QVERIFY(controller->isBusy());
        delete controller;
    }
}

QTEST_GUILESS_MAIN(TestUserInfoController)
#include "tst_userinfocontroller.moc"
