#pragma once

#include "l10n/StringCatalogue.h"

#include <QList>
#include <QString>
#include <QVariantList>

// What sharing the selected records does: photos only (`fileType` "0"), at most nine of
// them, in list order, and the messages that say so.
class MediaShare {
public:
    static constexpr int MaxPhotos = 9;

    // Snack-message levels, which the page maps to its theme's colours.
    static constexpr const char *SuccessLevel = "success"; // green
    static constexpr const char *ErrorLevel = "error";     // red

    struct Message {
        QString key;
        QString text;
        QString level;
    };
    struct Plan {
        // False when there is nothing to share: no photo among the selection. Selection
        // mode then stays.
        bool proceeds = false;
        // The photos to share, at most nine.
        QVariantList photos;
        // Their `filePath`s; a photo without one has nothing to fetch and is left out.
        QStringList urls;
        // The records that are not photos.
        int skipped = 0;
        // More than nine photos were selected.
        bool limited = false;
        // In the order they are shown.
        QList<Message> messages;
    };

    // `selected` in list order.
    static Plan plan(const QVariantList &selected, StringCatalogue::Language language);
};
