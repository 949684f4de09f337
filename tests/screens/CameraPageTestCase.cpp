#include "CameraPageTestCase.h"

#include "DemoCameras.h"

#include "cameras/CameraRecord.h"
#include "l10n/AppLocalizations.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"
#include "theme/ThemeProvider.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

const QString CameraPageTestCase::DemoEmail = QStringLiteral("demo@zeroziz.com");
const QString CameraPageTestCase::DemoPassword = QStringLiteral("Demo1234");

bool CameraPageTestCase::openSignedIn(QSize size)
{
    QString error;
    if (!m_driver.open(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    m_driver.window()->resize(size);
    if (!QTest::qWaitFor([this] { return m_driver.gateStage() == QLatin1String("login"); }, 10000))
        return false;
    AuthProvider *session = m_driver.qmlSession();
    if (!session)
        return false;
    session->login(DemoEmail, DemoPassword);
    if (!QTest::qWaitFor([this] { return m_driver.signedIn(); }, 20000)) {
        qWarning("not signed in: \"%s\"", qPrintable(m_driver.snackText()));
        return false;
    }
    // The home layout loads the list as it opens.
    const bool loaded = QTest::qWaitFor(
        [this] {
            const QString stage = m_driver.gateStage();
            return (stage == QLatin1String("mobile") || stage == QLatin1String("desktop")) &&
                   !m_driver.emulator()
                        .requestsTo(QStringLiteral("/apiAppCamera/listCamera"))
                        .isEmpty() &&
                   !cameras()->isLoading();
        },
        20000);
    if (!loaded)
        qWarning("the home layout's camera list did not load; stage %s",
                 qPrintable(m_driver.gateStage()));
    return loaded;
}

QQuickItem *CameraPageTestCase::openScreen(const QString &page, const QString &pageName)
{
    QQuickItem *opened = m_driver.openPage(page);
    return opened && opened->objectName() == pageName ? opened : nullptr;
}

QQuickItem *CameraPageTestCase::waitForPage(const QString &pageName, int timeoutMs)
{
    const bool shown = QTest::qWaitFor(
        [&] {
            QQuickItem *page = m_driver.currentPage();
            return !m_driver.stackBusy() && page && page->objectName() == pageName;
        },
        timeoutMs);
    return shown ? m_driver.currentPage() : nullptr;
}

QQuickItem *CameraPageTestCase::shown(const QString &name, QQuickItem *scope) const
{
    QQuickWindow *window = m_driver.window();
    if (!scope)
        scope = window ? window->contentItem() : nullptr;
    return scope ? m_driver.find(name, scope) : nullptr;
}

QPointF CameraPageTestCase::mapCentre() const
{
    QQuickItem *view = map();
    return view ? QPointF(view->property("latitude").toDouble(),
                          view->property("longitude").toDouble())
                : QPointF(qQNaN(), qQNaN());
}

double CameraPageTestCase::mapZoom() const
{
    QQuickItem *view = map();
    return view ? view->property("zoom").toDouble() : qQNaN();
}

QQuickItem *CameraPageTestCase::row(const QString &imei) const
{
    return shown(QStringLiteral("cameraRow:") + imei);
}

CameraProvider *CameraPageTestCase::cameras() const
{
    return CameraProvider::create(nullptr, nullptr);
}

QStringList CameraPageTestCase::cameraImeis() const
{
    QStringList imeis;
    const QVariantList list = cameras()->cameras();
    for (const QVariant &record : list)
        imeis << CameraRecord::bindImei(record.toMap());
    return imeis;
}

bool CameraPageTestCase::waitForMessage(const QString &text, int timeoutMs)
{
    const bool shown = QTest::qWaitFor([&] { return m_driver.snackText() == text; }, timeoutMs);
    if (!shown)
        qWarning("message shown: \"%s\", expected \"%s\"", qPrintable(m_driver.snackText()),
                 qPrintable(text));
    return shown;
}

void CameraPageTestCase::shoot(const QString &name)
{
    const QString dir = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // Let transitions and pictures settle.
    QTest::qWait(600);
    m_driver.settle();
    const QImage image = m_driver.window()->grabWindow();
    QVERIFY2(image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")), qPrintable(name));
}

bool CameraPageTestCase::forEachLook(const std::function<bool()> &open,
                                     const std::function<void(const QString &suffix)> &shootLook)
{
    for (const bool dark : {false, true}) {
        for (const char *language : {"en", "zh"}) {
            AppLocalizations::instance()->setLocaleName(
                QLatin1String(language) == QLatin1String("zh") ? QStringLiteral("zh_CN")
                                                               : QStringLiteral("en_US"));
            if (!open())
                return false;
            ThemeProvider::create(nullptr, nullptr)->toggleTheme(dark);
            if (!QTest::qWaitFor(
                    [&] { return m_driver.window()->property("appliedDark").toBool() == dark; },
                    5000))
                return false;
            const QSize size = m_driver.window()->size();
            shootLook(QStringLiteral("-%1x%2-%3-%4")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(dark ? "dark" : "light", language));
            if (QTest::currentTestFailed())
                return false;
            m_driver.close();
            if (!m_driver.emulator().reset() || !m_driver.forgetEverything())
                return false;
        }
    }
    return true;
}

bool CameraPageTestCase::serveNoCameras()
{
    return m_driver.emulator().setFault({{"path", QStringLiteral("/apiAppCamera/listCamera")},
                                         {"body", R"({"code":200,"msg":"ok","rows":[]})"}});
}

bool CameraPageTestCase::atTheInitialView() const
{
    return mapZoom() == 11.0 &&
           mapCentre() == QPointF(DemoCameras::InitialLatitude, DemoCameras::InitialLongitude);
}

bool CameraPageTestCase::mapWentTo(bool moves, const QPointF &target, const QPointF &before,
                                   double beforeZoom)
{
    // The map flies there when the camera is near, so it may still be on its way.
    const bool there = moves ? QTest::qWaitFor(
                                   [&] {
                                       return mapZoom() == 16.0 &&
                                              !map()->property("moving").toBool() &&
                                              mapCentre() == target;
                                   },
                                   10000)
                             : mapZoom() == beforeZoom && mapCentre() == before;
    if (!there)
        qWarning() << "the map is at" << mapCentre() << "zoom" << mapZoom();
    return there;
}
