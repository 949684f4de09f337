// The add-camera page in the real window, signed in against the cloud emulator: its two
// layouts, the checks before sending, binding with its three outcomes and the busy state,
// and a QR scan through the scanner page's picture path filling the fields, with the focus
// on the default name after the page's 300 ms pause.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the page are written there.
#include "CameraPageTestCase.h"
#include "FileDialogDriver.h"
#include "QrPictures.h"
#include "cameras/AddCameraForm.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"
#include "theme/ThemeProvider.h"
#include "ui/SnackQueue.h"

#include <QAccessible>
#include <QCameraDevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaDevices>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Screen = QStringLiteral("AddCameraScreen");
const QString PageName = QStringLiteral("addCameraScreen");
const QString AddPath = QStringLiteral("/apiAppCamera/addCamera");
const QString RenamePath = QStringLiteral("/apiAppCamera/updateNameCamera");
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
// A camera of the emulator that nobody has bound yet.
const QString FreeImei = QStringLiteral("861234056000301");
const QString ScanDay = QStringLiteral("2025-03-07");

QJsonObject bodyOf(const QJsonArray &requests, qsizetype index)
{
    return QJsonDocument::fromJson(requests.at(index).toObject().value("body").toString().toUtf8())
        .object();
}

QString longUrl()
{
    return QStringLiteral("https://bind.zeroziz.example/c?imei=861234056000302&k=") +
           QString(QStringLiteral("x7")).repeated(120);
}

// What happens after a scan, in the order it happens: the IMEI field filled, the pause
// before the focus move started, the pause over, the name selected.
class ScanEvents : public QObject {
    Q_OBJECT
public:
    ScanEvents(QObject *imeiField, QObject *pause, QObject *nameField)
        : m_pause(pause), m_nameField(nameField)
    {
        connect(imeiField, SIGNAL(textChanged()), this, SLOT(filled()));
        // The pause says it stopped running just before it tells the page it is over.
        connect(pause, SIGNAL(runningChanged()), this, SLOT(pauseChanged()));
        connect(nameField, SIGNAL(selectedTextChanged()), this, SLOT(selected()));
    }
    QStringList seen;
public Q_SLOTS:
    void filled() { note(QStringLiteral("filled")); }
    void pauseChanged()
    {
        note(m_pause->property("running").toBool() ? QStringLiteral("paused")
                                                   : QStringLiteral("pause over"));
    }
    void selected()
    {
        if (!m_nameField->property("selectedText").toString().isEmpty())
            note(QStringLiteral("selected"));
    }

private:
    void note(const QString &event)
    {
        if (!seen.contains(event))
            seen.append(event);
    }
    QObject *m_pause;
    QObject *m_nameField;
};
} // namespace

class TestAddCameraScreen : public CameraPageTestCase {
    Q_OBJECT
private Q_SLOTS:
    void looks_data();
    void looks();
    void widthSwapsTheLayoutKeepingTheTexts();
    void incompleteFormSendsNothing_data();
    void incompleteFormSendsNothing();
    void bindsNamesAndCloses();
    void enterInTheNameFieldSubmits();
    void failuresKeepThePage_data();
    void failuresKeepThePage();
    void busyWhileBinding();
    void closedPageShowsNoLateResult();
    void scanFillsTheFields_data();
    void scanFillsTheFields();
    void scanWithoutTextChangesNothing_data();
    void scanWithoutTextChangesNothing();
    void screenshots();

private:
    QQuickItem *openPage(QSize size = QSize(420, 800));
    void fixTheDay();
    QQuickItem *openScanner();
    bool fill(const char *field, const QString &text) { return m_driver.fill(item(field), text); }

    QTemporaryDir m_dir;
};

QQuickItem *TestAddCameraScreen::openPage(QSize size)
{
    if (!openSignedIn(size))
        return nullptr;
    return openScreen(Screen, PageName);
}

