// `zeroziz-cli export` as a user or a script runs it, against the emulator: the names of a dry
// run and the same tree without it, a second run that fetches nothing, one line per file with
// --verbose, progress only on a terminal, a run killed halfway and run again, a file that
// fails (exit 1, listed with its reason), a full disk (a file-size limit), and the usage
// errors, refused before anything is fetched.
#include "EmulatorProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QUuid>
#include <QtTest>

namespace {

const QString Quiet = QStringLiteral("861234056000105");
const QString Busy = QStringLiteral("861234056000101");
const QString ListPath = QStringLiteral("/apiAppMedia/listSDMedias");

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

QStringList treeOf(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QStringList linesOf(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestCliExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dryRunNamesAreTheTree();
    void verboseAndProgress();
    void killedHalfwayThenRunAgain();
    void aFailedFileIsListed();
    void aFullDiskStops();
    void usageErrors_data();
    void usageErrors();
    void unknownCamera();

private:
    QProcessEnvironment environment() const;
    Run cli(const QStringList &arguments);
    // The command line run by bash (for a file-size limit, a terminal).
    Run shell(const QString &script);
    QString dest(const QString &name) const { return m_root.filePath(name); }

    EmulatorProcess m_emulator;
    QByteArray m_service;
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    QTemporaryDir m_root;
};

QProcessEnvironment TestCliExport::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEROZIZ_KEYCHAIN_SERVICE", QString::fromUtf8(m_service));
    environment.insert("XDG_CONFIG_HOME", m_config.path());
    // The journals: the other test programs of a run share the session's data folder.
    environment.insert("XDG_DATA_HOME", m_data.path());
    environment.insert("QT_LOGGING_RULES", "zeroziz.*.debug=false");
    environment.insert("ZEROZIZ_API_BASE_URL", m_emulator.baseUrl());
    environment.insert("ZEROZIZ_CA_FILE", m_emulator.caFile());
    environment.insert("ZZ_CLI", QStringLiteral(ZZ_CLI_PATH));
    return environment;
}

Run TestCliExport::cli(const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(ZZ_CLI_PATH), arguments);
    Run run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

Run TestCliExport::shell(const QString &script)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    Run run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void TestCliExport::initTestCase()
{
    QVERIFY(m_config.isValid() && m_data.isValid() && m_root.isValid());
    m_service =
        "zeroziz-cliexport-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
    QString error;
    QVERIFY2(m_emulator.start(&error), qPrintable(error));
    QCOMPARE(cli({"login", "demo@zeroziz.com", "Demo1234"}).exitCode, 0);
}

void TestCliExport::init()
{
    m_emulator.clearFaults();
    m_emulator.clearRequests();
}

void TestCliExport::cleanupTestCase()
{
    cli({"logout"});
    m_emulator.stop();
}

void TestCliExport::dryRunNamesAreTheTree()
{
    const QString folder = dest("dry");
    const QStringList common = {"export", "--camera", Busy, "--from", "2026-12-17",
                                "--to",   "2026-12-23", "--dest", folder};
    const Run dry = cli(QStringList{common} << "--dry-run");
    QCOMPARE(dry.exitCode, 0);
    QVERIFY2(dry.err.isEmpty(), qPrintable(dry.err));
    QStringList names = linesOf(dry.out);
    // A week of the busy camera, by the default template.
    QVERIFY(names.size() > 120);
    QCOMPARE(names.first(), QStringLiteral("Ridge Trail North/2026-12-23/214012_3210.mp4"));
    for (const QString &name : names)
        QVERIFY2(name.startsWith("Ridge Trail North/2026-12-"), qPrintable(name));
    QVERIFY(!QFileInfo::exists(folder));

    const Run run = cli(common);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    // Not a terminal: no progress, only the summary.
    QCOMPARE(linesOf(run.err),
             QStringList{QStringLiteral("%1 done, 0 already there, 0 failed, in %2")
                             .arg(names.size())
                             .arg(folder)});
    names.sort();
    QCOMPARE(treeOf(folder), names);

    // Again: nothing more to fetch.
    const Run again = cli(common);
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.err.startsWith(QStringLiteral("0 done, %1 already there").arg(names.size())),
             qPrintable(again.err));
    QCOMPARE(treeOf(folder), names);
}

