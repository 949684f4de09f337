#include "MediaScreens.h"

#include "MediaFixture.h"
#include "ServiceTestSetup.h"
#include "gallery/LocalMediaService.h"
#include "gallery/MediaListModel.h"
#include "gallery/MediaView.h"
#include "gallery/PhotoGallery.h"
#include "l10n/AppLocalizations.h"
#include "platform/NetworkCacheFactory.h"
#include "providers/CameraProvider.h"
#include "theme/ThemeProvider.h"
#include "ui/SnackQueue.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

const QString MediaScreenTestCase::BusyCamera = QStringLiteral("861234056000101");
const QString MediaScreenTestCase::ShortCamera = QStringLiteral("861234056000105");
const QString MediaScreenTestCase::OddCamera = QStringLiteral("861234056000102");
const QString MediaScreenTestCase::EmptyCamera = QStringLiteral("861234056000106");

bool MediaScreenTestCase::setUpMedia()
{
    static bool done = false;
    if (!done) {
        if (!m_media.isValid() ||
            !MediaFixture::useFolders(m_media.path(),
                                      QFile::decodeName(qgetenv("XDG_CONFIG_HOME"))))
            return false;
        // A message counts when it comes on screen; the queue also notifies while one stays
        // there (another joined the queue).
        connect(SnackQueue::instance(), &SnackQueue::currentChanged, this, [this] {
            SnackQueue *queue = SnackQueue::instance();
            const bool arrived =
                queue->isVisible() && (!m_snackOnScreen || queue->text() != m_snackText);
            m_snackOnScreen = queue->isVisible();
            m_snackText = queue->text();
            if (arrived)
                m_shown.append(queue->text());
        });
        done = true;
    }
    resetMedia();
    return true;
}

void MediaScreenTestCase::resetMedia()
{
    QDir(LocalMediaService::defaultFolder()).removeRecursively();
    // The window's picture cache on disk: each case fetches what it shows.
    QDir(NetworkCacheFactory().directory()).removeRecursively();
    QDir(picturesFolder()).removeRecursively();
    QDir(videosFolder()).removeRecursively();
    const QStringList shareFolders =
        QDir(QDir::tempPath()).entryList({QStringLiteral("share_*")}, QDir::Dirs);
    for (const QString &folder : shareFolders)
        QDir(QDir(QDir::tempPath()).filePath(folder)).removeRecursively();
    m_shown.clear();
}

QList<QVariantMap> MediaScreenTestCase::cloudRecords(const QString &imei)
{
    EmulatorProcess &emulator = m_driver.emulator();
    const QString token =
        emulator.signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234"));
    const QJsonObject page =
        emulator
            .api("GET",
                 QStringLiteral("/apiAppMedia/listSDMedias?imei=%1&pageNum=1&pageSize=1000"
                                "&orderByColumn=capture_time&isAsc=desc")
                     .arg(imei),
                 {}, token)
            .json();
    QList<QVariantMap> records;
    for (const QJsonValue &row : page.value(QStringLiteral("rows")).toArray())
        records.append(row.toObject().toVariantMap());
    return records;
}

QVariantMap MediaScreenTestCase::busyRecord(int n)
{
    for (const QVariantMap &record : cloudRecords(BusyCamera)) {
        if (record.value(QStringLiteral("id")).toInt() == busyId(n))
            return record;
    }
    return {};
}

QString MediaScreenTestCase::filePathOf(const QVariantMap &record, const char *field)
{
    return QUrl(record.value(QLatin1String(field)).toString()).path();
}

