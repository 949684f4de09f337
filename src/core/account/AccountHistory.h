#pragma once

#include <QString>
#include <QStringList>

// The e-mail addresses that signed in successfully on this computer, kept in
// the preferences (AppSettings::accountHistory): most recent first, no two
// equal (case-sensitive), at most ten, never an empty text.
class AccountHistory {
public:
    static constexpr int MaxEntries = 10;

    // `history` with `email` moved to (or added at) the front and the list cut
    // to MaxEntries. An empty `email` leaves the list as it is.
    static QStringList withEntry(const QStringList &history, const QString &email);

    // The stored history; empty when there is none.
    static QStringList read();
    // Reads the stored history again, puts `email` at its front and writes it
    // back, waiting for the write. Returns the list written, or the stored
    // list unchanged when `email` is empty.
    static QStringList remember(const QString &email);
};
