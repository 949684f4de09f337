#include "DevicePosition.h"

#include "base/DebugLog.h"
#include "l10n/AppLocalizations.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>

ZZ_LOGGING_CATEGORY(lcPosition, "zeroziz.position")

namespace {

DevicePosition::SourceFactory &sourceFactory()
{
    static DevicePosition::SourceFactory factory;
    return factory;
}

QString fixed(QStringView key)
{
    return StringCatalogue::fixedText(AppLocalizations::instance()->currentLanguage(), key);
}

} // namespace

void DevicePosition::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

QString DevicePosition::servicesDisabledText()
{
    return fixed(u"positionServicesDisabled");
}

QString DevicePosition::permissionDeniedText()
{
    return fixed(u"positionPermissionDenied");
}

QString DevicePosition::permissionDeniedForeverText()
{
    return fixed(u"positionPermissionDeniedForever");
}

QString DevicePosition::timeoutText()
{
    return fixed(u"positionTimeout");
}

QString DevicePosition::unavailableText()
{
    return fixed(u"positionUnavailable");
}

DevicePosition::DevicePosition(QObject *parent) : QObject(parent)
{
    m_deadline.setSingleShot(true);
    // Some platform sources never answer a request they cannot serve.
    connect(&m_deadline, &QTimer::timeout, this, [this] { fail(timeoutText()); });
}

DevicePosition::~DevicePosition() = default;

void DevicePosition::locate()
{
    if (m_active)
        return;
    m_active = true;
    Q_EMIT activeChanged();

    const SourceFactory &factory = sourceFactory();
    m_source = factory ? factory(this) : QGeoPositionInfoSource::createDefaultSource(this);
    if (!m_source) {
        qCDebug(lcPosition) << "No position source on this system";
        fail(servicesDisabledText());
        return;
    }
    qCDebug(lcPosition) << "Position source" << m_source->sourceName();
    if (m_source->supportedPositioningMethods() == QGeoPositionInfoSource::NoPositioningMethods) {
        fail(servicesDisabledText());
        return;
    }
    // A refusal before anything was asked is the platform's standing answer. (Other errors
    // a fresh source may report, such as the NMEA source's before it has read anything, say
    // nothing yet.)
    const QGeoPositionInfoSource::Error standing = m_source->error();
    if (standing == QGeoPositionInfoSource::AccessError ||
        standing == QGeoPositionInfoSource::ClosedError) {
        fail(reasonFor(standing, false));
        return;
    }

    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &DevicePosition::take);
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) {
                qCDebug(lcPosition) << "Position source error" << error;
                if (error != QGeoPositionInfoSource::NoError)
                    fail(reasonFor(error, true));
            });
    m_deadline.start(m_timeoutMs + 1000);
    m_source->requestUpdate(m_timeoutMs);
}

QString DevicePosition::reasonFor(int error, bool asked)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return asked ? permissionDeniedText() : permissionDeniedForeverText();
    case QGeoPositionInfoSource::ClosedError:
        return servicesDisabledText();
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return timeoutText();
    default:
        return unavailableText();
    }
}

void DevicePosition::take(const QGeoPositionInfo &info)
{
    if (!m_source)
        return;
    if (!info.isValid() || !info.coordinate().isValid()) {
        fail(unavailableText());
        return;
    }
    const double latitude = info.coordinate().latitude();
    const double longitude = info.coordinate().longitude();
    finish([this, latitude, longitude] { Q_EMIT located(latitude, longitude); });
}

void DevicePosition::fail(const QString &reason)
{
    finish([this, reason] { Q_EMIT failed(reason); });
}

void DevicePosition::finish(const std::function<void()> &report)
{
    if (!m_active || m_reporting)
        return;
    // Detach the source now, so that a later signal of it changes nothing; the outcome goes
    // out from the event loop, also when the source answered inside locate().
    m_reporting = true;
    m_deadline.stop();
    if (m_source) {
        m_source->disconnect(this);
        m_source->stopUpdates();
        m_source->deleteLater();
        m_source = nullptr;
    }
    QMetaObject::invokeMethod(
        this,
        [this, report] {
            m_reporting = false;
            m_active = false;
            Q_EMIT activeChanged();
            report();
        },
        Qt::QueuedConnection);
}
