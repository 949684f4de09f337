#pragma once

#include "l10n/StringCatalogue.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The firmware upgrade page's rules: the current version read from the status record, the
// `fwVerName` the request carries, and the message shown after each step with its level.
class FirmwareUpgrade {
public:
    // Message levels, which the page maps to its theme: a green box and an orange box.
    static constexpr const char *SuccessLevel = "success";
    static constexpr const char *WarningLevel = "warning";

    // `firmwareVersion`, else `fwVer`, else "Unknown" (the same word in both languages).
    static QString currentVersion(const QVariantMap &status);

    struct Read {
        std::optional<QString> version;
        QString message;
    };
    // A reply of the status request: the version when `code` is the number 200 and `data`
    // an object; else the reply's `msg`, or "Failed to get status". A `data` that is not an
    // object reads as a failed request ("Failed to get version: ").
    static Read readVersion(const QVariantMap &reply, StringCatalogue::Language language);

    // The message after a reply of the upgrade request: the fixed two Chinese lines on
    // `code` 200 in every language, else the reply's `msg`, or "Upgrade Failed".
    static QString upgradeMessage(const QVariantMap &reply, StringCatalogue::Language language);
    static QString requestSentMessage();

    // Green when the message holds either success mark of the string table (succeeded, sent),
    // orange otherwise.
    static QString messageLevel(const QString &message);

    // What the request sends: the version shown, or the empty text when none was read.
    static QString fwVerName(const std::optional<QString> &version);
    // The version line: the version, or "Loading..." while there is none.
    static QString versionLine(const std::optional<QString> &version,
                               StringCatalogue::Language language);
};