void TestCliExport::verboseAndProgress()
{
    const QString folder = dest("verbose");
    const Run run = cli({"export", "--camera", Quiet, "--kind", "video", "--template",
                         "{imei}/{name}", "--jobs", "2", "--dest", folder, "--verbose"});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = linesOf(run.out);
    const QStringList tree = treeOf(folder);
    QCOMPARE(lines.size(), tree.size());
    QVERIFY(!tree.isEmpty());
    for (const QString &line : lines) {
        QVERIFY2(line.startsWith("done " + Quiet + "/MOV_") && line.endsWith(".MP4"),
                 qPrintable(line));
        QVERIFY(tree.contains(line.mid(5)));
    }

    // On a terminal, standard error shows the progress line, rewritten in place.
    QDir(folder).removeRecursively();
    const Run shown = shell(QStringLiteral("script -qefc '\"$ZZ_CLI\" export --camera %1 "
                                           "--dest %2' /dev/null")
                                .arg(Quiet, folder));
    QCOMPARE(shown.exitCode, 0);
    QVERIFY2(shown.out.contains("\r\x1b[K") && shown.out.contains(" files, "),
             qPrintable(shown.out.toUtf8().toHex(' ')));
    QVERIFY(shown.out.contains(QStringLiteral(" done, 0 already there, 0 failed, in ")));
}

void TestCliExport::killedHalfwayThenRunAgain()
{
    // Slow files in the middle keep the run going while it is killed.
    const QString folder = dest("killed");
    const QStringList command = {"export", "--camera", Quiet, "--dest", folder, "--jobs", "1"};
    const Run dry = cli(QStringList{command} << "--dry-run");
    QCOMPARE(dry.exitCode, 0);
    const QStringList names = linesOf(dry.out);
    QVERIFY(names.size() > 20);
    // The emulator's answers of the planned files, in the plan's order, to find their addresses.
    QUrlQuery query;
    query.addQueryItem("imei", Quiet);
    query.addQueryItem("pageNum", "1");
    query.addQueryItem("pageSize", "60");
    query.addQueryItem("orderByColumn", "capture_time");
    query.addQueryItem("isAsc", "desc");
    const QString token = m_emulator.signIn("demo@zeroziz.com", "Demo1234");
    const QJsonArray rows = m_emulator.api("GET", ListPath + "?" + query.toString(), {}, token)
                                .json()
                                .value("rows")
                                .toArray();
    QCOMPARE(rows.size(), names.size());
    for (int i = 10; i < 16; ++i)
        QVERIFY(m_emulator.setFault(
            {{"path", QUrl(rows.at(i)["filePath"].toString()).path()}, {"delayMs", 800}}));

    QProcess first;
    first.setProcessEnvironment(environment());
    first.start(QStringLiteral(ZZ_CLI_PATH), command);
    QTRY_VERIFY_WITH_TIMEOUT(treeOf(folder).size() >= 11, 60000);
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    const QStringList before = treeOf(folder);
    QVERIFY(before.size() < names.size());
    // Whatever was cut off, every file there is whole.
    for (const QString &path : before) {
        const int row = int(names.indexOf(path));
        QVERIFY2(row >= 0, qPrintable(path));
        QCOMPARE(QFileInfo(QDir(folder).filePath(path)).size(),
                 qint64(m_emulator.get(QUrl(rows.at(row)["filePath"].toString())).body.size()));
    }

    m_emulator.clearFaults();
    const Run again = cli(QStringList{command} << "--verbose");
    QCOMPARE(again.exitCode, 0);
    QStringList done;
    QStringList skipped;
    for (const QString &line : linesOf(again.out)) {
        if (line.startsWith("done "))
            done.append(line.mid(5));
        else if (line.startsWith("skipped "))
            skipped.append(line.mid(8));
        else
            QFAIL(qPrintable(line));
    }
    skipped.sort();
    QCOMPARE(skipped, before);
    QCOMPARE(done.size() + skipped.size(), names.size());
    QStringList all = names;
    all.sort();
    QCOMPARE(treeOf(folder), all);
}

void TestCliExport::aFailedFileIsListed()
{
    const QString folder = dest("failed");
    const QStringList command = {"export", "--camera", Quiet, "--dest", folder};
    const QStringList names = linesOf(cli(QStringList{command} << "--dry-run").out);
    QVERIFY(names.size() > 3);
    QUrlQuery query;
    query.addQueryItem("imei", Quiet);
    query.addQueryItem("pageNum", "1");
    query.addQueryItem("pageSize", "60");
    query.addQueryItem("orderByColumn", "capture_time");
    query.addQueryItem("isAsc", "desc");
    const QString token = m_emulator.signIn("demo@zeroziz.com", "Demo1234");
    const QJsonArray rows = m_emulator.api("GET", ListPath + "?" + query.toString(), {}, token)
                                .json()
                                .value("rows")
                                .toArray();
    QVERIFY(m_emulator.setFault(
        {{"path", QUrl(rows.at(3)["filePath"].toString()).path()}, {"status", 404}}));

    const Run run = cli(command);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(linesOf(run.err),
             (QStringList{QStringLiteral("failed: %1: The cloud answered with HTTP status 404")
                              .arg(names.at(3)),
                          QStringLiteral("%1 done, 0 already there, 1 failed, in %2")
                              .arg(names.size() - 1)
                              .arg(folder)}));
    QVERIFY(!treeOf(folder).contains(names.at(3)));

    // Run again once the store serves it: only that one is fetched.
    m_emulator.clearFaults();
    const Run again = cli(command);
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.err.startsWith(
                 QStringLiteral("1 done, %1 already there, 0 failed").arg(names.size() - 1)),
             qPrintable(again.err));
}

