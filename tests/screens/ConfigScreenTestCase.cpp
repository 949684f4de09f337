#include "ConfigScreenTestCase.h"

#include "l10n/AppLocalizations.h"
#include "theme/ThemeProvider.h"

#include <QJsonDocument>
#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

QPointF centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

QQuickItem *ConfigScreenTestCase::openPage(const QString &screen, const QVariantMap &properties)
{
    QString error;
    if (!m_driver.open(&error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    if (!m_driver.signIn(QString::fromLatin1(DemoEmail), QString::fromLatin1(DemoPassword))) {
        qWarning("not signed in");
        return nullptr;
    }
    return m_driver.openPage(screen, properties);
}

QVariantMap ConfigScreenTestCase::settingsInputs(const QString &imei)
{
    const QJsonObject camera = m_driver.emulator().device(imei).value("camera").toObject();
    QVariantMap inputs{{"imei", imei}, {"cameraName", camera.value("cameraName").toString()}};
    for (const char *key : {"latitude", "longitude"}) {
        if (camera.value(key).isDouble())
            inputs.insert(key, camera.value(key).toDouble());
    }
    if (camera.value("locationName").isString())
        inputs.insert("locationName", camera.value("locationName").toString());
    return inputs;
}

QQuickItem *ConfigScreenTestCase::shown(const char *name) const
{
    QQuickWindow *window = m_driver.window();
    return window ? m_driver.find(QString::fromLatin1(name), window->contentItem()) : nullptr;
}

QQuickItem *ConfigScreenTestCase::topPage() const
{
    return m_driver.stackBusy() ? nullptr : m_driver.currentPage();
}

bool ConfigScreenTestCase::waitForTopPage(const QString &objectName, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            QQuickItem *page = topPage();
            return page && page->objectName() == objectName;
        },
        timeoutMs);
}

void ConfigScreenTestCase::reveal(QQuickItem *item)
{
    if (!item)
        return;
    QQuickItem *flick = item->parentItem();
    while (flick && !flick->inherits("QQuickFlickable"))
        flick = flick->parentItem();
    if (!flick)
        return;
    auto *content = flick->property("contentItem").value<QQuickItem *>();
    const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
    const qreal contentY = flick->property("contentY").toReal();
    const qreal height = flick->height();
    if (top >= contentY && top + item->height() <= contentY + height)
        return;
    const qreal most = qMax(0.0, flick->property("contentHeight").toReal() - height);
    flick->setProperty("contentY", qBound(0.0, top - (height - item->height()) / 2, most));
    m_driver.settle();
}

bool ConfigScreenTestCase::press(QQuickItem *item)
{
    reveal(item);
    return m_driver.click(item);
}

bool ConfigScreenTestCase::chooseOption(QQuickItem *combo, int index)
{
    if (!press(combo))
        return false;
    QObject *popup = combo->property("popup").value<QObject *>();
    if (!popup || !QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 5000))
        return false;
    QQuickItem *list = popup->property("contentItem").value<QQuickItem *>();
    if (!list)
        return false;
    // Scrolled just far enough to show it, as the user would scroll.
    QQmlExpression scroll(qmlContext(list), list,
                          QStringLiteral("positionViewAtIndex(%1, ListView.Contain)").arg(index));
    scroll.evaluate();
    if (scroll.hasError())
        qWarning() << scroll.error();
    m_driver.settle();
    QQuickItem *option = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, option),
                              Q_ARG(int, index));
    if (!option || !m_driver.click(option))
        return false;
    return QTest::qWaitFor([popup] { return !popup->property("visible").toBool(); }, 5000);
}

