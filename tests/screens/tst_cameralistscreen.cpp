// The camera list page in the real window, signed in against the cloud emulator: its lines
// and their fallbacks, quick sort, reorder mode, and a dragged line changing the shared list
// in place, sending the whole order through the page's own client and reloading the list,
// whose order then comes back from the cloud; a failed save says so and reloads nothing.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of the page are written there.
#include "CameraPageTestCase.h"
#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"
#include "ui/SnackQueue.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <algorithm>

namespace {
const QString Screen = QStringLiteral("CameraListScreen");
const QString PageName = QStringLiteral("cameraListScreen");
const QString SortPath = QStringLiteral("/apiAppCamera/updateSortOrderCamera");
const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");

QString demo(int number)
{
    return QStringLiteral("861234056000%1").arg(number);
}

// The demo account's cameras, in their seeded order.
QStringList demoOrder()
{
    QStringList imeis;
    for (int number = 101; number <= 113; ++number)
        imeis << demo(number);
    return imeis;
}

QStringList moved(QStringList imeis, int from, int to)
{
    imeis.move(from, to);
    return imeis;
}

// The order a save request sent: the IMEIs, after checking the entries count from 1.
QStringList sentOrder(const QJsonObject &request)
{
    const QJsonArray entries =
        QJsonDocument::fromJson(request.value("body").toString().toUtf8()).array();
    QStringList imeis;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        if (entry.value("sortIndex").toInt() != i + 1 || entry.size() != 2)
            return {
                QStringLiteral("entry %1 is %2")
                    .arg(i)
                    .arg(QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact)))};
        imeis << entry.value("imei").toString();
    }
    return imeis;
}

// Where a request stands in the emulator's log, by arrival; -1 when absent.
qsizetype positionOf(const QJsonArray &log, const QString &path, qsizetype after = -1)
{
    for (qsizetype i = after + 1; i < log.size(); ++i) {
        if (log.at(i).toObject().value("path").toString() == path)
            return i;
    }
    return -1;
}
} // namespace

class TestCameraListScreen : public CameraPageTestCase {
    Q_OBJECT
private Q_SLOTS:
    void linesShowTheCameras();
    void namesFallBack();
    void reorderModeSwapsTheLines();
    void quickSortSortsAndSaves_data();
    void quickSortSortsAndSaves();
    void dropSendsTheOrderAndReloads_data();
    void dropSendsTheOrderAndReloads();
    void dragToTheEndScrollsTheList();
    void failedSaveSaysSo_data();
    void failedSaveSaysSo();
    void closedPageIgnoresTheReply_data();
    void closedPageIgnoresTheReply();
    void orderGoesOutDigitForDigit();
    void screenshots();

private:
    QQuickItem *openPage(QSize size = QSize(420, 800));
    QQuickItem *list() const { return item("cameraList"); }
    QQuickItem *line(const QString &imei) const { return item(qPrintable("cameraLine:" + imei)); }
    // The lines drawn now, top to bottom, and the cameras they show.
    QList<QQuickItem *> shownLines() const;
    QStringList shownOrder() const;
    bool enterReorderMode();
    // Drags the line of `imei` by `dy` and lets go once `until` holds (if given).
    bool drag(const QString &imei, qreal dy, const std::function<bool()> &until = {});
    // The model's order, as the page's list reads it.
    QStringList modelOrder() const;
};

QQuickItem *TestCameraListScreen::openPage(QSize size)
{
    if (!openSignedIn(size))
        return nullptr;
    return openScreen(Screen, PageName);
}

QList<QQuickItem *> TestCameraListScreen::shownLines() const
{
    QList<QQuickItem *> lines;
    QQuickItem *view = list();
    if (!view)
        return lines;
    const QList<QQuickItem *> children =
        view->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible() && child->objectName().startsWith(QLatin1String("cameraLine:")))
            lines << child;
    }
    std::sort(lines.begin(), lines.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    return lines;
}

QStringList TestCameraListScreen::shownOrder() const
{
    QStringList imeis;
    const QList<QQuickItem *> lines = shownLines();
    for (QQuickItem *shown : lines)
        imeis << shown->objectName().mid(int(qstrlen("cameraLine:")));
    return imeis;
}

