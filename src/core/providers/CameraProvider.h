#pragma once

#include "cameras/CameraListModel.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ApiService;
class CameraTask;
class QQmlEngine;
class QJSEngine;

// The signed-in user's cameras as the cloud lists them, shared by every
// screen. Each operation returns a CameraTask that finishes when its work is
// done; none reports an error to its caller: failures go to the program log
// and leave the list as it was. Each property notifies on its own signal when
// an operation sets it; a load notifies the list it took before it clears
// isLoading.
class CameraProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The records in display order, as the last successful load decoded them.
    Q_PROPERTY(QVariantList cameras READ cameras NOTIFY camerasChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The same list as rows that update in place.
    Q_PROPERTY(CameraListModel *model READ model CONSTANT)
    // The last load did not reach the cloud: the list is what was last fetched (kept on disk
    // for the signed-in account, or still shown from earlier in this run).
    Q_PROPERTY(bool offline READ isOffline NOTIFY offlineChanged)
    // When what is shown was fetched, as "18:42" (with the date when it was not today); empty
    // when nothing was.
    Q_PROPERTY(QString offlineFetchedText READ offlineFetchedText NOTIFY offlineChanged)
public:
    // No default argument: QML must take the root's instance through create().
    explicit CameraProvider(QObject *parent);
    ~CameraProvider() override;

    // The root's instance, handed to QML.
    static CameraProvider *create(QQmlEngine *, QJSEngine *);
    static void setInstance(CameraProvider *instance);
    // The root's instance; null when there is none (a test without the root).
    static CameraProvider *instance();

    QVariantList cameras() const { return m_cameras; }
    bool isLoading() const { return m_isLoading; }
    CameraListModel *model() const { return m_model; }
    bool isOffline() const { return m_offline; }
    QDateTime fetchedAt() const { return m_fetchedAt; }
    QString offlineFetchedText() const;
    // The time text of the banner for `fetchedAt` seen at `now`.
    static QString fetchedText(const QDateTime &fetchedAt, const QDateTime &now);

    // Loads the list; the task finishes after the last notification, with true when the
    // cloud answered it with success (whether or not it carried rows), else false.
    Q_INVOKABLE CameraTask *fetchCameras();
    // Binds, names and reloads; the task's result is true on success. Both
    // texts go out as typed.
    Q_INVOKABLE CameraTask *addCamera(const QString &imei, const QString &name);
    // Sorts by name (A to Z when ascending), then sends the new order.
    Q_INVOKABLE CameraTask *sortCamerasByName(bool ascending);
    // Moves one camera as a drag-to-reorder list reports it (the new index
    // counts places before the removal), then sends the new order.
    Q_INVOKABLE CameraTask *reorderCameras(int oldIndex, int newIndex);

    // For a screen that keeps its own reorder step: the same move, without
    // notifying and without sending anything. False for indices outside the list.
    Q_INVOKABLE bool moveCamera(int oldIndex, int newIndex);
    // The order body for the current list: one entry per record, `imei` (the
    // record's `bindImei`, null when absent) and `sortIndex` counted from 1.
    Q_INVOKABLE QVariantList sortOrder() const;
    // The record whose `bindImei` is `imei`; empty when there is none.
    Q_INVOKABLE QVariantMap cameraByImei(const QString &imei) const;

Q_SIGNALS:
    void camerasChanged();
    void isLoadingChanged();
    void offlineChanged();

private:
    // `done` with whether the cloud answered with success.
    void load(const std::function<void(bool)> &done);
    // True when the reply replaced the list.
    bool applyListReply(const QVariantMap &reply);
    void finishLoad(bool listReplaced);
    void saveSortOrder(const std::function<void()> &done);
    void setCameras(const QVariantList &cameras);
    // The load did not reach the cloud: the offline copy when nothing of the signed-in
    // account is shown; true when the list was replaced.
    bool goOffline();
    void setOffline(bool offline);

    ApiService *m_api;
    CameraListModel *m_model;
    QVariantList m_cameras;
    bool m_isLoading = false;
    bool m_offline = false;
    QDateTime m_fetchedAt;
    // The account the list shown belongs to (ReviewBook's key).
    QString m_listAccount;
};
