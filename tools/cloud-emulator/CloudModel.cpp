#include "CloudModel.h"

#include "PicturePainter.h"

#include <QJsonArray>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

constexpr int PasswordIterations = 2000;
constexpr int CodeLifetimeSeconds = 10 * 60;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

QString expandText(QString text, const QString &origin, const QDateTime &now)
{
    text.replace(QStringLiteral("{origin}"), origin);
    static const QRegularExpression nowPattern(
        QStringLiteral("\\{now(?:-(?:(\\d+)d)?(?:(\\d+)h)?(?:(\\d+)m)?)?\\}"));
    QRegularExpressionMatch match = nowPattern.match(text);
    while (match.hasMatch()) {
        const qint64 seconds = match.captured(1).toLongLong() * 86400 +
                               match.captured(2).toLongLong() * 3600 +
                               match.captured(3).toLongLong() * 60;
        text.replace(match.capturedStart(), match.capturedLength(),
                     CloudModel::timestamp(now.addSecs(-seconds)));
        match = nowPattern.match(text);
    }
    return text;
}

QJsonValue expand(const QJsonValue &value, const QString &origin, const QDateTime &now)
{
    if (value.isString())
        return expandText(value.toString(), origin, now);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(expand(item, origin, now));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), expand(it.value(), origin, now));
        return out;
    }
    return value;
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString codeKey(const QString &account, const QString &purpose)
{
    return account + QLatin1Char('\n') + purpose;
}

} // namespace

QString CloudModel::timestamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool CloudModel::load(const QJsonObject &rawSeed, const QString &origin, QString &error)
{
    const QJsonObject seed = expand(rawSeed, origin, QDateTime::currentDateTime()).toObject();
    QHash<QString, Account> accounts;
    QMap<QString, Device> devices;
    qint64 lastUserId = 0;
    qint64 lastMediaId = 0;

    const QJsonArray accountList = seed.value(QStringLiteral("accounts")).toArray();
    for (const QJsonValue &entry : accountList) {
        const QJsonObject object = entry.toObject();
        const QJsonObject user = object.value(QStringLiteral("user")).toObject();
        const QString email = user.value(QStringLiteral("email")).toString();
        const QString password = object.value(QStringLiteral("password")).toString();
        if (email.isEmpty() || password.isEmpty()) {
            error = QStringLiteral("every account needs user.email and password");
            return false;
        }
        Account account;
        account.user = user;
        account.avatarReply = object.value(QStringLiteral("avatarReply")).toString();
        accounts.insert(accountKey(email), account);
        setPassword(accounts[accountKey(email)], password);
        lastUserId = qMax(lastUserId, qint64(user.value(QStringLiteral("userId")).toDouble()));
    }

    const QJsonObject defaults = seed.value(QStringLiteral("defaults")).toObject();
    const QJsonArray deviceList = seed.value(QStringLiteral("devices")).toArray();
    for (const QJsonValue &entry : deviceList) {
        const QJsonObject object = entry.toObject();
        Device device;
        device.camera = object.value(QStringLiteral("camera")).toObject();
        device.imei = device.camera.value(QStringLiteral("bindImei")).toString();
        if (device.imei.isEmpty() || devices.contains(device.imei)) {
            error = QStringLiteral("every device needs a unique camera.bindImei");
            return false;
        }
        device.owner = accountKey(object.value(QStringLiteral("owner")).toString());
        if (!device.owner.isEmpty() && !accounts.contains(device.owner)) {
            error = QStringLiteral("device %1 has an unknown owner").arg(device.imei);
            return false;
        }
        device.settings = object.contains(QStringLiteral("settings"))
                              ? object.value(QStringLiteral("settings")).toObject()
                              : defaults.value(QStringLiteral("settings")).toObject();
        device.settings.insert(QStringLiteral("imei"), device.imei);
        device.status = object.contains(QStringLiteral("status"))
                            ? object.value(QStringLiteral("status")).toObject()
                            : defaults.value(QStringLiteral("status")).toObject();
        device.status.insert(QStringLiteral("imei"), device.imei);
        const QJsonArray media = object.value(QStringLiteral("media")).toArray();
        for (const QJsonValue &item : media) {
            const QJsonObject record = item.toObject();
            lastMediaId = qMax(lastMediaId, qint64(record.value(QStringLiteral("id")).toDouble()));
            device.media.append(record);
        }
        devices.insert(device.imei, device);
    }

    m_origin = origin;
    m_accounts = accounts;
    m_devices = devices;
    m_sessions.clear();
    m_codes.clear();
    m_lastCodeKey.clear();
    m_files.clear();
    m_lastUserId = lastUserId;
    m_lastMediaId = lastMediaId;
    m_firmware = seed.value(QStringLiteral("firmware")).toObject();
    m_options = Options();
    // The seed's avatars are pictures the service holds, so they are served too.
    const QString filesPrefix = origin + QStringLiteral("/files/");
    for (const Account &account : std::as_const(m_accounts)) {
        const QString avatar = account.user.value(QStringLiteral("avatar")).toString();
        if (avatar.startsWith(filesPrefix + QStringLiteral("avatars/")))
            putFile(avatar.mid(filesPrefix.size()),
                    {PicturePainter::avatarPng(avatar), QByteArrayLiteral("image/png")});
    }
    return true;
}

