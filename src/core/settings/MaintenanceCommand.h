#pragma once

#include "l10n/StringCatalogue.h"

#include <QList>
#include <QString>

#include <optional>

// The four one-shot commands at the foot of the settings page: their controls, their
// confirmations and the words of their outcomes. Replies are not examined: any reply
// that arrives is success, and only a failed request is failure.
class MaintenanceCommand {
public:
    // How a confirming button or a control is marked; the page maps these to theme colours.
    static constexpr const char *DangerLevel = "danger";   // red
    static constexpr const char *WarningLevel = "warning"; // orange
    // The settings are read again this long after a successful status report.
    static constexpr int ReloadDelayMs = 1000;

    struct Command {
        QString id; // "formatSdCard", "reportStatus", "clearGallery", "unbind"
        // The control's label, and its mark ("" for a plain row with an arrow).
        QString controlKey;
        QString controlLevel;
        // The confirmation; all empty when the command is sent at once.
        QString titleKey;
        QString textKey;
        QString confirmKey;
        QString confirmLevel;
        // The snack message on success; empty when there is none (unbind closes the page).
        QString successKey;
    };

    // In the order of the controls on the page.
    static QList<Command> all();
    static std::optional<Command> find(const QString &id);
    static bool confirms(const Command &command) { return !command.titleKey.isEmpty(); }

    // The snack message for a failed request, ending with the error. The status report's
    // is the fixed Chinese text in every language.
    static QString failureMessage(const QString &id, const QString &error,
                                  StringCatalogue::Language language);
};
