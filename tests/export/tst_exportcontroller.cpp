// The export page's controller against the emulator: the cameras to choose from, a camera
// chosen by the page that opened it, what is wrong with the choices as they are typed, the
// first three names, and the export with its figures and messages: paused with the cloud's
// reason, resumed, left halfway and started again with the same choices.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "export/ExportController.h"
#include "export/MediaExport.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"

#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Demo = QStringLiteral("demo@zeroziz.com");
const QString Quiet = QStringLiteral("861234056000105");
const QString Busy = QStringLiteral("861234056000101");
const QString ListPath = QStringLiteral("/apiAppMedia/listSDMedias");

int filesUnder(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

QStringList textsOf(const QSignalSpy &messages)
{
    QStringList texts;
    for (const QList<QVariant> &message : messages)
        texts.append(message.at(0).toString() + QLatin1Char('|') + message.at(1).toString());
    return texts;
}

} // namespace

class TestExportController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void choosingCameras();
    void problemsAsTyped_data();
    void problemsAsTyped();
    void previewOfTheFirstNames();
    void exportWithFiguresAndMessages();
    void pausedByTheCloudThenResumed();
    void leftHalfwayThenStartedAgain();

private:
    std::unique_ptr<ExportController> make();

    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    QTemporaryDir m_root;
    std::unique_ptr<CameraProvider> m_cameras;
    QString m_destination;
};

void TestExportController::initTestCase()
{
    QVERIFY(m_root.isValid());
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("exportcontroller-test"), &error),
             qPrintable(error));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestExportController::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(TestSession::storeToken(m_emulator.signIn(Demo, QStringLiteral("Demo1234"))));
    m_cameras = std::make_unique<CameraProvider>(nullptr);
    QSignalSpy loaded(m_cameras.get(), &CameraProvider::camerasChanged);
    m_cameras->fetchCameras();
    QTRY_VERIFY_WITH_TIMEOUT(!m_cameras->cameras().isEmpty(), 15000);
    m_destination = m_root.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                                    QString::fromLatin1(QTest::currentDataTag()));
}

std::unique_ptr<ExportController> TestExportController::make()
{
    auto controller = std::make_unique<ExportController>();
    controller->setJournalFolder(m_root.filePath(QStringLiteral("journals")));
    controller->setRetryDelayMs(10);
    controller->setPreviewDelayMs(0);
    controller->setCameras(m_cameras.get());
    controller->setDestination(m_destination);
    return controller;
}

void TestExportController::choosingCameras()
{
    auto controller = make();
    const QVariantList choices = controller->cameraChoices();
    QCOMPARE(choices.size(), m_cameras->cameras().size());
    // Every camera, in the list's order, and chosen until told otherwise.
    QCOMPARE(choices.first().toMap().value("imei").toString(), Busy);
    QCOMPARE(choices.first().toMap().value("name").toString(), QStringLiteral("Ridge Trail North"));
    QVERIFY(controller->allChosen());
    // The camera without a name shows its IMEI.
    bool unnamed = false;
    for (const QVariant &choice : choices) {
        if (choice.toMap().value("imei") == QStringLiteral("861234056000107"))
            unnamed = choice.toMap().value("name") == QStringLiteral("861234056000107");
    }
    QVERIFY(unnamed);

    controller->preselect({Quiet});
    QCOMPARE(controller->chosenCount(), 1);
    QVERIFY(!controller->allChosen());
    controller->setChosen(Busy, true);
    QCOMPARE(controller->chosenCount(), 2);
    controller->chooseAll(false);
    QCOMPARE(controller->chosenCount(), 0);
    QCOMPARE(controller->problem(), QStringLiteral("Choose at least one camera"));
    controller->chooseAll(true);
    QVERIFY(controller->allChosen());
    QCOMPARE(controller->problem(), QString());

    // A reload keeps the choice.
    controller->preselect({Quiet});
    QSignalSpy reloaded(m_cameras.get(), &CameraProvider::camerasChanged);
    m_cameras->fetchCameras();
    QTRY_VERIFY_WITH_TIMEOUT(!reloaded.isEmpty(), 15000);
    QCOMPARE(controller->chosenCount(), 1);
    QCOMPARE(controller->jobs(), 4);
    controller->setJobs(9);
    QCOMPARE(controller->jobs(), 4);
    controller->setJobs(0);
    QCOMPARE(controller->jobs(), 1);
}