// The page's clock says 7 March 2025, a morning.
void TestAddCameraScreen::fixTheDay()
{
    QQmlEngine *engine = qmlEngine(m_driver.window());
    QVERIFY(engine);
    auto *form = engine->singletonInstance<AddCameraForm *>(
        qmlTypeId("Zeroziz.Core", 1, 0, "AddCameraForm"));
    QVERIFY(form);
    form->setClock([] { return QDateTime(QDate(2025, 3, 7), QTime(9, 15)); });
}

QQuickItem *TestAddCameraScreen::openScanner()
{
    if (!m_driver.click(item("scanButton")))
        return nullptr;
    return waitForPage(QStringLiteral("qrScannerPage"));
}

void TestAddCameraScreen::looks_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QString>("hint");

    const QString english = QStringLiteral("After binding successfully, please manually restart "
                                           "the camera");
    const QString chinese = QStringLiteral("绑定成功后，请手动重启相机");
    QTest::newRow("phone, English") << QSize(420, 800) << "en_US" << false << english;
    QTest::newRow("phone, Chinese") << QSize(420, 800) << "zh_CN" << false << chinese;
    QTest::newRow("tablet") << QSize(900, 800) << "en_US" << false << english;
    QTest::newRow("desktop, English") << QSize(1280, 800) << "en_US" << true << english;
    QTest::newRow("desktop, Chinese") << QSize(1280, 800) << "zh_CN" << true << chinese;
}

void TestAddCameraScreen::looks()
{
    QFETCH(QSize, size);
    QFETCH(QString, locale);
    QFETCH(bool, desktop);
    QFETCH(QString, hint);

    AppLocalizations::instance()->setLocaleName(locale);
    QQuickItem *page = openPage(size);
    QVERIFY(page);
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("添加相机"));
    QCOMPARE(textOf(item("heading")), QStringLiteral("输入相机信息"));
    QCOMPARE(textOf(item("imeiField"), "label"), QStringLiteral("IMEI / 序列号"));
    QCOMPARE(textOf(item("nameField"), "label"), QStringLiteral("相机名称"));
    QCOMPARE(textOf(item("restartHint")), hint);
    QCOMPARE(textOf(item("submitButton")), QStringLiteral("添加相机"));
    QCOMPARE(textOf(item("imeiField")), QString());
    QCOMPARE(textOf(item("nameField")), QString());

    // Controls are named by what they show; the scan button by its tooltip.
    const auto name = [](QQuickItem *control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    QCOMPARE(name(item("scanButton")), QStringLiteral("扫描二维码"));
    QCOMPARE(name(item("imeiField")), QStringLiteral("IMEI / 序列号"));
    QCOMPARE(name(item("submitButton")), QStringLiteral("添加相机"));

    // Desktop: a card with the line under the heading, 40 from the edges; narrower, the form
    // alone, 20 from the edges. Both at most 600 wide.
    QQuickItem *card = item("formCard");
    const QRectF onScreen = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    QCOMPARE(item("subheading") != nullptr, desktop);
    if (desktop)
        QCOMPARE(textOf(item("subheading")), QStringLiteral("添加新的相机设备到您的账户"));
    QCOMPARE(card->property("color").value<QColor>().alpha() > 0, desktop);
    QVERIFY(item("heading")->property("font").value<QFont>().pixelSize() >= (desktop ? 24 : 16));
    QVERIFY(item("heading")->property("font").value<QFont>().pixelSize() <= (desktop ? 28 : 20));
    const qreal margin = desktop ? 40 : 20;
    QCOMPARE(onScreen.width(), std::min(qreal(size.width()) - 2 * margin, qreal(600)));
    QCOMPARE(onScreen.center().x(), size.width() / 2.0);
    auto *content = page->property("contentItem").value<QQuickItem *>();
    QCOMPARE(onScreen.top(), content->mapToScene(QPointF(0, 0)).y() + margin);
    // The submit button spans the form.
    QQuickItem *submit = item("submitButton");
    QCOMPARE(submit->width(), item("nameField")->width());
}

