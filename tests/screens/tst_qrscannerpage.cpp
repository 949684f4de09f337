// The scanner page in a real window, opened on a page stack through Navigator as a screen
// pushes it: reading the code from a picture file through the file dialog, the messages for
// pictures that give no text, the camera path fed through the page's own video output, and
// this machine's lack of a camera (and a camera that fails) shown as the reason.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the page are written there.
#include "FileDialogDriver.h"
#include "QrPictures.h"
#include "l10n/AppLocalizations.h"
#include "ui/SnackQueue.h"

#include <QAccessible>
#include <QCamera>
#include <QDir>
#include <QFontDatabase>
#include <QMediaDevices>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>
#include <QVideoSink>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)
Q_IMPORT_QML_PLUGIN(ZerozizScannerPlugin)

namespace {

const QString Imei = QStringLiteral("861234567890123");

// A window like the program's: the theme, a page stack that Navigator knows, snack messages,
// and a start page that pushes the scanner and keeps what it hands back.
const char *const Harness = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zeroziz
import Zeroziz.Scanner

ApplicationWindow {
    id: window
    property bool dark: false
    property int scanCount: 0
    property string scannedText: ""
    property string fontFamily: ""

    function openScanner() {
        return Navigator.open("QrScannerPage", {}, {
            scanned: text => {
                window.scannedText = text
                window.scanCount += 1
            }
        })
    }
    function closeTop() { Navigator.closeTop() }

    width: 420
    height: 800
    visible: true
    color: AppPalette.colors.windowBackground
    font.family: window.fontFamily
    Material.theme: dark ? Material.Dark : Material.Light
    Material.primary: AppPalette.colors.primary
    Material.accent: AppPalette.colors.secondary
    Material.background: AppPalette.colors.windowBackground
    Material.foreground: AppPalette.colors.onBackground

    Binding {
        target: AppPalette
        property: "dark"
        value: window.dark
    }

    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: Page { objectName: "startPage" }
    }
    SnackHost {}

    Component.onCompleted: Navigator.stack = stack
}
)";

// The program's typeface from its resources, as the window root registers it.
QString registerInter()
{
    const QDir fonts(QStringLiteral(":/Zeroziz/assets/fonts"));
    QString family;
    for (const QString &face : fonts.entryList({QStringLiteral("Inter-*.otf")})) {
        const QStringList families = QFontDatabase::applicationFontFamilies(
            QFontDatabase::addApplicationFont(fonts.filePath(face)));
        if (!families.isEmpty())
            family = families.constFirst();
    }
    return family;
}

} // namespace

class TestQrScannerPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void withoutCameraTheReasonShows();
    void backHandsNothingOver();
    void pictureFileGivesTheText_data();
    void pictureFileGivesTheText();
    void pictureWithoutTextKeepsThePage_data();
    void pictureWithoutTextKeepsThePage();
    void cameraFramesGiveTheText();
    void cameraFailingMidScan();
    void screenshots();

private:
    QObject *openScanner();
    QObject *part(const char *name) const;
    QQuickItem *item(const char *name) const { return qobject_cast<QQuickItem *>(part(name)); }
    bool click(QQuickItem *target);
    bool chooseInDialog(const QString &path);
    int depth() const { return m_stack->property("depth").toInt(); }
    bool stackIdle() const { return !m_stack->property("busy").toBool(); }
    void shoot(const QString &name);

    QTemporaryDir m_dir;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_stack = nullptr;
    QPointer<QObject> m_page;
};

void TestQrScannerPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    // The program's style, as the window root sets it.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine = new QQmlApplicationEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setInitialProperties({{QStringLiteral("fontFamily"), registerInter()}});
    m_engine->loadData(Harness, QUrl(QStringLiteral("qrc:/tst_qrscannerpage/Harness.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_stack = m_window->findChild<QQuickItem *>(QStringLiteral("pageStack"));
    QVERIFY(m_stack);
}

void TestQrScannerPage::init()
{
    SnackQueue::instance()->clear();
    m_window->setProperty("scanCount", 0);
    m_window->setProperty("scannedText", QString());
}

void TestQrScannerPage::cleanup()
{
    if (m_page && depth() > 1)
        QMetaObject::invokeMethod(m_window, "closeTop");
    QTRY_VERIFY(stackIdle());
    QTRY_VERIFY(!m_page);
    m_window->setProperty("dark", false);
    m_window->resize(420, 800);
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestQrScannerPage::cleanupTestCase()
{
    QThreadPool::globalInstance()->waitForDone();
}

QObject *TestQrScannerPage::openScanner()
{
    QVariant page;
    QMetaObject::invokeMethod(m_window, "openScanner", Q_RETURN_ARG(QVariant, page));
    m_page = page.value<QObject *>();
    if (!m_page)
        return nullptr;
    if (!QTest::qWaitFor([this] { return stackIdle(); }))
        return nullptr;
    return m_page;
}

QObject *TestQrScannerPage::part(const char *name) const
{
    return m_page ? m_page->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
}

bool TestQrScannerPage::click(QQuickItem *target)
{
    if (!target || !target->isVisible())
        return false;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    return true;
}

// Uses the file dialog as the user does, from the page's button.
bool TestQrScannerPage::chooseInDialog(const QString &path)
{
    return FileDialogDriver::choose(m_window, part("pictureDialog"), item("pictureButton"), path);
}

void TestQrScannerPage::shoot(const QString &name)
{
    const QString dir = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(300);
    const QImage image = m_window->grabWindow();
    QVERIFY2(image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")), qPrintable(name));
}

void TestQrScannerPage::withoutCameraTheReasonShows()
{
    if (!QMediaDevices::videoInputs().isEmpty())
        QSKIP("This machine has a camera.");
    QVERIFY(openScanner());

    QObject *problem = part("problemText");
    QVERIFY(problem);
    QTRY_VERIFY(problem->property("visible").toBool());
    QCOMPARE(problem->property("text").toString(),
             AppLocalizations::instance()->property("scanNoCamera").toString());
    QVERIFY(!item("viewport")->isVisible());
    QVERIFY(!item("problemDetail")->isVisible());
    QVERIFY(!part("camera")->property("active").toBool());
    QCOMPARE(m_page->property("title").toString(), QStringLiteral("扫描二维码"));

    // Every control is named by what it shows; the back arrow by the word for it.
    QQuickItem *button = item("pictureButton");
    QVERIFY(button->isVisible() && button->isEnabled());
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
             QStringLiteral("Read from Picture"));
    QCOMPARE(QAccessible::queryAccessibleInterface(item("backButton"))->text(QAccessible::Name),
             QStringLiteral("Back"));

    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(problem->property("text").toString(),
             QStringLiteral("此电脑上未找到相机。您可以改为从图片读取二维码。"));
    QCOMPARE(button->property("text").toString(), QStringLiteral("从图片读取"));
    QCOMPARE(m_page->property("title").toString(), QStringLiteral("扫描二维码"));
}

void TestQrScannerPage::backHandsNothingOver()
{
    QVERIFY(openScanner());
    QCOMPARE(depth(), 2);
    QVERIFY(click(item("backButton")));
    QTRY_COMPARE(depth(), 1);
    QTRY_VERIFY(!m_page);
    QCOMPARE(m_window->property("scanCount").toInt(), 0);
}

void TestQrScannerPage::pictureFileGivesTheText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");

    const QString url = QStringLiteral("https://bind.zeroziz.example/c?imei=861234567890123&k=") +
                        QString(QStringLiteral("x7")).repeated(120);
    const QString screenshot = m_dir.filePath(QStringLiteral("screenshot.png"));
    QrPictures::code(Imei).save(screenshot);
    const QString photo = m_dir.filePath(QStringLiteral("IMG_2041.JPG"));
    QrPictures::photo(QrPictures::code(url, 4), {2400, 1800}, 14).save(photo, "JPG", 85);

    QTest::newRow("screenshot of an IMEI") << screenshot << Imei;
    QTest::newRow("phone photo of a long URL") << photo << url;
}

void TestQrScannerPage::pictureFileGivesTheText()
{
    QFETCH(QString, path);
    QFETCH(QString, text);

    QVERIFY(openScanner());
    QVERIFY(chooseInDialog(path));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->property("scanCount").toInt(), 1, 10000);
    QCOMPARE(m_window->property("scannedText").toString(), text);
    // The page closed itself, back to the page that opened it.
    QTRY_COMPARE(depth(), 1);
    QTRY_VERIFY(!m_page);
    QVERIFY(!SnackQueue::instance()->isVisible());
}

void TestQrScannerPage::pictureWithoutTextKeepsThePage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    const QrPictures::FilesWithoutText files = QrPictures::writeFilesWithoutText(m_dir.path());
    QTest::newRow("unreadable file")
        << files.unreadable << "This file could not be read as a picture";
    QTest::newRow("picture without a code")
        << files.withoutCode << "No QR code was found in this picture";
    QTest::newRow("code without text")
        << files.codeWithoutText << "The QR code in this picture holds no text";
}

void TestQrScannerPage::pictureWithoutTextKeepsThePage()
{
    QFETCH(QString, path);
    QFETCH(QString, message);

    QVERIFY(openScanner());
    QVERIFY(chooseInDialog(path));
    QTRY_VERIFY_WITH_TIMEOUT(SnackQueue::instance()->isVisible(), 10000);
    QCOMPARE(SnackQueue::instance()->text(), message);
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    QCOMPARE(depth(), 2);
    QVERIFY(m_page);
    QCOMPARE(m_window->property("scanCount").toInt(), 0);
    // Ready for another picture.
    QTRY_VERIFY(item("pictureButton")->isEnabled());
}