QStringList TestCameraListScreen::modelOrder() const
{
    CameraListModel *model = cameras()->model();
    QStringList imeis;
    for (int row = 0; row < model->rowCount(); ++row)
        imeis << model->data(model->index(row), CameraListModel::BindImeiRole).toString();
    return imeis;
}

bool TestCameraListScreen::enterReorderMode()
{
    if (!m_driver.click(item("reorderButton")))
        return false;
    return QTest::qWaitFor([this] { return item("dragHandle") != nullptr; }, 5000);
}

bool TestCameraListScreen::drag(const QString &imei, qreal dy, const std::function<bool()> &until)
{
    return m_driver.drag(line(imei), QPointF(0, dy), until);
}

void TestCameraListScreen::linesShowTheCameras()
{
    QVERIFY(openPage());
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("相机管理"));
    QCOMPARE(list()->property("count").toInt(), 13);
    QCOMPARE(modelOrder(), demoOrder());
    const QStringList shown = shownOrder();
    QVERIFY(shown.size() >= 8);
    QCOMPARE(shown, demoOrder().mid(0, shown.size()));

    QQuickItem *first = line(demo(101));
    QCOMPARE(textOf(m_driver.find(QStringLiteral("lineName"), first)),
             QStringLiteral("Ridge Trail North"));
    QCOMPARE(textOf(m_driver.find(QStringLiteral("lineImei"), first)), demo(101));
    QVERIFY(m_driver.find(QStringLiteral("cameraSymbol"), first));
    QVERIFY(m_driver.find(QStringLiteral("chevron"), first));
    QVERIFY(!m_driver.find(QStringLiteral("dragHandle"), first));
    // A camera without a name is listed by its IMEI.
    QQuickItem *unnamed = line(demo(107));
    QCOMPARE(textOf(m_driver.find(QStringLiteral("lineName"), unnamed)), demo(107));
    QCOMPARE(textOf(m_driver.find(QStringLiteral("lineImei"), unnamed)), demo(107));

    // The title bar's buttons are named by their tooltips, in the user's language.
    const auto name = [this](const char *control) {
        return QAccessible::queryAccessibleInterface(item(control))->text(QAccessible::Name);
    };
    QCOMPARE(name("quickSortButton"), QStringLiteral("Quick Sort by Name"));
    QCOMPARE(name("reorderButton"), QStringLiteral("Reorder Cameras"));
    QCOMPARE(name("backButton"), QStringLiteral("Back"));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(name("quickSortButton"), QStringLiteral("按名称快速排序"));
    QCOMPARE(name("reorderButton"), QStringLiteral("调整相机顺序"));
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("相机管理"));

    // A click on a line does nothing: the frame after it shows the same page, and the
    // request log (a round trip later) nothing new.
    const qsizetype requests = m_driver.emulator().requests().size();
    QVERIFY(m_driver.click(first));
    m_driver.settle();
    QVERIFY(!m_driver.stackBusy());
    QCOMPARE(m_driver.currentPage()->objectName(), PageName);
    QCOMPARE(m_driver.emulator().requests().size(), requests);
    QCOMPARE(modelOrder(), demoOrder());
}

void TestCameraListScreen::namesFallBack()
{
    const QByteArray rows = R"({"code":200,"msg":"ok","rows":[
        {"bindImei":"A1","cameraName":"Alpha"},
        {"bindImei":"B2"},
        {"cameraName":null,"modelName":"ZC-4G Pro"}]})";
    QVERIFY(m_driver.emulator().setFault({{"path", ListPath}, {"body", QString::fromUtf8(rows)}}));
    QVERIFY(openPage());
    QTRY_COMPARE(list()->property("count").toInt(), 3);

    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("Alpha"), QStringLiteral("A1")},
        {QStringLiteral("B2"), QStringLiteral("B2")},
        {QStringLiteral("Unknown"), QString()},
    };
    QList<QPair<QString, QString>> shown;
    const QList<QQuickItem *> lines = shownLines();
    for (QQuickItem *shownLine : lines)
        shown.append({textOf(m_driver.find(QStringLiteral("lineName"), shownLine)),
                      textOf(m_driver.find(QStringLiteral("lineImei"), shownLine))});
    QCOMPARE(shown, expected);
}

