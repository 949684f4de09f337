#pragma once

#include "MediaListModel.h"
#include "MediaPaging.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ApiCall;
class ApiService;

// The cloud tab's list of one camera: pages of the camera's uploads fetched one at a time
// through the page's own cloud client and shown, grouped by day, in `model`. A refusal of
// the cloud changes nothing and shows nothing; a failed call is reported by `loadFailed`
// with the error's text, which the page shows as AppLocalizations.loadingFailed(error).
class CloudMediaList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    Q_PROPERTY(MediaListModel *model READ model CONSTANT)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    // While on, the list ends with the "Load More" button.
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(int nextPage READ nextPage NOTIFY stateChanged)
public:
    explicit CloudMediaList(QObject *parent = nullptr);
    ~CloudMediaList() override;

    QString imei() const { return m_imei; }
    // A new camera's list starts empty, at page 1; loadNextPage() fetches it.
    void setImei(const QString &imei);
    MediaListModel *model() const { return m_model; }
    bool isLoading() const { return m_paging.isLoading(); }
    bool hasMore() const { return m_paging.hasMore(); }
    int nextPage() const { return m_paging.nextPage(); }

    // Fetches the next page; does nothing (false) while a page loads or when there are no
    // more pages.
    Q_INVOKABLE bool loadNextPage();
    // Starts again from page 1 with an empty list. A page still on its way is forgotten,
    // so its late reply cannot land in the fresh list.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void imeiChanged();
    void stateChanged();
    void loadFailed(const QString &error);
    // After a page was taken into the list.
    void pageLoaded(int page, int rows);

private:
    void onReply(int page, const QVariantMap &reply);
    void restart();

    ApiService *m_api;
    MediaListModel *m_model;
    MediaPaging m_paging;
    QString m_imei;
    QPointer<ApiCall> m_call;
};
