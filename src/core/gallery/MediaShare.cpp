#include "MediaShare.h"

#include "MediaRecord.h"

MediaShare::Plan MediaShare::plan(const QVariantList &selected, StringCatalogue::Language language)
{
    Plan plan;
    QVariantList photos;
    for (const QVariant &record : selected) {
        if (MediaRecord::isSharablePhoto(record.toMap()))
            photos.append(record);
    }
    if (photos.isEmpty()) {
        plan.messages.append({QStringLiteral("noPhotosSelected"),
                              StringCatalogue::value(language, u"noPhotosSelected"),
                              QString::fromLatin1(ErrorLevel)});
        return plan;
    }
    plan.proceeds = true;
    plan.skipped = int(selected.size() - photos.size());
    if (plan.skipped > 0) {
        plan.messages.append({QStringLiteral("videosSkipped"),
                              StringCatalogue::value(language, u"videosSkipped", plan.skipped),
                              QString::fromLatin1(SuccessLevel)});
    }
    plan.limited = photos.size() > MaxPhotos;
    if (plan.limited) {
        plan.messages.append({QStringLiteral("shareLimit"),
                              StringCatalogue::value(language, u"shareLimit"),
                              QString::fromLatin1(SuccessLevel)});
        photos = photos.mid(0, MaxPhotos);
    }
    plan.photos = photos;
    for (const QVariant &photo : photos) {
        if (const std::optional<QString> url = MediaRecord::filePath(photo.toMap()))
            plan.urls.append(*url);
    }
    return plan;
}