void TestCameraListScreen::reorderModeSwapsTheLines()
{
    QVERIFY(openPage());
    QVERIFY(enterReorderMode());
    QQuickItem *first = line(demo(101));
    QVERIFY(m_driver.find(QStringLiteral("dragHandle"), first));
    QVERIFY(!m_driver.find(QStringLiteral("cameraSymbol"), first));
    QVERIFY(!m_driver.find(QStringLiteral("chevron"), first));
    QCOMPARE(textOf(m_driver.find(QStringLiteral("lineName"), first)),
             QStringLiteral("Ridge Trail North"));
    QVERIFY(!item("quickSortButton"));
    QCOMPARE(QAccessible::queryAccessibleInterface(item("reorderButton"))->text(QAccessible::Name),
             QStringLiteral("Finish Reordering"));

    QVERIFY(m_driver.click(item("reorderButton")));
    QTRY_VERIFY(!item("dragHandle"));
    QVERIFY(item("quickSortButton"));
    QVERIFY(m_driver.find(QStringLiteral("chevron"), first));
    QCOMPARE(QAccessible::queryAccessibleInterface(item("reorderButton"))->text(QAccessible::Name),
             QStringLiteral("Reorder Cameras"));
    // Nothing was sent by switching modes.
    QCOMPARE(m_driver.emulator().requestsTo(SortPath).size(), 0);
}

void TestCameraListScreen::quickSortSortsAndSaves_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("order");

    // By name, case ignored, by character code: the unnamed camera's IMEI (digits) first.
    QStringList ascending;
    for (const int number : {107, 102, 111, 113, 103, 105, 109, 110, 112, 101, 104, 108, 106})
        ascending << demo(number);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QTest::newRow("A to Z") << "sortNameAZ" << ascending;
    QTest::newRow("Z to A") << "sortNameZA" << descending;
}

void TestCameraListScreen::quickSortSortsAndSaves()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, order);

    QVERIFY(openPage());
    const qsizetype loads = m_driver.emulator().requestsTo(ListPath).size();
    QVERIFY(m_driver.emulator().hold(SortPath));
    QVERIFY(m_driver.click(item("quickSortButton")));
    QTRY_VERIFY(m_driver.find(choice, m_driver.window()->contentItem()));
    QVERIFY(m_driver.click(m_driver.find(choice, m_driver.window()->contentItem())));

    QTRY_COMPARE(modelOrder(), order);
    QTRY_COMPARE(shownOrder(), order.mid(0, shownOrder().size()));
    QTRY_COMPARE(m_driver.emulator().heldCount(SortPath), 1);
    QCOMPARE(sentOrder(m_driver.emulator().requestsTo(SortPath).at(0).toObject()), order);
    // A quick sort saves without reloading: once its answer is in, no load starts.
    QCOMPARE(m_driver.emulator().release(SortPath), 1);
    QCOMPARE(m_driver.emulator().heldCount(SortPath), 0);
    QVERIFY(!cameras()->isLoading());
    QCOMPARE(m_driver.emulator().requestsTo(ListPath).size(), loads);
}

void TestCameraListScreen::dropSendsTheOrderAndReloads_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("first, two places down") << 0 << 2;
    QTest::newRow("third to the top") << 2 << 0;
    QTest::newRow("second, one down") << 1 << 2;
    QTest::newRow("fifth, three up") << 4 << 1;
}

