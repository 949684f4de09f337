#pragma once

#include "l10n/StringCatalogue.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// A camera's status record as the device status page shows it: four cards of rows, each
// value with its fallback, the signal and battery bars with their levels, and the rows
// that can be copied. Values of unexpected types follow the camera record's rules: a
// number is written in plain decimal form, a boolean as "true"/"false", null, an object
// or an array count as absent; a percentage may also be a text holding a number, and
// anything else there counts as absent ("0%", no bar).
class StatusRecord {
public:
    // Bar levels, which the page maps to its theme's colours: above half full,
    // above a fifth, and the rest.
    static constexpr const char *GoodLevel = "good";         // green
    static constexpr const char *WarningLevel = "warning";   // orange
    static constexpr const char *CriticalLevel = "critical"; // red

    struct Bar {
        // How full the bar is, 0 to 1 (a value above 100 fills it).
        double fill = 0.0;
        QString level;
    };
    struct Row {
        // Names the row for the page (its symbol): "signalStrength", "simStatus",
        // "mainBattery", "emergencyBattery", "temperature", "lastUpdate", "deviceId",
        // "iccid", "imei", "deviceModel", "firmwareVersion", "basebandVersion", "mcuVersion".
        QString id;
        // The label's string-table key; empty for the fixed labels "ICCID" and "IMEI".
        QString labelKey;
        QString label;
        QString value;
        std::optional<Bar> bar;
        // Copyable rows react to a double click; the firmware row opens the upgrade page.
        bool copyable = false;
        bool opensPage = false;
    };
    struct Card {
        QString titleKey;
        QString title;
        QList<Row> rows;
    };

    // `cameraImei` is the page's input, shown when the record has no `imei`.
    static QList<Card> cards(const QVariantMap &status, const QString &cameraImei,
                             StringCatalogue::Language language);

    static QString barLevel(double percent);
    static Bar bar(double percent);

    struct Load {
        // The status record taken from the reply, or the page's message.
        std::optional<QVariantMap> record;
        QString message;
    };
    // A reply of the status request: the record when `code` is the number 200 and `data` an
    // object; else the reply's `msg`, or "Failed to get status". A `data` that is not an
    // object is the "Network error: " message, as a request failure is.
    static Load read(const QVariantMap &reply, StringCatalogue::Language language);

    // "IMEI copied: 8612…": the confirmation after a copy.
    static QString copyMessage(const QString &label, const QString &value,
                               StringCatalogue::Language language);

    // The text of the error that a `data` of the wrong type stands for.
    static QString notAnObjectError();
};
