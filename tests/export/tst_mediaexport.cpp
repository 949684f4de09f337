// The export engine against the emulator over HTTPS: the tree the template makes of the
// chosen days and kinds, HD copies, at most `jobs` files at once, what is skipped when the
// same export runs again (with its journal, and without it), a file of someone else's under
// an item's name, transfers that break or are refused (no partial file under any name, the
// reason per file, retry failed), pages the cloud fails (asked three more times, then the
// export pauses with the reason), a full disk (the file fails, the export stops and says so),
// pausing and resuming, the names a plan gives, and options refused before anything starts.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "export/ExportJournal.h"
#include "export/ExportOptions.h"
#include "export/MediaExport.h"
#include "gallery/MediaVisits.h"
#include "l10n/StringCatalogue.h"
#include "services/ApiService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>

using Language = StringCatalogue::Language;
using State = MediaExport::State;
using Outcome = MediaExport::Outcome;

namespace {

const QString Demo = QStringLiteral("demo@zeroziz.com");
const QString ListPath = QStringLiteral("/apiAppMedia/listSDMedias");
const QString HdPath = QStringLiteral("/apiAppMedia/getHdFile");
// 210 uploads over the ten days up to 2026-12-23, pages of 60.
const QString Busy = QStringLiteral("861234056000101");
const QString BusyName = QStringLiteral("Ridge Trail North");
// 35 uploads: one page.
const QString Quiet = QStringLiteral("861234056000105");
const QString QuietName = QStringLiteral("Fire Tower");

QString english(const char16_t *key)
{
    return StringCatalogue::value(Language::English, key);
}

// Every file under `folder`, relative, sorted.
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

struct Finished {
    QString path;
    Outcome outcome;
    QString reason;
};

// Watches an export: what became of each item, the most files at once.
struct Watch {
    explicit Watch(MediaExport &exporter)
    {
        QObject::connect(&exporter, &MediaExport::itemFinished, &context,
                         [this](const QString &path, Outcome outcome, const QString &reason) {
                             items.append({path, outcome, reason});
                         });
        QObject::connect(&exporter, &MediaExport::progressChanged, &context, [this, &exporter] {
            mostAtOnce = qMax(mostAtOnce, int(exporter.currentFiles().size()));
        });
        QObject::connect(&exporter, &MediaExport::finished, &context, [this] { ++ends; });
    }
    int count(Outcome outcome) const
    {
        return int(std::count_if(items.cbegin(), items.cend(), [outcome](const Finished &item) {
            return item.outcome == outcome;
        }));
    }
    QStringList paths(Outcome outcome) const
    {
        QStringList found;
        for (const Finished &item : items) {
            if (item.outcome == outcome)
                found.append(item.path);
        }
        found.sort();
        return found;
    }
    QObject context;
    QList<Finished> items;
    int mostAtOnce = 0;
    int ends = 0;
};

bool waitForEnd(MediaExport &exporter, int timeoutMs = 60000)
{
    return QTest::qWaitFor(
        [&exporter] {
            return exporter.state() == State::Finished || exporter.state() == State::Cancelled ||
                   (exporter.state() == State::Paused && !exporter.pauseReason().isEmpty());
        },
        timeoutMs);
}

} // namespace

class TestMediaExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void exportsTheChosenItems_data();
    void exportsTheChosenItems();
    void hdCopiesWhereTheyExist();
    void atMostJobsAtOnce();
    void runningAgainSkipsWhatIsDone();
    void withoutTheJournalTheStoreSizeDecides();
    void anotherFileIsNeverReplaced();
    void fileFailures_data();
    void fileFailures();
    void failingPages_data();
    void failingPages();
    void aFullDiskStopsTheExport();
    void pauseAndResume();
    void planNamesAreTheExportsNames();
    void visitsAreTheGallerysVisits();
    void refusedBeforeStarting_data();
    void refusedBeforeStarting();

private:
    struct CloudItem {
        QString url;
        QString hdUrl;
        QString path;
        bool video = false;
    };
    // The camera's records as the cloud lists them, named as the default template names
    // them, worked out here on their own.
    QList<CloudItem> cloudItems(const QString &imei, const QString &name, const QDate &from,
                                const QDate &to, ExportOptions::Kind kind);
    ExportOptions options(const QString &imei, const QString &name) const;
    std::unique_ptr<MediaExport> makeExport();

    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    QTemporaryDir m_root;
    QString m_token;
    std::unique_ptr<ApiService> m_api;
    QString m_destination;
    QString m_journals;
    // The page of the cloud's list where cloudItems() met the first item before its first
    // day (the last page when there is none).
    int m_lastPage = 0;
};

