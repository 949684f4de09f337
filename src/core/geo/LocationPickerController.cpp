#include "LocationPickerController.h"

#include "GeoText.h"
#include "LocationChoice.h"
#include "PlaceListModel.h"
#include "TiandituQuery.h"
#include "TiandituService.h"
#include "l10n/AppLocalizations.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

namespace {

QString text(QStringView key)
{
    return StringCatalogue::value(AppLocalizations::instance()->currentLanguage(), key);
}

QString text(QStringView key, const QString &inserted)
{
    return StringCatalogue::value(AppLocalizations::instance()->currentLanguage(), key, inserted);
}

} // namespace

LocationPickerController::LocationPickerController(QObject *parent)
    : PageController(parent), m_latitude(LocationChoice::DefaultLatitude),
      m_longitude(LocationChoice::DefaultLongitude), m_tianditu(new TiandituService(this)),
      m_places(new PlaceListModel(this))
{}

LocationPickerController::~LocationPickerController()
{
    leave();
}

void LocationPickerController::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    Q_EMIT imeiChanged();
}

QString LocationPickerController::coordinatesText() const
{
    return GeoText::coordinatesLine(m_latitude, m_longitude);
}

void LocationPickerController::setLocating(bool locating)
{
    if (locating == m_locating)
        return;
    m_locating = locating;
    Q_EMIT locatingChanged();
    setBusy(m_saving || m_locating);
}

int LocationPickerController::cameraZoom() const
{
    return LocationChoice::CameraZoom;
}

int LocationPickerController::foundZoom() const
{
    return LocationChoice::FoundZoom;
}

void LocationPickerController::start(double latitude, double longitude)
{
    const LocationChoice::Start start = LocationChoice::start(latitude, longitude);
    setPosition(start.position.latitude, start.position.longitude);
    if (start.known)
        geocode(m_latitude, m_longitude);
    else
        Q_EMIT locateRequested();
}

void LocationPickerController::mapMoved(double latitude, double longitude)
{
    setPosition(latitude, longitude);
    geocode(latitude, longitude);
}

void LocationPickerController::devicePositionFound(double latitude, double longitude)
{
    if (!isOpen())
        return;
    setPosition(latitude, longitude);
    Q_EMIT moveRequested(latitude, longitude, LocationChoice::FoundZoom);
    geocode(latitude, longitude);
}

void LocationPickerController::devicePositionFailed(const QString &reason)
{
    say(text(u"locationFailed", reason));
}

void LocationPickerController::beginSearch(double west, double south, double east, double north)
{
    m_bounds = TiandituQuery::boundsText(west, south, east, north);
    ++m_search;
    setSearching(false);
    m_places->setPlaces({});
}

void LocationPickerController::search(const QString &keyword)
{
    // A text of blanks is searched as it is.
    if (keyword.isEmpty() || !m_tianditu)
        return;
    const int search = ++m_search;
    setSearching(true);
    ApiCall *call = m_tianditu->search(keyword, m_bounds);
    follow(call, [this, search](const QVariantMap &reply) {
        if (search != m_search)
            return;
        const QVariant places = reply.value(QStringLiteral("places"));
        if (places.isValid())
            m_places->setPlaces(places.toList());
        setSearching(false);
    });
}

bool LocationPickerController::choosePlace(int row)
{
    const QVariant place = m_places->place(row);
    const std::optional<LocationChoice::Place> chosen = LocationChoice::choose(place);
    if (!chosen)
        return false;
    const std::optional<GeoPoint> point =
        LocationChoice::parse(chosen->latitude, chosen->longitude);
    if (point) {
        setAddress(chosen->name);
        setPosition(point->latitude, point->longitude);
        Q_EMIT moveRequested(point->latitude, point->longitude, LocationChoice::FoundZoom);
        // Its answer, when usable, replaces the place's name.
        geocode(point->latitude, point->longitude);
    }
    return true;
}

void LocationPickerController::save()
{
    if (isBusy() || !api())
        return;
    setSaving(true);
    // What is stored is what the panel shows now; a drag meanwhile changes nothing of it.
    follow(
        api()->setLocationCamera(m_imei, m_address, m_latitude, m_longitude),
        [this](const QVariantMap &reply) {
            if (!CloudReply::isSuccess(reply)) {
                say(text(u"saveFailed",
                         QStringLiteral("Exception: ") +
                             CloudReply::message(reply, CloudReply::codeText(reply))));
                setSaving(false);
                return;
            }
            // The page closes: Confirm Location stays disabled until it has.
            say(text(u"locationUpdated"));
            Q_EMIT stored();
        },
        [this](const QString &error) {
            say(text(u"saveFailed", error));
            setSaving(false);
        });
}

void LocationPickerController::leaving()
{
    // Its requests end with it; their answers had nowhere to go.
    delete m_tianditu;
    m_tianditu = nullptr;
}

void LocationPickerController::setPosition(double latitude, double longitude)
{
    if (latitude == m_latitude && longitude == m_longitude)
        return;
    m_latitude = latitude;
    m_longitude = longitude;
    Q_EMIT positionChanged();
}

void LocationPickerController::setAddress(const QString &address)
{
    if (address == m_address)
        return;
    m_address = address;
    Q_EMIT addressChanged();
}

void LocationPickerController::geocode(double latitude, double longitude)
{
    if (!m_tianditu)
        return;
    const int ticket = m_sequence.begin(latitude, longitude);
    ApiCall *call = m_tianditu->geocode(latitude, longitude);
    setGeocodes(m_geocodes + 1);
    follow(call, [this, ticket](const QVariantMap &reply) {
        const QVariant address = reply.value(QStringLiteral("address"));
        if (address.isValid() && m_sequence.accept(ticket, m_latitude, m_longitude))
            setAddress(address.toString());
        setGeocodes(m_geocodes - 1);
    });
}

void LocationPickerController::setGeocodes(int count)
{
    const bool was = isGeocoding();
    m_geocodes = count;
    if (was != isGeocoding())
        Q_EMIT geocodingChanged();
}

void LocationPickerController::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    Q_EMIT searchingChanged();
}

void LocationPickerController::setSaving(bool saving)
{
    m_saving = saving;
    setBusy(m_saving || m_locating);
}
