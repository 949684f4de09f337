#pragma once

#include "platform/Preferences.h"

#include <QString>
#include <QStringList>

#include <optional>

// Everything the program keeps in the preferences store, each value under its
// one key and with its one type; nothing else names a key. Values written here
// reach the disk on sync() (or when the object goes); reads see what this
// process wrote and, after sync(), what other processes wrote.
class AppSettings {
public:
    AppSettings();

    // "saved_email" (text): the address of the last successful sign-in.
    QString savedEmail() const;
    void setSavedEmail(const QString &email);

    // "remembered_email" (text): the address last registered on this computer.
    QString rememberedEmail() const;
    void setRememberedEmail(const QString &email);

    // "account_history" (list of texts): the addresses signed in with, most
    // recent first; AccountHistory keeps its rules.
    QStringList accountHistory() const;
    void setAccountHistory(const QStringList &history);

    // "user_info" (text): the signed-in user's record as JSON, as written; none
    // when nothing is stored. Setting none removes it.
    std::optional<QString> userInfo() const;
    void setUserInfo(const std::optional<QString> &json);

    // "theme_mode" (integer): ThemeProvider's mode; none when nothing is
    // stored or what is stored is not an integer.
    std::optional<int> themeMode() const;
    void setThemeMode(int mode);

    // "tray_watch" (integer, 1 on): the tray watch is switched on; off when anything else or
    // nothing is stored.
    bool trayWatch() const;
    void setTrayWatch(bool on);

    // "watch_interval_minutes" (integer): how often the tray watch refreshes; none when
    // nothing or no integer is stored (WatchSchedule decides what a value means).
    int watchIntervalMinutes() const;
    void setWatchIntervalMinutes(int minutes);

    // "token_signed_out_" + keyring service name, with "%", "/" and "\" written
    // as "%25", "%2F" and "%5C" (text): the origin of a sign-out from the entry
    // kept under that service that the keyring has not confirmed yet; empty
    // when there is none. Setting an empty text removes it. One per service:
    // programs working on other entries share this file.
    QString signedOutOrigin(const QString &service) const;
    void setSignedOutOrigin(const QString &service, const QString &origin);

    // "local_media_" + IMEI, escaped as the service name above (list of
    // texts): the local media records of one camera, one JSON object each.
    QStringList localMedia(const QString &imei) const;
    void setLocalMedia(const QString &imei, const QStringList &records);

    // "gallery_view_" + IMEI, escaped as above (text): how the camera's gallery was last
    // shown, as JSON (the visits and the filter, GalleryFilter's form); empty when never set.
    QString galleryView(const QString &imei) const;
    void setGalleryView(const QString &imei, const QString &json);

    // "review_seen_delay_ms" (integer): how long an item is shown in the preview before it
    // counts as seen; none when nothing is stored.
    std::optional<int> seenDelayMs() const;
    void setSeenDelayMs(int ms);

    // Writes pending changes and reads what others wrote; false when the write failed.
    bool sync();

private:
    static QString localMediaKey(const QString &imei);
    static QString signedOutOriginKey(const QString &service);

    Preferences m_store;
};
