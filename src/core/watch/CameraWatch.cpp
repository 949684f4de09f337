#include "CameraWatch.h"

#include "base/DebugLog.h"
#include "base/ProgramLog.h"
#include "cameras/CameraRecord.h"
#include "cameras/CameraTask.h"
#include "gallery/MediaPaging.h"
#include "platform/AppSettings.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"
#include "services/ApiService.h"

#include <QJSEngine>
#include <QQmlEngine>

ZZ_LOGGING_CATEGORY(lcWatch, "zeroziz.watch")

namespace {
QPointer<CameraWatch> sharedInstance;
} // namespace

CameraWatch::CameraWatch(AuthProvider *auth, CameraProvider *cameras, QObject *parent)
    : QObject(parent), m_auth(auth), m_cameras(cameras)
{
    qRegisterMetaType<WatchNotice>();
    AppSettings settings;
    m_enabled = settings.trayWatch();
    m_schedule.setIntervalMinutes(settings.watchIntervalMinutes());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CameraWatch::refreshNow);
    if (m_auth)
        connect(m_auth, &AuthProvider::isLoggedInChanged, this, &CameraWatch::updateRunning);
    updateRunning();
}

CameraWatch::~CameraWatch() = default;

CameraWatch *CameraWatch::create(QQmlEngine *engine, QJSEngine *)
{
    if (!sharedInstance) {
        // A screen shown without the program's root (a widget test): a watch that never runs.
        return new CameraWatch(nullptr, nullptr, engine);
    }
    QJSEngine::setObjectOwnership(sharedInstance, QJSEngine::CppOwnership);
    return sharedInstance;
}

void CameraWatch::setInstance(CameraWatch *instance)
{
    sharedInstance = instance;
}

CameraWatch *CameraWatch::instance()
{
    return sharedInstance;
}

void CameraWatch::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    AppSettings settings;
    settings.setTrayWatch(enabled);
    settings.sync();
    Q_EMIT enabledChanged();
    updateRunning();
}

void CameraWatch::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    Q_EMIT pausedChanged();
}

void CameraWatch::setIntervalMinutes(int minutes)
{
    const int usable = WatchSchedule::usableInterval(minutes);
    if (usable == m_schedule.intervalMinutes())
        return;
    m_schedule.setIntervalMinutes(usable);
    AppSettings settings;
    settings.setWatchIntervalMinutes(usable);
    settings.sync();
    Q_EMIT intervalMinutesChanged();
    // The new interval counts from now, unless a back-off is running.
    if (m_running && !m_refreshing && m_schedule.failures() == 0)
        schedule(m_schedule.nextDelayMs());
}

void CameraWatch::updateRunning()
{
    const bool running = m_enabled && m_auth && m_cameras && m_auth->isLoggedIn();
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        m_schedule.reset();
        Q_EMIT runningChanged();
        // The first look learns how things stand; it tells nothing.
        refreshNow();
        return;
    }
    // Signed out or switched off: what is under way is dropped, and what was learnt belongs
    // to that session.
    ++m_generation;
    m_timer.stop();
    m_ledger.clear();
    m_pagesToFetch.clear();
    m_pagesInFlight = 0;
    if (m_api) {
        m_api->deleteLater();
        m_api = nullptr;
    }
    if (m_refreshing) {
        m_refreshing = false;
        Q_EMIT refreshingChanged();
    }
    Q_EMIT runningChanged();
}

bool CameraWatch::refreshNow()
{
    if (!m_running || m_refreshing || !m_cameras)
        return false;
    m_timer.stop();
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    const quint64 generation = m_generation;
    CameraTask *task = m_cameras->fetchCameras();
    connect(task, &CameraTask::finished, this, [this, generation](const QVariant &result) {
        listArrived(generation, result.toBool());
    });
    return true;
}

