#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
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
        // The form of the avatar upload's `data`: "object" (the default),
        // "text" or "null"; the two forms the service has been seen to send.
        QString avatarReply;
    };
    struct Device {
        QString imei;
        QJsonObject camera; // the camera list row
        QJsonObject settings;
        QJsonObject status;
        QList<QJsonObject> media;
        QString owner; // account key, empty while unbound
        // What the camera has been asked to do and not done yet (CameraSimulator).
        QDateTime syncDue;  // the saved settings are taken over; invalid: not scheduled
        QDateTime photoDue; // the requested photo is taken
        QDateTime upgradeDue;
        QJsonObject upgradeTarget; // the firmware fields the camera installs
        int reports = 0;
        QJsonArray commands;              // commands the camera accepted, oldest first
        QHash<QString, QString> refusals; // operation name -> msg, switched on by tests
    };
    // How long the simulated cameras take, and reply forms; tests change them.
    struct Options {
        int syncDelayMs = 20000;
        int photoDelayMs = 8000;
        int upgradeDelayMs = 60000;
        QString avatarReply = QStringLiteral("account"); // or "object", "text", "null"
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
    Options &options() { return m_options; }
    // The newest firmware published for a camera model, or an empty object.
    QJsonObject latestFirmware(const QString &modelName) const
    {
        return m_firmware.value(modelName).toObject();
    }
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
    // Keeps `file` at `path` below /files/ (the seed's own pictures).
    void putFile(const QString &path, const StoredFile &file) { m_files.insert(path, file); }

private:
    QString m_origin;
    QHash<QString, Account> m_accounts;
    QHash<QString, QString> m_sessions; // token -> account key
    QMap<QString, Device> m_devices;
    QJsonObject m_firmware; // model name -> firmware fields
    Options m_options;
    QHash<QString, Code> m_codes;          // key + purpose -> code
    QHash<QString, QString> m_lastCodeKey; // account key -> m_codes key
    QHash<QString, StoredFile> m_files;    // path below /files/ -> file
    qint64 m_lastUserId = 0;
    qint64 m_lastMediaId = 0;
};