void TestMediaExport::initTestCase()
{
    QVERIFY(m_root.isValid());
    QString error;
    QVERIFY2(m_setup.start(m_emulator, QStringLiteral("export-test"), &error), qPrintable(error));
}

void TestMediaExport::init()
{
    QVERIFY(m_emulator.reset());
    m_token = m_emulator.signIn(Demo, QStringLiteral("Demo1234"));
    QVERIFY(TestSession::storeToken(m_token));
    m_api = std::make_unique<ApiService>();
    const QString name = QString::fromLatin1(QTest::currentTestFunction()) +
                         QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    m_destination = m_root.filePath(QStringLiteral("out/") + name);
    m_journals = m_root.filePath(QStringLiteral("journals/") + name);
}

void TestMediaExport::cleanup()
{
    m_emulator.clearFaults();
    m_api.reset();
}

std::unique_ptr<MediaExport> TestMediaExport::makeExport()
{
    auto exporter = std::make_unique<MediaExport>();
    exporter->setApi(m_api.get());
    exporter->setJournalFolder(m_journals);
    exporter->setRetryDelayMs(20);
    return exporter;
}

ExportOptions TestMediaExport::options(const QString &imei, const QString &name) const
{
    ExportOptions options;
    options.cameras = {{imei, name}};
    options.destination = m_destination;
    return options;
}

QList<TestMediaExport::CloudItem> TestMediaExport::cloudItems(const QString &imei,
                                                              const QString &name,
                                                              const QDate &from, const QDate &to,
                                                              ExportOptions::Kind kind)
{
    QList<CloudItem> items;
    m_lastPage = 0;
    for (int page = 1;; ++page) {
        QUrlQuery query;
        query.addQueryItem("imei", imei);
        query.addQueryItem("pageNum", QString::number(page));
        query.addQueryItem("pageSize", "60");
        query.addQueryItem("orderByColumn", "capture_time");
        query.addQueryItem("isAsc", "desc");
        const QJsonArray rows =
            m_emulator.api("GET", ListPath + "?" + query.toString(QUrl::FullyEncoded), {}, m_token)
                .json()
                .value("rows")
                .toArray();
        for (const QJsonValue &value : rows) {
            const QJsonObject row = value.toObject();
            const QString capture = row.value("captureTime").toString();
            const QDate day = QDate::fromString(capture.left(10), "yyyy-MM-dd");
            if (from.isValid() && day < from && m_lastPage == 0)
                m_lastPage = page;
            if ((from.isValid() && day < from) || (to.isValid() && day > to))
                continue;
            const bool video = row.value("fileType").toString() == "1";
            if ((kind == ExportOptions::Kind::Photos && video) ||
                (kind == ExportOptions::Kind::Videos && !video))
                continue;
            CloudItem item;
            item.url = row.value("filePath").toString();
            item.hdUrl = row.value("hdFilePath").toString();
            item.video = video;
            const QString file = item.url.section('/', -1);
            item.path =
                QStringLiteral("%1/%2/%3_%4.%5")
                    .arg(name, capture.left(10), capture.mid(11).remove(':'),
                         QString::number(row.value("id").toInt()), file.section('.', -1).toLower());
            items.append(item);
        }
        if (rows.size() < 60) {
            if (m_lastPage == 0)
                m_lastPage = page;
            return items;
        }
    }
}

void TestMediaExport::exportsTheChosenItems_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("kind");

    QTest::newRow("a camera's whole list")
        << Quiet << QuietName << QDate() << QDate() << int(ExportOptions::Kind::All);
    QTest::newRow("a week over several pages")
        << Busy << BusyName << QDate(2026, 12, 17) << QDate(2026, 12, 23)
        << int(ExportOptions::Kind::All);
    QTest::newRow("the videos of three days in the middle")
        << Busy << BusyName << QDate(2026, 12, 15) << QDate(2026, 12, 17)
        << int(ExportOptions::Kind::Videos);
    QTest::newRow("photos from a day on")
        << Quiet << QuietName << QDate(2026, 12, 20) << QDate() << int(ExportOptions::Kind::Photos);
}

