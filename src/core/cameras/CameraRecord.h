#pragma once

#include "cameras/StatusLevel.h"
#include "geo/GeoPoint.h"
#include "l10n/StringCatalogue.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Reading one row of the camera list. Records stay the decoded JSON object;
// these readers are the one place that decides what a field means, how its
// state is worded and how it reads at a glance (its level; the theme gives a
// level its colour), and what a field of an unexpected JSON type
// shows, so that every screen presents a camera the same way.
//
// Unexpected types, decided once for all fields:
// - text fields (`bindImei`, `cameraName`, `modelName`, `memoryCardStatus`,
//   `reportTime`, `locationName`, `avatar`): a string is used as it is; a
//   number is written as plain decimal text (integers without exponent); a
//   boolean as "true"/"false"; null, an object or an array count as absent.
// - `isOnline`: only the JSON boolean true is online; anything else, the
//   text "true" included, counts as offline.
// - `signalPercent`, `mainBatPercent`: a number is used as it is; a text
//   that holds a decimal number counts as that number (the cloud writes
//   positions that way too); anything else counts as 0.
// - `latitude`, `longitude`: a number, or a text holding a decimal number;
//   anything else, and any value that is not finite, is no position.
class CameraRecord {
public:
    // A word the screens show: `key` is a string-table key, or empty when
    // `text` is to be shown as it is; `level` carries the meaning, which
    // screens show as the word's colour.
    struct Status {
        QString key;
        QString text;
        StatusLevel::Level level = StatusLevel::Attention;
    };

    // The model that has no live view and reports no online state.
    static constexpr const char *NoLiveViewModel = "Q530";

    static QString defaultAvatarUrl();

    // A text field as text; nullopt when absent or of a type that has none.
    static std::optional<QString> textField(const QVariantMap &record, const QString &key);
    // The same rule for one value.
    static std::optional<QString> textOf(const QVariant &value);
    // A decimal number in a value: a number, or a text that parses as one.
    static std::optional<double> numberOf(const QVariant &value);
    // An absent value as an invalid variant, which QML sees as undefined.
    static QVariant variantOf(const std::optional<QString> &value)
    {
        return value ? QVariant(*value) : QVariant();
    }
    static QVariant variantOf(const std::optional<double> &value)
    {
        return value ? QVariant(*value) : QVariant();
    }

    // The binding identifier; a null QString when absent.
    static QString bindImei(const QVariantMap &record);
    // Whether the record names a camera the card's actions can address: an
    // empty identifier addresses none, so it counts as absent there.
    static bool hasBindImei(const QVariantMap &record);
    static std::optional<QString> cameraName(const QVariantMap &record);
    static std::optional<QString> modelName(const QVariantMap &record);
    static std::optional<QString> locationName(const QVariantMap &record);
    static std::optional<QString> reportTime(const QVariantMap &record);
    static std::optional<QString> avatar(const QVariantMap &record);
    // The picture to show: `avatar` when it is a web address (WebAddress), else the default.
    static QString avatarSource(const QVariantMap &record);

    // Online state and the live view are both absent on one model.
    static bool reportsOnlineState(const QVariantMap &record);
    static bool hasLiveView(const QVariantMap &record);
    static bool isOnline(const QVariantMap &record);
    // Good when online, else Offline.
    static Status onlineStatus(const QVariantMap &record);

    static double signalLevel(const QVariantMap &record);
    static double batteryLevel(const QVariantMap &record);
    // Levels by CameraHealth's thresholds.
    static Status signalStatus(const QVariantMap &record);
    static Status batteryStatus(const QVariantMap &record);
    // "86%": the level in plain digits followed by a percent sign.
    static QString percentText(double level);

    // Good for "normal" in any case, Attention for every other value, absent included
    // (CameraHealth::memoryCardLevel).
    static Status memoryCardStatus(const QVariantMap &record);
    // The same mapping on a bare value (the device status record uses it too).
    static Status memoryCardStatusOf(const QVariant &value);

    // Each coordinate on its own (the settings screen takes them singly).
    static std::optional<double> latitude(const QVariantMap &record);
    static std::optional<double> longitude(const QVariantMap &record);
    // A position only when both coordinates parse.
    static std::optional<GeoPoint> position(const QVariantMap &record);

    // Names, one reader per place that shows or passes one on.
    // Camera panel and camera sheet rows: the name, else "Unknown".
    static QString panelRowName(const QVariantMap &record);
    // Camera list screen rows: the name, else `bindImei`, else "Unknown".
    static QString listRowName(const QVariantMap &record);
    // Desktop camera card title: the name, else the table's "Unknown Camera".
    static QString desktopCardTitle(const QVariantMap &record, StringCatalogue::Language language);
    // Mobile camera card title: the name, else "Unknown Camera" in every language.
    static QString mobileCardTitle(const QVariantMap &record);
    // Handed to the gallery, device status and desktop live view: else "Camera".
    static QString screenName(const QVariantMap &record);
    // Handed to the mobile live view: the name or nothing.
    static std::optional<QString> mobileLiveName(const QVariantMap &record);
    // Handed to the settings screen: else the empty text.
    static QString settingsName(const QVariantMap &record);
    // Map marker label: empty means no label.
    static QString markerLabel(const QVariantMap &record);
    // The letter the mobile row shows while the camera's picture loads: the
    // name's first character in upper case, else "C" (also for an empty name).
    static QString placeholderLetter(const QVariantMap &record);

    // Sorting by name: the key is the name, else `bindImei`, else empty,
    // lower-cased; keys compare by code point, a prefix first.
    static QString sortKey(const QVariantMap &record);
    static int compareSortKeys(const QString &left, const QString &right);
};
