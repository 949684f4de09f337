#pragma once

#include <QString>
#include <QUrl>

// The one rule for a text from the cloud that is to become an address the program loads
// (a picture, a media file, an HD link, a video to play, an avatar): only an absolute http
// or https URL with a host. Anything else (a local file, a resource of the program, a data:
// or javascript: address, a relative path, nonsense) is no address at all, so a record can
// never make the program read or show a file of this computer.
class WebAddress {
public:
    // An address longer than this is no address the cloud would give.
    static constexpr int MaxLength = 8192;

    static bool isWebAddress(const QUrl &url);
    // `text` (white space around it ignored) as an address, or an empty QUrl.
    static QUrl fromCloud(const QString &text);
    // `text` trimmed when it is a web address, else an empty text.
    static QString textFromCloud(const QString &text);
};