void TestCameraListScreen::dropSendsTheOrderAndReloads()
{
    QFETCH(int, from);
    QFETCH(int, to);

    QVERIFY(openPage());
    // The save takes a moment, so that the list is seen changed before any reply.
    QVERIFY(m_driver.emulator().setFault({{"path", SortPath}, {"delayMs", 800}}));
    QVERIFY(enterReorderMode());
    const QStringList expected = moved(demoOrder(), from, to);
    const qsizetype loads = m_driver.emulator().requestsTo(ListPath).size();
    const qreal lineHeight = line(demo(101))->height();
    QVERIFY(drag(demoOrder().at(from), (to - from) * lineHeight));

    // The shared list changed at once, in place, before the cloud answered.
    QCOMPARE(modelOrder(), expected);
    QTRY_COMPARE(shownOrder(), expected.mid(0, shownOrder().size()));
    QCOMPARE(cameraImeis(), expected);
    QCOMPARE(m_driver.emulator().requestsTo(ListPath).size(), loads);

    // Then the whole order went out, and the list was loaded again once it was saved.
    QTRY_COMPARE(m_driver.emulator().requestsTo(SortPath).size(), 1);
    QCOMPARE(sentOrder(m_driver.emulator().requestsTo(SortPath).at(0).toObject()), expected);
    QTRY_COMPARE_WITH_TIMEOUT(m_driver.emulator().requestsTo(ListPath).size(), loads + 1, 10000);
    const QJsonArray log = m_driver.emulator().requests();
    QVERIFY(positionOf(log, ListPath, positionOf(log, SortPath)) > 0);
    QTRY_VERIFY(!cameras()->isLoading());
    // The cloud kept the order: the reloaded list has it.
    QCOMPARE(cameraImeis(), expected);
    QCOMPARE(modelOrder(), expected);
    QVERIFY(m_driver.snackText().isEmpty());
    // Still in reorder mode, ready for the next drop.
    QVERIFY(item("dragHandle"));
}

void TestCameraListScreen::dragToTheEndScrollsTheList()
{
    QVERIFY(openPage());
    QVERIFY(enterReorderMode());
    QQuickItem *view = list();
    // Not every line fits: the last is below the window.
    QVERIFY(view->property("contentHeight").toReal() > view->height());
    const QPointF bottom = view->mapToScene(QPointF(0, view->height() - 10));
    QQuickItem *first = line(demo(101));
    const qreal dy = bottom.y() - first->mapToScene(QPointF(0, first->height() / 2)).y();
    QVERIFY(drag(demo(101), dy, [view] { return view->property("dragTo").toInt() == 12; }));

    const QStringList expected = moved(demoOrder(), 0, 12);
    QCOMPARE(modelOrder(), expected);
    QTRY_COMPARE(m_driver.emulator().requestsTo(SortPath).size(), 1);
    QCOMPARE(sentOrder(m_driver.emulator().requestsTo(SortPath).at(0).toObject()), expected);
    QTRY_COMPARE(cameraImeis(), expected);
    // The list stayed scrolled down, with the moved camera drawn last.
    QTRY_VERIFY(line(demo(101)));
    QCOMPARE(shownOrder().constLast(), demo(101));
}

void TestCameraListScreen::failedSaveSaysSo_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("error");

    QTest::newRow("HTTP 500") << QJsonObject({{"path", SortPath}, {"status", 500}})
                              << "The cloud service answered with HTTP status 500";
    QTest::newRow("not JSON") << QJsonObject({{"path", SortPath},
                                              {"body", "<html>busy</html>"},
                                              {"contentType", "text/html"}})
                              << "The cloud service sent a reply that is not JSON";
    QTest::newRow("connection dropped")
        << QJsonObject({{"path", SortPath}, {"drop", true}}) << "Cannot reach the cloud service: ";
}

void TestCameraListScreen::failedSaveSaysSo()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, error);

    QVERIFY(openPage());
    QVERIFY(m_driver.emulator().setFault(fault));
    QVERIFY(enterReorderMode());
    const qsizetype loads = m_driver.emulator().requestsTo(ListPath).size();
    const QStringList expected = moved(demoOrder(), 0, 1);
    QVERIFY(drag(demo(101), line(demo(101))->height()));

    const QString prefix = QStringLiteral("排序保存失败: ");
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.snackText().startsWith(prefix), 20000);
    // The error's own text follows; a network error ends with the network's words.
    const QString shown = m_driver.snackText();
    if (error.endsWith(QLatin1Char(' ')))
        QVERIFY2(shown.startsWith(prefix + error) && shown.size() > prefix.size() + error.size(),
                 qPrintable(shown));
    else
        QCOMPARE(shown, prefix + error);
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("default"));
    // The list keeps the user's order and is not reloaded: a reload would have started
    // with the answer that brought the message.
    QVERIFY(!cameras()->isLoading());
    QCOMPARE(m_driver.emulator().requestsTo(ListPath).size(), loads);
    QCOMPARE(modelOrder(), expected);
    QCOMPARE(m_driver.currentPage()->objectName(), PageName);
}

