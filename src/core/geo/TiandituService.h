#pragma once

#include "services/ApiCall.h"

#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QUrl;

// The Tianditu geocoder and place search, as the location picker uses them: plain GET
// requests to the configured service host with the configured key, no session token,
// the picker's User-Agent, no redirect followed, a reply of at most MaxReplyBytes and a
// deadline for the whole exchange. Neither operation ever fails: what the picker should
// do is in the reply map, and failures go to the debug log only.
class TiandituService : public QObject {
    Q_OBJECT
    // The host and key are read from the deployment's settings when the service is made.
    Q_PROPERTY(QString host READ host CONSTANT)
public:
    static constexpr int DeadlineMs = 15000;
    static constexpr qint64 MaxReplyBytes = 1024 * 1024;

    explicit TiandituService(QObject *parent = nullptr);
    ~TiandituService() override;

    // Settles with { address } when the answer labels the position (the address may be
    // empty), and with {} when the address is to stay as it was.
    ApiCall *geocode(double latitude, double longitude);
    // Settles with { places } when the result list is to become `places` (an empty list
    // empties it), and with {} when it is to stay as it was. The page sends nothing for
    // an empty search field; a field of blanks is searched as it is.
    ApiCall *search(const QString &keyword, const QString &bounds);

    QString host() const { return m_host; }
    void setDeadline(int ms) { m_deadlineMs = ms; }

private:
    // `status` is the HTTP status, or 0 with `error` set when there was no usable answer.
    using Handler = std::function<void(int status, const QByteArray &body, const QString &error)>;
    void fetch(ApiCall *call, const QUrl &url, Handler handler);

    QNetworkAccessManager *m_network;
    QString m_host;
    QString m_key;
    int m_deadlineMs = DeadlineMs;
};
