// The desktop share sheet: the files on the clipboard as file addresses (and in the forms
// file managers paste), the file manager asked over the session bus to show them selected,
// and, without one, the folder opened instead; the message says which.
#include "FakeFileManager.h"
#include "MediaFixture.h"
#include "OpenedUrls.h"
#include "services/MediaCall.h"
#include "ui/ShareSheet.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using MediaFixture::Outcome;
using MediaFixture::waitFor;

} // namespace

class TestShareSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void filesGoOnTheClipboardAndAreShownSelected();
    void withoutAFileManagerTheFolderOpens();
    void nothingToShare();

private:
    QString makeFile(const QString &name);

    QTemporaryDir m_folder;
    OpenedUrls m_opened;
};

void TestShareSheet::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus (run through scripts/test.sh)");
}

QString TestShareSheet::makeFile(const QString &name)
{
    QFile file(m_folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(name));
    file.write("picture");
    return file.fileName();
}

void TestShareSheet::filesGoOnTheClipboardAndAreShownSelected()
{
    // The fake answers on a connection of its own, as another program would.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-fm");
    FakeFileManager manager;
    QVERIFY(manager.listen(bus));

    const QStringList files{makeFile("IMG_0001.JPG"), makeFile("IMG 0002.JPG")};
    ShareSheet sheet;
    const Outcome outcome = waitFor(sheet.share(files, "Share Photos", "en"));
    QDBusConnection::disconnectFromBus("fake-fm");

    QVERIFY2(!outcome.failed, qPrintable(outcome.error));
    QCOMPARE(outcome.reply.value("shown").toString(), QStringLiteral("selected"));
    QCOMPARE(outcome.reply.value("message").toString(),
             QStringLiteral("Copied to the clipboard and shown in the file manager"));
    QCOMPARE(manager.shown.size(), 1);
    QCOMPARE(manager.shown.first(),
             (QStringList{QUrl::fromLocalFile(files.at(0)).toString(QUrl::FullyEncoded),
                          QUrl::fromLocalFile(files.at(1)).toString(QUrl::FullyEncoded)}));
    QVERIFY(m_opened.urls.isEmpty());

    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clipboard);
    QCOMPARE(clipboard->urls(),
             (QList<QUrl>{QUrl::fromLocalFile(files.at(0)), QUrl::fromLocalFile(files.at(1))}));
    QCOMPARE(clipboard->text(), files.join('\n'));
    QCOMPARE(clipboard->data("x-special/gnome-copied-files"),
             "copy\n" + QUrl::fromLocalFile(files.at(0)).toEncoded() + "\n" +
                 QUrl::fromLocalFile(files.at(1)).toEncoded());
}

void TestShareSheet::withoutAFileManagerTheFolderOpens()
{
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        ShareSheet::FileManagerService));
    m_opened.urls.clear();
    const QString file = makeFile("VID_0001.JPG");
    ShareSheet sheet;
    const Outcome outcome = waitFor(sheet.share({file, m_folder.filePath("gone.jpg")}, {}, "zh"));
    QVERIFY2(!outcome.failed, qPrintable(outcome.error));
    QCOMPARE(outcome.reply.value("shown").toString(), QStringLiteral("folder"));
    QCOMPARE(outcome.reply.value("message").toString(), ShareSheet::messageFor("folder", "zh"));
    QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(m_folder.path())});
    // A file that is not there is not handed on.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->urls(),
             QList<QUrl>{QUrl::fromLocalFile(file)});
    QVERIFY(ShareSheet::messageFor("none", "en").startsWith("Copied to the clipboard:"));
}

void TestShareSheet::nothingToShare()
{
    ShareSheet sheet;
    const Outcome outcome = waitFor(sheet.share({m_folder.filePath("missing.jpg")}, {}, "en"));
    QVERIFY(outcome.failed);
    QVERIFY2(outcome.error.contains("no files"), qPrintable(outcome.error));
}

QTEST_MAIN(TestShareSheet)
#include "tst_sharesheet.moc"