void TestAddCameraScreen::widthSwapsTheLayoutKeepingTheTexts()
{
    QVERIFY(openPage());
    QVERIFY(fill("imeiField", FreeImei));
    QVERIFY(fill("nameField", QStringLiteral("Gate")));
    QVERIFY(!item("subheading"));

    m_driver.window()->resize(1280, 800);
    QTRY_VERIFY(item("subheading"));
    QCOMPARE(textOf(item("imeiField")), FreeImei);
    QCOMPARE(textOf(item("nameField")), QStringLiteral("Gate"));
    m_driver.window()->resize(420, 800);
    QTRY_VERIFY(!item("subheading"));
    QCOMPARE(textOf(item("nameField")), QStringLiteral("Gate"));
}

void TestAddCameraScreen::incompleteFormSendsNothing_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("name");

    QTest::newRow("a name, no IMEI") << ""
                                     << "Gate";
    QTest::newRow("an IMEI, no name") << FreeImei << "";
    QTest::newRow("neither") << ""
                             << "";
}

void TestAddCameraScreen::incompleteFormSendsNothing()
{
    QFETCH(QString, imei);
    QFETCH(QString, name);

    QVERIFY(openPage());
    if (!imei.isEmpty())
        QVERIFY(fill("imeiField", imei));
    if (!name.isEmpty())
        QVERIFY(fill("nameField", name));
    QVERIFY(m_driver.click(item("submitButton")));
    QVERIFY(waitForMessage(QStringLiteral("请填写完整信息")));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("default"));
    // A bind would have set the page busy as it started.
    QVERIFY(!m_driver.currentPage()->property("busy").toBool());
    QCOMPARE(m_driver.emulator().requestsTo(AddPath).size(), 0);
    QCOMPARE(m_driver.currentPage()->objectName(), PageName);
    QCOMPARE(textOf(item("imeiField")), imei);
    QCOMPARE(textOf(item("nameField")), name);
    QVERIFY(item("submitButton")->isEnabled());
}

void TestAddCameraScreen::bindsNamesAndCloses()
{
    QQuickItem *page = openPage();
    QVERIFY(page);
    QPointer<QQuickItem> watched(page);
    const qsizetype loads = m_driver.emulator().requestsTo(ListPath).size();
    QVERIFY(fill("imeiField", FreeImei));
    QVERIFY(fill("nameField", QStringLiteral("North Gate")));
    QVERIFY(m_driver.click(item("submitButton")));

    QVERIFY(waitForMessage(QStringLiteral("添加成功")));
    QTRY_COMPARE(m_driver.depth(), 1);
    QTRY_VERIFY(!watched);
    const QJsonArray binds = m_driver.emulator().requestsTo(AddPath);
    QCOMPARE(binds.size(), 1);
    QCOMPARE(bodyOf(binds, 0), QJsonObject({{"imei", FreeImei}}));
    const QJsonArray renames = m_driver.emulator().requestsTo(RenamePath);
    QCOMPARE(renames.size(), 1);
    QCOMPARE(bodyOf(renames, 0),
             QJsonObject({{"imei", FreeImei}, {"cameraName", QStringLiteral("North Gate")}}));
    // The shared list was reloaded and holds the new camera, named.
    QCOMPARE(m_driver.emulator().requestsTo(ListPath).size(), loads + 1);
    QTRY_VERIFY(cameraImeis().contains(FreeImei));
    QCOMPARE(cameras()->cameraByImei(FreeImei).value("cameraName").toString(),
             QStringLiteral("North Gate"));
}

void TestAddCameraScreen::enterInTheNameFieldSubmits()
{
    QVERIFY(openPage());
    QVERIFY(fill("imeiField", FreeImei));
    // Enter in the IMEI field moves on to the name.
    m_driver.key(Qt::Key_Return);
    QTRY_VERIFY(item("nameField")->hasActiveFocus());
    m_driver.type(QStringLiteral("Gate"));
    m_driver.key(Qt::Key_Return);
    QVERIFY(waitForMessage(QStringLiteral("添加成功")));
    QCOMPARE(m_driver.emulator().requestsTo(AddPath).size(), 1);
    QTRY_COMPARE(m_driver.depth(), 1);
}

