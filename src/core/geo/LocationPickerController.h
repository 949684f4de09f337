#pragma once

#include "GeocodeSequence.h"
#include "PlaceListModel.h"
#include "services/PageController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class TiandituService;

// The location picker's work: the chosen position and the address the geocoder gives for
// it, the place search of its dialog, and storing the position for the camera. The page
// keeps the map and the device position (platform services); it tells this object where
// the map came to rest and where the device is, and moves the map on moveRequested().
//
// Several geocoder answers may be on their way; only one asked for the position chosen now,
// and newer than the one shown, labels it (GeocodeSequence). A refusal inside the reply of
// the save (a `code` other than 200) is a failure carrying the reply's `msg`.
class LocationPickerController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // The camera record's `bindImei`, sent as `imei`.
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    // `_currentLocation`: the chosen position.
    Q_PROPERTY(double currentLatitude READ currentLatitude NOTIFY positionChanged)
    Q_PROPERTY(double currentLongitude READ currentLongitude NOTIFY positionChanged)
    // "39.907334, 116.391231".
    Q_PROPERTY(QString coordinatesText READ coordinatesText NOTIFY positionChanged)
    // What the geocoder (or a chosen place) says of the position; empty until something did.
    Q_PROPERTY(QString address READ address NOTIFY addressChanged)
    // The page is finding the device position: Confirm Location waits, as during a save.
    Q_PROPERTY(bool locating READ isLocating WRITE setLocating NOTIFY locatingChanged)
    // A geocoder request is under way.
    Q_PROPERTY(bool geocoding READ isGeocoding NOTIFY geocodingChanged)
    // The search dialog: a search is under way; its results.
    Q_PROPERTY(bool searching READ isSearching NOTIFY searchingChanged)
    Q_PROPERTY(PlaceListModel *places READ places CONSTANT)
    // The zoom of the first view, and of a jump to the device or a place.
    Q_PROPERTY(int cameraZoom READ cameraZoom CONSTANT)
    Q_PROPERTY(int foundZoom READ foundZoom CONSTANT)
public:
    explicit LocationPickerController(QObject *parent = nullptr);
    ~LocationPickerController() override;

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    double currentLatitude() const { return m_latitude; }
    double currentLongitude() const { return m_longitude; }
    QString coordinatesText() const;
    QString address() const { return m_address; }
    bool isLocating() const { return m_locating; }
    void setLocating(bool locating);
    bool isGeocoding() const { return m_geocodes > 0; }
    bool isSearching() const { return m_searching; }
    PlaceListModel *places() const { return m_places; }
    int cameraZoom() const;
    int foundZoom() const;

    // `_initLocation` with the camera's position (0 for an unknown value): the geocoder is
    // asked for a known one; for none the position is the fixed start point and
    // locateRequested() asks the page for the device position.
    Q_INVOKABLE void start(double latitude, double longitude);
    // The user let go of a drag: the map's centre is the position.
    Q_INVOKABLE void mapMoved(double latitude, double longitude);
    // The device position was found: the position, and the map moves there.
    Q_INVOKABLE void devicePositionFound(double latitude, double longitude);
    // The device position could not be found: the "Location failed" message with `reason`.
    Q_INVOKABLE void devicePositionFailed(const QString &reason);

    // The search dialog opened over the map's visible bounds: an empty list, and the
    // bounds its searches send.
    Q_INVOKABLE void beginSearch(double west, double south, double east, double north);
    // A search for `keyword` as typed; nothing for the empty text.
    Q_INVOKABLE void search(const QString &keyword);
    // A click on result `row`: false when the place cannot be chosen (the dialog stays);
    // true when the dialog closes, having moved the position to the place if its
    // coordinates read as a position.
    Q_INVOKABLE bool choosePlace(int row);

    // Confirm Location: stores the position with the address as shown. Ignored while busy.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void imeiChanged();
    void positionChanged();
    void addressChanged();
    void locatingChanged();
    void geocodingChanged();
    void searchingChanged();
    // Find the device position (devicePositionFound() or devicePositionFailed() follow).
    void locateRequested();
    // Move the map to the position at that zoom.
    void moveRequested(double latitude, double longitude, int zoom);
    // The position was stored: the page closes with the result true.
    void stored();

protected:
    void leaving() override;

private:
    void setPosition(double latitude, double longitude);
    void setAddress(const QString &address);
    void geocode(double latitude, double longitude);
    void setGeocodes(int count);
    void setSearching(bool searching);
    void setSaving(bool saving);

    QString m_imei;
    double m_latitude;
    double m_longitude;
    QString m_address;
    bool m_locating = false;
    bool m_saving = false;
    int m_geocodes = 0;
    GeocodeSequence m_sequence;
    TiandituService *m_tianditu;
    PlaceListModel *m_places;
    QString m_bounds;
    bool m_searching = false;
    // Which search the dialog waits for; an answer to an older one is dropped.
    int m_search = 0;
};
