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
    // Every request ends this long after it was sent, whatever trickles in
    // meanwhile (a transfer time-out alone only measures silence).
    static constexpr int TimeoutMs = 10000;
    // The largest reply read. The largest real replies (a page of 100 cameras
    // or 60 media records) are a few hundred kilobytes, so this is far above
    // any of them, and small enough that a hostile or broken server cannot
    // make the client hold more than a few times it in memory.
    static constexpr qint64 MaxReplyBytes = 8 * 1024 * 1024;

    explicit ApiService(QObject *parent = nullptr);
    ~ApiService() override;

    // The origin of the configured base URL; the stored token is sent only
    // when it was issued there. Empty when no base URL is configured.
    QString origin() const { return m_origin; }

    // The error texts of the failures this client itself decides on.
    static QString timeoutMessage();
    static QString tooLargeMessage();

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

    ApiCall *get(const QString &path, const QUrlQuery &query, int maxRows = 0);
    ApiCall *postObject(const QString &path, const OrderedBody &body);
    ApiCall *postJson(const QString &path, const QByteArray &json);
    ApiCall *send(Request request);
    enum class Abort { None, Deadline, TooLarge };
    void dispatch(ApiCall *call, const Request &request, const QString &token);
    void handleReply(ApiCall *call, QNetworkReply *reply, const Request &request, Abort abort,
                     const QByteArray &body);
    void raise(ApiCall *call, const QString &error);

    QNetworkAccessManager *m_network;
    QString m_baseUrl;
    QString m_origin;
};