void TestAddCameraScreen::failuresKeepThePage_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("renames");

    QTest::newRow("refused: one of the account's own cameras")
        << QStringLiteral("861234056000101") << QJsonObject() << 0;
    QTest::newRow("refused: no such camera") << QStringLiteral("123") << QJsonObject() << 0;
    // Texts go out as typed: spaces are an IMEI the cloud does not know.
    QTest::newRow("refused: spaces, sent as typed") << QStringLiteral("  ") << QJsonObject() << 0;
    QTest::newRow("bind: connection dropped")
        << FreeImei << QJsonObject({{"path", AddPath}, {"drop", true}}) << 0;
    QTest::newRow("bind: HTTP 503")
        << FreeImei << QJsonObject({{"path", AddPath}, {"status", 503}}) << 0;
    // Bound, but not named: the user asked for both.
    QTest::newRow("rename: connection dropped")
        << FreeImei << QJsonObject({{"path", RenamePath}, {"drop", true}}) << 1;
}

void TestAddCameraScreen::failuresKeepThePage()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, fault);
    QFETCH(int, renames);

    QVERIFY(openPage());
    const QStringList before = cameraImeis();
    const qsizetype loads = m_driver.emulator().requestsTo(ListPath).size();
    if (!fault.isEmpty())
        QVERIFY(m_driver.emulator().setFault(fault));
    QVERIFY(fill("imeiField", imei));
    QVERIFY(fill("nameField", QStringLiteral("Gate")));
    QVERIFY(m_driver.click(item("submitButton")));

    QVERIFY(waitForMessage(QStringLiteral("添加失败")));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("default"));
    QCOMPARE(m_driver.currentPage()->objectName(), PageName);
    QCOMPARE(textOf(item("imeiField")), imei);
    QCOMPARE(textOf(item("nameField")), QStringLiteral("Gate"));
    QTRY_VERIFY(item("submitButton")->isEnabled());
    QVERIFY(!m_driver.currentPage()->property("busy").toBool());
    QVERIFY(!item("submitProgress"));
    const QJsonArray binds = m_driver.emulator().requestsTo(AddPath);
    QVERIFY(!binds.isEmpty());
    QCOMPARE(bodyOf(binds, binds.size() - 1).value("imei").toString(), imei);
    QVERIFY(m_driver.emulator().requestsTo(RenamePath).size() >= renames);
    if (renames == 0)
        QCOMPARE(m_driver.emulator().requestsTo(RenamePath).size(), 0);
    // Nothing reloaded: the list is as it was.
    QCOMPARE(m_driver.emulator().requestsTo(ListPath).size(), loads);
    QCOMPARE(cameraImeis(), before);
}

void TestAddCameraScreen::busyWhileBinding()
{
    QVERIFY(openPage());
    QVERIFY(m_driver.emulator().setFault({{"path", AddPath}, {"delayMs", 1500}}));
    QVERIFY(fill("imeiField", FreeImei));
    QVERIFY(fill("nameField", QStringLiteral("Gate")));
    QQuickItem *submit = item("submitButton");
    QVERIFY(m_driver.click(submit));

    QTRY_VERIFY(!submit->isEnabled());
    QVERIFY(item("submitProgress"));
    QVERIFY(m_driver.currentPage()->property("busy").toBool());
    // Pressing again, or Enter in the name field, sends nothing more.
    QVERIFY(m_driver.clickAt(submit->mapToScene(QPointF(submit->width() / 2, 10))));
    QVERIFY(m_driver.click(item("nameField")));
    m_driver.key(Qt::Key_Return);
    QVERIFY(waitForMessage(QStringLiteral("添加成功")));
    QCOMPARE(m_driver.emulator().requestsTo(AddPath).size(), 1);
    QTRY_COMPARE(m_driver.depth(), 1);
}