void TestCliExport::aFullDiskStops()
{
    // `ulimit -f` in blocks of 1024 bytes: the photos fit, the videos do not.
    const QString folder = dest("full");
    const Run run = shell(QStringLiteral("ulimit -f 100; exec \"$ZZ_CLI\" export --camera %1 "
                                         "--dest %2 --jobs 1")
                              .arg(Quiet, folder));
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = linesOf(run.err);
    QVERIFY2(lines.size() >= 3, qPrintable(run.err));
    QVERIFY2(lines.at(0).startsWith("failed: ") &&
                 lines.at(0).contains(".mp4: Cannot write the file: "),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("The export stopped: a file could not be written"),
             qPrintable(run.err));
    QVERIFY(run.err.contains("Run the same command again to go on."));
    const QString failed = lines.at(0).section(QStringLiteral(": "), 1, 1);
    QVERIFY2(failed.endsWith(".mp4"), qPrintable(failed));
    const QStringList tree = treeOf(folder);
    QVERIFY(!tree.contains(failed));
    QVERIFY(!tree.isEmpty());
    for (const QString &path : tree)
        QVERIFY2(QFileInfo(QDir(folder).filePath(path)).size() <= 100 * 1024, qPrintable(path));

    // With room again the same command finishes the export.
    const Run again = cli({"export", "--camera", Quiet, "--dest", folder});
    QCOMPARE(again.exitCode, 0);
    QVERIFY(treeOf(folder).contains(failed));
}

void TestCliExport::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString dir = QStringLiteral("/tmp/zz-never-made");
    QTest::newRow("no camera") << QStringList{"export", "--dest", dir}
                               << "export needs --camera IMEI or --all";
    QTest::newRow("both") << QStringList{"export", "--all", "--camera", Quiet, "--dest", dir}
                          << "--all and --camera do not go together";
    QTest::newRow("no folder") << QStringList{"export", "--all"} << "export needs --dest DIR";
    QTest::newRow("a day not a day")
        << QStringList{"export", "--all", "--dest", dir, "--from", "23.12.2026"}
        << "--from takes a day written YYYY-MM-DD, not 23.12.2026";
    QTest::newRow("days reversed")
        << QStringList{"export", "--all", "--dest", dir, "--from", "2026-12-23", "--to",
                       "2026-12-01"}
        << "The first day comes after the last day";
    QTest::newRow("a kind not known") << QStringList{"export", "--all", "--dest", dir, "--kind",
                                                     "audio"}
                                      << "--kind is photo, video or all, not audio";
    QTest::newRow("no jobs") << QStringList{"export", "--all", "--dest", dir, "--jobs", "0"}
                             << "Files at once must be from 1 to 4";
    QTest::newRow("too many jobs") << QStringList{"export", "--all", "--dest", dir, "--jobs=9"}
                                   << "Files at once must be from 1 to 4";
    QTest::newRow("jobs not a number")
        << QStringList{"export", "--all", "--dest", dir, "--jobs", "four"}
        << "--jobs takes a whole number, not four";
    QTest::newRow("a template that climbs")
        << QStringList{"export", "--all", "--dest", dir, "--template", "../{id}"}
        << "The name template may not use \".\" or \"..\" as a folder";
    QTest::newRow("an absolute template")
        << QStringList{"export", "--all", "--dest", dir, "--template", "/etc/{id}"}
        << "The name template must be a path inside the destination folder, not an absolute "
           "path";
    QTest::newRow("an unknown field")
        << QStringList{"export", "--all", "--dest", dir, "--template", "{where}/{id}"}
        << "The name template has an unknown field: {where}";
    QTest::newRow("an option it does not take")
        << QStringList{"export", "--all", "--dest", dir, "--resume"}
        << "export does not take --resume";
    QTest::newRow("a value missing") << QStringList{"export", "--all", "--dest"}
                                     << "--dest needs a value";
}

void TestCliExport::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = cli(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(linesOf(run.err).value(0), QStringLiteral("zeroziz-cli: ") + message);
    QVERIFY(run.err.contains("Usage: zeroziz-cli [options] export"));
    QVERIFY(run.out.isEmpty());
    QVERIFY(m_emulator.requests().isEmpty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/zz-never-made")));
}

void TestCliExport::unknownCamera()
{
    const Run run = cli({"export", "--camera", "861234056000201", "--dest", dest("unknown")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.trimmed(),
             QStringLiteral("zeroziz-cli: 861234056000201 is not a camera of this account"));
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);
    QVERIFY(!QFileInfo::exists(dest("unknown")));
}

QTEST_GUILESS_MAIN(TestCliExport)
#include "tst_cliexport.moc"
