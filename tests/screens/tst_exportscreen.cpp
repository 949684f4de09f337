// The export page in the real window, against the emulator: opened from the gallery's bar,
// the camera card and the desktop profile with the cameras it should start with; a template
// refused as it is typed; the first names; an export run to its summary; pause, resume and
// cancel; a file that fails, listed with its reason, and "retry failed".
//
// With ZZ_SCREENSHOT_DIR set, the choices, an export paused halfway and a summary with a
// failure are written there, light and dark, English and Chinese, at 1280×800 and 420×800.
#include "CameraPageTestCase.h"
#include "export/ExportController.h"
#include "l10n/AppLocalizations.h"
#include "theme/ThemeProvider.h"

#include <QAccessible>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

const QString Quiet = QStringLiteral("861234056000105");
const QString Busy = QStringLiteral("861234056000101");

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

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

class TestExportScreen : public CameraPageTestCase {
    Q_OBJECT
private Q_SLOTS:
    void fromTheGalleryToTheSummary();
    void fromTheCardAndTheProfile();
    void aTemplateRefusedAsTyped();
    void pauseResumeCancel();
    void aFailedFileAndRetry();
    void looks();

private:
    QQuickItem *openExport(const QStringList &preselected, QSize size = QSize(1280, 800));
    ExportController *controller() const
    {
        QQuickItem *page = shown(QStringLiteral("exportScreen"));
        return page ? page->findChild<ExportController *>() : nullptr;
    }
    bool checked(const QString &imei) const
    {
        QQuickItem *box = shown(QStringLiteral("cameraBox_") + imei);
        return box && box->property("checked").toBool();
    }
    // Points the page at a folder of this case and waits for the preview.
    bool prepare(const QString &name);
    // The page's item of that name scrolled into view; null when there is none.
    QQuickItem *reveal(const QString &name);
    QString fileOf(const QString &imei, int index);

    QTemporaryDir m_root;
    QString m_folder;
};

QQuickItem *TestExportScreen::openExport(const QStringList &preselected, QSize size)
{
    if (!openSignedIn(size))
        return nullptr;
    if (!m_driver.openPage(QStringLiteral("ExportScreen"), {{"preselected", preselected}}))
        return nullptr;
    return waitForPage(QStringLiteral("exportScreen"));
}

QQuickItem *TestExportScreen::reveal(const QString &name)
{
    QQuickItem *found = shown(name);
    QQuickItem *scroll = shown(QStringLiteral("exportScroll"));
    if (!found || !scroll)
        return found;
    auto *content = scroll->property("contentItem").value<QQuickItem *>();
    const qreal top = found->mapToItem(content, QPointF(0, 0)).y();
    const qreal room = scroll->property("contentHeight").toReal() - scroll->height();
    scroll->setProperty("contentY", qBound(0.0, top - scroll->height() / 3, qMax(0.0, room)));
    m_driver.settle();
    return found;
}

bool TestExportScreen::prepare(const QString &name)
{
    m_folder = m_root.filePath(name);
    QQuickItem *field = reveal(QStringLiteral("destinationField"));
    if (!field || !m_driver.fill(field, m_folder))
        return false;
    return QTest::qWaitFor(
        [this] { return controller()->destination() == m_folder && !controller()->isPreviewing(); },
        15000);
}

QString TestExportScreen::fileOf(const QString &imei, int index)
{
    const QString token = m_driver.emulator().signIn(DemoEmail, DemoPassword);
    QUrlQuery query;
    query.addQueryItem("imei", imei);
    query.addQueryItem("pageNum", "1");
    query.addQueryItem("pageSize", "60");
    query.addQueryItem("orderByColumn", "capture_time");
    query.addQueryItem("isAsc", "desc");
    const QJsonArray rows =
        m_driver.emulator()
            .api("GET", "/apiAppMedia/listSDMedias?" + query.toString(), {}, token)
            .json()
            .value("rows")
            .toArray();
    return QUrl(rows.at(index)["filePath"].toString()).path();
}