void TestAddCameraScreen::closedPageShowsNoLateResult()
{
    QVERIFY(openPage());
    QVERIFY(fill("imeiField", FreeImei));
    QVERIFY(fill("nameField", QStringLiteral("Gate")));
    QVERIFY(leaveDuringRequest(
        AddPath,
        [this] {
            return m_driver.click(item("submitButton")) &&
                   QTest::qWaitFor([this] { return !item("submitButton")->isEnabled(); }, 5000);
        },
        [this] {
            return m_driver.click(item("backButton")) &&
                   QTest::qWaitFor([this] { return m_driver.depth() == 1; }, 10000);
        }));
    // The bind goes on in the shared list, names the camera and reloads it, and only then
    // ends; the page says nothing any more.
    QTRY_VERIFY_WITH_TIMEOUT(cameraImeis().contains(FreeImei), 20000);
    QTRY_VERIFY(!cameras()->isLoading());
    m_driver.settle();
    QVERIFY(m_driver.snackText().isEmpty());
    QCOMPARE(SnackQueue::instance()->pending(), 0);
}

void TestAddCameraScreen::scanFillsTheFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");

    QVERIFY(m_dir.isValid());
    const QString label = m_dir.filePath(QStringLiteral("label.png"));
    QrPictures::code(FreeImei).save(label);
    const QString photo = m_dir.filePath(QStringLiteral("IMG_2041.JPG"));
    QrPictures::photo(QrPictures::code(longUrl(), 4), {2400, 1800}, 14).save(photo, "JPG", 85);

    QTest::newRow("a label's IMEI") << FreeImei << label;
    // Nothing is cut out of a URL: it is the IMEI field's text, whole.
    QTest::newRow("a phone photo of a long URL") << longUrl() << photo;
}

void TestAddCameraScreen::scanFillsTheFields()
{
    QFETCH(QString, text);
    QFETCH(QString, picture);

    QVERIFY(openPage());
    fixTheDay();
    QVERIFY(fill("imeiField", QStringLiteral("typed before")));
    QVERIFY(fill("nameField", QStringLiteral("old name")));
    QQuickItem *imeiField = item("imeiField");
    QQuickItem *nameField = item("nameField");

    QObject *pause = m_driver.currentPage()->findChild<QObject *>(QStringLiteral("nameFocusDelay"));
    QVERIFY(pause);
    QCOMPARE(pause->property("interval").toInt(), 300);

    QQuickItem *scanner = openScanner();
    QVERIFY(scanner);
    ScanEvents events(imeiField, pause, nameField);
    QVERIFY(FileDialogDriver::choose(m_driver.window(),
                                     scanner->findChild<QObject *>(QStringLiteral("pictureDialog")),
                                     m_driver.find(QStringLiteral("pictureButton")), picture));

    // Back on the page, the fields hold the code's text and today.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(imeiField), text, 10000);
    QCOMPARE(textOf(nameField), ScanDay);
    QVERIFY(waitForPage(PageName));
    QTRY_VERIFY(nameField->hasActiveFocus());
    QCOMPARE(textOf(nameField, "selectedText"), ScanDay);
    // The name was selected once the 300 ms pause that follows the filling was over (the
    // focus itself may come back sooner, with the page, when the name field had it before).
    QCOMPARE(events.seen,
             (QStringList{"filled", "paused", "pause over", "selected"}));
    QCOMPARE(pause->property("interval").toInt(), 300);
    QVERIFY(!m_driver.snackVisible());
    // Typing replaces the default name.
    m_driver.type(QStringLiteral("Gate"));
    QCOMPARE(textOf(nameField), QStringLiteral("Gate"));
    QCOMPARE(textOf(imeiField), text);
}