void TestExportController::problemsAsTyped_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("nameTemplate");
    QTest::addColumn<QString>("problem");

    QTest::newRow("all well") << "2026-12-17"
                              << "2026-12-23"
                              << "{camera}/{id}.{ext}"
                              << "";
    QTest::newRow("open ends") << ""
                               << ""
                               << "{id}"
                               << "";
    QTest::newRow("a day half typed") << "2026-12"
                                      << ""
                                      << "{id}"
                                      << "Write the days as YYYY-MM-DD";
    QTest::newRow("no such day") << ""
                                 << "2026-02-30"
                                 << "{id}"
                                 << "Write the days as YYYY-MM-DD";
    QTest::newRow("reversed") << "2026-12-23"
                              << "2026-12-01"
                              << "{id}"
                              << "The first day comes after the last day";
    QTest::newRow("a template that climbs") << ""
                                            << ""
                                            << "../{id}"
                                            << "The name template may not use \".\" or \"..\" as "
                                               "a folder";
    QTest::newRow("an unknown field") << ""
                                      << ""
                                      << "{camera}/{where}"
                                      << "The name template has an unknown field: {where}";
}

void TestExportController::problemsAsTyped()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, nameTemplate);
    QFETCH(QString, problem);
    auto controller = make();
    controller->setFromText(from);
    controller->setToText(to);
    controller->setNameTemplate(nameTemplate);
    QCOMPARE(controller->problem(), problem);
    // A choice that cannot start does not start, and says why.
    QSignalSpy messages(controller.get(), &PageController::message);
    m_emulator.clearRequests();
    controller->start();
    if (!problem.isEmpty()) {
        QCOMPARE(textsOf(messages), QStringList{problem + "|error"});
        QVERIFY(!controller->isRunning());
        QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);
    } else {
        QVERIFY(controller->isRunning());
        controller->cancel();
    }
}

void TestExportController::previewOfTheFirstNames()
{
    auto controller = make();
    controller->preselect({Busy});
    controller->setFromText(QStringLiteral("2026-12-22"));
    QTRY_VERIFY_WITH_TIMEOUT(!controller->isPreviewing(), 15000);
    const QStringList names = controller->previewNames();
    QCOMPARE(names.size(), 3);
    QCOMPARE(names.first(), QStringLiteral("Ridge Trail North/2026-12-23/214012_3210.mp4"));
    QVERIFY(names.at(1).startsWith("Ridge Trail North/2026-12-23/") &&
            names.at(1).endsWith("_3209.jpg"));
    QVERIFY(names.at(2).endsWith("_3208.jpg"));
    // Another template, other names; nothing is written meanwhile.
    controller->setNameTemplate(QStringLiteral("{imei}/{name}"));
    QVERIFY(controller->isPreviewing());
    QTRY_VERIFY_WITH_TIMEOUT(!controller->isPreviewing(), 15000);
    QCOMPARE(controller->previewNames().first(), Busy + "/MOV_0010.MP4");
    QCOMPARE(controller->previewNames().size(), 3);
    QVERIFY(!QFileInfo::exists(m_destination));

    // Days that hold nothing: no names, no error.
    controller->setFromText(QStringLiteral("2030-01-01"));
    QTRY_VERIFY_WITH_TIMEOUT(!controller->isPreviewing(), 15000);
    QVERIFY(controller->previewNames().isEmpty());
    QCOMPARE(controller->previewError(), QString());

    // A cloud that keeps failing: the reason instead.
    QVERIFY(m_emulator.setFault({{"path", ListPath}, {"status", 502}}));
    controller->setFromText(QStringLiteral("2026-12-01"));
    QTRY_VERIFY_WITH_TIMEOUT(!controller->previewError().isEmpty(), 15000);
    QVERIFY(!controller->isPreviewing());
    m_emulator.clearFaults();
}