void TestMediaExport::exportsTheChosenItems()
{
    QFETCH(QString, imei);
    QFETCH(QString, name);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, kind);

    const QList<CloudItem> expected = cloudItems(imei, name, from, to, ExportOptions::Kind(kind));
    QVERIFY(expected.size() > 3);
    QStringList expectedPaths;
    for (const CloudItem &item : expected)
        expectedPaths.append(item.path);
    expectedPaths.sort();

    ExportOptions chosen = options(imei, name);
    chosen.from = from;
    chosen.to = to;
    chosen.kind = ExportOptions::Kind(kind);
    auto exporter = makeExport();
    Watch watch(*exporter);
    m_emulator.clearRequests();
    QString error;
    QVERIFY2(exporter->start(chosen, &error), qPrintable(error));
    QVERIFY(waitForEnd(*exporter));
    QCOMPARE(exporter->state(), State::Finished);
    QCOMPARE(watch.ends, 1);

    QCOMPARE(treeOf(m_destination), expectedPaths);
    QCOMPARE(watch.paths(Outcome::Done), expectedPaths);
    QCOMPARE(exporter->filesTotal(), int(expected.size()));
    QCOMPARE(exporter->filesDone(), int(expected.size()));
    QCOMPARE(exporter->filesSkipped() + exporter->filesFailed(), 0);
    QVERIFY(exporter->currentFiles().isEmpty());

    // Each file is the store's, byte for byte; the figures add up to them.
    qint64 bytes = 0;
    for (const CloudItem &item : expected) {
        QFile file(QDir(m_destination).filePath(item.path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = m_emulator.get(QUrl(item.url)).body;
        QVERIFY(!stored.isEmpty());
        QVERIFY2(file.readAll() == stored, qPrintable(item.path));
        bytes += stored.size();
    }
    QCOMPARE(exporter->bytesDone(), bytes);
    QCOMPARE(exporter->bytesTotal(), bytes);

    // The walk stopped at the page that reached past the first day, and asked no HD link.
    const QJsonArray pages = m_emulator.requestsTo(ListPath);
    QCOMPARE(pages.size(), m_lastPage);
    QCOMPARE(m_emulator.requestsTo(HdPath).size(), 0);

    // The journal names every item with its file's size.
    ExportJournal journal;
    QString journalError;
    QVERIFY(journal.open(m_journals, chosen.key(), chosen.identity(), &journalError));
    QCOMPARE(journal.entries().size(), expected.size());
    for (const ExportJournal::Entry &entry : journal.entries()) {
        QVERIFY(entry.isDone());
        QCOMPARE(QFileInfo(QDir(m_destination).filePath(entry.path)).size(), entry.bytes);
    }
}

void TestMediaExport::hdCopiesWhereTheyExist()
{
    const QList<CloudItem> expected =
        cloudItems(Quiet, QuietName, {}, {}, ExportOptions::Kind::All);
    ExportOptions chosen = options(Quiet, QuietName);
    chosen.hd = true;
    auto exporter = makeExport();
    m_emulator.clearRequests();
    QString error;
    QVERIFY2(exporter->start(chosen, &error), qPrintable(error));
    QVERIFY(waitForEnd(*exporter));
    QCOMPARE(exporter->filesDone(), int(expected.size()));

    int withHd = 0;
    for (const CloudItem &item : expected) {
        QFile file(QDir(m_destination).filePath(item.path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        if (item.hdUrl.isEmpty()) {
            QCOMPARE(written, m_emulator.get(QUrl(item.url)).body);
            continue;
        }
        ++withHd;
        const QByteArray hd = m_emulator.get(QUrl(item.hdUrl)).body;
        QVERIFY(hd.size() > m_emulator.get(QUrl(item.url)).body.size());
        QVERIFY2(written == hd, qPrintable(item.path));
    }
    QVERIFY(withHd > 0);
    QCOMPARE(m_emulator.requestsTo(HdPath).size(), withHd);
}

void TestMediaExport::atMostJobsAtOnce()
{
    // Five slow files: four travel together, the fifth waits for a free turn.
    const QList<CloudItem> expected =
        cloudItems(Quiet, QuietName, {}, {}, ExportOptions::Kind::All);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(
            m_emulator.setFault({{"path", QUrl(expected.at(i).url).path()}, {"delayMs", 1500}}));
    }
    auto exporter = makeExport();
    Watch watch(*exporter);
    QString error;
    QVERIFY(exporter->start(options(Quiet, QuietName), &error));
    QTRY_COMPARE_WITH_TIMEOUT(exporter->currentFiles().size(), 4, 15000);
    QCOMPARE(exporter->currentFiles().mid(0, 4),
             (QStringList{expected.at(0).path, expected.at(1).path, expected.at(2).path,
                          expected.at(3).path}));
    QVERIFY(waitForEnd(*exporter));
    QCOMPARE(exporter->filesDone(), int(expected.size()));
    QCOMPARE(watch.mostAtOnce, 4);

    // One at a time when asked.
    QDir(m_destination).removeRecursively();
    QDir(m_journals).removeRecursively();
    auto single = makeExport();
    Watch one(*single);
    ExportOptions chosen = options(Quiet, QuietName);
    chosen.jobs = 1;
    QVERIFY(single->start(chosen, &error));
    QVERIFY(waitForEnd(*single));
    QCOMPARE(single->filesDone(), int(expected.size()));
    QCOMPARE(one.mostAtOnce, 1);
}

void TestMediaExport::runningAgainSkipsWhatIsDone()
{
    ExportOptions chosen = options(Busy, BusyName);
    chosen.from = QDate(2026, 12, 19);
    chosen.jobs = 2;
    auto first = makeExport();
    Watch watchFirst(*first);
    QString error;
    QVERIFY(first->start(chosen, &error));
    QTRY_VERIFY_WITH_TIMEOUT(first->filesDone() >= 20, 30000);
    first->cancel();
    QCOMPARE(first->state(), State::Cancelled);
    QCOMPARE(watchFirst.ends, 1);
    const QStringList doneFirst = watchFirst.paths(Outcome::Done);
    // Nothing but whole files, each under its own name.
    QCOMPARE(treeOf(m_destination), doneFirst);
    first.reset();

    auto second = makeExport();
    Watch watchSecond(*second);
    QVERIFY(second->start(chosen, &error));
    QVERIFY(waitForEnd(*second));
    QCOMPARE(second->state(), State::Finished);
    QCOMPARE(watchSecond.paths(Outcome::Skipped), doneFirst);
    QCOMPARE(second->filesSkipped(), int(doneFirst.size()));
    QCOMPARE(second->filesDone() + second->filesSkipped(), second->filesTotal());
    // Only the rest was fetched.
    qint64 rest = 0;
    for (const QString &path : watchSecond.paths(Outcome::Done))
        rest += QFileInfo(QDir(m_destination).filePath(path)).size();
    QCOMPARE(second->bytesDone(), rest);
    QStringList all = doneFirst + watchSecond.paths(Outcome::Done);
    all.sort();
    QCOMPARE(treeOf(m_destination), all);
    QCOMPARE(all.size(), second->filesTotal());
}

void TestMediaExport::withoutTheJournalTheStoreSizeDecides()
{
    // A run whose journal is gone (killed before it was written, or deleted) finds its files
    // at their names and the store's sizes: they are skipped, and none gets a second copy.
    const ExportOptions chosen = options(Quiet, QuietName);
    auto first = makeExport();
    QString error;
    QVERIFY(first->start(chosen, &error));
    QVERIFY(waitForEnd(*first));
    const QStringList tree = treeOf(m_destination);
    QCOMPARE(first->filesDone(), int(tree.size()));
    const QString journal = first->journalPath();
    first.reset();
    QVERIFY(QFile::remove(journal));

    auto second = makeExport();
    Watch watch(*second);
    QVERIFY(second->start(chosen, &error));
    QVERIFY(waitForEnd(*second));
    QCOMPARE(second->filesSkipped(), int(tree.size()));
    QCOMPARE(second->filesDone(), 0);
    QCOMPARE(second->bytesDone(), 0);
    QCOMPARE(treeOf(m_destination), tree);
    // What was found is in the journal again.
    QVERIFY(QFileInfo::exists(journal));
}

void TestMediaExport::anotherFileIsNeverReplaced()
{
    const QList<CloudItem> expected =
        cloudItems(Quiet, QuietName, {}, {}, ExportOptions::Kind::All);
    const QString taken = QDir(m_destination).filePath(expected.first().path);
    QVERIFY(QDir().mkpath(QFileInfo(taken).absolutePath()));
    {
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("someone's own notes");
    }
    auto exporter = makeExport();
    QString error;
    QVERIFY(exporter->start(options(Quiet, QuietName), &error));
    QVERIFY(waitForEnd(*exporter));
    QCOMPARE(exporter->filesDone(), int(expected.size()));

    QFile own(taken);
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("someone's own notes"));
    const QString numbered = taken.left(taken.lastIndexOf('.')) + " (2)." + taken.section('.', -1);
    QFile moved(numbered);
    QVERIFY2(moved.open(QIODevice::ReadOnly), qPrintable(numbered));
    QCOMPARE(moved.readAll(), m_emulator.get(QUrl(expected.first().url)).body);
    QCOMPARE(treeOf(m_destination).size(), expected.size() + 1);
}

void TestMediaExport::fileFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");

    QTest::newRow("broken halfway") << R"({"breakAfterBytes":2000})"
                                    << "The download failed:";
    QTest::newRow("not there") << R"({"status":404})"
                               << StringCatalogue::value(Language::English, u"exportHttpStatus",
                                                         404);
    QTest::newRow("dropped") << R"({"drop":true})"
                             << "The download failed:";
}

