// The rules behind the account screens: the account history, the address
// pattern, the order of the submit checks and the code countdown.
#include "account/AccountFormCheck.h"
#include "account/AccountHistory.h"
#include "account/CodeCountdown.h"
#include "account/EmailPattern.h"
#include "l10n/AppLocalizations.h"
#include "platform/Preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList numbered(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QStringLiteral("user%1@example.com").arg(i);
    return list;
}
} // namespace

class TestAccountLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void historyWithEntry_data();
    void historyWithEntry();
    void historyRememberRoundTrip_data();
    void historyRememberRoundTrip();
    void historyReadsFreshBeforeWriting();
    void historyAbsentIsEmpty();

    void emailPattern_data();
    void emailPattern();

    void codeRequestProblem_data();
    void codeRequestProblem();
    void submitProblem_data();
    void submitProblem();

    void countdownRunsDownToSend();
    void countdownRestartKeepsOneTicker();
    void countdownLabelFollowsLanguage();

private:
    QTemporaryDir m_config;
};

void TestAccountLogic::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestAccountLogic::init()
{
    Preferences preferences;
    preferences.remove(QStringLiteral("account_history"));
    preferences.sync();
}

void TestAccountLogic::historyWithEntry_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("first sign-in") << QStringList() << "a@x.com" << QStringList{"a@x.com"};
    QTest::newRow("older address moves to the front")
        << QStringList{"b@x.com", "a@x.com"} << "a@x.com" << QStringList{"a@x.com", "b@x.com"};
    QTest::newRow("first again changes nothing")
        << QStringList{"b@x.com", "a@x.com"} << "b@x.com" << QStringList{"b@x.com", "a@x.com"};
    QTest::newRow("letter case makes a different entry")
        << QStringList{"a@x.com"} << "A@x.com" << QStringList{"A@x.com", "a@x.com"};
    QTest::newRow("eleventh drops the oldest")
        << numbered(1, 10) << "new@x.com" << (QStringList{"new@x.com"} + numbered(1, 9));
    QTest::newRow("re-use within ten keeps ten")
        << numbered(1, 10) << "user10@example.com"
        << (QStringList{"user10@example.com"} + numbered(1, 9));
    QTest::newRow("stored duplicates collapse") << QStringList{"a@x.com", "b@x.com", "a@x.com"}
                                                << "a@x.com" << QStringList{"a@x.com", "b@x.com"};
    QTest::newRow("untrimmed text is kept as typed")
        << QStringList{"a@x.com"} << " a@x.com " << QStringList{" a@x.com ", "a@x.com"};
    QTest::newRow("empty text is never stored")
        << QStringList{"a@x.com"} << "" << QStringList{"a@x.com"};
}

void TestAccountLogic::historyWithEntry()
{
    QFETCH(QStringList, history);
    QFETCH(QString, email);
    QFETCH(QStringList, expected);
    QCOMPARE(AccountHistory::withEntry(history, email), expected);
}

void TestAccountLogic::historyRememberRoundTrip_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty store") << QStringList() << "a@x.com" << QStringList{"a@x.com"};
    QTest::newRow("two addresses, the older signs in")
        << QStringList{"b@x.com", "a@x.com"} << "a@x.com" << QStringList{"a@x.com", "b@x.com"};
    // The INI format splits unquoted values at commas; a single entry must survive.
    QTest::newRow("comma inside a single address")
        << QStringList() << "a,b@x.com" << QStringList{"a,b@x.com"};
    QTest::newRow("full history") << numbered(1, 10) << "z@x.com"
                                  << (QStringList{"z@x.com"} + numbered(1, 9));
    QTest::newRow("empty text leaves the store")
        << QStringList{"b@x.com"} << "" << QStringList{"b@x.com"};
}

void TestAccountLogic::historyRememberRoundTrip()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, email);
    QFETCH(QStringList, expected);
    if (!stored.isEmpty()) {
        Preferences preferences;
        preferences.setStringList(QStringLiteral("account_history"), stored);
        preferences.sync();
    }
    QCOMPARE(AccountHistory::remember(email), expected);
    QCOMPARE(AccountHistory::read(), expected);
    // What another reader of the preferences sees, e.g. the next start.
    Preferences fresh;
    QCOMPARE(fresh.getStringList(QStringLiteral("account_history")), expected);
}

void TestAccountLogic::historyReadsFreshBeforeWriting()
{
    // Another sign-in wrote the store after the screen read it: nothing is lost.
    const QStringList atOpening = AccountHistory::read();
    QVERIFY(atOpening.isEmpty());
    Preferences other;
    other.setStringList(QStringLiteral("account_history"), {"other@x.com"});
    other.sync();
    QCOMPARE(AccountHistory::remember(QStringLiteral("me@x.com")),
             (QStringList{"me@x.com", "other@x.com"}));
}

void TestAccountLogic::historyAbsentIsEmpty()
{
    QVERIFY(AccountHistory::read().isEmpty());
}

