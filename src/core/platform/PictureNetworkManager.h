#pragma once

#include "platform/PictureLimits.h"

#include <QNetworkAccessManager>

// The network access of the QML engine (every picture an Image loads, and the map's tiles),
// with PictureLimits on every request:
// - only http and https addresses with a host are fetched (WebAddress); anything else
//   fails at once, so no address that reaches the loader reads a local file through it;
// - a request fails when nothing arrives for `silenceMs` and when it is not done after
//   `deadlineMs`;
// - it is aborted as soon as its declared length or what arrived passes `maxBytes`, or the
//   picture's header declares a width or height above `maxSide` (before anything decodes
//   it); Qt's own read-ahead is bounded to just past `maxBytes`, so memory stays bounded
//   whatever the sender's speed.
// An aborted picture shows as failed, like one the server refused.
class PictureNetworkManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit PictureNetworkManager(const PictureLimits &limits = PictureLimits(),
                                   QObject *parent = nullptr);

    const PictureLimits &limits() const { return m_limits; }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData = nullptr) override;

private:
    PictureLimits m_limits;
};