CloudModel::Account *CloudModel::account(const QString &email)
{
    auto it = m_accounts.find(accountKey(email));
    return it == m_accounts.end() ? nullptr : &it.value();
}

CloudModel::Account &CloudModel::createAccount(const QString &email, const QString &password)
{
    const QString trimmed = email.trimmed();
    Account account;
    account.user = QJsonObject{
        {QStringLiteral("userId"), double(++m_lastUserId)},
        {QStringLiteral("username"), trimmed.section(QLatin1Char('@'), 0, 0)},
        {QStringLiteral("nickName"), trimmed.section(QLatin1Char('@'), 0, 0)},
        {QStringLiteral("email"), trimmed},
        {QStringLiteral("avatar"), QString()},
        {QStringLiteral("mobile"), QString()},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("sex"), QStringLiteral("2")},
        {QStringLiteral("status"), QStringLiteral("0")},
        {QStringLiteral("createTime"), timestamp()},
    };
    Account &stored = m_accounts[accountKey(trimmed)];
    stored = account;
    setPassword(stored, password);
    return stored;
}

bool CloudModel::checkPassword(const Account &account, const QString &password) const
{
    const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), account.salt, PasswordIterations, 32);
    return constantTimeEquals(hash, account.passwordHash);
}

void CloudModel::setPassword(Account &account, const QString &password)
{
    account.salt = randomBytes(16);
    account.passwordHash = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), account.salt, PasswordIterations, 32);
}

QString CloudModel::openSession(const QString &email)
{
    const QString token = QString::fromLatin1(randomBytes(32).toHex());
    m_sessions.insert(token, accountKey(email));
    return token;
}

QString CloudModel::sessionAccount(const QByteArray &token) const
{
    if (token.isEmpty())
        return {};
    return m_sessions.value(QString::fromLatin1(token));
}

void CloudModel::closeSessionsOf(const QString &email)
{
    const QString key = accountKey(email);
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it.value() == key)
            it = m_sessions.erase(it);
        else
            ++it;
    }
}

QString CloudModel::issueCode(const QString &email, const QString &purpose)
{
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6,
                                                  10, QLatin1Char('0'));
    const QString key = codeKey(accountKey(email), purpose);
    m_codes.insert(key, Code{email.trimmed(), purpose, code,
                             QDateTime::currentDateTime().addSecs(CodeLifetimeSeconds)});
    m_lastCodeKey.insert(accountKey(email), key);
    return code;
}

bool CloudModel::consumeCode(const QString &email, const QString &purpose, const QString &code)
{
    const QString key = codeKey(accountKey(email), purpose);
    auto it = m_codes.find(key);
    if (it == m_codes.end() || it->expires < QDateTime::currentDateTime() ||
        !constantTimeEquals(it->code.toLatin1(), code.trimmed().toLatin1()))
        return false;
    m_codes.erase(it);
    return true;
}

std::optional<CloudModel::Code> CloudModel::lastCode(const QString &email) const
{
    const QString key = m_lastCodeKey.value(accountKey(email));
    auto it = m_codes.find(key);
    if (key.isEmpty() || it == m_codes.end())
        return std::nullopt;
    return it.value();
}

CloudModel::Device *CloudModel::device(const QString &imei)
{
    auto it = m_devices.find(imei);
    return it == m_devices.end() ? nullptr : &it.value();
}

QList<CloudModel::Device *> CloudModel::camerasOf(const QString &email)
{
    const QString key = accountKey(email);
    QList<Device *> list;
    for (Device &device : m_devices) {
        if (device.owner == key)
            list.append(&device);
    }
    std::stable_sort(list.begin(), list.end(), [](const Device *a, const Device *b) {
        const double ia = a->camera.value(QStringLiteral("sortIndex")).toDouble(1e9);
        const double ib = b->camera.value(QStringLiteral("sortIndex")).toDouble(1e9);
        return ia != ib ? ia < ib : a->imei < b->imei;
    });
    return list;
}

int CloudModel::nextSortIndex(const QString &email)
{
    int highest = 0;
    for (const Device *device : camerasOf(email))
        highest = qMax(highest, device->camera.value(QStringLiteral("sortIndex")).toInt());
    return highest + 1;
}

QString CloudModel::storeFile(const QString &folder, const QString &extension,
                              const StoredFile &file)
{
    const QString name =
        QString::fromLatin1(randomBytes(16).toHex()) + QLatin1Char('.') + extension;
    const QString path = folder + QLatin1Char('/') + name;
    m_files.insert(path, file);
    return m_origin + QStringLiteral("/files/") + path;
}

const CloudModel::StoredFile *CloudModel::file(const QString &path) const
{
    auto it = m_files.find(path);
    return it == m_files.end() ? nullptr : &it.value();
}