// Frames reach the page's scanner through its own video output, as the camera's do.
void TestQrScannerPage::cameraFramesGiveTheText()
{
    QVERIFY(openScanner());
    auto *sink = part("videoOutput")->property("videoSink").value<QVideoSink *>();
    QVERIFY(sink);
    const QVideoFrame desk = QrPictures::frame(QrPictures::photoWithoutCode({1280, 720}),
                                               QVideoFrameFormat::Format_NV12);
    const QVideoFrame label = QrPictures::frame(
        QrPictures::photo(QrPictures::code(Imei), {1280, 720}, 9), QVideoFrameFormat::Format_NV12);
    int count = 0;
    QTimer camera;
    connect(&camera, &QTimer::timeout, sink,
            [&] { sink->setVideoFrame(count++ < 8 ? desk : label); });
    camera.start(33);

    QTRY_COMPARE_WITH_TIMEOUT(m_window->property("scanCount").toInt(), 1, 10000);
    QCOMPARE(m_window->property("scannedText").toString(), Imei);
    QTRY_COMPARE(depth(), 1);
    camera.stop();
    QTest::qWait(100);
    QCOMPARE(m_window->property("scanCount").toInt(), 1);
}

// A camera that stops with an error (unplugged, taken by another program, access refused):
// the page says so, with the camera's own words below, and the picture button stays.
void TestQrScannerPage::cameraFailingMidScan()
{
    QVERIFY(openScanner());
    QObject *camera = part("camera");
    QVERIFY(camera);
    QVERIFY(QMetaObject::invokeMethod(camera, "errorOccurred",
                                      Q_ARG(QCamera::Error, QCamera::CameraError),
                                      Q_ARG(QString, QStringLiteral("Device or resource busy"))));
    QObject *problem = part("problemText");
    QTRY_VERIFY(problem->property("visible").toBool());
    QCOMPARE(problem->property("text").toString(),
             AppLocalizations::instance()->property("scanCameraFailed").toString());
    QVERIFY(item("problemDetail")->isVisible());
    QCOMPARE(item("problemDetail")->property("text").toString(),
             QStringLiteral("Device or resource busy"));
    QVERIFY(!item("viewport")->isVisible());
    QVERIFY(!camera->property("active").toBool());
    QVERIFY(item("pictureButton")->isEnabled());
    shoot(QStringLiteral("scanner-camera-failed-420x800-light-en"));

    QVERIFY(click(item("backButton")));
    QTRY_COMPARE(depth(), 1);
    QCOMPARE(m_window->property("scanCount").toInt(), 0);
}

void TestQrScannerPage::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set.");
    const QList<QSize> sizes = {{420, 800}, {1280, 800}};
    for (const QSize size : sizes) {
        for (const bool dark : {false, true}) {
            for (const char *language : {"en", "zh"}) {
                m_window->resize(size);
                m_window->setProperty("dark", dark);
                AppLocalizations::instance()->setLocaleName(
                    QString::fromLatin1(language) == QLatin1String("zh") ? QStringLiteral("zh_CN")
                                                                         : QStringLiteral("en_US"));
                QVERIFY(openScanner());
                const QString suffix = QStringLiteral("-%1x%2-%3-%4")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(dark ? "dark" : "light", language);
                shoot(QStringLiteral("scanner-nocamera") + suffix);

                // How the camera picture looks, with a photo in place of the camera: the
                // scanner stops so that the code in it is not read.
                part("scanner")->setProperty("active", false);
                item("problemPanel")->setVisible(false);
                item("viewport")->setVisible(true);
                auto *sink = part("videoOutput")->property("videoSink").value<QVideoSink *>();
                sink->setVideoFrame(
                    QrPictures::frame(QrPictures::photo(QrPictures::code(Imei), size * 2, 8),
                                      QVideoFrameFormat::Format_BGRA8888));
                shoot(QStringLiteral("scanner-camera") + suffix);
                QMetaObject::invokeMethod(m_window, "closeTop");
                QTRY_VERIFY(stackIdle());
                QTRY_VERIFY(!m_page);
            }
        }
    }
    m_window->resize(420, 800);
    m_window->setProperty("dark", false);
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    QVERIFY(openScanner());
    QVERIFY(click(item("pictureButton")));
    QTRY_VERIFY(part("pictureDialog")->property("visible").toBool());
    shoot(QStringLiteral("scanner-dialog-420x800-light-en"));
    QMetaObject::invokeMethod(part("pictureDialog"), "reject");
}

QTEST_MAIN(TestQrScannerPage)
#include "tst_qrscannerpage.moc"