void TestAddCameraScreen::scanWithoutTextChangesNothing_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("message");

    QVERIFY(m_dir.isValid());
    const QrPictures::FilesWithoutText files = QrPictures::writeFilesWithoutText(m_dir.path());
    QTest::newRow("back at once") << QString() << QString();
    QTest::newRow("unreadable picture")
        << files.unreadable << "This file could not be read as a picture";
    QTest::newRow("picture without a code")
        << files.withoutCode << "No QR code was found in this picture";
    QTest::newRow("code without text")
        << files.codeWithoutText << "The QR code in this picture holds no text";
}

void TestAddCameraScreen::scanWithoutTextChangesNothing()
{
    QFETCH(QString, picture);
    QFETCH(QString, message);

    QVERIFY(openPage());
    fixTheDay();
    QVERIFY(fill("imeiField", FreeImei));
    QVERIFY(fill("nameField", QStringLiteral("Gate")));
    QQuickItem *scanner = openScanner();
    QVERIFY(scanner);
    // This machine has no camera: the scanner says so, and the picture path stays.
    if (QMediaDevices::videoInputs().isEmpty()) {
        QTRY_VERIFY(m_driver.find(QStringLiteral("problemText")));
        QCOMPARE(textOf(m_driver.find(QStringLiteral("problemText"))),
                 QStringLiteral("No camera was found on this computer. You can read the QR code "
                                "from a picture instead."));
    }
    if (!picture.isEmpty()) {
        QVERIFY(FileDialogDriver::choose(
            m_driver.window(), scanner->findChild<QObject *>(QStringLiteral("pictureDialog")),
            m_driver.find(QStringLiteral("pictureButton")), picture));
        QVERIFY(waitForMessage(message, 10000));
        QCOMPARE(m_driver.currentPage(), scanner);
    }
    QVERIFY(m_driver.click(m_driver.find(QStringLiteral("backButton"))));
    QVERIFY(waitForPage(PageName));
    // Nothing was filled in: no pause before a focus move is under way.
    QVERIFY(!m_driver.currentPage()
                 ->findChild<QObject *>(QStringLiteral("nameFocusDelay"))
                 ->property("running")
                 .toBool());
    QCOMPARE(textOf(item("imeiField")), FreeImei);
    QCOMPARE(textOf(item("nameField")), QStringLiteral("Gate"));
    QCOMPARE(textOf(item("nameField"), "selectedText"), QString());
    QCOMPARE(m_driver.emulator().requestsTo(AddPath).size(), 0);
}

void TestAddCameraScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set.");
    const QList<QSize> sizes = {{420, 800}, {1280, 800}};
    for (const QSize size : sizes) {
        for (const bool dark : {false, true}) {
            for (const char *language : {"en", "zh"}) {
                AppLocalizations::instance()->setLocaleName(
                    QLatin1String(language) == QLatin1String("zh") ? QStringLiteral("zh_CN")
                                                                   : QStringLiteral("en_US"));
                QVERIFY(openPage(size));
                ThemeProvider::create(nullptr, nullptr)->toggleTheme(dark);
                QTRY_COMPARE(m_driver.window()->property("appliedDark").toBool(), dark);
                const QString suffix = QStringLiteral("-%1x%2-%3-%4")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(dark ? "dark" : "light", language);
                shoot(QStringLiteral("add-camera") + suffix);
                // After a scan: the IMEI and the day, the day selected.
                QMetaObject::invokeMethod(m_driver.currentPage(), "_applyScan",
                                          Q_ARG(QVariant, longUrl()));
                QTRY_VERIFY(item("nameField")->hasActiveFocus());
                shoot(QStringLiteral("add-camera-scanned") + suffix);
                QVERIFY(m_driver.emulator().setFault({{"path", AddPath}, {"delayMs", 3000}}));
                QVERIFY(m_driver.click(item("submitButton")));
                shoot(QStringLiteral("add-camera-busy") + suffix);
                m_driver.close();
                QVERIFY(m_driver.emulator().reset());
                QVERIFY(m_driver.forgetEverything());
            }
        }
    }
}

QTEST_MAIN(TestAddCameraScreen)
#include "tst_addcamerascreen.moc"
