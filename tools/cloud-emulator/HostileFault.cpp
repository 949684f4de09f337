#include "HostileFault.h"

#include <QJsonDocument>
#include <QTcpSocket>

namespace {

// Enough for any test and a little beyond; the emulator generates the body
// as the client reads, so this costs it no memory.
constexpr qint64 MaxGeneratedBytes = qint64(4) * 1024 * 1024 * 1024;
// What is kept queued on the socket at most while generating.
constexpr qint64 QueuedBytes = 256 * 1024;
constexpr qint64 BatchBytes = 64 * 1024;

const QByteArray ListHead = R"({"code":200,"msg":"ok","rows":[)";
const QByteArray ListTail = "]}";

QByteArray chunk(const QByteArray &data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

} // namespace

bool HostileFault::isSet() const
{
    return !redirectTo.isEmpty() || bodyBytes >= 0 || endless || dripMs > 0 || token.has_value();
}

QString HostileFault::read(const QJsonObject &definition)
{
    const QJsonValue redirect = definition.value(QStringLiteral("redirectTo"));
    if (!redirect.isUndefined()) {
        if (!redirect.isString() || redirect.toString().isEmpty())
            return QStringLiteral("redirectTo must be \"second\", \"primary\" or a URL");
        redirectTo = redirect.toString();
        const QJsonValue status = definition.value(QStringLiteral("status"));
        if (!status.isUndefined()) {
            const int code = status.toInt();
            if (code != 301 && code != 302 && code != 303 && code != 307 && code != 308)
                return QStringLiteral("a redirect's status must be 301, 302, 303, 307 or 308");
            redirectStatus = code;
        }
    }
    const QJsonValue bytes = definition.value(QStringLiteral("bodyBytes"));
    if (!bytes.isUndefined()) {
        const double value = bytes.toDouble(-1);
        if (!bytes.isDouble() || value < double(ListHead.size() + ListTail.size()) ||
            value > double(MaxGeneratedBytes))
            return QStringLiteral("bodyBytes must be a number from %1 to %2")
                .arg(ListHead.size() + ListTail.size())
                .arg(MaxGeneratedBytes);
        bodyBytes = qint64(value);
    }
    for (const auto &[key, flag] :
         {std::pair{"chunked", &chunked}, std::pair{"endless", &endless}}) {
        const QJsonValue value = definition.value(QLatin1String(key));
        if (value.isUndefined())
            continue;
        if (!value.isBool())
            return QStringLiteral("%1 must be true or false").arg(QLatin1String(key));
        *flag = value.toBool();
    }
    if (chunked && bodyBytes < 0)
        return QStringLiteral("chunked goes with bodyBytes");
    if (endless && bodyBytes >= 0)
        return QStringLiteral("endless and bodyBytes exclude each other");
    const QJsonValue drip = definition.value(QStringLiteral("dripMs"));
    if (!drip.isUndefined()) {
        if (!drip.isDouble() || drip.toDouble() < 1 || drip.toDouble() > 60000)
            return QStringLiteral("dripMs must be a number from 1 to 60000");
        dripMs = drip.toInt();
        if (bodyBytes >= 0 || endless)
            return QStringLiteral("dripMs drips the ordinary answer; leave out bodyBytes and "
                                  "endless");
    }
    const QJsonValue tokenText = definition.value(QStringLiteral("token"));
    if (!tokenText.isUndefined()) {
        if (!tokenText.isString())
            return QStringLiteral("token must be a text");
        const QJsonValue repeat = definition.value(QStringLiteral("tokenRepeat"));
        const double times = repeat.isUndefined() ? 1 : repeat.toDouble(-1);
        if (times < 1 || times * double(tokenText.toString().size()) > 16.0 * 1024 * 1024)
            return QStringLiteral("tokenRepeat must be at least 1 and the token at most 16 MiB");
        token = tokenText.toString().repeated(qsizetype(times));
    }
    return {};
}

HttpReply HostileFault::apply(HttpReply reply, const QString &path, const QString &rawQuery,
                              const QString &primary, const QString &second) const
{
    if (token) {
        QJsonDocument document = QJsonDocument::fromJson(reply.body);
        if (document.isObject()) {
            QJsonObject object = document.object();
            object.insert(QStringLiteral("token"), *token);
            reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        }
    }
    if (!redirectTo.isEmpty()) {
        QString target = redirectTo;
        if (target == QLatin1String("second") || target == QLatin1String("primary"))
            target = (target == QLatin1String("second") ? second : primary) + path +
                     (rawQuery.isEmpty() ? QString() : QLatin1Char('?') + rawQuery);
        HttpReply moved;
        moved.status = redirectStatus;
        moved.headers.append({"Location", target.toUtf8()});
        // A body a careless client would take for success.
        moved.body = R"({"code":200,"msg":"moved"})";
        return moved;
    }
    return reply;
}

void StreamedReply::start(QTcpSocket *socket, const HttpReply &reply, const HostileFault &fault,
                          bool closeAfter)
{
    auto *writer = new StreamedReply(socket, fault, closeAfter);
    const bool generated = fault.bodyBytes >= 0 || fault.endless;
    const bool chunked = fault.endless || fault.chunked;
    socket->write(
        reply.head(generated ? (chunked ? -1 : fault.bodyBytes) : reply.body.size(), closeAfter));
    if (generated) {
        writer->m_left = fault.endless ? -1 : fault.bodyBytes;
        connect(socket, &QTcpSocket::bytesWritten, writer, &StreamedReply::sent);
        connect(socket, &QTcpSocket::disconnected, writer, &StreamedReply::finish);
        writer->fill();
    } else {
        writer->m_dripped = reply.body;
        connect(&writer->m_timer, &QTimer::timeout, writer, &StreamedReply::drip);
        connect(socket, &QTcpSocket::disconnected, writer, &StreamedReply::finish);
        writer->m_timer.start(fault.dripMs);
    }
}

StreamedReply::StreamedReply(QTcpSocket *socket, const HostileFault &fault, bool closeAfter)
    : QObject(socket), m_socket(socket), m_fault(fault), m_close(closeAfter)
{}

QByteArray StreamedReply::nextRows(qint64 limit)
{
    // Rows as the camera list has them, each a little different.
    QByteArray out;
    if (!m_opened) {
        out = ListHead;
        m_opened = true;
    }
    while (out.size() < BatchBytes) {
        QByteArray row = (m_row ? "," : "") + QByteArrayLiteral(R"({"bindImei":"86)") +
                         QByteArray::number(1000000000000 + m_row) + R"(","cameraName":"Flood )" +
                         QByteArray::number(m_row) + R"(","isOnline":true,"sortIndex":)" +
                         QByteArray::number(m_row + 1) + "}";
        if (limit >= 0 && out.size() + row.size() + ListTail.size() > limit)
            break;
        out += row;
        ++m_row;
    }
    return out;
}

