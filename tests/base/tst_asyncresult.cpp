// The result objects of asynchronous operations, through the two kinds the
// program makes (a cloud call and a camera list task): they settle once, in a
// fixed order of signals and handler, hand QML handlers the value converted,
// and go away on the next turn of the event loop.
#include "cameras/CameraTask.h"
#include "services/ApiCall.h"

#include <QJSEngine>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Handlers that record what they were called with, in calling order, into the
// JS array `log` as "done:<JSON>" or "error:<text>".
struct Handlers {
    QJSValue onDone;
    QJSValue onError;
};

Handlers recordingHandlers(QJSEngine &engine, const QJSValue &log)
{
    const QJSValue make = engine.evaluate(
        QStringLiteral("(function (log) { return ["
                       "  function (value) { log.push('done:' + JSON.stringify(value)) },"
                       "  function (error) { log.push('error:' + error) }] })"));
    const QJSValue pair = QJSValue(make).call({log});
    return {pair.property(0), pair.property(1)};
}

QStringList entries(const QJSValue &log)
{
    return log.toVariant().toStringList();
}

} // namespace

class TestAsyncResult : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settlesOnce_data();
    void settlesOnce();
    void handlerAttachedLateRunsAtOnce_data();
    void handlerAttachedLateRunsAtOnce();
    void missingHandlersAreFine();
    void throwingHandlerIsLogged();
    void notifiesEveryPropertyOnSettling();
};

void TestAsyncResult::settlesOnce_data()
{
    QTest::addColumn<bool>("firstFails");
    QTest::addColumn<bool>("secondFails");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("logged");

    const QStringList success{"settled", "finished", "handler"};
    const QStringList failure{"settled", "errorOccurred", "handler"};
    QTest::newRow("reply, then reply") << false << false << success << R"(done:{"code":1})";
    QTest::newRow("reply, then error") << false << true << success << R"(done:{"code":1})";
    QTest::newRow("error, then reply") << true << false << failure << "error:first";
    QTest::newRow("error, then error") << true << true << failure << "error:first";
}

void TestAsyncResult::settlesOnce()
{
    QFETCH(bool, firstFails);
    QFETCH(bool, secondFails);
    QFETCH(QStringList, order);
    QFETCH(QString, logged);

    QJSEngine engine;
    QObject owner;
    auto *call = new ApiCall(&owner);
    engine.newQObject(call);
    QJSValue log = engine.newArray();
    const Handlers handlers = recordingHandlers(engine, log);
    call->then(handlers.onDone, handlers.onError);

    // Each signal notes whether the QML handler has run yet.
    QStringList seen;
    const auto note = [&](const QString &what) {
        seen << what + (entries(log).isEmpty() ? QString() : QStringLiteral(" after handler"));
    };
    connect(call, &ApiCall::settled, this, [&] {
        // The outcome is readable from the first signal on.
        QVERIFY(call->isDone());
        QCOMPARE(call->hasFailed(), firstFails);
        note("settled");
    });
    connect(call, &ApiCall::finished, this, [&] { note("finished"); });
    connect(call, &ApiCall::errorOccurred, this, [&] { note("errorOccurred"); });

    const auto settle = [call](bool fails, const QString &error, int code) {
        if (fails)
            call->fail(error);
        else
            call->succeed({{"code", code}});
    };
    settle(firstFails, "first", 1);
    if (entries(log).size() == 1)
        seen << "handler";
    settle(secondFails, "second", 2);

    QCOMPARE(seen, order);
    QCOMPARE(entries(log), QStringList{logged});
    QCOMPARE(call->hasFailed(), firstFails);
    QCOMPARE(call->errorString(), firstFails ? QStringLiteral("first") : QString());
    const QVariantMap reply = firstFails ? QVariantMap() : QVariantMap{{"code", 1}};
    QCOMPARE(call->reply(), reply);

    QPointer<ApiCall> watch(call);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watch.isNull());
}

void TestAsyncResult::handlerAttachedLateRunsAtOnce_data()
{
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<QString>("logged");
    QTest::newRow("nothing") << QVariant() << "done:undefined";
    QTest::newRow("true") << QVariant(true) << "done:true";
    QTest::newRow("a map") << QVariant(QVariantMap{{"imei", "A1"}}) << R"(done:{"imei":"A1"})";
}

void TestAsyncResult::handlerAttachedLateRunsAtOnce()
{
    QFETCH(QVariant, result);
    QFETCH(QString, logged);

    QJSEngine engine;
    QObject owner;
    auto *task = new CameraTask(&owner);
    engine.newQObject(task);
    QSignalSpy finished(task, &CameraTask::finished);
    task->finish(result);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first(), result);
    QCOMPARE(task->result(), result);

    // Attached in the same turn of the event loop, after it settled.
    QJSValue log = engine.newArray();
    const Handlers handlers = recordingHandlers(engine, log);
    task->then(handlers.onDone);
    QCOMPARE(entries(log), QStringList{logged});
    // A handler runs once, however often it is asked.
    task->finish(QVariant(42));
    task->then(QJSValue(), QJSValue());
    QCOMPARE(entries(log), QStringList{logged});
    QCOMPARE(finished.count(), 1);
}

void TestAsyncResult::missingHandlersAreFine()
{
    QJSEngine engine;
    QObject owner;
    auto *failing = new ApiCall(&owner);
    engine.newQObject(failing);
    QJSValue log = engine.newArray();
    // Only a success handler, and the call fails: nothing runs, nothing breaks.
    failing->then(recordingHandlers(engine, log).onDone);
    failing->fail(QStringLiteral("offline"));
    QVERIFY(entries(log).isEmpty());
    QCOMPARE(failing->errorString(), QStringLiteral("offline"));

    // A result no engine has seen cannot call into QML and does not try.
    auto *unseen = new CameraTask(&owner);
    unseen->then(recordingHandlers(engine, log).onDone);
    unseen->finish(true);
    QVERIFY(entries(log).isEmpty());
}

void TestAsyncResult::throwingHandlerIsLogged()
{
    QJSEngine engine;
    QObject owner;
    auto *call = new ApiCall(&owner);
    engine.newQObject(call);
    QSignalSpy finished(call, &ApiCall::finished);
    call->then(engine.evaluate(QStringLiteral("(function () { throw new Error('boom') })")));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^ApiCall: a QML callback threw: .*boom")));
    call->succeed({});
    QCOMPARE(finished.count(), 1);
    QVERIFY(call->isDone());
}

void TestAsyncResult::notifiesEveryPropertyOnSettling()
{
    // QML bindings on a result follow it only through the NOTIFY signals.
    const QList<const QMetaObject *> kinds{&ApiCall::staticMetaObject,
                                           &CameraTask::staticMetaObject};
    for (const QMetaObject *kind : kinds) {
        for (int i = QObject::staticMetaObject.propertyCount(); i < kind->propertyCount(); ++i) {
            const QMetaProperty property = kind->property(i);
            QVERIFY2(property.hasNotifySignal(), property.name());
            QCOMPARE(property.notifySignal().name(), QByteArray("settled"));
        }
    }
}

QTEST_GUILESS_MAIN(TestAsyncResult)
#include "tst_asyncresult.moc"
