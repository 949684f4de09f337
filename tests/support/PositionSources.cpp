#include "PositionSources.h"

#include <QBuffer>
#include <QFile>
#include <QNmeaPositionInfoSource>
#include <QTimer>

#include <cmath>

namespace {

QByteArray sentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (const char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// ddmm.mmmm (or dddmm.mmmm) and the hemisphere letter.
QByteArray angle(double degrees, int width, char positive, char negative)
{
    const double value = std::fabs(degrees);
    const int whole = int(value);
    const double minutes = (value - whole) * 60.0;
    return QByteArray::number(whole).rightJustified(width, '0') +
           QByteArray::number(minutes, 'f', 4).rightJustified(7, '0') + ',' +
           (degrees >= 0 ? positive : negative);
}

QByteArray timeOf(int second)
{
    return QByteArray("0815") + QByteArray::number(second).rightJustified(2, '0') + ".00";
}

// A source over an empty log that answers like a platform that refuses.
class RefusingSource : public QNmeaPositionInfoSource {
public:
    RefusingSource(PositionSources::Refusal refusal, QObject *parent)
        : QNmeaPositionInfoSource(SimulationMode, parent), m_refusal(refusal)
    {
        auto *empty = new QBuffer(this);
        empty->open(QIODevice::ReadOnly);
        setDevice(empty);
        if (refusal == PositionSources::Refusal::DeniedBeforeAsking)
            setError(AccessError);
    }

    PositioningMethods supportedPositioningMethods() const override
    {
        if (m_refusal == PositionSources::Refusal::ServiceOff)
            return NoPositioningMethods;
        return SatellitePositioningMethods;
    }

    void requestUpdate(int) override
    {
        const Error error =
            m_refusal == PositionSources::Refusal::Closed ? ClosedError : AccessError;
        // The platform asks the user first; the answer comes a moment later.
        QTimer::singleShot(50, this, [this, error] { setError(error); });
    }

private:
    PositionSources::Refusal m_refusal;
};

} // namespace

namespace PositionSources {

QByteArray nmeaLog(double latitude, double longitude)
{
    QByteArray log = nmeaLogWithoutFix();
    const QByteArray lat = angle(latitude, 2, 'N', 'S');
    const QByteArray lon = angle(longitude, 3, 'E', 'W');
    for (int second = 3; second < 6; ++second) {
        log += sentence("GPGGA," + timeOf(second) + ',' + lat + ',' + lon +
                        ",1,08,0.9,12.0,M,7.0,M,,");
        log +=
            sentence("GPRMC," + timeOf(second) + ",A," + lat + ',' + lon + ",0.0,0.0,140626,,,A");
    }
    return log;
}

QByteArray nmeaLogWithoutFix()
{
    QByteArray log;
    for (int second = 0; second < 3; ++second) {
        log += sentence("GPGGA," + timeOf(second) + ",,,,,0,00,99.9,,M,,M,,");
        log += sentence("GPRMC," + timeOf(second) + ",V,,,,,,,140626,,,N");
    }
    return log;
}

DevicePosition::SourceFactory replaying(const QString &path, const QByteArray &log)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(log);
    return [path](QObject *parent) -> QGeoPositionInfoSource * {
        auto *source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        auto *device = new QFile(path, source);
        if (!device->open(QIODevice::ReadOnly))
            qWarning("cannot read the NMEA log %s", qPrintable(path));
        source->setDevice(device);
        return source;
    };
}

DevicePosition::SourceFactory refusing(Refusal refusal)
{
    return [refusal](QObject *parent) -> QGeoPositionInfoSource * {
        if (refusal == Refusal::NoSource)
            return nullptr;
        return new RefusingSource(refusal, parent);
    };
}

} // namespace PositionSources