void TestMediaExport::fileFailures()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const QList<CloudItem> expected =
        cloudItems(Quiet, QuietName, {}, {}, ExportOptions::Kind::All);
    const CloudItem broken = expected.at(2);
    QJsonObject faultObject = QJsonDocument::fromJson(fault.toUtf8()).object();
    faultObject.insert("path", QUrl(broken.url).path());
    QVERIFY(m_emulator.setFault(faultObject));

    auto exporter = makeExport();
    Watch watch(*exporter);
    QString error;
    QVERIFY(exporter->start(options(Quiet, QuietName), &error));
    QVERIFY(waitForEnd(*exporter));
    // The others went on; the summary names the file and why.
    QCOMPARE(exporter->state(), State::Finished);
    QCOMPARE(exporter->filesDone(), int(expected.size() - 1));
    QCOMPARE(exporter->filesFailed(), 1);
    QCOMPARE(exporter->failures().size(), 1);
    QCOMPARE(exporter->failures().first().path, broken.path);
    QVERIFY2(exporter->failures().first().reason.startsWith(reason),
             qPrintable(exporter->failures().first().reason));
    // Nothing of it under its name, nor beside it.
    QStringList rest;
    for (const CloudItem &item : expected) {
        if (item.path != broken.path)
            rest.append(item.path);
    }
    rest.sort();
    QCOMPARE(treeOf(m_destination), rest);

    m_emulator.clearFaults();
    exporter->retryFailed();
    QCOMPARE(exporter->state(), State::Running);
    QVERIFY(waitForEnd(*exporter));
    QCOMPARE(exporter->state(), State::Finished);
    QCOMPARE(exporter->filesFailed(), 0);
    QVERIFY(exporter->failures().isEmpty());
    QCOMPARE(exporter->filesDone(), int(expected.size()));
    QCOMPARE(watch.ends, 2);
    QFile file(QDir(m_destination).filePath(broken.path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), m_emulator.get(QUrl(broken.url)).body);
}