void TestCameraListScreen::closedPageIgnoresTheReply_data()
{
    QTest::addColumn<QJsonObject>("fault");

    QTest::newRow("saved") << QJsonObject();
    QTest::newRow("failed") << QJsonObject({{"path", SortPath}, {"status", 500}});
}

void TestCameraListScreen::closedPageIgnoresTheReply()
{
    QFETCH(QJsonObject, fault);

    QVERIFY(openPage());
    if (!fault.isEmpty())
        QVERIFY(m_driver.emulator().setFault(fault));
    QVERIFY(enterReorderMode());
    const qsizetype loads = m_driver.emulator().requestsTo(ListPath).size();
    QVERIFY(leaveDuringRequest(
        SortPath, [this] { return drag(demo(101), line(demo(101))->height()); },
        [this] {
            return m_driver.click(item("backButton")) &&
                   QTest::qWaitFor([this] { return m_driver.depth() == 1; }, 10000);
        }));
    // No reload either.
    QCOMPARE(m_driver.emulator().requestsTo(ListPath).size(), loads);
    QCOMPARE(SnackQueue::instance()->pending(), 0);
}

// The order goes out as C++ builds it from the records: an IMEI the cloud wrote as a
// number beyond what a JavaScript number holds keeps every digit, and the places are
// whole numbers counted from 1.
void TestCameraListScreen::orderGoesOutDigitForDigit()
{
    const QByteArray rows = R"({"code":200,"msg":"ok","rows":[
        {"bindImei":9007199254740993,"cameraName":"Long"},
        {"bindImei":"B2","cameraName":"Bee"},
        {"cameraName":"No IMEI"}]})";
    QVERIFY(m_driver.emulator().setFault({{"path", ListPath}, {"body", QString::fromUtf8(rows)}}));
    QVERIFY(openPage());
    QTRY_COMPARE(list()->property("count").toInt(), 3);
    QVERIFY(enterReorderMode());
    QVERIFY(drag(QStringLiteral("9007199254740993"), 2 * line("B2")->height()));
    QTRY_COMPARE(m_driver.emulator().requestsTo(SortPath).size(), 1);
    QCOMPARE(m_driver.emulator().requestsTo(SortPath).at(0).toObject().value("body").toString(),
             QStringLiteral(R"([{"imei":"B2","sortIndex":1},{"imei":null,"sortIndex":2},)"
                            R"({"imei":"9007199254740993","sortIndex":3}])"));
}

void TestCameraListScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set.");
    QVERIFY(forEachLook(
        [this] { return openPage() != nullptr; },
        [this](const QString &suffix) {
            shoot(QStringLiteral("camera-list") + suffix);
            QVERIFY(m_driver.click(item("quickSortButton")));
            QTRY_VERIFY(
                m_driver.find(QStringLiteral("sortNameAZ"), m_driver.window()->contentItem()));
            shoot(QStringLiteral("camera-list-sort-menu") + suffix);
            m_driver.key(Qt::Key_Escape);
            QTRY_VERIFY(
                !m_driver.find(QStringLiteral("sortNameAZ"), m_driver.window()->contentItem()));
            QVERIFY(enterReorderMode());
            shoot(QStringLiteral("camera-list-reorder") + suffix);
            // A line lifted halfway between two places.
            QQuickItem *second = line(demo(102));
            const QPointF start =
                second->mapToScene(QPointF(second->width() / 2, second->height() / 2));
            QTest::mousePress(m_driver.window(), Qt::LeftButton, {}, start.toPoint());
            for (int step = 1; step <= 12; ++step)
                QTest::mouseMove(m_driver.window(), (start + QPointF(0, step * 10)).toPoint());
            shoot(QStringLiteral("camera-list-dragging") + suffix);
            QTest::mouseRelease(m_driver.window(), Qt::LeftButton, {},
                                (start + QPointF(0, 120)).toPoint());
        }));
}

QTEST_MAIN(TestCameraListScreen)
#include "tst_cameralistscreen.moc"