void TestAccountLogic::emailPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    QTest::newRow("plain") << "demo@zeroziz.com" << true;
    QTest::newRow("surrounding spaces are trimmed") << "  demo@zeroziz.com \t" << true;
    QTest::newRow("dots hyphens underscores digits") << "first.last-2_x@mail-01.example.co" << true;
    QTest::newRow("one-letter top level") << "a@b.c" << true;
    QTest::newRow("underscore in top level") << "a@b.c_d" << true;
    QTest::newRow("no dot after the at sign") << "demo@zeroziz" << false;
    QTest::newRow("ends with a dot") << "demo@zeroziz." << false;
    QTest::newRow("no at sign") << "demo.zeroziz.com" << false;
    QTest::newRow("two at signs") << "a@b@c.com" << false;
    QTest::newRow("nothing before the at sign") << "@zeroziz.com" << false;
    QTest::newRow("plus sign") << "demo+tag@zeroziz.com" << false;
    QTest::newRow("space inside") << "de mo@zeroziz.com" << false;
    QTest::newRow("non-ASCII letter") << "jos\u00e9@example.com" << false;
    QTest::newRow("Chinese characters") << "\u7528\u6237@example.com" << false;
    QTest::newRow("full-width digit") << "user\uff11@example.com" << false;
    QTest::newRow("line break inside") << "a@b.com\nx" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("spaces only") << "   " << false;
}

void TestAccountLogic::emailPattern()
{
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(EmailPattern::matches(text), matches);
}

void TestAccountLogic::codeRequestProblem_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("problem");

    QTest::newRow("empty") << ""
                           << "pleaseEnterEmail";
    QTest::newRow("spaces only") << "   "
                                 << "pleaseEnterEmail";
    QTest::newRow("malformed") << "demo@zeroziz"
                               << "invalidEmailFormat";
    QTest::newRow("well formed with spaces") << " demo@zeroziz.com "
                                             << "";
}

void TestAccountLogic::codeRequestProblem()
{
    QFETCH(QString, email);
    QFETCH(QString, problem);
    QCOMPARE(AccountFormCheck::codeRequestProblem(email), problem);
}

void TestAccountLogic::submitProblem_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("isReset");
    QTest::addColumn<QString>("problem");

    QTest::newRow("all empty: only the address") << ""
                                                 << ""
                                                 << "" << false << "pleaseEnterEmail";
    QTest::newRow("all empty, reset") << ""
                                      << ""
                                      << "" << true << "pleaseEnterEmail";
    QTest::newRow("address of spaces") << "  "
                                       << "secret1"
                                       << "123456" << false << "pleaseEnterEmail";
    QTest::newRow("password missing") << "a@x.com"
                                      << ""
                                      << "" << false << "pleaseEnterPassword";
    QTest::newRow("new password missing") << "a@x.com"
                                          << ""
                                          << "123456" << true << "pleaseEnterNewPassword";
    QTest::newRow("password of spaces") << "a@x.com"
                                        << "   "
                                        << "123456" << false << "pleaseEnterPassword";
    QTest::newRow("code missing") << "a@x.com"
                                  << "secret1"
                                  << "" << false << "pleaseEnterVerificationCode";
    QTest::newRow("code of spaces, reset") << "a@x.com"
                                           << "secret1"
                                           << " \t" << true << "pleaseEnterVerificationCode";
    QTest::newRow("malformed address goes to the cloud") << "not-an-address"
                                                         << "secret1"
                                                         << "123456" << false << "";
    QTest::newRow("complete") << "a@x.com"
                              << "secret1"
                              << "123456" << true << "";
}

void TestAccountLogic::submitProblem()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, code);
    QFETCH(bool, isReset);
    QFETCH(QString, problem);
    QCOMPARE(AccountFormCheck::submitProblem(email, password, code, isReset), problem);
}

void TestAccountLogic::countdownRunsDownToSend()
{
    CodeCountdown countdown;
    countdown.setIntervalMs(5);
    QCOMPARE(countdown.label(), QStringLiteral("Send"));
    QVERIFY(!countdown.isRunning());

    QStringList labels;
    connect(&countdown, &CodeCountdown::labelChanged, this, [&] { labels << countdown.label(); });
    countdown.start();
    QCOMPARE(countdown.seconds(), 60);
    QCOMPARE(countdown.label(), QStringLiteral("60s"));
    QVERIFY(countdown.isRunning());

    QTRY_VERIFY_WITH_TIMEOUT(!countdown.isRunning(), 20000);
    QStringList expected;
    for (int s = 60; s >= 1; --s)
        expected << QStringLiteral("%1s").arg(s);
    expected << QStringLiteral("Send");
    QCOMPARE(labels, expected);
    QCOMPARE(countdown.seconds(), 0);
}

void TestAccountLogic::countdownRestartKeepsOneTicker()
{
    CodeCountdown countdown;
    countdown.setIntervalMs(5);
    QList<int> seen;
    connect(&countdown, &CodeCountdown::secondsChanged, this, [&] { seen << countdown.seconds(); });
    countdown.start();
    QTRY_VERIFY(countdown.seconds() <= 55);
    // A second successful request while the first countdown runs.
    seen.clear();
    countdown.start();
    QCOMPARE(countdown.seconds(), 60);
    QVERIFY(countdown.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!countdown.isRunning(), 20000);
    QList<int> expected;
    for (int s = 60; s >= 0; --s)
        expected << s;
    QCOMPARE(seen, expected);
}

void TestAccountLogic::countdownLabelFollowsLanguage()
{
    CodeCountdown countdown;
    QSignalSpy changed(&countdown, &CodeCountdown::labelChanged);
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(countdown.label(), QStringLiteral("\u53d1\u9001"));
    QVERIFY(changed.count() >= 1);
    countdown.start();
    QCOMPARE(countdown.label(), QStringLiteral("60s"));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    countdown.stop();
}

QTEST_GUILESS_MAIN(TestAccountLogic)
#include "tst_accountlogic.moc"
