#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Reading one media record (an uploaded photo or video) as the cloud lists it. Records stay
// the decoded JSON object; these readers decide what each field means.
//
// - `id`, `mediaId`, `dirNum`, `mediaNum`: a number or a text, used in its text form (the
//   number 42 is the text "42"); the camera record's rule for other types applies (a boolean
//   is "true"/"false"; null, an object or an array count as absent).
// - `fileType`: only the text "1" is a video and only the text "0" a photo that can be
//   shared; a number 1 is neither (it shows as a photo and is skipped when sharing).
// - `filePath`, `captureTime`: texts; the text rule above for other types. An empty
//   `filePath` counts as absent: there is nothing to fetch.
// - `hasHd`: the number 1 (whole or 1.0) means a high-definition copy exists; anything
//   else, the text "1" included, means none.
class MediaRecord {
public:
    // Asks the object store for a video's first frame as a JPEG picture.
    static constexpr const char *VideoSnapshotSuffix =
        "?x-oss-process=video/snapshot,t_0,f_jpg,w_0,h_0,m_fast";

    // The text form of `id`; a null QString when the record has none.
    static QString id(const QVariantMap &record);
    static QString mediaId(const QVariantMap &record);
    static QString dirNum(const QVariantMap &record);
    static QString mediaNum(const QVariantMap &record);
    // The text form of `fileType`, as it is sent back to the cloud (a number 1 is "1" here).
    static QString fileTypeText(const QVariantMap &record);

    static bool isVideo(const QVariantMap &record);
    // Only "0" counts as a photo for sharing.
    static bool isSharablePhoto(const QVariantMap &record);
    static bool hasHd(const QVariantMap &record);

    static std::optional<QString> filePath(const QVariantMap &record);
    static std::optional<QString> captureTime(const QVariantMap &record);

    // `filePath` as an address to load: empty when the record has none or it is no web
    // address (WebAddress), so a record cannot point the program at a local file.
    static QString fileUrl(const QVariantMap &record);
    // The picture a tile shows: the photo itself, or for a video its first frame; empty when
    // fileUrl() is (the tile is then a plain grey square).
    static QString thumbnailUrl(const QVariantMap &record);

    // The address an HD-link reply names: `data` as an object whose `filePath` is a non-empty
    // text, or `data` as a non-empty text. Nothing for any other reply, a refusal included.
    static std::optional<QString> hdLink(const QVariantMap &reply);
};