void CameraWatch::listArrived(quint64 generation, bool answered)
{
    if (generation != m_generation || !m_cameras)
        return;
    if (!answered) {
        finishRefresh(false);
        return;
    }
    const QVariantList cameras = m_cameras->cameras();
    raise(m_ledger.takeCameraList(cameras, QDateTime::currentDateTime()));
    m_pagesToFetch.clear();
    for (const QVariant &row : cameras) {
        const QString imei = CameraRecord::bindImei(row.toMap());
        if (!imei.isEmpty() && !m_pagesToFetch.contains(imei))
            m_pagesToFetch.append(imei);
    }
    if (!m_api)
        m_api = new ApiService(this);
    if (m_pagesToFetch.isEmpty()) {
        finishRefresh(true);
        return;
    }
    for (int i = 0; i < ParallelPages; ++i)
        nextPage(generation);
}

void CameraWatch::nextPage(quint64 generation)
{
    if (generation != m_generation || !m_api)
        return;
    if (m_pagesToFetch.isEmpty()) {
        if (m_pagesInFlight == 0 && m_refreshing)
            finishRefresh(true);
        return;
    }
    const QString imei = m_pagesToFetch.takeFirst();
    ++m_pagesInFlight;
    ApiCall *call = m_api->getListSDMedias(imei, 1);
    connect(call, &ApiCall::settled, this, [this, call, imei, generation] {
        if (generation != m_generation)
            return;
        --m_pagesInFlight;
        if (call->hasFailed())
            qCDebug(lcWatch) << "The first page of a camera failed:" << call->errorString();
        else
            pageArrived(imei, call->reply());
        nextPage(generation);
    });
}

void CameraWatch::pageArrived(const QString &imei, const QVariantMap &reply)
{
    MediaPaging paging;
    paging.begin();
    const MediaPaging::Page page = paging.accept(1, reply);
    // A refusal or a malformed page says nothing about what is new.
    if (page.kind != MediaPaging::Page::Kind::Replace)
        return;
    if (const std::optional<WatchNotice> notice = m_ledger.takeFirstPage(imei, page.rows))
        raise({*notice});
}

void CameraWatch::finishRefresh(bool succeeded)
{
    m_refreshing = false;
    const qint64 delay = succeeded ? m_schedule.succeeded() : m_schedule.failed();
    if (!succeeded)
        ProgramLog::write(QStringLiteral("Tray watch: the camera list could not be refreshed; "
                                         "the next try in %1 min")
                              .arg(delay / WatchSchedule::MinuteMs));
    schedule(delay);
    Q_EMIT refreshingChanged();
    Q_EMIT refreshFinished(succeeded);
}

void CameraWatch::schedule(qint64 delayMs)
{
    if (!m_running)
        return;
    m_timer.start(std::chrono::milliseconds(delayMs));
}

qint64 CameraWatch::scheduledDelayMs() const
{
    return m_timer.isActive() ? m_timer.intervalAsDuration().count() : -1;
}

void CameraWatch::raise(const QList<WatchNotice> &notices)
{
    if (m_paused)
        return;
    for (const WatchNotice &notice : notices)
        Q_EMIT noticeRaised(notice);
}

void CameraWatch::acknowledge(const QString &imei)
{
    m_ledger.acknowledge(imei);
}

QString CameraWatch::noticeTitle(const WatchNotice &notice, StringCatalogue::Language language)
{
    QString what;
    switch (notice.kind) {
    case WatchNotice::Kind::NewCaptures:
        what = notice.count == 1 ? StringCatalogue::value(language, u"watchOneNewCapture")
                                 : StringCatalogue::value(language, u"watchNewCaptures",
                                                          qint64(notice.count));
        break;
    case WatchNotice::Kind::Stale:
        what = StringCatalogue::value(language, u"watchStale");
        break;
    case WatchNotice::Kind::BatteryLow:
        what = StringCatalogue::value(language, u"watchBatteryLow", qint64(notice.count));
        break;
    }
    return notice.cameraName + StringCatalogue::value(language, u"watchNameSeparator") + what;
}
