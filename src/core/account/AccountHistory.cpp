#include "AccountHistory.h"

#include "platform/AppSettings.h"

QStringList AccountHistory::withEntry(const QStringList &history, const QString &email)
{
    if (email.isEmpty())
        return history;
    QStringList updated = history;
    updated.removeAll(email);
    updated.prepend(email);
    if (updated.size() > MaxEntries)
        updated.resize(MaxEntries);
    return updated;
}

QStringList AccountHistory::read()
{
    QStringList stored = AppSettings().accountHistory();
    // An empty row in the drop-down would be of no use, whoever wrote it.
    stored.removeAll(QString());
    return stored;
}

QStringList AccountHistory::remember(const QString &email)
{
    const QStringList stored = read();
    if (email.isEmpty())
        return stored;
    const QStringList updated = withEntry(stored, email);
    AppSettings settings;
    settings.setAccountHistory(updated);
    settings.sync();
    return updated;
}
