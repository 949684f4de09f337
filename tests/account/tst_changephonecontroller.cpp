// The phone page's work without a window, against the emulator: the check of the typed
// number, the whole user record going back with the new `phone`, each outcome, and an
// answer that comes after the page was left.
#include "EmulatorProcess.h"
#include "ProfileSession.h"
#include "ServiceTestSetup.h"
#include "account/ChangePhoneController.h"
#include "l10n/AppLocalizations.h"
#include "providers/AuthProvider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
const QString ProfilePath = QStringLiteral("/apiAppUser/updateUserProfile");
} // namespace

class TestChangePhoneController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void blankNumberSendsNothing_data();
    void blankNumberSendsNothing();
    void sendsTheRecordWhole();
    void failures_data();
    void failures();
    void withoutUserRecord();
    void answerAfterLeavingShowsNothing();

private:
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
    std::unique_ptr<AuthProvider> m_auth;
};

void TestChangePhoneController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("change-phone-controller-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestChangePhoneController::init()
{
    QVERIFY(m_emulator.reset());
    m_auth = std::make_unique<AuthProvider>(nullptr);
    QVERIFY(ProfileSession::signIn(*m_auth, m_emulator, ProfileSession::unusualRecord()));
    m_emulator.clearRequests();
}

void TestChangePhoneController::cleanup()
{
    m_auth.reset();
}

void TestChangePhoneController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestChangePhoneController::blankNumberSendsNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "    ";
}

void TestChangePhoneController::blankNumberSendsNothing()
{
    QFETCH(QString, typed);
    ChangePhoneController controller;
    controller.setSession(m_auth.get());
    QSignalSpy messages(&controller, &PageController::message);
    controller.submit(typed);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("请输入新手机号"));
    QVERIFY(!controller.isBusy());
    QCOMPARE(m_emulator.requestsTo(ProfilePath).size(), 0);
}

// The trimmed number in the record as the sign-in brought it: a null, nested values and an
// integer beyond a JavaScript number's reach go back unchanged.
void TestChangePhoneController::sendsTheRecordWhole()
{
    ChangePhoneController controller;
    controller.setSession(m_auth.get());
    QSignalSpy messages(&controller, &PageController::message);
    QSignalSpy changed(&controller, &ChangePhoneController::changed);
    controller.submit(QStringLiteral("  139 0000 1111 "));
    QVERIFY(controller.isBusy());
    QVERIFY(changed.wait(20000));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("手机号修改成功"));
    QVERIFY(controller.isBusy());

    const QJsonArray sent = m_emulator.requestsTo(ProfilePath);
    QCOMPARE(sent.size(), 1);
    const QByteArray body = sent.at(0).toObject().value("body").toString().toUtf8();
    QJsonObject expected = QJsonDocument::fromJson(ProfileSession::unusualRecord()).object();
    expected.insert("phone", "139 0000 1111");
    QCOMPARE(QJsonDocument::fromJson(body).object(), expected);
    QVERIFY2(body.contains("\"userId\":9007199254740993"), body.constData());
    QCOMPARE(m_auth->user().phone(), QStringLiteral("139 0000 1111"));
    // The header's number is another field, which stays.
    QCOMPARE(m_auth->user().mobile(), QStringLiteral("+86 138 0013 8000"));
}

void TestChangePhoneController::failures_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("refusal") << QJsonObject{{"refusal", QJsonObject{{"code", 500}, {"msg", "In use"}}}}
                             << "修改失败: Exception: In use";
    QTest::newRow("HTTP 503") << QJsonObject{{"status", 503}}
                              << "修改失败: The cloud service answered with HTTP status 503";
}

void TestChangePhoneController::failures()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    fault.insert("path", ProfilePath);
    QVERIFY(m_emulator.setFault(fault));
    ChangePhoneController controller;
    controller.setSession(m_auth.get());
    QSignalSpy messages(&controller, &PageController::message);
    QSignalSpy changed(&controller, &ChangePhoneController::changed);
    controller.submit(QStringLiteral("13900001111"));
    QVERIFY(messages.wait(20000));
    QCOMPARE(messages.at(0).at(0).toString(), message);
    QVERIFY(!controller.isBusy());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_auth->user().phone(), QStringLiteral("13800138000"));
}

void TestChangePhoneController::withoutUserRecord()
{
    for (AuthProvider *session : {static_cast<AuthProvider *>(nullptr), m_auth.get()}) {
        if (session) {
            session->logout();
            QTRY_VERIFY(!session->hasUserInfo());
        }
        ChangePhoneController controller;
        controller.setSession(session);
        QSignalSpy messages(&controller, &PageController::message);
        controller.submit(QStringLiteral("13900001111"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(),
                 QStringLiteral("修改失败: Exception: 用户信息未加载"));
        QVERIFY(!controller.isBusy());
    }
    QCOMPARE(m_emulator.requestsTo(ProfilePath).size(), 0);
}

void TestChangePhoneController::answerAfterLeavingShowsNothing()
{
    QVERIFY(m_emulator.hold(ProfilePath));
    ChangePhoneController controller;
    controller.setSession(m_auth.get());
    QSignalSpy messages(&controller, &PageController::message);
    QSignalSpy changed(&controller, &ChangePhoneController::changed);
    controller.submit(QStringLiteral("13900001111"));
    QTRY_COMPARE(m_emulator.heldCount(ProfilePath), 1);
    controller.leave();
    QCOMPARE(m_emulator.release(ProfilePath), 1);
    QCOMPARE(m_emulator.heldCount(ProfilePath), 0);
    QCoreApplication::processEvents();
    QCOMPARE(messages.size(), 0);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_auth->user().phone(), QStringLiteral("13800138000"));
}

QTEST_GUILESS_MAIN(TestChangePhoneController)
#include "tst_changephonecontroller.moc"
