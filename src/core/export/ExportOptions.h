#pragma once

#include "MediaNameTemplate.h"
#include "l10n/StringCatalogue.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What an export takes: the cameras, the capture days, the kinds of item, whether HD copies
// are fetched where they exist, the naming template, the destination folder and how many
// files travel at once.
struct ExportOptions {
    enum class Kind { All, Photos, Videos };

    struct Camera {
        QString imei;
        // Empty when the camera has none ({camera} is then the IMEI).
        QString name;
    };

    static constexpr int MaxJobs = 4;

    QList<Camera> cameras;
    // Either end may be open (null): the first and the last capture day taken, both included.
    QDate from;
    QDate to;
    Kind kind = Kind::All;
    bool hd = false;
    QString nameTemplate = MediaNameTemplate::defaultText();
    QString destination;
    int jobs = MaxJobs;

    // "photo", "video", "all", as the command line writes them.
    static std::optional<Kind> kindFromText(const QString &text);
    static QString kindText(Kind kind);

    // Why these options cannot start, in `language`; empty when they can. Checks the
    // template, the cameras, the days and the number of files at once; the folder is the
    // export's to prepare.
    QString problem(StringCatalogue::Language language) const;

    // What makes an export the same one again: everything but the number of files at once,
    // the destination as its absolute clean path, the cameras by IMEI in their order.
    QJsonObject identity() const;
    // A digest of identity(), the name of the export's journal.
    QString key() const;
};