void TestMediaExport::failingPages_data()
{
    QTest::addColumn<QString>("fault");
    // The failures in a row before the cloud answers again.
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("pauses");
    // Qt sends a request again when a kept-alive connection closes without an answer, so a
    // dropped request may be met twice: its count says nothing of the client's tries.

    QTest::newRow("one failure") << R"({"status":503})" << 1 << false;
    QTest::newRow("three failures") << R"({"status":503})" << 3 << false;
    QTest::newRow("four failures") << R"({"status":503})" << 4 << true;
    QTest::newRow("four refusals") << R"({"refusal":{"code":500,"msg":"Busy"}})" << 4 << true;
    QTest::newRow("four pages of the wrong shape")
        << R"({"body":"{\"code\":200,\"rows\":7}"})" << 4 << true;
    QTest::newRow("always dropped") << R"({"drop":true})" << 0 << true;
}

void TestMediaExport::failingPages()
{
    QFETCH(QString, fault);
    QFETCH(int, failures);
    QFETCH(bool, pauses);
    ExportOptions chosen = options(Busy, BusyName);
    chosen.from = QDate(2026, 12, 21);
    // The second page fails: the first one's files are under way meanwhile.
    auto exporter = makeExport();
    QString error;
    QVERIFY(m_emulator.hold(ListPath));
    QVERIFY(exporter->start(chosen, &error));
    QTRY_COMPARE_WITH_TIMEOUT(m_emulator.heldCount(ListPath), 1, 10000);
    QJsonObject faultObject = QJsonDocument::fromJson(fault.toUtf8()).object();
    faultObject.insert("path", ListPath);
    if (failures > 0)
        faultObject.insert("count", failures);
    QVERIFY(m_emulator.setFault(faultObject));
    m_emulator.clearRequests();
    QCOMPARE(m_emulator.release(ListPath), 1);
    QVERIFY(waitForEnd(*exporter));

    const auto pagesAsked = [this] {
        QList<int> pages;
        for (const QJsonValue &request : m_emulator.requestsTo(ListPath))
            pages.append(QUrlQuery(request["query"].toString()).queryItemValue("pageNum").toInt());
        return pages;
    };
    if (!pauses) {
        QCOMPARE(exporter->state(), State::Finished);
        QCOMPARE(pagesAsked().count(2), failures + 1);
        return;
    }
    // Asked four times in all, then the export waits with the reason.
    QCOMPARE(exporter->state(), State::Paused);
    QVERIFY2(exporter->pauseReason().startsWith("The export paused: the cloud did not list"),
             qPrintable(exporter->pauseReason()));
    if (failures > 0)
        QCOMPARE(pagesAsked(), (QList<int>{2, 2, 2, 2}));
    QVERIFY(exporter->currentFiles().isEmpty());
    const int doneBefore = exporter->filesDone();
    QVERIFY(doneBefore > 0);

    m_emulator.clearFaults();
    exporter->resume();
    QVERIFY(waitForEnd(*exporter));
    QCOMPARE(exporter->state(), State::Finished);
    QVERIFY(exporter->pauseReason().isEmpty());
    QCOMPARE(exporter->filesDone(), exporter->filesTotal());
    QCOMPARE(treeOf(m_destination).size(), exporter->filesTotal());
}