void TestExportScreen::fromTheGalleryToTheSummary()
{
    QVERIFY(openSignedIn(QSize(1280, 800)));
    QVERIFY(m_driver.openPage(QStringLiteral("GalleryScreen"),
                              {{"imei", Quiet}, {"cameraName", "Fire Tower"}}));
    QQuickItem *button = shown(QStringLiteral("exportButton"));
    QVERIFY(button);
    QCOMPARE(accessibleName(button), QStringLiteral("Export…"));
    QVERIFY(m_driver.click(button));
    QVERIFY(waitForPage(QStringLiteral("exportScreen")));
    // Only the gallery's camera is chosen.
    QTRY_VERIFY(controller() && controller()->chosenCount() == 1);
    QVERIFY(checked(Quiet));
    QVERIFY(!checked(Busy));
    QVERIFY(!shown(QStringLiteral("allCamerasBox"))->property("checked").toBool());
    QVERIFY(prepare(QStringLiteral("gallery")));

    // The first three names, as the default template makes them.
    QTRY_COMPARE(controller()->previewNames().size(), 3);
    QQuickItem *preview = reveal(QStringLiteral("previewCard"));
    QList<QQuickItem *> names;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *under) {
        for (QQuickItem *child : under->childItems()) {
            if (child->objectName() == QLatin1String("previewName") && child->isVisible())
                names.append(child);
            collect(child);
        }
    };
    collect(preview);
    QCOMPARE(names.size(), 3);
    QVERIFY(textOf(names.first()).startsWith(QStringLiteral("Fire Tower/2026-12-23/")));

    QQuickItem *start = shown(QStringLiteral("startExportButton"));
    QCOMPARE(accessibleName(start), QStringLiteral("Start Export"));
    QVERIFY(m_driver.click(start));
    QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("exportSummary")), 60000);
    QVERIFY(!shown(QStringLiteral("exportChoices")));
    QCOMPARE(textOf(shown(QStringLiteral("summaryTitle"))), QStringLiteral("Export finished"));
    QCOMPARE(textOf(shown(QStringLiteral("doneCount"))), QStringLiteral("Done: 35"));
    QCOMPARE(textOf(shown(QStringLiteral("failedCount"))), QStringLiteral("Failed: 0"));
    QVERIFY(!shown(QStringLiteral("retryFailedButton")));
    QVERIFY(waitForMessage(QStringLiteral("Export finished")));
    QCOMPARE(filesUnder(m_folder), 35);

    // A new export with the same choices: everything is there already. The message is let go
    // first: it lies over the start button, as it would for a user until it goes.
    m_driver.clearSnacks();
    QVERIFY(m_driver.click(shown(QStringLiteral("newExportButton"))));
    QTRY_VERIFY(shown(QStringLiteral("exportChoices")));
    QVERIFY(checked(Quiet));
    QVERIFY(m_driver.click(shown(QStringLiteral("startExportButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("exportSummary")), 60000);
    QCOMPARE(textOf(shown(QStringLiteral("skippedCount"))), QStringLiteral("Already there: 35"));
    QCOMPARE(textOf(shown(QStringLiteral("doneCount"))), QStringLiteral("Done: 0"));
}

void TestExportScreen::fromTheCardAndTheProfile()
{
    QVERIFY(openSignedIn(QSize(1280, 800)));
    QVERIFY(m_driver.click(shown(QStringLiteral("nav:cameraList"))));
    QTRY_VERIFY(row(Busy));
    QVERIFY(m_driver.click(row(Busy)));
    QTRY_VERIFY(shown(QStringLiteral("cameraCardExport")));
    QCOMPARE(accessibleName(shown(QStringLiteral("cameraCardExport"))), QStringLiteral("Export…"));
    QVERIFY(m_driver.click(shown(QStringLiteral("cameraCardExport"))));
    QVERIFY(waitForPage(QStringLiteral("exportScreen")));
    QTRY_VERIFY(controller() && controller()->chosenCount() == 1);
    QVERIFY(checked(Busy));
    QVERIFY(m_driver.click(shown(QStringLiteral("backButton"))));
    QTRY_VERIFY(!shown(QStringLiteral("exportScreen")));

    // The profile exports every camera.
    QVERIFY(m_driver.click(shown(QStringLiteral("nav:profile"))));
    QTRY_VERIFY(shown(QStringLiteral("exportAllTile")));
    QVERIFY(m_driver.click(shown(QStringLiteral("exportAllTile"))));
    QVERIFY(waitForPage(QStringLiteral("exportScreen")));
    QTRY_VERIFY(controller() && controller()->allChosen());
    QVERIFY(shown(QStringLiteral("allCamerasBox"))->property("checked").toBool());
    // The camera boxes follow the controller: none, then one.
    QVERIFY(m_driver.click(shown(QStringLiteral("allCamerasBox"))));
    QCOMPARE(controller()->chosenCount(), 0);
    QVERIFY(!checked(Busy));
    QCOMPARE(textOf(shown(QStringLiteral("exportProblem"))),
             QStringLiteral("Choose at least one camera"));
    QVERIFY(!shown(QStringLiteral("startExportButton"))->isEnabled());
    QVERIFY(m_driver.click(reveal(QStringLiteral("cameraBox_") + Quiet)));
    QVERIFY(checked(Quiet));
    QCOMPARE(controller()->chosenCount(), 1);
    QVERIFY(shown(QStringLiteral("startExportButton"))->isEnabled());
}

void TestExportScreen::aTemplateRefusedAsTyped()
{
    QVERIFY(openExport({Quiet}));
    QVERIFY(prepare(QStringLiteral("template")));
    QQuickItem *field = reveal(QStringLiteral("templateField"));
    QCOMPARE(accessibleName(field), QStringLiteral("File Names"));
    QVERIFY(m_driver.fill(field, QStringLiteral("../{camera}/{id}")));
    QTRY_COMPARE(textOf(shown(QStringLiteral("exportProblem"))),
                 QStringLiteral("The name template may not use \".\" or \"..\" as a folder"));
    QVERIFY(!shown(QStringLiteral("startExportButton"))->isEnabled());
    QVERIFY(m_driver.fill(field, QStringLiteral("{camera}/{where}.{ext}")));
    QTRY_COMPARE(textOf(shown(QStringLiteral("exportProblem"))),
                 QStringLiteral("The name template has an unknown field: {where}"));
    QVERIFY(m_driver.fill(reveal(QStringLiteral("fromField")), QStringLiteral("2026-13-01")));
    QVERIFY(
        m_driver.fill(reveal(QStringLiteral("templateField")), QStringLiteral("{imei}/{name}")));
    QTRY_COMPARE(textOf(shown(QStringLiteral("exportProblem"))),
                 QStringLiteral("Write the days as YYYY-MM-DD"));
    QVERIFY(m_driver.fill(reveal(QStringLiteral("fromField")), QStringLiteral("2026-12-22")));
    QTRY_VERIFY(!shown(QStringLiteral("exportProblem")));
    QVERIFY(shown(QStringLiteral("startExportButton"))->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!controller()->previewNames().isEmpty(), 15000);
    QVERIFY(controller()->previewNames().first().startsWith(Quiet + "/"));
}

void TestExportScreen::pauseResumeCancel()
{
    QVERIFY(openExport({Busy}));
    QVERIFY(m_driver.fill(shown(QStringLiteral("fromField")), QStringLiteral("2026-12-18")));
    QVERIFY(prepare(QStringLiteral("pause")));
    controller()->setJobs(1);
    QVERIFY(m_driver.click(shown(QStringLiteral("startExportButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("exportProgress")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(controller()->filesDone() >= 2, 30000);
    QQuickItem *pause = shown(QStringLiteral("pauseButton"));
    QCOMPARE(accessibleName(pause), QStringLiteral("Pause"));
    QVERIFY(m_driver.click(pause));
    QTRY_VERIFY(controller()->isPaused());
    QCOMPARE(textOf(shown(QStringLiteral("timeLeftText"))), QStringLiteral("Paused"));
    QCOMPARE(accessibleName(pause), QStringLiteral("Resume"));
    QTRY_VERIFY(controller()->currentFiles().isEmpty());
    QVERIFY(textOf(shown(QStringLiteral("filesText"))).startsWith(QStringLiteral("Files: ")));
    QVERIFY(m_driver.click(pause));
    QTRY_VERIFY(controller()->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(controller()->filesDone() >= 4, 30000);
    QVERIFY(m_driver.click(shown(QStringLiteral("cancelExportButton"))));
    QTRY_VERIFY(shown(QStringLiteral("exportSummary")));
    QCOMPARE(textOf(shown(QStringLiteral("summaryTitle"))), QStringLiteral("Export cancelled"));
    QCOMPARE(filesUnder(m_folder), controller()->filesDone());
}

void TestExportScreen::aFailedFileAndRetry()
{
    QVERIFY(openExport({Quiet}));
    QVERIFY(prepare(QStringLiteral("failed")));
    QVERIFY(m_driver.emulator().setFault({{"path", fileOf(Quiet, 1)}, {"status", 404}}));
    QVERIFY(m_driver.click(shown(QStringLiteral("startExportButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("exportSummary")), 60000);
    QCOMPARE(textOf(shown(QStringLiteral("failedCount"))), QStringLiteral("Failed: 1"));
    QVERIFY(waitForMessage(QStringLiteral("Failed: 1")));
    QQuickItem *list = shown(QStringLiteral("failureList"));
    QVERIFY(list);
    QCOMPARE(controller()->failures().size(), 1);
    QCOMPARE(controller()->failures().first().toMap().value("reason").toString(),
             QStringLiteral("The cloud answered with HTTP status 404"));
    m_driver.emulator().clearFaults();
    QVERIFY(m_driver.click(shown(QStringLiteral("retryFailedButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(controller()->hasEnded() && controller()->filesFailed() == 0, 30000);
    QCOMPARE(textOf(shown(QStringLiteral("failedCount"))), QStringLiteral("Failed: 0"));
    QCOMPARE(filesUnder(m_folder), 35);
}

void TestExportScreen::looks()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set");
    for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
        QVERIFY(forEachLook(
            [this, size] { return openExport({Busy}, size) != nullptr; },
            [this](const QString &suffix) {
                QVERIFY(m_driver.fill(shown(QStringLiteral("fromField")),
                                      QStringLiteral("2026-12-21")));
                QVERIFY(prepare(QStringLiteral("looks") + suffix));
                QTRY_COMPARE_WITH_TIMEOUT(controller()->previewNames().size(), 3, 15000);
                shown(QStringLiteral("exportScroll"))->setProperty("contentY", 0);
                shoot(QStringLiteral("export-choices") + suffix);
                reveal(QStringLiteral("previewCard"));
                shoot(QStringLiteral("export-preview") + suffix);
                QVERIFY(m_driver.emulator().setFault({{"path", fileOf(Busy, 2)}, {"status", 404}}));
                controller()->setJobs(1);
                controller()->start();
                QTRY_VERIFY_WITH_TIMEOUT(controller()->filesDone() >= 5, 30000);
                controller()->pause();
                QTRY_VERIFY(controller()->currentFiles().isEmpty());
                shoot(QStringLiteral("export-paused") + suffix);
                controller()->resume();
                QTRY_VERIFY_WITH_TIMEOUT(controller()->hasEnded(), 60000);
                shoot(QStringLiteral("export-summary") + suffix);
                m_driver.emulator().clearFaults();
            }));
    }
}

QTEST_MAIN(TestExportScreen)
#include "tst_exportscreen.moc"
