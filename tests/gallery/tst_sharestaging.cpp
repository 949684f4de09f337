// Photos fetched for sharing: one new "share_" folder in the user's own staging folder (not
// the temporary folder all users share), the folder of the share before removed, names cut
// at the "?" and made unique, a photo the object store does not answer with 200 left out, a
// transfer that fails failing the whole share, and nothing left when nothing could be
// fetched.
#include "EmulatorProcess.h"
#include "MediaFixture.h"
#include "MediaStandIn.h"
#include "gallery/ShareStaging.h"
#include "services/MediaCall.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using MediaFixture::Outcome;
using MediaFixture::waitFor;

// Seeded photos of the emulator's busiest camera.
const QString SeededPhoto = QStringLiteral("/files/media/861234056000101/100/IMG_0002.JPG");
const QString OtherSeededPhoto = QStringLiteral("/files/media/861234056000101/100/IMG_0001.JPG");

QStringList shareFolders(const QString &tmp)
{
    return QDir(tmp).entryList({"share_*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class TestShareStaging : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void photosLandInOneShareFolder();
    void aFailedTransferFailsTheShare();
    void nothingFetchedLeavesNoFolder();
    void eachShareRemovesTheOneBefore();
    void aLinkInPlaceOfTheStagingFolderIsRefused();

private:
    QTemporaryDir m_root;
    QString m_tmp;
    EmulatorProcess m_emulator;
    MediaStandIn m_standIn;
};

void TestShareStaging::initTestCase()
{
    QVERIFY(QDir().mkpath(m_root.filePath("tmp")));
    qputenv("TMPDIR", QFile::encodeName(m_root.filePath("tmp")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath("cache")));
    m_tmp = ShareStaging::stagingFolder();
    QVERIFY(m_tmp.startsWith(m_root.filePath("cache") + "/"));
    QString error;
    QVERIFY2(m_emulator.start(&error), qPrintable(error));
    QVERIFY2(m_standIn.start(m_root.path(), m_emulator, &error), qPrintable(error));
}

void TestShareStaging::cleanup()
{
    m_emulator.clearFaults();
    for (const QString &folder : shareFolders(m_tmp))
        QDir(m_tmp + "/" + folder).removeRecursively();
}

void TestShareStaging::photosLandInOneShareFolder()
{
    MediaStandIn::Answer photo;
    photo.contentType = "image/jpeg";
    photo.body = "a photo of the north gate";
    m_standIn.setAnswer("/861/IMG_0001.JPG", photo);
    MediaStandIn::Answer same = photo;
    same.body = "another camera's first photo";
    m_standIn.setAnswer("/862/IMG_0001.JPG", same);
    MediaStandIn::Answer gone;
    gone.status = 404;
    m_standIn.setAnswer("/863/IMG_0001.JPG", gone);
    MediaStandIn::Answer noContent;
    noContent.status = 204;
    m_standIn.setAnswer("/864/IMG_0001.JPG", noContent);

    ShareStaging staging;
    const Outcome outcome = waitFor(staging.stagePhotos(
        {m_standIn.httpsUrl("/861/IMG_0001.JPG").toString() + "?Signature=abc",
         m_standIn.httpsUrl("/863/IMG_0001.JPG").toString(),
         m_standIn.httpsUrl("/864/IMG_0001.JPG").toString(), QString(),
         m_standIn.httpsUrl("/862/IMG_0001.JPG").toString(), m_emulator.baseUrl() + SeededPhoto}));
    QVERIFY2(!outcome.failed, qPrintable(outcome.error));

    const QString folder = outcome.reply.value("folder").toString();
    QCOMPARE(shareFolders(m_tmp), QStringList{QFileInfo(folder).fileName()});
    QCOMPARE(QFileInfo(folder).absolutePath(), m_tmp);
    // Both closed to other users.
    for (const QString &own : {m_tmp, folder})
        QCOMPARE(QFileInfo(own).permissions() & (QFile::ReadOther | QFile::ReadGroup |
                                                 QFile::WriteOther | QFile::WriteGroup),
                 QFile::Permissions());
    const QStringList files = outcome.reply.value("files").toStringList();
    QCOMPARE(files, (QStringList{folder + "/IMG_0001.JPG", folder + "/IMG_0001 (2).JPG",
                                 folder + "/IMG_0002.JPG"}));
    QFile first(files.at(0));
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), photo.body);
    QFile second(files.at(1));
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), same.body);
    // The emulator's photo arrives as the object store holds it.
    QFile third(files.at(2));
    QVERIFY(third.open(QIODevice::ReadOnly));
    const QByteArray served = m_emulator.get(QUrl(m_emulator.baseUrl() + SeededPhoto)).body;
    QVERIFY(served.startsWith("\xff\xd8\xff"));
    QCOMPARE(third.readAll(), served);
    // The 404 and the 204 are left out; nothing else is in the folder.
    QCOMPARE(outcome.reply.value("skipped").toInt(), 2);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void TestShareStaging::aFailedTransferFailsTheShare()
{
    QVERIFY(m_emulator.setFault({{"path", SeededPhoto}, {"drop", true}}));
    ShareStaging staging;
    const Outcome outcome = waitFor(staging.stagePhotos({m_emulator.baseUrl() + SeededPhoto}));
    QVERIFY(outcome.failed);
    QVERIFY2(outcome.error.contains("Cannot reach"), qPrintable(outcome.error));
}

