#pragma once

#include "ApiCall.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QHttpMultiPart;

// The one client of the cloud service's REST interface. Each operation sends one
// request and yields the decoded reply object unchanged; deciding what the
// reply's `code` means is the caller's business. An instance keeps no session
// state: the token is asked of the credential store on every request.
class ApiService : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int TimeoutMs = 10000;

    explicit ApiService(QObject *parent = nullptr);
    ~ApiService() override;

    // Account
    Q_INVOKABLE ApiCall *login(const QString &email, const QString &password);
    Q_INVOKABLE ApiCall *registerAccount(const QString &email, const QString &password,
                                         const QString &code);
    Q_INVOKABLE ApiCall *sendRegisterCode(const QString &email);
    Q_INVOKABLE ApiCall *sendResetPwdCode(const QString &email);
    Q_INVOKABLE ApiCall *resetPassword(const QString &email, const QString &password,
                                       const QString &code);
    Q_INVOKABLE ApiCall *updatePassword(const QString &oldPassword, const QString &newPassword);
    Q_INVOKABLE ApiCall *updateUserProfile(const QVariantMap &profile);
    Q_INVOKABLE ApiCall *updateAvatar(const QString &filePath);

    // Cameras
    Q_INVOKABLE ApiCall *getCameraList();
    Q_INVOKABLE ApiCall *addCamera(const QString &imei);
    Q_INVOKABLE ApiCall *deleteCamera(const QString &imei);
    Q_INVOKABLE ApiCall *updateNameCamera(const QString &imei, const QString &cameraName);
    Q_INVOKABLE ApiCall *updateSortOrderCamera(const QVariantList &order);
    Q_INVOKABLE ApiCall *getCameraSettings(const QString &imei);
    Q_INVOKABLE ApiCall *updateCameraSettings(const QVariantMap &settings);
    Q_INVOKABLE ApiCall *getStatusCamera(const QString &imei);
    Q_INVOKABLE ApiCall *setLocationCamera(const QString &imei, const QString &locationName,
                                           double latitude, double longitude);
    Q_INVOKABLE ApiCall *getLiveCamera(const QString &imei);
    // Fire and forget: always settles with an empty reply, never with an error.
    Q_INVOKABLE ApiCall *stopLiveCamera(const QString &imei);

    // Media
    Q_INVOKABLE ApiCall *getListSDMedias(const QString &imei, int pageNum);
    Q_INVOKABLE ApiCall *deleteSDMedias(const QString &imei, bool deleteAll,
                                        const QStringList &ids = QStringList());
    Q_INVOKABLE ApiCall *getHdFile(const QString &imei, const QString &mediaId,
                                   const QString &fileType);
    Q_INVOKABLE ApiCall *reqHdFile(const QString &imei, const QString &mediaId,
                                   const QString &fileType, const QString &dirNum,
                                   const QString &mediaNum);
    Q_INVOKABLE ApiCall *takePhoto(const QString &imei);
    Q_INVOKABLE ApiCall *reportStatus(const QString &imei);
    Q_INVOKABLE ApiCall *formatSdCard(const QString &imei);
    Q_INVOKABLE ApiCall *fwDownload(const QString &imei, const QString &fwVerName);

    // A JSON object body whose keys keep the order they are given in.
    using OrderedBody = QList<QPair<QString, QJsonValue>>;

private:
    struct Request;

    ApiCall *get(const QString &path, const QUrlQuery &query);
    ApiCall *postObject(const QString &path, const OrderedBody &body);
    ApiCall *postJson(const QString &path, const QByteArray &json);
    ApiCall *send(Request request);
    void dispatch(ApiCall *call, const Request &request, const QString &token);
    void handleReply(ApiCall *call, QNetworkReply *reply, const QString &method);
    void raise(ApiCall *call, const QString &error);

    QNetworkAccessManager *m_network;
    QString m_baseUrl;
};
