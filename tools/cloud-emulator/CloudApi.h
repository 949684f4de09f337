#pragma once

#include "ApiRequest.h"
#include "CloudModel.h"
#include "HttpReply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>

// The cloud's REST operations: the service's rules (who may do what, which
// inputs are acceptable, what each reply carries) over the state in CloudModel.
class CloudApi {
public:
    using Console = std::function<void(const QString &line)>;

    CloudApi(CloudModel &model, Console console);

    static bool isOperationPath(const QString &path);
    HttpReply handle(const ApiRequest &request);

    // The live-stream server the play addresses point at.
    void setRtspOrigin(const QString &origin) { m_rtspOrigin = origin; }

    // What the live view and HD operations set going beyond the model. The
    // play address handler answers the address for a camera (empty: none).
    using PlayUrlHandler = std::function<QString(const CloudModel::Device &device)>;
    using LiveStopHandler = std::function<void(const QString &imei)>;
    using HdRequestHandler =
        std::function<void(const QString &imei, const QJsonObject &mediaRecord)>;
    void setLiveHandlers(PlayUrlHandler playUrl, LiveStopHandler stopped)
    {
        m_playUrl = std::move(playUrl);
        m_liveStopped = std::move(stopped);
    }
    void setHdRequestHandler(HdRequestHandler handler) { m_hdRequested = std::move(handler); }

private:
    struct Call {
        const ApiRequest &request;
        QString account; // empty for the operations open without a session
        QJsonObject body;
        QJsonArray bodyArray;
    };
    using Handler = QJsonObject (CloudApi::*)(const Call &);
    struct Route {
        QString method;
        bool needsSession;
        bool jsonBody;
        Handler handler;
    };
    static const QHash<QString, Route> &routes();

    QJsonObject login(const Call &call);
    QJsonObject registerAccount(const Call &call);
    QJsonObject sendRegisterCode(const Call &call);
    QJsonObject sendResetPwdCode(const Call &call);
    QJsonObject resetPassword(const Call &call);
    QJsonObject updatePassword(const Call &call);
    QJsonObject updateUserProfile(const Call &call);
    QJsonObject updateAvatar(const Call &call);
    QJsonObject listCamera(const Call &call);
    QJsonObject addCamera(const Call &call);
    QJsonObject delCamera(const Call &call);
    QJsonObject updateNameCamera(const Call &call);
    QJsonObject updateSortOrderCamera(const Call &call);
    QJsonObject settingsCamera(const Call &call);
    QJsonObject updateSettingsCamera(const Call &call);
    QJsonObject statusCamera(const Call &call);
    QJsonObject setLocationCamera(const Call &call);
    QJsonObject liveCamera(const Call &call);
    QJsonObject stopLiveCamera(const Call &call);
    QJsonObject listSDMedias(const Call &call);
    QJsonObject deleteSDMedias(const Call &call);
    QJsonObject getHdFile(const Call &call);
    QJsonObject reqHdFile(const Call &call);
    QJsonObject takePhoto(const Call &call);
    QJsonObject reportStatus(const Call &call);
    QJsonObject formatSdcard(const Call &call);
    QJsonObject fwDownload(const Call &call);

    // The caller's camera named by the body's `imei`; refuses any other.
    CloudModel::Device &ownedCamera(const Call &call, const QJsonObject &source);
    CloudModel::Device &ownedCamera(const Call &call, const QString &imei);
    CloudModel::Account &caller(const Call &call);
    QJsonObject sendCode(const Call &call, const QString &purpose);

    CloudModel &m_model;
    Console m_console;
    QString m_rtspOrigin = QStringLiteral("rtsp://127.0.0.1:8554");
    PlayUrlHandler m_playUrl;
    LiveStopHandler m_liveStopped;
    HdRequestHandler m_hdRequested;
};
