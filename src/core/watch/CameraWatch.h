#pragma once

#include "watch/WatchLedger.h"
#include "watch/WatchNotice.h"
#include "watch/WatchSchedule.h"

#include "l10n/StringCatalogue.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class ApiService;
class AuthProvider;
class CameraProvider;
class QJSEngine;
class QQmlEngine;

// The tray watch: while it is switched on and someone is signed in, it refreshes the shared
// camera list and the first gallery page of each camera on a schedule (WatchSchedule), and
// tells what changed (WatchLedger) through noticeRaised(), which the program's tray turns
// into desktop notifications. One refresh runs at a time; sign-out stops it and forgets what
// it learnt, and nothing of a refresh under way arrives after that. The switch and the
// interval are settings (AppSettings) read at start and written when they change.
class CameraWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The user's switch.
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    // Switched on and signed in: refreshes are scheduled.
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    // Refreshes go on, notices are held back (what they would tell is not told later).
    Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY refreshingChanged)
    Q_PROPERTY(int intervalMinutes READ intervalMinutes WRITE setIntervalMinutes NOTIFY
                   intervalMinutesChanged)
    // What the profile page offers.
    Q_PROPERTY(QList<int> intervalChoices READ intervalChoices CONSTANT)
    // The interval's place among the choices; -1 for another one (a setting written by hand).
    Q_PROPERTY(int intervalIndex READ intervalIndex NOTIFY intervalMinutesChanged)
public:
    // Gallery pages asked for at once during a refresh.
    static constexpr int ParallelPages = 4;

    // No default arguments: QML must take the root's instance through create().
    CameraWatch(AuthProvider *auth, CameraProvider *cameras, QObject *parent);
    ~CameraWatch() override;

    // The root's instance, handed to QML.
    static CameraWatch *create(QQmlEngine *, QJSEngine *);
    static void setInstance(CameraWatch *instance);
    static CameraWatch *instance();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    bool isRefreshing() const { return m_refreshing; }
    int intervalMinutes() const { return m_schedule.intervalMinutes(); }
    void setIntervalMinutes(int minutes);
    QList<int> intervalChoices() const { return WatchSchedule::intervalChoices(); }
    int intervalIndex() const { return int(intervalChoices().indexOf(intervalMinutes())); }

    // Starts a refresh now; false when none can start (not running, or one is under way).
    Q_INVOKABLE bool refreshNow();
    // The user heard of the camera's captures: the next notice counts afresh.
    Q_INVOKABLE void acknowledge(const QString &imei);

    // Failed refreshes in a row, and the delay the schedule set after the last refresh (the
    // timer's interval; -1 while no refresh is scheduled).
    int failures() const { return m_schedule.failures(); }
    qint64 scheduledDelayMs() const;
    const WatchLedger &ledger() const { return m_ledger; }

    // A notice as the notification shows it, in `language`.
    static QString noticeTitle(const WatchNotice &notice, StringCatalogue::Language language);

Q_SIGNALS:
    void enabledChanged();
    void runningChanged();
    void pausedChanged();
    void refreshingChanged();
    void intervalMinutesChanged();
    void noticeRaised(const WatchNotice &notice);
    // A refresh ended: `succeeded` when the camera list came.
    void refreshFinished(bool succeeded);

private:
    void updateRunning();
    void listArrived(quint64 generation, bool answered);
    void nextPage(quint64 generation);
    void pageArrived(const QString &imei, const QVariantMap &reply);
    void finishRefresh(bool succeeded);
    void raise(const QList<WatchNotice> &notices);
    void schedule(qint64 delayMs);

    QPointer<AuthProvider> m_auth;
    QPointer<CameraProvider> m_cameras;
    ApiService *m_api = nullptr;
    WatchLedger m_ledger;
    WatchSchedule m_schedule;
    QTimer m_timer;
    QStringList m_pagesToFetch;
    int m_pagesInFlight = 0;
    // Bumped when the watch stops: what a refresh of an earlier generation brings is dropped.
    quint64 m_generation = 0;
    bool m_enabled = false;
    bool m_running = false;
    bool m_paused = false;
    bool m_refreshing = false;
};
