#pragma once

#include <QString>

// The emulator's built-in seed with one camera's media series grown to `records` captures
// over `days`, written to `path` for a benchmark's emulator to read. False, with the reason
// in `error`, when the seed has no such camera or the file cannot be written.
bool writeGrownSeed(const QString &path, const QString &imei, int records, int days,
                    QString *error);