void TestMediaExport::aFullDiskStopsTheExport()
{
    // A file-size limit stands for a disk that fills: the first file larger than it cannot be
    // written. Photos are small, videos larger.
    const QList<CloudItem> expected =
        cloudItems(Quiet, QuietName, {}, {}, ExportOptions::Kind::All);
    qint64 largestPhoto = 0;
    qint64 smallestVideo = std::numeric_limits<qint64>::max();
    for (const CloudItem &item : expected) {
        const qint64 size = m_emulator.get(QUrl(item.url)).body.size();
        if (item.video)
            smallestVideo = qMin(smallestVideo, size);
        else
            largestPhoto = qMax(largestPhoto, size);
    }
    QVERIFY2(largestPhoto < smallestVideo, "the sizes no longer tell photos from videos");

    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = rlim_t((largestPhoto + smallestVideo) / 2);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);

    auto exporter = makeExport();
    Watch watch(*exporter);
    QString error;
    QVERIFY(exporter->start(options(Quiet, QuietName), &error));
    const bool ended = waitForEnd(*exporter);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(ended);

    QCOMPARE(exporter->state(), State::Paused);
    QVERIFY2(exporter->pauseReason().startsWith("The export stopped: a file could not be written"),
             qPrintable(exporter->pauseReason()));
    QCOMPARE(exporter->filesFailed(), 1);
    const QString failed = exporter->failures().first().path;
    QVERIFY(failed.endsWith(".mp4"));
    QVERIFY2(exporter->failures().first().reason.startsWith("Cannot write the file:"),
             qPrintable(exporter->failures().first().reason));
    // The system's reason, not a save file's "Unknown error".
    QVERIFY2(exporter->failures().first().reason.endsWith(
                 QString::fromLocal8Bit(std::strerror(EFBIG))),
             qPrintable(exporter->failures().first().reason));
    // No partial under its name or beside it; every file there is whole.
    QVERIFY(exporter->currentFiles().isEmpty());
    const QStringList tree = treeOf(m_destination);
    QVERIFY(!tree.contains(failed));
    QCOMPARE(tree, watch.paths(Outcome::Done));
    for (const CloudItem &item : expected) {
        if (tree.contains(item.path))
            QCOMPARE(QFileInfo(QDir(m_destination).filePath(item.path)).size(),
                     qint64(m_emulator.get(QUrl(item.url)).body.size()));
    }

    // Room again: retry the file and go on.
    exporter->retryFailed();
    exporter->resume();
    QVERIFY(waitForEnd(*exporter));
    QCOMPARE(exporter->state(), State::Finished);
    QCOMPARE(exporter->filesDone(), int(expected.size()));
    QCOMPARE(treeOf(m_destination).size(), expected.size());
}

