#pragma once

#include "ApiCall.h"

#include <QtQml/qqmlregistration.h>

// A media operation in flight (a download, photos fetched for sharing, a hand-over to the
// share sheet): like a cloud call it finishes once, with a result map or an error text, and
// offers `then()`; besides, it reports the bytes of the transfer under way and can be
// cancelled. A cancelled call fails with `cancelled` set; nothing of it is left behind.
class MediaCall : public ApiCall {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LocalMediaService, ShareStaging and ShareSheet operations")
    Q_PROPERTY(bool cancelled READ isCancelled NOTIFY settled)
    Q_PROPERTY(qint64 bytesReceived READ bytesReceived NOTIFY progressChanged)
    // -1 while the size is not known.
    Q_PROPERTY(qint64 bytesTotal READ bytesTotal NOTIFY progressChanged)
public:
    explicit MediaCall(QObject *parent = nullptr);

    bool isCancelled() const { return m_cancelled; }
    qint64 bytesReceived() const { return m_received; }
    qint64 bytesTotal() const { return m_total; }

    // Asks the operation to stop; it settles soon after (it may still succeed when its
    // work was already complete).
    Q_INVOKABLE void cancel();
    bool cancelRequested() const { return m_cancelRequested; }

    void setProgress(qint64 received, qint64 total);
    void failCancelled();

    static QString cancelledError();

Q_SIGNALS:
    void progressChanged(qint64 received, qint64 total);
    void cancelling();

private:
    bool m_cancelRequested = false;
    bool m_cancelled = false;
    qint64 m_received = 0;
    qint64 m_total = -1;
};