bool ConfigScreenTestCase::turnWheel(QQuickItem *tumbler, int index)
{
    if (!tumbler)
        return false;
    const int count = tumbler->property("count").toInt();
    const qreal row = tumbler->height() / tumbler->property("visibleItemCount").toInt();
    for (int round = 0; round < 80; ++round) {
        // A wheel just shown may still be turning to where it starts.
        if (!QTest::qWaitFor([tumbler] { return !tumbler->property("moving").toBool(); }, 3000))
            return false;
        const int current = tumbler->property("currentIndex").toInt();
        if (current == index)
            return true;
        // The shorter way round the wheel.
        int forward = (index - current + count) % count;
        const int step = forward <= count / 2 ? 1 : -1;
        // Dragging up brings the next number into the middle.
        drag(centreOf(tumbler), QPointF(0, -step * row), 8);
    }
    return tumbler->property("currentIndex").toInt() == index;
}

void ConfigScreenTestCase::clickOutside()
{
    m_driver.clickAt(QPointF(5, 5));
}

void ConfigScreenTestCase::doubleClick(QQuickItem *item)
{
    reveal(item);
    m_driver.settle();
    const QPoint point = centreOf(item).toPoint();
    QQuickWindow *window = m_driver.window();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, point);
}

void ConfigScreenTestCase::drag(const QPointF &from, const QPointF &distance, int steps)
{
    QQuickWindow *window = m_driver.window();
    // Each event carries a time stamp that many milliseconds after the one before, as a
    // hand's would: views take their fling speed from them.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from.toPoint(), 20);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, (from + distance * (qreal(i) / steps)).toPoint(), 20);
    // Held still a moment before letting go, so nothing flings.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, (from + distance).toPoint(), 250);
}

bool ConfigScreenTestCase::forEachLook(const std::function<bool()> &open,
                                       const std::function<void(const QString &)> &shoot)
{
    for (const bool dark : {false, true}) {
        for (const char *locale : {"en_US", "zh_CN"}) {
            AppLocalizations::instance()->setLocaleName(QString::fromLatin1(locale));
            if (!open())
                return false;
            ThemeProvider *theme = ThemeProvider::create(nullptr, nullptr);
            theme->toggleTheme(dark);
            QQuickWindow *window = m_driver.window();
            if (!QTest::qWaitFor([&] { return window->property("appliedDark").toBool() == dark; },
                                 5000))
                return false;
            for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
                window->resize(size);
                shoot(QStringLiteral("-%1x%2-%3-%4")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(dark ? "dark" : "light")
                          .arg(QString::fromLatin1(locale).left(2)));
                if (QTest::currentTestFailed())
                    return false;
            }
            theme->toggleTheme(false);
        }
    }
    return true;
}

bool ConfigScreenTestCase::waitForMessage(const QString &text, int timeoutMs)
{
    const bool seen = QTest::qWaitFor([&] { return m_driver.snackText() == text; }, timeoutMs);
    if (!seen)
        qWarning("message shown: \"%s\", expected \"%s\"", qPrintable(m_driver.snackText()),
                 qPrintable(text));
    return seen;
}

bool ConfigScreenTestCase::dismissMessages()
{
    m_driver.clearSnacks();
    QQuickItem *bar = findItem(m_driver.window(), QStringLiteral("snackBar"));
    return !bar || QTest::qWaitFor([bar] { return !bar->isVisible(); }, 5000);
}

QList<QJsonObject> ConfigScreenTestCase::bodiesTo(const QString &path)
{
    QList<QJsonObject> bodies;
    const QJsonArray requests = m_driver.emulator().requestsTo(path);
    for (const QJsonValue &request : requests)
        bodies << QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8())
                      .object();
    return bodies;
}

QList<QVariantMap> ConfigScreenTestCase::queriesTo(const QString &path)
{
    QList<QVariantMap> queries;
    const QJsonArray requests = m_driver.emulator().requestsTo(path);
    for (const QJsonValue &request : requests) {
        QVariantMap items;
        for (const QJsonValue &item : request.toObject().value("queryItems").toArray())
            items.insert(item.toArray().at(0).toString(), item.toArray().at(1).toString());
        queries << items;
    }
    return queries;
}
