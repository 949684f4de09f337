#include "CameraView.h"

#include "cameras/CameraRecord.h"
#include "cameras/LastUpdateLine.h"
#include "l10n/AppLocalizations.h"

#include <QDateTime>

namespace {

LastUpdateLine::Line lastUpdateLine(const QVariantMap &record, StringCatalogue::Language language)
{
    return LastUpdateLine::build(record.value(QStringLiteral("reportTime")),
                                 QDateTime::currentDateTime(), language);
}

} // namespace

CameraView::CameraView(const QVariantMap &record)
    : m_record(record), m_language(AppLocalizations::instance()->currentLanguage())
{}

QString CameraView::bindImei() const
{
    return CameraRecord::bindImei(m_record);
}

bool CameraView::hasBindImei() const
{
    return CameraRecord::hasBindImei(m_record);
}

QVariant CameraView::cameraName() const
{
    return CameraRecord::variantOf(CameraRecord::cameraName(m_record));
}

QVariant CameraView::modelName() const
{
    return CameraRecord::variantOf(CameraRecord::modelName(m_record));
}

QString CameraView::panelName() const
{
    return CameraRecord::panelRowName(m_record);
}

QString CameraView::listName() const
{
    return CameraRecord::listRowName(m_record);
}

QString CameraView::markerLabel() const
{
    return CameraRecord::markerLabel(m_record);
}

QString CameraView::mobileCardTitle() const
{
    return CameraRecord::mobileCardTitle(m_record);
}

QString CameraView::screenName() const
{
    return CameraRecord::screenName(m_record);
}

QVariant CameraView::mobileLiveName() const
{
    return CameraRecord::variantOf(CameraRecord::mobileLiveName(m_record));
}

QString CameraView::settingsName() const
{
    return CameraRecord::settingsName(m_record);
}

QString CameraView::placeholderLetter() const
{
    return CameraRecord::placeholderLetter(m_record);
}

QString CameraView::avatarSource() const
{
    return CameraRecord::avatarSource(m_record);
}

QString CameraView::defaultAvatarSource() const
{
    return CameraRecord::defaultAvatarUrl();
}

bool CameraView::hasOwnAvatar() const
{
    return avatarSource() != CameraRecord::defaultAvatarUrl();
}

bool CameraView::showsOnlineBadge() const
{
    return CameraRecord::reportsOnlineState(m_record);
}

bool CameraView::hasLiveView() const
{
    return CameraRecord::hasLiveView(m_record);
}

bool CameraView::isOnline() const
{
    return CameraRecord::isOnline(m_record);
}

QString CameraView::onlineKey() const
{
    return CameraRecord::onlineStatus(m_record).key;
}

int CameraView::onlineLevel() const
{
    return CameraRecord::onlineStatus(m_record).level;
}

QString CameraView::signalText() const
{
    return CameraRecord::signalStatus(m_record).text;
}

int CameraView::signalLevel() const
{
    return CameraRecord::signalStatus(m_record).level;
}

QString CameraView::batteryText() const
{
    return CameraRecord::batteryStatus(m_record).text;
}

int CameraView::batteryLevel() const
{
    return CameraRecord::batteryStatus(m_record).level;
}

QString CameraView::memoryCardKey() const
{
    return CameraRecord::memoryCardStatus(m_record).key;
}

QString CameraView::memoryCardText() const
{
    return CameraRecord::memoryCardStatus(m_record).text;
}

int CameraView::memoryCardLevel() const
{
    return CameraRecord::memoryCardStatus(m_record).level;
}

bool CameraView::hasLastUpdate() const
{
    return lastUpdateLine(m_record, m_language).shown;
}

QString CameraView::lastUpdateText() const
{
    return lastUpdateLine(m_record, m_language).text;
}

int CameraView::lastUpdateLevel() const
{
    return lastUpdateLine(m_record, m_language).level;
}

bool CameraView::hasPosition() const
{
    return CameraRecord::position(m_record).has_value();
}

QVariant CameraView::latitude() const
{
    return CameraRecord::variantOf(CameraRecord::latitude(m_record));
}

QVariant CameraView::longitude() const
{
    return CameraRecord::variantOf(CameraRecord::longitude(m_record));
}

QVariant CameraView::locationName() const
{
    return CameraRecord::variantOf(CameraRecord::locationName(m_record));
}
