#include "CameraPageTestCase.h"

#include "cameras/CameraRecord.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"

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
    return QTest::qWaitFor(
        [this] {
            const QString stage = m_driver.gateStage();
            return (stage == QLatin1String("mobile") || stage == QLatin1String("desktop")) &&
                   !cameras()->isLoading() && !cameras()->cameras().isEmpty();
        },
        20000);
}

QQuickItem *CameraPageTestCase::openRoute(const QString &route, const QString &pageName)
{
    QVariant opened;
    QMetaObject::invokeMethod(m_driver.window(), "openRoute", Q_RETURN_ARG(QVariant, opened),
                              Q_ARG(QVariant, route));
    if (!opened.toBool())
        return nullptr;
    return waitForPage(pageName);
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