bool MediaScreenTestCase::signInAndShow()
{
    if (!TestSession::signIn(QStringLiteral("demo@zeroziz.com"), QStringLiteral("Demo1234")))
        return false;
    QString error;
    if (!m_driver.open(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    if (!QTest::qWaitFor([this] { return m_driver.gateStage() == QLatin1String("desktop"); },
                         15000))
        return false;
    // The camera list the gallery reads the installation location from.
    QQuickItem *gate = findItem(m_driver.window(), QStringLiteral("authWrapper"));
    auto *cameras = qmlEngine(gate)->singletonInstance<CameraProvider *>(
        qmlTypeId("Zeroziz.Core", 1, 0, "CameraProvider"));
    return cameras && QTest::qWaitFor([cameras] { return !cameras->cameras().isEmpty(); }, 15000);
}

QQuickItem *MediaScreenTestCase::openGallery(const QString &imei, const QString &name)
{
    if (!signInAndShow()) {
        qWarning("not signed in, or the camera list did not load");
        return nullptr;
    }
    QQuickItem *page =
        m_driver.openPage(QStringLiteral("GalleryScreen"),
                          {{QStringLiteral("imei"), imei}, {QStringLiteral("cameraName"), name}});
    if (!page || !QTest::qWaitFor([this] { return !m_driver.stackBusy(); }, 10000)) {
        qWarning("the gallery did not open");
        return nullptr;
    }
    // The first page has been answered.
    if (!cloudModel() ||
        !QTest::qWaitFor([this] { return !gallery()->property("loading").toBool(); }, 15000)) {
        qWarning("the gallery's first page did not arrive");
        return nullptr;
    }
    return page;
}

QQuickItem *MediaScreenTestCase::openPreview(const QVariantList &records, int index,
                                             const QString &imei, bool local,
                                             const QVariant &location)
{
    QVariantMap properties{{QStringLiteral("mediaList"), records},
                           {QStringLiteral("initialIndex"), index},
                           {QStringLiteral("imei"), imei},
                           {QStringLiteral("isLocal"), local}};
    if (location.isValid())
        properties.insert(QStringLiteral("installationLocation"), location);
    QQuickItem *page = m_driver.openPage(QStringLiteral("MediaPreviewScreen"), properties);
    if (!page || !QTest::qWaitFor([this] { return !m_driver.stackBusy(); }, 10000))
        return nullptr;
    return page;
}

QQuickItem *MediaScreenTestCase::gallery() const
{
    return findItem(m_driver.window(), QStringLiteral("galleryScreen"));
}

MediaListModel *MediaScreenTestCase::cloudModel() const
{
    QQuickItem *grid = findItem(m_driver.window(), QStringLiteral("cloudGrid"));
    return grid ? grid->property("mediaModel").value<MediaListModel *>() : nullptr;
}

MediaListModel *MediaScreenTestCase::localModel() const
{
    QQuickItem *grid = findItem(m_driver.window(), QStringLiteral("localGrid"));
    return grid ? grid->property("mediaModel").value<MediaListModel *>() : nullptr;
}

QQuickItem *MediaScreenTestCase::tile(const QString &id)
{
    const QString name = QStringLiteral("mediaTile_") + id;
    QQuickItem *page = m_driver.currentPage();
    const bool local =
        page && page->property("_onCloud").isValid() && !page->property("_onCloud").toBool();
    QQuickItem *grid =
        m_driver.find(local ? QStringLiteral("localGrid") : QStringLiteral("cloudGrid"));
    MediaListModel *model = grid ? grid->property("mediaModel").value<MediaListModel *>() : nullptr;
    if (!grid || !model)
        return nullptr;
    // The row that holds the tile, brought into view.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariantList tiles =
            model->data(model->index(row), MediaListModel::TilesRole).toList();
        for (const QVariant &entry : tiles) {
            if (entry.value<MediaView>().id() != id)
                continue;
            QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, row),
                                      Q_ARG(int, 2 /* ListView.Center */));
            m_driver.settle();
            QQuickItem *found = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (found = m_driver.find(name, grid)) && found->width() > 0; }, 5000);
            return found;
        }
    }
    return nullptr;
}

