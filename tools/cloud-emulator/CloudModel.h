#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The cloud's state: accounts and sessions, the camera inventory with its
// owners, settings, status and media, verification codes and uploaded files.
// It knows the data, not the protocol; CloudApi gives it the service's rules.
class CloudModel {
public:
    struct Account {
        QJsonObject user; // the user record as the sign-in reply carries it
        QByteArray salt;
        QByteArray passwordHash;
    };
    struct Device {
        QString imei;
        QJsonObject camera; // the camera list row
        QJsonObject settings;
        QJsonObject status;
        QList<QJsonObject> media;
        QString owner; // account key, empty while unbound
    };
    struct Code {
        QString email;
        QString purpose; // "register" or "reset"
        QString code;
        QDateTime expires;
    };
    struct StoredFile {
        QByteArray data;
        QByteArray contentType;
    };

    // Replaces all state by the seed. "{origin}" in any text becomes `origin`;
    // "{now}" and "{now-2d3h15m}" become local date-times, so that fresh and old
    // reports stay fresh and old whenever the emulator starts.
    bool load(const QJsonObject &seed, const QString &origin, QString &error);
    QString origin() const { return m_origin; }
    static QString timestamp(const QDateTime &when = QDateTime::currentDateTime());

    static QString accountKey(const QString &email) { return email.trimmed().toLower(); }
    Account *account(const QString &email);
    Account &createAccount(const QString &email, const QString &password);
    bool checkPassword(const Account &account, const QString &password) const;
    void setPassword(Account &account, const QString &password);

    QString openSession(const QString &email);
    // The account key of the session, or empty for an unknown token.
    QString sessionAccount(const QByteArray &token) const;
    void closeSessionsOf(const QString &email);

    QString issueCode(const QString &email, const QString &purpose);
    bool consumeCode(const QString &email, const QString &purpose, const QString &code);
    std::optional<Code> lastCode(const QString &email) const;

    Device *device(const QString &imei);
    // The account's cameras in their stored display order.
    QList<Device *> camerasOf(const QString &email);
    int nextSortIndex(const QString &email);
    qint64 nextMediaId() { return ++m_lastMediaId; }

    QString storeFile(const QString &folder, const QString &extension, const StoredFile &file);
    const StoredFile *file(const QString &path) const;

private:
    QString m_origin;
    QHash<QString, Account> m_accounts;
    QHash<QString, QString> m_sessions; // token -> account key
    QMap<QString, Device> m_devices;
    QHash<QString, Code> m_codes;          // key + purpose -> code
    QHash<QString, QString> m_lastCodeKey; // account key -> m_codes key
    QHash<QString, StoredFile> m_files;    // path below /files/ -> file
    qint64 m_lastUserId = 0;
    qint64 m_lastMediaId = 0;
};
