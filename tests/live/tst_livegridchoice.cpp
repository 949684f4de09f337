// Choosing the live grid's cameras from the demo account's list: only cameras with a live
// view, the online ones first by default, the panel's camera first when given, never more
// than the grid holds.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "live/LiveGridChoice.h"
#include "providers/CameraProvider.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QStringList chosenOf(const LiveGridChoice &choice)
{
    QStringList imeis;
    for (const QVariant &record : choice.chosenCameras())
        imeis.append(record.toMap().value("bindImei").toString().right(3));
    return imeis;
}

} // namespace

class TestLiveGridChoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void theChoice();

private:
    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
};

void TestLiveGridChoice::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("livegridchoice-test"), &error),
             qPrintable(error));
    QVERIFY(TestSession::storeToken(
        m_emulator.signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"))));
}

void TestLiveGridChoice::theChoice()
{
    CameraProvider cameras(nullptr);
    cameras.fetchCameras();
    QTRY_VERIFY_WITH_TIMEOUT(!cameras.cameras().isEmpty(), 15000);

    LiveGridChoice choice;
    choice.setCameras(&cameras);
    // Every camera but the Q530 has a live view; the first four online ones are chosen.
    const QVariantList choices = choice.choices();
    QCOMPARE(choices.size(), cameras.cameras().size() - 1);
    for (const QVariant &entry : choices)
        QVERIFY(entry.toMap().value("imei") != QStringLiteral("861234056000104"));
    QCOMPARE(chosenOf(choice), (QStringList{"101", "102", "105", "106"}));
    QVERIFY(choice.isFull());

    // The panel's camera first, even offline; the rest fill up.
    choice.preselect({QStringLiteral("861234056000103")});
    QCOMPARE(chosenOf(choice), (QStringList{"101", "102", "103", "105"}));
    QCOMPARE(choice.toggle(QStringLiteral("861234056000109")), false);
    QVERIFY(choice.toggle(QStringLiteral("861234056000101")));
    QVERIFY(choice.toggle(QStringLiteral("861234056000109")));
    QCOMPARE(chosenOf(choice), (QStringList{"102", "103", "105", "109"}));
    // No camera without live view, nor one that is not in the list.
    QVERIFY(choice.toggle(QStringLiteral("861234056000102")));
    QVERIFY(!choice.toggle(QStringLiteral("861234056000104")));
    QVERIFY(!choice.toggle(QStringLiteral("000000000000000")));

    // A smaller grid keeps the first chosen; a larger one, chosen by hand, does not grow.
    choice.setGridSize(2);
    QCOMPARE(choice.gridSize(), 2);
    QCOMPARE(chosenOf(choice), (QStringList{"103", "105"}));
    choice.setGridSize(9);
    QCOMPARE(choice.chosenCount(), 2);
    QVERIFY(!choice.isFull());
    // Untouched, a larger grid fills up with the online cameras.
    choice.preselect({});
    choice.setGridSize(9);
    QCOMPARE(chosenOf(choice),
             (QStringList{"101", "102", "105", "106", "107", "109", "111", "112"}));
}

QTEST_GUILESS_MAIN(TestLiveGridChoice)
#include "tst_livegridchoice.moc"