void TestShareStaging::nothingFetchedLeavesNoFolder()
{
    // Both photos are in the object store, but here one answers 404 and the other 503.
    QVERIFY(m_emulator.setFault({{"path", OtherSeededPhoto}, {"status", 404}}));
    QVERIFY(m_emulator.setFault({{"path", SeededPhoto}, {"status", 503}}));
    ShareStaging staging;
    const Outcome outcome = waitFor(staging.stagePhotos(
        {m_emulator.baseUrl() + OtherSeededPhoto, m_emulator.baseUrl() + SeededPhoto}));
    QVERIFY2(!outcome.failed, qPrintable(outcome.error));
    QCOMPARE(outcome.reply.value("files").toStringList(), QStringList());
    QCOMPARE(outcome.reply.value("skipped").toInt(), 2);
    QCOMPARE(shareFolders(m_tmp), QStringList());

    const Outcome empty = waitFor(staging.stagePhotos({}));
    QVERIFY(!empty.failed);
    QCOMPARE(shareFolders(m_tmp), QStringList());
}

void TestShareStaging::eachShareRemovesTheOneBefore()
{
    ShareStaging staging;
    const Outcome first = waitFor(staging.stagePhotos({m_emulator.baseUrl() + SeededPhoto}));
    QVERIFY2(!first.failed, qPrintable(first.error));
    const QString before = first.reply.value("folder").toString();
    QVERIFY(QFileInfo(before).isDir());

    // The next share's photos, and the earlier folder is gone.
    const Outcome second =
        waitFor(staging.stagePhotos({m_emulator.baseUrl() + OtherSeededPhoto}));
    QVERIFY2(!second.failed, qPrintable(second.error));
    const QString after = second.reply.value("folder").toString();
    QVERIFY(after != before);
    QVERIFY(!QFileInfo::exists(before));
    QCOMPARE(shareFolders(m_tmp), QStringList{QFileInfo(after).fileName()});
    QCOMPARE(second.reply.value("files").toStringList(), QStringList{after + "/IMG_0001.JPG"});
}

void TestShareStaging::aLinkInPlaceOfTheStagingFolderIsRefused()
{
    // Another user's link where the staging folder goes: nothing is written through it.
    QVERIFY(QDir(m_tmp).removeRecursively());
    const QString elsewhere = m_root.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QFile::link(elsewhere, m_tmp));
    ShareStaging staging;
    const Outcome outcome = waitFor(staging.stagePhotos({m_emulator.baseUrl() + SeededPhoto}));
    QVERIFY(QFile::remove(m_tmp));
    QVERIFY(outcome.failed);
    QVERIFY2(outcome.error.contains("not a folder"), qPrintable(outcome.error));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TestShareStaging)
#include "tst_sharestaging.moc"
