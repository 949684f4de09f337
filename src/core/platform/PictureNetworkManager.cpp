#include "PictureNetworkManager.h"

#include "base/DebugLog.h"
#include "base/WebAddress.h"
#include "platform/PictureHeader.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

ZZ_LOGGING_CATEGORY(lcPictures, "zeroziz.pictures")

namespace {

// A picture must say its size within this much of its start; JPEG's metadata comes first.
constexpr qint64 HeaderBytes = 1024 * 1024;
// The header is looked at again once this much more has arrived.
constexpr qint64 HeaderStepBytes = 4 * 1024;

// The address for the debug log: its query may hold a signature, so it is left out.
QString shown(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

// The answer to a request that is never sent: it fails on the next turn of the event loop,
// as a reply does that could not connect.
class RefusedReply : public QNetworkReply {
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                 QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly);
        setError(ProtocolUnknownError, QStringLiteral("Only web addresses are loaded"));
        setFinished(true);
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT errorOccurred(error());
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// Watches one reply and aborts it at the first limit it passes. It lives as the reply's
// child, so it goes with it.
class ReplyGuard : public QObject {
public:
    ReplyGuard(QNetworkReply *reply, const PictureLimits &limits)
        : QObject(reply), m_reply(reply), m_limits(limits)
    {
        // Qt reads ahead no further than one byte past the limit: a body that stays within
        // it arrives whole, a larger one stops there and is aborted.
        reply->setReadBufferSize(limits.maxBytes + 1);
        connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyGuard::checkLength);
        connect(reply, &QNetworkReply::readyRead, this, &ReplyGuard::checkBody);
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > m_limits.maxBytes)
                stop(QStringLiteral("more than %1 bytes arrived").arg(m_limits.maxBytes));
        });
        auto *deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this] {
            stop(QStringLiteral("not done after %1 s").arg(m_limits.deadlineMs / 1000.0));
        });
        deadline->start(m_limits.deadlineMs);
        connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
        // Connected before the loader's own handler, so this runs first.
        connect(reply, &QNetworkReply::finished, this, &ReplyGuard::finished);
    }

private:
    void checkLength()
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
            stop(QStringLiteral("it declares %1 bytes").arg(length.toLongLong()));
    }

    void checkBody()
    {
        const qint64 available = m_reply->bytesAvailable();
        if (available > m_limits.maxBytes) {
            stop(QStringLiteral("more than %1 bytes arrived").arg(m_limits.maxBytes));
            return;
        }
        // Every piece while the header may still be short, then in steps.
        if (m_headerRead || available <= m_headerTried ||
            (available > HeaderStepBytes && available < m_headerTried + HeaderStepBytes))
            return;
        checkHeader(false);
    }

    void checkHeader(bool complete)
    {
        m_headerTried = qMin(m_reply->bytesAvailable(), HeaderBytes);
        const PictureHeader header = PictureHeader::read(m_reply->peek(m_headerTried));
        QString refusal;
        switch (header.status) {
        case PictureHeader::Status::Found:
            m_headerRead = true;
            if (header.size.width() > m_limits.maxSide || header.size.height() > m_limits.maxSide)
                refusal = QStringLiteral("it declares %1 × %2 pixels")
                              .arg(header.size.width())
                              .arg(header.size.height());
            break;
        case PictureHeader::Status::Malformed:
            m_headerRead = true;
            refusal = QStringLiteral("its header is broken");
            break;
        case PictureHeader::Status::Unknown:
            // Not a format read here (or not a picture at all): the decoder decides.
            m_headerRead = true;
            break;
        case PictureHeader::Status::Incomplete:
            if (complete || m_headerTried >= HeaderBytes) {
                m_headerRead = true;
                refusal = QStringLiteral("it declares no size in its first %1 bytes")
                              .arg(m_headerTried);
            }
            break;
        }
        if (refusal.isEmpty())
            return;
        if (!complete) {
            stop(refusal);
            return;
        }
        // Too late to abort: the body is taken away instead, so the loader has nothing to
        // decode and shows the picture as failed.
        qCDebug(lcPictures).noquote() << "picture refused:" << shown(m_reply->url()) << refusal;
        m_reply->skip(m_reply->bytesAvailable());
    }

    void finished()
    {
        if (!m_stopped && !m_headerRead && m_reply->error() == QNetworkReply::NoError &&
            m_reply->bytesAvailable() > 0)
            checkHeader(true);
    }

    void stop(const QString &why)
    {
        if (m_stopped || m_reply->isFinished())
            return;
        m_stopped = true;
        qCDebug(lcPictures).noquote() << "picture refused:" << shown(m_reply->url()) << why;
        m_reply->abort();
    }

    QNetworkReply *m_reply;
    PictureLimits m_limits;
    qint64 m_headerTried = 0;
    bool m_headerRead = false;
    bool m_stopped = false;
};

} // namespace

PictureNetworkManager::PictureNetworkManager(const PictureLimits &limits, QObject *parent)
    : QNetworkAccessManager(parent), m_limits(limits)
{}

QNetworkReply *PictureNetworkManager::createRequest(Operation op, const QNetworkRequest &request,
                                                    QIODevice *outgoingData)
{
    if (!WebAddress::isWebAddress(request.url())) {
        qCDebug(lcPictures).noquote() << "not a web address, not loaded:" << request.url().scheme();
        return new RefusedReply(op, request, this);
    }
    QNetworkRequest bounded(request);
    // HTTP/1.1 only: over HTTP/2 Qt takes a body off the connection as fast as it comes,
    // whatever the reply's read buffer.
    bounded.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A shorter silence of the caller's own stays.
    if (bounded.transferTimeout() <= 0 || bounded.transferTimeout() > m_limits.silenceMs)
        bounded.setTransferTimeout(m_limits.silenceMs);
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, bounded, outgoingData);
    new ReplyGuard(reply, m_limits);
    return reply;
}