void TestMediaExport::pauseAndResume()
{
    ExportOptions chosen = options(Busy, BusyName);
    chosen.from = QDate(2026, 12, 21);
    auto exporter = makeExport();
    Watch watch(*exporter);
    QString error;
    QVERIFY(exporter->start(chosen, &error));
    QTRY_VERIFY_WITH_TIMEOUT(exporter->filesDone() >= 3, 30000);
    exporter->pause();
    QCOMPARE(exporter->state(), State::Paused);
    QVERIFY(exporter->pauseReason().isEmpty());
    // The transfers under way end; what is there is whole.
    QTRY_VERIFY_WITH_TIMEOUT(exporter->currentFiles().isEmpty(), 10000);
    const int done = exporter->filesDone();
    QCOMPARE(treeOf(m_destination), watch.paths(Outcome::Done));
    QCOMPARE(treeOf(m_destination).size(), done);

    exporter->resume();
    QCOMPARE(exporter->state(), State::Running);
    QVERIFY(waitForEnd(*exporter));
    QCOMPARE(exporter->state(), State::Finished);
    QCOMPARE(exporter->filesDone(), exporter->filesTotal());
    QCOMPARE(watch.items.size(), exporter->filesTotal());
    QCOMPARE(treeOf(m_destination).size(), exporter->filesTotal());
}

void TestMediaExport::planNamesAreTheExportsNames()
{
    ExportOptions chosen = options(Busy, BusyName);
    chosen.from = QDate(2026, 12, 20);
    chosen.nameTemplate = QStringLiteral("{imei}/{date}/{name}");
    auto planner = makeExport();
    QStringList planned;
    connect(planner.get(), &MediaExport::planned, this,
            [&planned](const QString &path) { planned.append(path); });
    QString error;
    QVERIFY(planner->plan(chosen, 0, &error));
    QVERIFY(waitForEnd(*planner));
    QCOMPARE(planner->state(), State::Finished);
    QVERIFY(planned.size() > 60);
    // A plan writes nothing.
    QVERIFY(!QFileInfo::exists(m_destination));
    QVERIFY(!QFileInfo::exists(planner->journalPath()));

    QStringList firstThree;
    auto preview = makeExport();
    connect(preview.get(), &MediaExport::planned, this,
            [&firstThree](const QString &path) { firstThree.append(path); });
    QVERIFY(preview->plan(chosen, 3, &error));
    QVERIFY(waitForEnd(*preview));
    QCOMPARE(firstThree, planned.mid(0, 3));
    QCOMPARE(firstThree.first(), Busy + "/2026-12-23/MOV_0010.MP4");

    auto exporter = makeExport();
    Watch watch(*exporter);
    QVERIFY(exporter->start(chosen, &error));
    QVERIFY(waitForEnd(*exporter));
    planned.sort();
    QCOMPARE(watch.paths(Outcome::Done), planned);
    QCOMPARE(treeOf(m_destination), planned);
}