bool MediaScreenTestCase::longPress(QQuickItem *item)
{
    if (!item)
        return false;
    m_driver.settle();
    const QPoint point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(m_driver.window(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::qWait(1100); // a finger held down: longer than the press-and-hold interval
    QTest::mouseRelease(m_driver.window(), Qt::LeftButton, Qt::NoModifier, point);
    m_driver.settle();
    return true;
}

bool MediaScreenTestCase::pull(QQuickItem *grid, qreal distance)
{
    if (!grid)
        return false;
    m_driver.settle();
    QQuickWindow *window = m_driver.window();
    const QPointF start = grid->mapToScene(QPointF(grid->width() / 2, 60));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start.toPoint());
    const int steps = 20;
    // At a hand's pace, a frame a step, so the list sees a drag and not a jump.
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(16);
        QTest::mouseMove(window, (start + QPointF(0, distance * i / steps)).toPoint());
    }
    QTest::qWait(50);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                        (start + QPointF(0, distance)).toPoint());
    m_driver.settle();
    return true;
}

bool MediaScreenTestCase::switchTab(int index)
{
    QQuickItem *tab =
        m_driver.find(index == 0 ? QStringLiteral("cloudTab") : QStringLiteral("downloadedTab"));
    if (!m_driver.click(tab))
        return false;
    QQuickItem *bar = m_driver.find(QStringLiteral("tabBar"));
    return QTest::qWaitFor([bar, index] { return bar->property("currentIndex").toInt() == index; },
                           5000);
}

bool MediaScreenTestCase::waitForSnack(const QString &text, int timeoutMs)
{
    SnackQueue *queue = SnackQueue::instance();
    return QTest::qWaitFor(
        [&] {
            if (m_shown.contains(text))
                return true;
            if (queue->isVisible() && queue->pending() > 0)
                queue->dismiss();
            return false;
        },
        timeoutMs);
}

QString MediaScreenTestCase::picturesFolder() const
{
    return PhotoGallery::folder(PhotoGallery::Kind::Image);
}

QString MediaScreenTestCase::videosFolder() const
{
    return PhotoGallery::folder(PhotoGallery::Kind::Video);
}

QStringList MediaScreenTestCase::filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

bool MediaScreenTestCase::answerDialog(bool yes)
{
    QQuickItem *choice =
        findItem(m_driver.window(), QString::fromLatin1(yes ? "confirmAccept" : "confirmCancel"));
    if (!choice || !QTest::qWaitFor([choice] { return choice->isVisible(); }, 5000))
        return false;
    // The dialog takes clicks once its opening transition has run.
    QObject *dialog = nullptr;
    for (QQuickItem *up = choice; up && !dialog; up = up->parentItem()) {
        if (QByteArray(up->metaObject()->className()).contains("PopupItem"))
            dialog = up->parent();
    }
    if (!dialog || !QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 5000))
        return false;
    return m_driver.click(choice);
}

bool MediaScreenTestCase::waitForDialogClosed()
{
    return QTest::qWaitFor(
        [this] {
            QQuickItem *question = findItem(m_driver.window(), QStringLiteral("confirmQuestion"));
            return !question || !question->isVisible();
        },
        5000);
}

void MediaScreenTestCase::shoot(const QString &name)
{
    const QString folder = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
    if (folder.isEmpty() || name.isEmpty())
        return;
    QDir().mkpath(folder);
    QTest::qWait(800); // thumbnails arriving, transitions ending
    m_driver.settle();
    QVERIFY(
        m_driver.window()->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

void MediaScreenTestCase::inEveryLook(
    const std::function<void(const QString &suffix, bool dark)> &takeShots)
{
    for (const bool dark : {false, true}) {
        for (const char *locale : {"en_US", "zh_CN"}) {
            QVERIFY(setUpMedia());
            AppLocalizations::instance()->setLocaleName(QString::fromLatin1(locale));
            takeShots(QStringLiteral("-%1-%2").arg(dark ? "dark" : "light",
                                                   QString::fromLatin1(locale).left(2)),
                      dark);
            if (QTest::currentTestFailed())
                return;
            ThemeProvider::create(nullptr, nullptr)->toggleTheme(false);
            m_driver.close();
            QVERIFY(m_driver.forgetEverything());
            QVERIFY(m_driver.emulator().reset());
        }
    }
}
