#include "AppSettings.h"

namespace {
const QString SavedEmailKey = QStringLiteral("saved_email");
const QString RememberedEmailKey = QStringLiteral("remembered_email");
const QString AccountHistoryKey = QStringLiteral("account_history");
const QString UserInfoKey = QStringLiteral("user_info");
const QString ThemeModeKey = QStringLiteral("theme_mode");
const QString TrayWatchKey = QStringLiteral("tray_watch");
const QString WatchIntervalKey = QStringLiteral("watch_interval_minutes");
const QString SignedOutOriginKeyPrefix = QStringLiteral("token_signed_out_");
const QString LocalMediaKeyPrefix = QStringLiteral("local_media_");
const QString GalleryViewKeyPrefix = QStringLiteral("gallery_view_");
const QString SeenDelayKey = QStringLiteral("review_seen_delay_ms");

// A slash or backslash would open a group of keys, and two names could then meet under one
// key; "%" is written so, too, so that the escaping cannot be mistaken for a name.
QString escapedKeyPart(QString part)
{
    part.replace(QLatin1Char('%'), QLatin1String("%25"))
        .replace(QLatin1Char('/'), QLatin1String("%2F"))
        .replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return part;
}
} // namespace

AppSettings::AppSettings() = default;

QString AppSettings::savedEmail() const
{
    return m_store.getString(SavedEmailKey);
}

void AppSettings::setSavedEmail(const QString &email)
{
    m_store.setString(SavedEmailKey, email);
}

QString AppSettings::rememberedEmail() const
{
    return m_store.getString(RememberedEmailKey);
}

void AppSettings::setRememberedEmail(const QString &email)
{
    m_store.setString(RememberedEmailKey, email);
}

QStringList AppSettings::accountHistory() const
{
    return m_store.getStringList(AccountHistoryKey);
}

void AppSettings::setAccountHistory(const QStringList &history)
{
    m_store.setStringList(AccountHistoryKey, history);
}

std::optional<QString> AppSettings::userInfo() const
{
    if (!m_store.contains(UserInfoKey))
        return std::nullopt;
    return m_store.getString(UserInfoKey);
}

void AppSettings::setUserInfo(const std::optional<QString> &json)
{
    if (json)
        m_store.setString(UserInfoKey, *json);
    else
        m_store.remove(UserInfoKey);
}

std::optional<int> AppSettings::themeMode() const
{
    if (!m_store.hasInt(ThemeModeKey))
        return std::nullopt;
    return m_store.getInt(ThemeModeKey);
}

void AppSettings::setThemeMode(int mode)
{
    m_store.setInt(ThemeModeKey, mode);
}

bool AppSettings::trayWatch() const
{
    return m_store.getInt(TrayWatchKey) == 1;
}

void AppSettings::setTrayWatch(bool on)
{
    m_store.setInt(TrayWatchKey, on ? 1 : 0);
}

int AppSettings::watchIntervalMinutes() const
{
    return m_store.hasInt(WatchIntervalKey) ? m_store.getInt(WatchIntervalKey) : 0;
}

void AppSettings::setWatchIntervalMinutes(int minutes)
{
    m_store.setInt(WatchIntervalKey, minutes);
}

QString AppSettings::signedOutOrigin(const QString &service) const
{
    return m_store.getString(signedOutOriginKey(service));
}

void AppSettings::setSignedOutOrigin(const QString &service, const QString &origin)
{
    if (origin.isEmpty())
        m_store.remove(signedOutOriginKey(service));
    else
        m_store.setString(signedOutOriginKey(service), origin);
}

QStringList AppSettings::localMedia(const QString &imei) const
{
    return m_store.getStringList(localMediaKey(imei));
}

void AppSettings::setLocalMedia(const QString &imei, const QStringList &records)
{
    m_store.setStringList(localMediaKey(imei), records);
}

QString AppSettings::galleryView(const QString &imei) const
{
    return m_store.getString(GalleryViewKeyPrefix + escapedKeyPart(imei));
}

void AppSettings::setGalleryView(const QString &imei, const QString &json)
{
    m_store.setString(GalleryViewKeyPrefix + escapedKeyPart(imei), json);
}

std::optional<int> AppSettings::seenDelayMs() const
{
    if (!m_store.hasInt(SeenDelayKey))
        return std::nullopt;
    return m_store.getInt(SeenDelayKey);
}

void AppSettings::setSeenDelayMs(int ms)
{
    m_store.setInt(SeenDelayKey, ms);
}

bool AppSettings::sync()
{
    return m_store.sync();
}

QString AppSettings::localMediaKey(const QString &imei)
{
    // The IMEI comes from the cloud's camera record.
    return LocalMediaKeyPrefix + escapedKeyPart(imei);
}

QString AppSettings::signedOutOriginKey(const QString &service)
{
    return SignedOutOriginKeyPrefix + escapedKeyPart(service);
}