void TestExportController::exportWithFiguresAndMessages()
{
    auto controller = make();
    controller->preselect({Quiet});
    QSignalSpy messages(controller.get(), &PageController::message);
    controller->start();
    QVERIFY(controller->isRunning());
    QVERIFY(controller->isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(controller->hasEnded(), 30000);
    QVERIFY(!controller->isBusy());
    QVERIFY(!controller->wasCancelled());
    QCOMPARE(controller->filesDone(), 35);
    QCOMPARE(controller->filesTotal(), 35);
    QCOMPARE(controller->filesText(), QStringLiteral("35 / 35"));
    QCOMPARE(controller->fraction(), 1.0);
    QVERIFY2(controller->bytesText().contains(" / ") && !controller->bytesText().contains("~"),
             qPrintable(controller->bytesText()));
    QVERIFY(controller->currentFiles().isEmpty());
    QCOMPARE(textsOf(messages), QStringList{"Export finished|success"});
    QCOMPARE(filesUnder(m_destination), 35);
    QCOMPARE(controller->folderUrl(), QUrl::fromLocalFile(m_destination));

    // Back to the choices: the figures start again, the choices stay.
    controller->backToChoices();
    QVERIFY(!controller->hasEnded());
    QCOMPARE(controller->filesTotal(), 0);
    QCOMPARE(controller->chosenCount(), 1);
    // The same export again: everything is there.
    controller->start();
    QTRY_VERIFY_WITH_TIMEOUT(controller->hasEnded(), 30000);
    QCOMPARE(controller->filesSkipped(), 35);
    QCOMPARE(controller->filesDone(), 0);
}

void TestExportController::pausedByTheCloudThenResumed()
{
    auto controller = make();
    controller->preselect({Quiet});
    // The preview's own walk is over before the cloud starts failing.
    QTRY_VERIFY_WITH_TIMEOUT(!controller->isPreviewing(), 15000);
    QVERIFY(m_emulator.setFault({{"path", ListPath}, {"status", 500}, {"count", 4}}));
    QSignalSpy messages(controller.get(), &PageController::message);
    controller->start();
    QTRY_VERIFY_WITH_TIMEOUT(controller->isPaused(), 15000);
    QVERIFY(controller->pauseReason().startsWith("The export paused: the cloud did not list"));
    QCOMPARE(textsOf(messages), QStringList{controller->pauseReason() + "|error"});
    QVERIFY(controller->isBusy());
    controller->resume();
    QTRY_VERIFY_WITH_TIMEOUT(controller->hasEnded(), 30000);
    QCOMPARE(controller->filesDone(), 35);
    QCOMPARE(controller->pauseReason(), QString());
}

void TestExportController::leftHalfwayThenStartedAgain()
{
    auto first = make();
    first->preselect({Busy});
    first->setFromText(QStringLiteral("2026-12-20"));
    first->setJobs(1);
    first->start();
    QTRY_VERIFY_WITH_TIMEOUT(first->filesDone() >= 5, 30000);
    const int done = first->filesDone();
    first->leave();
    QVERIFY(first->wasCancelled());
    const int there = filesUnder(m_destination);
    QVERIFY(there >= done);
    first.reset();

    auto again = make();
    again->preselect({Busy});
    again->setFromText(QStringLiteral("2026-12-20"));
    again->start();
    QTRY_VERIFY_WITH_TIMEOUT(again->hasEnded(), 30000);
    QCOMPARE(again->filesSkipped(), there);
    QCOMPARE(again->filesDone() + again->filesSkipped(), again->filesTotal());
    QCOMPARE(filesUnder(m_destination), again->filesTotal());
}

QTEST_GUILESS_MAIN(TestExportController)
#include "tst_exportcontroller.moc"
