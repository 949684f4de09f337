#pragma once

#include <QString>

// Keeps signed addresses out of the program's output. The object store's addresses carry
// their access right in the query (an access key, an expiry, a signature), and Qt's own
// warnings print an address that failed as it is ("QML QQuickImage: Error transferring
// https://…?Signature=…"), in every build.
namespace LogAddresses {

// `text` with the query and fragment of every address in it ("scheme://…") cut off, marked
// by "?…" where there was one.
QString withoutQueries(const QString &text);

// Every message through Qt's logging (qDebug, qWarning, the categories, Qt's own warnings)
// passes through withoutQueries() before the handler installed until now writes it.
// Installed once, at the program's start.
void installMessageFilter();

} // namespace LogAddresses
