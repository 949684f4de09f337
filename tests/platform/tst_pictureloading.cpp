// Pictures as the screens load them: an Image item in a QML engine whose managers come from
// the program's NetworkCacheFactory, against the emulator's object store. An ordinary photo
// and avatar show; a PNG or a JPEG that declares 30000 × 30000 pixels, a photo of 1.5 GB and an
// endless one fail, the first two before any decoder works through their pixels (Qt would
// read the JPEG at an eighth of its size, within its allocation limit).
#include "EmulatorProcess.h"
#include "platform/NetworkCacheFactory.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestPictureLoading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void picturesShowOrFail_data();
    void picturesShowOrFail();

private:
    EmulatorProcess m_emulator;
    QTemporaryDir m_folder;
};

void TestPictureLoading::initTestCase()
{
    QString error;
    QVERIFY2(m_emulator.start(&error), qPrintable(error));
    QSslConfiguration::setDefaultConfiguration(m_emulator.sslConfiguration());
}

void TestPictureLoading::picturesShowOrFail_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("shown");

    const QString photo = QStringLiteral("/files/media/861234056000101/100/IMG_0004.JPG");
    QTest::newRow("a photo") << photo << QJsonObject() << true;
    QTest::newRow("an avatar") << QStringLiteral("/files/avatars/demo-owner.png") << QJsonObject()
                               << true;
    QTest::newRow("30000 × 30000 pixels, PNG") << QStringLiteral("/files/media/huge/IMG.PNG")
                                               << QJsonObject{{"hugePicture", true}} << false;
    QTest::newRow("30000 × 30000 pixels, JPEG") << QStringLiteral("/files/media/huge/IMG.JPG")
                                                << QJsonObject{{"hugeJpeg", true}} << false;
    QTest::newRow("1.5 GB") << QStringLiteral("/files/media/large/IMG.PNG")
                            << QJsonObject{{"picture", true}, {"bodyBytes", 1.5e9}} << false;
    QTest::newRow("endless") << QStringLiteral("/files/media/endless/IMG.PNG")
                             << QJsonObject{{"picture", true}, {"endless", true}} << false;
}

void TestPictureLoading::picturesShowOrFail()
{
    QFETCH(QString, path);
    QFETCH(QJsonObject, fault);
    QFETCH(bool, shown);

    if (!fault.isEmpty()) {
        fault.insert("path", path);
        QVERIFY(m_emulator.setFault(fault));
    }
    NetworkCacheFactory factory(m_folder.filePath(QString::fromLatin1(QTest::currentDataTag())));
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&factory);
    QQmlComponent component(&engine);
    // As the thumbnails ask: decoded at about the tile's size.
    component.setData("import QtQuick\n"
                      "Image { asynchronous: true; cache: false;"
                      " sourceSize.width: 150; sourceSize.height: 150 }",
                      QUrl());
    std::unique_ptr<QObject> image(component.createWithInitialProperties(
        {{QStringLiteral("source"), m_emulator.url(path)}}));
    QVERIFY2(image, qPrintable(component.errorString()));
    const auto status = [&image] { return image->property("status").toInt(); };
    QTRY_VERIFY_WITH_TIMEOUT(status() == 1 || status() == 3, 60000); // Ready or Error
    m_emulator.clearFaults();
    QCOMPARE(status() == 1, shown);
    if (shown)
        QVERIFY(image->property("implicitWidth").toInt() > 0);
}

QTEST_MAIN(TestPictureLoading)
#include "tst_pictureloading.moc"
