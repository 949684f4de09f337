#include "HostileFault.h"

#include <QJsonDocument>
#include <QTcpSocket>

#include <array>

namespace {

// Enough for any test and a little beyond; the emulator generates the body
// as the client reads, so this costs it no memory.
constexpr qint64 MaxGeneratedBytes = qint64(4) * 1024 * 1024 * 1024;
// What is kept queued on the socket at most while generating.
constexpr qint64 QueuedBytes = 256 * 1024;
constexpr qint64 BatchBytes = 64 * 1024;
// A fast sender keeps far more queued, in blocks made once, so the connection never waits
// for the generator.
constexpr qint64 FastQueuedBytes = 8 * 1024 * 1024;
constexpr qint64 FastBlockBytes = 1024 * 1024;

const QByteArray ListHead = R"({"code":200,"msg":"ok","rows":[)";
const QByteArray ListTail = "]}";

QByteArray chunk(const QByteArray &data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

// One camera-list row with its leading comma; a fast body repeats it.
const QByteArray FastRow =
    R"(,{"bindImei":"861000000000000","cameraName":"Flood","isOnline":true,"sortIndex":1})";

quint32 crc32(const QByteArray &data)
{
    static const auto table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    out += char(value >> 24);
    out += char(value >> 16);
    out += char(value >> 8);
    out += char(value);
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray out;
    appendBigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out += typed;
    appendBigEndian(out, crc32(typed));
    return out;
}

QByteArray pngHeader(quint32 width, quint32 height, char bitDepth, char colourType)
{
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += bitDepth;
    header += colourType;
    header += QByteArray(3, '\0'); // deflate, adaptive filtering, no interlace
    return QByteArrayLiteral("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header);
}

// Deflate's bit stream: values least significant bit first, Huffman codes most significant
// bit first.
class BitWriter {
public:
    void bits(quint32 value, int count)
    {
        m_pending |= value << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out += char(m_pending & 0xFF);
            m_pending >>= 8;
            m_count -= 8;
        }
    }
    void code(quint32 code, int length)
    {
        quint32 reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        bits(reversed, length);
    }
    QByteArray finish()
    {
        if (m_count > 0)
            m_out += char(m_pending & 0xFF);
        m_pending = 0;
        m_count = 0;
        return m_out;
    }

private:
    QByteArray m_out;
    quint32 m_pending = 0;
    int m_count = 0;
};

// A zlib stream of `count` (at least 1) zero bytes: one block of deflate's fixed codes, a
// literal zero and then copies of the byte before, 258 at a time.
QByteArray zlibOfZeros(qint64 count)
{
    constexpr quint32 LiteralZero = 0x30;  // 8 bits
    constexpr quint32 Length258 = 0xC5;    // 8 bits, no extra bits
    constexpr quint32 DistanceOne = 0;     // 5 bits
    constexpr quint32 EndOfBlock = 0;      // 7 bits
    BitWriter writer;
    writer.bits(1, 1); // the last block
    writer.bits(1, 2); // fixed codes
    writer.code(LiteralZero, 8);
    qint64 left = count - 1;
    for (; left >= 258; left -= 258) {
        writer.code(Length258, 8);
        writer.code(DistanceOne, 5);
    }
    for (; left > 0; --left)
        writer.code(LiteralZero, 8);
    writer.code(EndOfBlock, 7);
    QByteArray out = QByteArrayLiteral("\x78\x01") + writer.finish();
    // Adler-32 of zeros: the sum stays 1, the sum of sums counts the bytes.
    constexpr qint64 Modulus = 65521;
    appendBigEndian(out, (quint32(count % Modulus) << 16) | 1u);
    return out;
}

} // namespace

bool HostileFault::isSet() const
{
    return !redirectTo.isEmpty() || bodyBytes >= 0 || endless || dripMs > 0 || hugePicture ||
           hugeJpeg || token.has_value();
}

QByteArray HostileFault::jpegOfSide(int side)
{
    const auto segment = [](char marker, const QByteArray &payload) {
        QByteArray out("\xff");
        out += marker;
        out += char((payload.size() + 2) >> 8);
        out += char(payload.size() + 2);
        return out + payload;
    };
    QByteArray size;
    for (int i = 0; i < 2; ++i) {
        size += char(side >> 8);
        size += char(side);
    }
    QByteArray out("\xff\xd8", 2);
    out += segment('\xdb', QByteArray(1, '\0') + QByteArray(64, '\1')); // all steps 1
    out += segment('\xc0', char(8) + size + QByteArray("\x01\x01\x11\x00", 4));
    // One code, "0", in each table: DC difference category 0, and the end of the block.
    const QByteArray oneCode = QByteArray(1, '\1') + QByteArray(15, '\0') + QByteArray(1, '\0');
    out += segment('\xc4', QByteArray(1, '\x00') + oneCode);
    out += segment('\xc4', QByteArray(1, '\x10') + oneCode);
    out += segment('\xda', QByteArray("\x01\x01\x00\x00\x3f\x00", 6));
    const qint64 blocks = qint64(side / 8) * (side / 8);
    out += QByteArray(qsizetype((blocks * 2 + 7) / 8), '\0');
    return out + QByteArray("\xff\xd9", 2);
}

QByteArray HostileFault::pngStart()
{
    return pngHeader(64, 64, 8, 2);
}

QByteArray HostileFault::pngOfSide(int side)
{
    const qint64 rowBytes = 1 + (qint64(side) + 7) / 8;
    // Every row: filter "none" and black pixels, all zero bytes.
    return pngHeader(quint32(side), quint32(side), 1, 0) +
           pngChunk("IDAT", zlibOfZeros(rowBytes * side)) + pngChunk("IEND", QByteArray());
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
         {std::pair{"chunked", &chunked}, std::pair{"endless", &endless},
          std::pair{"picture", &picture}, std::pair{"fast", &fast},
          std::pair{"hugePicture", &hugePicture}, std::pair{"hugeJpeg", &hugeJpeg}}) {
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
    if ((picture || fast) && bodyBytes < 0 && !endless)
        return QStringLiteral("picture and fast go with bodyBytes or endless");
    if ((hugePicture || hugeJpeg) && (bodyBytes >= 0 || endless || !redirectTo.isEmpty()))
        return QStringLiteral("hugePicture and hugeJpeg are answers of their own; leave out "
                              "bodyBytes, endless and redirectTo");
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
    if (hugePicture || hugeJpeg) {
        // Each made once: a few hundred kB or megabytes that stand for 900 million pixels.
        HttpReply picture;
        if (hugeJpeg) {
            static const QByteArray jpeg = HostileFault::jpegOfSide(HugePictureSide);
            picture.contentType = "image/jpeg";
            picture.body = jpeg;
        } else {
            static const QByteArray png = pngOfSide(HugePictureSide);
            picture.contentType = "image/png";
            picture.body = png;
        }
        return picture;
    }
    if (picture)
        reply.contentType = "image/png";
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

QByteArray StreamedReply::nextBlock(qint64 limit)
{
    if (m_fault.picture) {
        // A picture's start, then filler: no decoder gets past its first row.
        static const QByteArray filler(FastBlockBytes, '\0');
        QByteArray out;
        if (!m_opened) {
            out = HostileFault::pngStart();
            m_opened = true;
        }
        qint64 want = (m_fault.fast ? FastBlockBytes : BatchBytes) - out.size();
        if (limit >= 0)
            want = qMin(want, limit - out.size());
        out.append(filler.constData(), qMax<qint64>(0, want));
        return out;
    }
    if (!m_fault.fast)
        return nextRows(limit);
    static const QByteArray block = FastRow.repeated(FastBlockBytes / FastRow.size());
    QByteArray out;
    if (!m_opened) {
        out = ListHead + FastRow.mid(1);
        m_opened = true;
    }
    qint64 rows = block.size() / FastRow.size();
    if (limit >= 0)
        rows = qBound<qint64>(0, (limit - out.size() - ListTail.size()) / FastRow.size(), rows);
    out.append(block.constData(), rows * FastRow.size());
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
    while (m_unsent < (m_fault.fast ? FastQueuedBytes : QueuedBytes)) {
        if (m_left == 0) {
            if (chunked)
                m_socket->write("0\r\n\r\n");
            finish();
            return;
        }
        QByteArray data = nextBlock(m_left);
        if (!m_fault.picture && m_left >= 0 &&
            (data.isEmpty() || m_left - data.size() <= ListTail.size() + 512)) {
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
