// The desktop's photo gallery: copies into Pictures/Zeroziz and Videos/Zeroziz as the
// desktop names those folders, never over another file (also when many copies of one name
// arrive at once), no half or temporary file left, and a late answer dropped once its
// receiver is gone.
#include "gallery/PhotoGallery.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestPhotoGallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void foldersFollowTheDesktopsNames();
    void copiesNeverReplaceAnotherFile();
    void manyCopiesOfOneNameAtOnce();
    void anUnsafeNameIsMadeSafe();
    void aMissingFileIsReported();
    void aGoneReceiverHearsNothing();

private:
    QTemporaryDir m_root;
    QString m_pictures;
};

void TestPhotoGallery::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath("config")));
    writeFile(m_root.filePath("config/user-dirs.dirs"),
              QStringLiteral("XDG_PICTURES_DIR=\"%1/Bilder\"\nXDG_VIDEOS_DIR=\"%1/Filme\"\n")
                  .arg(m_root.path())
                  .toUtf8());
    m_pictures = m_root.filePath("Bilder/Zeroziz");
}

void TestPhotoGallery::init()
{
    QDir(m_root.filePath("Bilder")).removeRecursively();
    QDir(m_root.filePath("Filme")).removeRecursively();
}

void TestPhotoGallery::foldersFollowTheDesktopsNames()
{
    QCOMPARE(PhotoGallery::folder(PhotoGallery::Kind::Image), m_pictures);
    QCOMPARE(PhotoGallery::folder(PhotoGallery::Kind::Video), m_root.filePath("Filme/Zeroziz"));
    PhotoGallery gallery;
    QVERIFY(gallery.hasAccess());
    QVERIFY(gallery.requestAccess());
    QCOMPARE(gallery.imageFolder(), m_pictures);
}

void TestPhotoGallery::copiesNeverReplaceAnotherFile()
{
    QVERIFY(QDir().mkpath(m_pictures));
    writeFile(m_pictures + "/IMG_0001.JPG", "the user's own picture");
    const QString source = writeFile(m_root.filePath("IMG_0001.JPG"), "downloaded");

    QString error;
    QCOMPARE(PhotoGallery::copyInto(source, m_pictures, &error), m_pictures + "/IMG_0001 (2).JPG");
    QCOMPARE(PhotoGallery::copyInto(source, m_pictures, &error), m_pictures + "/IMG_0001 (3).JPG");
    QVERIFY(error.isEmpty());
    QCOMPARE(readFile(m_pictures + "/IMG_0001.JPG"), QByteArray("the user's own picture"));
    QCOMPARE(readFile(m_pictures + "/IMG_0001 (2).JPG"), QByteArray("downloaded"));
    // Nothing half-made or temporary beside them.
    QCOMPARE(namesIn(m_pictures),
             (QStringList{"IMG_0001 (2).JPG", "IMG_0001 (3).JPG", "IMG_0001.JPG"}));
}

void TestPhotoGallery::manyCopiesOfOneNameAtOnce()
{
    const QString source = writeFile(m_root.filePath("VID_0001.MP4"), QByteArray(300000, 'v'));
    QObject context;
    QStringList copies;
    QStringList errors;
    constexpr int Copies = 8;
    for (int i = 0; i < Copies; ++i) {
        PhotoGallery::add(PhotoGallery::Kind::Video, source, &context,
                          [&](const QString &copy, const QString &error) {
                              copies.append(copy);
                              if (!error.isEmpty())
                                  errors.append(error);
                          });
    }
    QTRY_COMPARE_WITH_TIMEOUT(copies.size(), Copies, 30000);
    QCOMPARE(errors, QStringList());
    const QString videos = m_root.filePath("Filme/Zeroziz");
    QCOMPARE(namesIn(videos).size(), Copies);
    QCOMPARE(QSet<QString>(copies.cbegin(), copies.cend()).size(), Copies);
    for (const QString &copy : copies) {
        QCOMPARE(QFileInfo(copy).absolutePath(), videos);
        QCOMPARE(readFile(copy).size(), 300000);
    }
}

void TestPhotoGallery::anUnsafeNameIsMadeSafe()
{
    QVERIFY(QDir(m_root.path()).mkpath("odd"));
    const QString source = writeFile(m_root.filePath("odd/con"), "device name");
    QString error;
    QCOMPARE(PhotoGallery::copyInto(source, m_pictures, &error), m_pictures + "/_con");
}

void TestPhotoGallery::aMissingFileIsReported()
{
    QString error;
    QCOMPARE(PhotoGallery::copyInto(m_root.filePath("nothing.jpg"), m_pictures, &error), QString());
    QVERIFY2(error.contains("nothing.jpg"), qPrintable(error));
    QCOMPARE(namesIn(m_pictures), QStringList());
}

void TestPhotoGallery::aGoneReceiverHearsNothing()
{
    const QString source = writeFile(m_root.filePath("late.jpg"), QByteArray(2000000, 'x'));
    bool heard = false;
    auto context = std::make_unique<QObject>();
    PhotoGallery::add(PhotoGallery::Kind::Image, source, context.get(),
                      [&heard](const QString &, const QString &) { heard = true; });
    context.reset();
    // The copy itself is still made; only its answer goes nowhere.
    QTRY_COMPARE_WITH_TIMEOUT(namesIn(m_pictures), QStringList{"late.jpg"}, 30000);
    // The copy posts its answer before it ends; a call posted after that runs after it.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    bool after = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&after] { after = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(after);
    QVERIFY(!heard);
}

QTEST_GUILESS_MAIN(TestPhotoGallery)
#include "tst_photogallery.moc"
