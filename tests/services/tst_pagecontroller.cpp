// The base of the page controllers against the emulator: a reply that arrives while the page
// is open reaches its handler; one that arrives after the page was left, or after the
// controller went with its page, reaches nothing, and no message follows it.

#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"
#include "services/PageController.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");

// A page that lists the cameras and says how many there were.
class ListingController : public PageController {
public:
    explicit ListingController(QObject *parent = nullptr) : PageController(parent) {}

    // Lists through the page's client, or follows `external` (a call that outlives it).
    void list(ApiCall *external = nullptr)
    {
        setBusy(true);
        ApiCall *call = external ? external : (api() ? api()->getCameraList() : nullptr);
        follow(
            call,
            [this](const QVariantMap &reply) {
                ++answered;
                setBusy(false);
                say(QString::number(reply.value(QStringLiteral("total")).toInt()));
            },
            [this](const QString &error) {
                ++answered;
                say(error, QString::fromLatin1(Error));
            });
    }

    void leaving() override { ++leftCount; }
    ~ListingController() override { leave(); }

    int answered = 0;
    int leftCount = 0;
    using PageController::api;
};

} // namespace

class TestPageController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void answerWhileOpenReachesTheHandler();
    void answerAfterLeavingReachesNothing_data();
    void answerAfterLeavingReachesNothing();
    void leaveOnce();
    void leaveFromAReplysHandler();

private:
    EmulatorProcess m_emulator;
    ServiceTestSetup m_setup;
};

void TestPageController::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("page-controller-test"), &error),
             qPrintable(error));
    QVERIFY(TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")));
}

void TestPageController::init()
{
    m_emulator.clearFaults();
    m_emulator.clearRequests();
}

void TestPageController::cleanupTestCase()
{
    TestSession::storeToken(QString());
    m_emulator.stop();
}

void TestPageController::answerWhileOpenReachesTheHandler()
{
    ListingController controller;
    QSignalSpy messages(&controller, &PageController::message);
    controller.list();
    QVERIFY(controller.isBusy());
    QTRY_COMPARE(controller.answered, 1);
    QVERIFY(!controller.isBusy());
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("13"));
    QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("default"));
    QCOMPARE(messages.at(0).at(2).toInt(), 0);
}

void TestPageController::answerAfterLeavingReachesNothing_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::addColumn<bool>("external");
    QTest::newRow("left") << false << false;
    QTest::newRow("gone with the page") << true << false;
    // A result that outlives the page, as a provider's task does.
    QTest::newRow("left, outliving call") << false << true;
    QTest::newRow("gone, outliving call") << true << true;
}

void TestPageController::answerAfterLeavingReachesNothing()
{
    QFETCH(bool, destroyed);
    QFETCH(bool, external);
    QVERIFY(m_emulator.hold(ListPath));
    ApiService outliving;
    auto *controller = new ListingController;
    QPointer<ListingController> guard(controller);
    QSignalSpy messages(controller, &PageController::message);
    ApiCall *call = external ? outliving.getCameraList() : nullptr;
    QSignalSpy settled(external ? static_cast<QObject *>(call) : controller,
                       external ? SIGNAL(settled()) : SIGNAL(destroyed()));
    controller->list(call);
    QTRY_COMPARE(m_emulator.heldCount(ListPath), 1);

    if (destroyed) {
        delete controller;
    } else {
        controller->leave();
        QVERIFY(!controller->isOpen());
        QVERIFY(!controller->api());
    }
    QCOMPARE(m_emulator.release(ListPath), 1);
    // The release waits for its own answer in an event loop, where the held one may
    // already have come.
    if (external)
        QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 10000); // it may have settled during release()
    // The control request's own round trip lets the client take what came.
    QCOMPARE(m_emulator.heldCount(ListPath), 0);
    if (guard) {
        QCOMPARE(guard->answered, 0);
        QCOMPARE(messages.size(), 0);
        delete guard;
    }
}

void TestPageController::leaveOnce()
{
    ListingController controller;
    controller.leave();
    controller.leave();
    QCOMPARE(controller.leftCount, 1);
    // A page that was left sends nothing more.
    controller.list();
    QCOMPARE(controller.answered, 0);
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);
}

// The page closes on what a reply said (a change was accepted): the call that is settling
// outlives its own signal.
void TestPageController::leaveFromAReplysHandler()
{
    ListingController controller;
    connect(&controller, &PageController::message, &controller, [&controller] {
        controller.leave();
    });
    controller.list();
    QTRY_COMPARE(controller.answered, 1);
    QVERIFY(!controller.isOpen());
    QVERIFY(!controller.api());
}

QTEST_GUILESS_MAIN(TestPageController)
#include "tst_pagecontroller.moc"