void StreamedReply::fill()
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        finish();
        return;
    }
    const bool chunked = m_fault.endless || m_fault.chunked;
    // Paced by what the peer has taken: no more than QueuedBytes written and
    // not yet reported as sent.
    while (m_unsent < QueuedBytes) {
        if (m_left == 0) {
            if (chunked)
                m_socket->write("0\r\n\r\n");
            finish();
            return;
        }
        QByteArray data = nextRows(m_left);
        if (m_left >= 0 && (data.isEmpty() || m_left - data.size() <= ListTail.size() + 512)) {
            // The end: close the list and pad to the exact size (JSON allows
            // white space after the value).
            const qint64 rest = m_left - data.size() - ListTail.size();
            if (rest >= 0) {
                data += ListTail;
                data += QByteArray(rest, ' ');
            } else {
                data = QByteArray(m_left, ' ');
            }
        }
        if (m_left > 0)
            m_left -= data.size();
        const QByteArray framed = chunked ? chunk(data) : data;
        if (m_socket->write(framed) != framed.size()) {
            finish();
            return;
        }
        m_unsent += framed.size();
    }
}

void StreamedReply::sent(qint64 bytes)
{
    m_unsent = qMax<qint64>(0, m_unsent - bytes);
    // Not from inside the socket's own signal: writing there again would
    // only be reported later, and the event loop must get its turn.
    if (!m_fillQueued) {
        m_fillQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fillQueued = false;
                fill();
            },
            Qt::QueuedConnection);
    }
}

void StreamedReply::drip()
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState || m_dripped.isEmpty()) {
        finish();
        return;
    }
    m_socket->write(m_dripped.left(1));
    m_dripped.remove(0, 1);
}

void StreamedReply::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
        if (m_close)
            m_socket->disconnectFromHost();
    }
    deleteLater();
}