void TestMediaExport::visitsAreTheGallerysVisits()
{
    // The burst camera: captures in bursts, over more pages than one, so some visits are cut
    // by a page's end and named only once the next page has come.
    const QString imei = QStringLiteral("861234056000103");
    QList<QVariantMap> records;
    for (int page = 1;; ++page) {
        QUrlQuery query;
        query.addQueryItem("imei", imei);
        query.addQueryItem("pageNum", QString::number(page));
        query.addQueryItem("pageSize", "60");
        query.addQueryItem("orderByColumn", "capture_time");
        query.addQueryItem("isAsc", "desc");
        const QJsonArray rows =
            m_emulator.api("GET", ListPath + "?" + query.toString(QUrl::FullyEncoded), {}, m_token)
                .json()
                .value("rows")
                .toArray();
        for (const QJsonValue &row : rows)
            records.append(row.toObject().toVariantMap());
        if (rows.size() < 60)
            break;
    }
    QVERIFY(records.size() > 120);
    const QList<MediaVisits::Visit> visits = MediaVisits::group(
        records, MediaNameTemplate::VisitGapMinutes, QDateTime::currentDateTime());
    QStringList expected;
    bool cutByAPage = false;
    for (const MediaVisits::Visit &visit : visits) {
        QVERIFY(visit.isTimed());
        for (const int index : visit.indices) {
            expected.append(visit.first.toString("yyyy-MM-dd_HHmmss") + "/" +
                            records.at(index).value("id").toString());
            cutByAPage = cutByAPage || index / 60 != visit.indices.first() / 60;
        }
    }
    QVERIFY(cutByAPage);
    QVERIFY(visits.size() < records.size());
    expected.sort();

    ExportOptions chosen = options(imei, QStringLiteral("Deer Crossing"));
    chosen.nameTemplate = QStringLiteral("{visit}/{id}");
    auto planner = makeExport();
    QStringList planned;
    connect(planner.get(), &MediaExport::planned, this,
            [&planned](const QString &path) { planned.append(path); });
    QString error;
    QVERIFY2(planner->plan(chosen, 0, &error), qPrintable(error));
    QVERIFY(waitForEnd(*planner));
    QCOMPARE(planner->state(), State::Finished);
    planned.sort();
    QCOMPARE(planned, expected);

    // The first names of a preview are those of the whole walk: a visit open at the end of
    // the page is not named before its first capture is known.
    QStringList firstThree;
    auto preview = makeExport();
    connect(preview.get(), &MediaExport::planned, this,
            [&firstThree](const QString &path) { firstThree.append(path); });
    QVERIFY(preview->plan(chosen, 3, &error));
    QVERIFY(waitForEnd(*preview));
    QVERIFY(firstThree.size() >= 3);
    for (const QString &name : firstThree)
        QVERIFY2(expected.contains(name), qPrintable(name));
}

void TestMediaExport::refusedBeforeStarting_data()
{
    QTest::addColumn<QString>("nameTemplate");
    QTest::addColumn<bool>("noCameras");
    QTest::addColumn<bool>("daysReversed");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QString>("error");

    QTest::newRow("climbs out") << "../{id}.{ext}" << false << false << 4
                                << english(u"exportTemplateDotFolder");
    QTest::newRow("absolute") << "/tmp/{id}" << false << false << 4
                              << english(u"exportTemplateAbsolute");
    QTest::newRow("unknown field") << "{camera}/{place}/{id}" << false << false << 4
                                   << "The name template has an unknown field: {place}";
    QTest::newRow("no camera") << MediaNameTemplate::defaultText() << true << false << 4
                               << english(u"exportNoCameras");
    QTest::newRow("days reversed")
        << MediaNameTemplate::defaultText() << false << true << 4 << english(u"exportDaysReversed");
    QTest::newRow("five at once") << MediaNameTemplate::defaultText() << false << false << 5
                                  << "Files at once must be from 1 to 4";
}

void TestMediaExport::refusedBeforeStarting()
{
    QFETCH(QString, nameTemplate);
    QFETCH(bool, noCameras);
    QFETCH(bool, daysReversed);
    QFETCH(int, jobs);
    QFETCH(QString, error);
    ExportOptions chosen = options(Quiet, QuietName);
    chosen.nameTemplate = nameTemplate;
    if (noCameras)
        chosen.cameras.clear();
    if (daysReversed) {
        chosen.from = QDate(2026, 12, 23);
        chosen.to = QDate(2026, 12, 1);
    }
    chosen.jobs = jobs;
    auto exporter = makeExport();
    m_emulator.clearRequests();
    QString refused;
    QVERIFY(!exporter->start(chosen, &refused));
    QCOMPARE(refused, error);
    QCOMPARE(exporter->state(), State::Idle);
    QVERIFY(!QFileInfo::exists(m_destination));
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);

    // The reason in Chinese too.
    exporter->setLanguage(Language::Chinese);
    QVERIFY(!exporter->start(chosen, &refused));
    QVERIFY(refused != error && !refused.isEmpty());
}

QTEST_GUILESS_MAIN(TestMediaExport)
#include "tst_mediaexport.moc"
