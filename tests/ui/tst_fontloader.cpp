#include "ui/FontLoader.h"

#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QResource>
#include <QTest>

namespace {

// The font files in the program's resources, to tell in a failure message.
QStringList interResources()
{
    QStringList found;
    QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".otf")) || path.endsWith(QLatin1String(".ttf")))
            found.append(path);
    }
    return found;
}

} // namespace

class TestFontLoader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void embeddedFaces_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("weight");

        const QStringList faces = FontLoader::interFaces();
        // OpenType weight classes.
        const QList<int> weights{400, 500, 600, 700};
        QCOMPARE(faces.size(), weights.size());
        for (qsizetype i = 0; i < faces.size(); ++i)
            QTest::newRow(qPrintable(faces.at(i))) << faces.at(i) << weights.at(i);
    }

    void embeddedFaces()
    {
        QFETCH(QString, path);
        QFETCH(int, weight);

        QFile face(path);
        QVERIFY2(face.open(QIODevice::ReadOnly),
                 qPrintable(QStringLiteral("not in the resources; font files there: ") +
                            interResources().join(QLatin1String(", "))));
        // Stored as it is, so the font database reads it in place rather than from a copy.
        QCOMPARE(QResource(path).compressionAlgorithm(), QResource::NoCompression);
        const QRawFont raw(face.readAll(), 16);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), QStringLiteral("Inter"));
        // FreeType tells only bold or not, so the weight comes from the OS/2 table.
        const QByteArray os2 = raw.fontTable("OS/2");
        QVERIFY(os2.size() >= 6);
        QCOMPARE((uchar(os2.at(4)) << 8) | uchar(os2.at(5)), weight);
        QCOMPARE(raw.style(), QFont::StyleNormal);
    }

    void registersTheFamily()
    {
        const QString family = FontLoader::registerInter();
        QCOMPARE(family, QStringLiteral("Inter"));
        QVERIFY(QFontDatabase::families().contains(family));
        QFont font(family);
        font.setWeight(QFont::DemiBold);
        QCOMPARE(QFontInfo(font).family(), family);
        // A second registration changes nothing and still names the family.
        QCOMPARE(FontLoader::registerInter(), family);
    }
};

QTEST_MAIN(TestFontLoader)
#include "tst_fontloader.moc"
