#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QGeoPositionInfo;
class QGeoPositionInfoSource;

// The device's own position for the location picker, through Qt Positioning: the platform's
// default source (GeoClue on Linux, the location service on Windows), or the source a test or
// a demo sets, such as an NMEA log. One look-up at a time; it ends with located() or with
// failed() and the text that goes after "Location failed: ". Every outcome arrives from the
// event loop, never from inside locate().
//
// Qt 6.4 has no permission API of its own: the platform decides when the source is asked.
// So the checks read:
// - no source at all, or one that offers no positioning method now (location turned off in
//   the system's settings), or one that reports itself closed: the service is off;
// - a source that refuses access before it was asked anything: access is denied for good
//   (turned off for this program in the system's settings);
// - a source that refuses the request itself: the user was asked and said no;
// - no position in time, or a source that fails otherwise: the program's own words.
class DevicePosition : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
public:
    // How long one look-up may take; a first fix from satellites can take this long.
    static constexpr int TimeoutMs = 30000;

    // Makes the source of one look-up, owned by `parent`; nullptr when there is none.
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;
    // Replaces the platform's default source for every look-up from now on; an empty
    // factory restores it.
    static void setSourceFactory(SourceFactory factory);

    // The failure texts; the first three are the platform layer's own words, the same in
    // both languages.
    static QString servicesDisabledText();
    static QString permissionDeniedText();
    static QString permissionDeniedForeverText();
    static QString timeoutText();
    static QString unavailableText();
    // The text for a QGeoPositionInfoSource::Error, reported before the request was made
    // (`asked` false) or in answer to it.
    static QString reasonFor(int error, bool asked);

    explicit DevicePosition(QObject *parent = nullptr);
    ~DevicePosition() override;

    bool isActive() const { return m_active; }
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // Starts a look-up; while one runs, a second call waits for the same answer.
    Q_INVOKABLE void locate();

Q_SIGNALS:
    void activeChanged();
    void located(double latitude, double longitude);
    void failed(const QString &reason);

private:
    void take(const QGeoPositionInfo &info);
    void fail(const QString &reason);
    // Ends the look-up and reports its outcome from the event loop.
    void finish(const std::function<void()> &report);

    QGeoPositionInfoSource *m_source = nullptr;
    QTimer m_deadline;
    int m_timeoutMs = TimeoutMs;
    bool m_active = false;
    // Between the end of a look-up and its report.
    bool m_reporting = false;
};
