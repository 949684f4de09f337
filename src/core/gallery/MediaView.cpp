#include "MediaView.h"

#include "MediaRecord.h"
#include "l10n/StringCatalogue.h"

QString MediaView::id() const
{
    return MediaRecord::id(m_record);
}

bool MediaView::isVideo() const
{
    return MediaRecord::isVideo(m_record);
}

bool MediaView::hasHd() const
{
    return MediaRecord::hasHd(m_record);
}

QString MediaView::filePath() const
{
    return MediaRecord::filePath(m_record).value_or(QString());
}

QString MediaView::thumbnailUrl() const
{
    return MediaRecord::thumbnailUrl(m_record);
}

QString MediaView::fileUrl() const
{
    return MediaRecord::fileUrl(m_record);
}

QString MediaView::title() const
{
    const std::optional<QString> time = MediaRecord::captureTime(m_record);
    if (time && !time->trimmed().isEmpty())
        return *time;
    return StringCatalogue::fixedText(StringCatalogue::Language::Chinese, u"previewTitle");
}
