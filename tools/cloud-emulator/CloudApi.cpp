#include "CloudApi.h"

#include "CameraSimulator.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// A refusal of the request by the service: answered as HTTP 200 with the
// envelope's `code` and `msg`, as the real service does.
struct Refusal {
    int code;
    QString msg;
};

[[noreturn]] void refuse(const QString &msg, int code = 500)
{
    throw Refusal{code, msg};
}

QString q(const char *key)
{
    return QString::fromLatin1(key);
}

const QJsonValue &present(const QJsonValue &value, const char *key)
{
    if (value.isUndefined() || value.isNull())
        refuse(QStringLiteral("%1 is required").arg(q(key)));
    return value;
}

QString text(const QJsonObject &object, const char *key, bool allowEmpty = false)
{
    const QJsonValue value = present(object.value(q(key)), key);
    if (!value.isString())
        refuse(QStringLiteral("%1 must be a text").arg(q(key)));
    const QString result = value.toString();
    if (!allowEmpty && result.trimmed().isEmpty())
        refuse(QStringLiteral("%1 must not be empty").arg(q(key)));
    return result;
}

// Identifiers the client may send as numbers or as their text.
QString identifier(const QJsonValue &value, const char *key)
{
    present(value, key);
    if (value.isString() && !value.toString().trimmed().isEmpty())
        return value.toString().trimmed();
    if (value.isDouble() && value.toDouble() == std::floor(value.toDouble()))
        return QString::number(qint64(value.toDouble()));
    refuse(QStringLiteral("%1 must be a number or its text").arg(q(key)));
}

QString identifier(const QJsonObject &object, const char *key)
{
    return identifier(object.value(q(key)), key);
}

double number(const QJsonObject &object, const char *key)
{
    const QJsonValue value = present(object.value(q(key)), key);
    if (!value.isDouble())
        refuse(QStringLiteral("%1 must be a number").arg(q(key)));
    return value.toDouble();
}

bool boolean(const QJsonObject &object, const char *key)
{
    const QJsonValue value = present(object.value(q(key)), key);
    if (!value.isBool())
        refuse(QStringLiteral("%1 must be true or false").arg(q(key)));
    return value.toBool();
}

int positiveQueryNumber(const ApiRequest &request, const char *key, int fallback, int maximum)
{
    if (!request.hasQueryItem(q(key)))
        return fallback;
    bool ok = false;
    const int value = request.queryItem(q(key)).toInt(&ok);
    if (!ok || value < 1 || value > maximum)
        refuse(QStringLiteral("%1 must be a whole number from 1 to %2").arg(q(key)).arg(maximum));
    return value;
}

QString valueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 16);
    return {};
}

void requireEmailFormat(const QString &email)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_.+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    if (!pattern.match(email.trimmed()).hasMatch())
        refuse(QStringLiteral("Invalid e-mail address"));
}

void requirePasswordStrength(const QString &password)
{
    if (password.size() < 6)
        refuse(QStringLiteral("The password must have at least 6 characters"));
    if (password.size() > 64)
        refuse(QStringLiteral("The password must have at most 64 characters"));
}

bool isOnline(const CloudModel::Device &device)
{
    return device.camera.value(QStringLiteral("isOnline")).toBool();
}

void requireOnline(const CloudModel::Device &device)
{
    if (!isOnline(device))
        refuse(QStringLiteral("The camera is offline; try again when it is connected"));
}

QJsonObject ok(const QString &msg, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("code"), 200);
    extra.insert(QStringLiteral("msg"), msg);
    return extra;
}

// The picture kinds the avatar upload accepts, recognised by content.
QString pictureExtension(const QByteArray &data)
{
    if (data.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("png");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    if (data.startsWith("BM"))
        return QStringLiteral("bmp");
    return {};
}

QByteArray pictureMimeType(const QString &extension)
{
    if (extension == QLatin1String("jpg"))
        return "image/jpeg";
    return "image/" + extension.toLatin1();
}

// Sort key of a capture time in either ISO form.
QString captureKey(const QJsonObject &record)
{
    return record.value(QStringLiteral("captureTime"))
        .toString()
        .replace(QLatin1Char('T'), QLatin1Char(' '));
}

void clearBinding(QJsonObject &camera)
{
    camera.remove(QStringLiteral("cameraName"));
    camera.remove(QStringLiteral("sortIndex"));
    camera.remove(QStringLiteral("bindTime"));
    camera.remove(QStringLiteral("userId"));
}

} // namespace

CloudApi::CloudApi(CloudModel &model, Console console)
    : m_model(model), m_console(std::move(console))
{}

const QHash<QString, CloudApi::Route> &CloudApi::routes()
{
    static const QHash<QString, Route> table = {
        {QStringLiteral("/apiAppUser/login"), {"POST", false, true, &CloudApi::login}},
        {QStringLiteral("/apiAppUser/register"), {"POST", false, true, &CloudApi::registerAccount}},
        {QStringLiteral("/apiAppUser/sendRegisterCode"),
         {"POST", false, true, &CloudApi::sendRegisterCode}},
        {QStringLiteral("/apiAppUser/sendResetPwdCode"),
         {"POST", false, true, &CloudApi::sendResetPwdCode}},
        {QStringLiteral("/apiAppUser/resetPassword"),
         {"POST", false, true, &CloudApi::resetPassword}},
        {QStringLiteral("/apiAppUser/updatePassword"),
         {"POST", true, true, &CloudApi::updatePassword}},
        {QStringLiteral("/apiAppUser/updateUserProfile"),
         {"POST", true, true, &CloudApi::updateUserProfile}},
        {QStringLiteral("/apiAppUser/updateAvatar"),
         {"POST", true, false, &CloudApi::updateAvatar}},
        {QStringLiteral("/apiAppCamera/listCamera"), {"GET", true, false, &CloudApi::listCamera}},
        {QStringLiteral("/apiAppCamera/addCamera"), {"POST", true, true, &CloudApi::addCamera}},
        {QStringLiteral("/apiAppCamera/delCamera"), {"POST", true, true, &CloudApi::delCamera}},
        {QStringLiteral("/apiAppCamera/updateNameCamera"),
         {"POST", true, true, &CloudApi::updateNameCamera}},
        {QStringLiteral("/apiAppCamera/updateSortOrderCamera"),
         {"POST", true, true, &CloudApi::updateSortOrderCamera}},
        {QStringLiteral("/apiAppCamera/settingsCamera"),
         {"POST", true, true, &CloudApi::settingsCamera}},
        {QStringLiteral("/apiAppCamera/updateSettingsCamera"),
         {"POST", true, true, &CloudApi::updateSettingsCamera}},
        {QStringLiteral("/apiAppCamera/statusCamera"),
         {"POST", true, true, &CloudApi::statusCamera}},
        {QStringLiteral("/apiAppCamera/setLocationCamera"),
         {"POST", true, true, &CloudApi::setLocationCamera}},
        {QStringLiteral("/apiAppCamera/liveCamera"), {"POST", true, true, &CloudApi::liveCamera}},
        {QStringLiteral("/apiAppCamera/stopLiveCamera"),
         {"POST", true, false, &CloudApi::stopLiveCamera}},
        {QStringLiteral("/apiAppMedia/listSDMedias"),
         {"GET", true, false, &CloudApi::listSDMedias}},
        {QStringLiteral("/apiAppMedia/deleteSDMedias"),
         {"POST", true, true, &CloudApi::deleteSDMedias}},
        {QStringLiteral("/apiAppMedia/getHdFile"), {"POST", true, true, &CloudApi::getHdFile}},
        {QStringLiteral("/apiAppMedia/reqHdFile"), {"POST", true, true, &CloudApi::reqHdFile}},
        {QStringLiteral("/apiAppMedia/takePhoto"), {"POST", true, true, &CloudApi::takePhoto}},
        {QStringLiteral("/apiAppMedia/reportStatus"),
         {"POST", true, true, &CloudApi::reportStatus}},
        {QStringLiteral("/apiAppMedia/formatSdcard"),
         {"POST", true, true, &CloudApi::formatSdcard}},
        {QStringLiteral("/apiAppMedia/fwDownload"), {"POST", true, true, &CloudApi::fwDownload}},
    };
    return table;
}

bool CloudApi::isOperationPath(const QString &path)
{
    return routes().contains(path);
}

HttpReply CloudApi::handle(const ApiRequest &request)
{
    const auto it = routes().constFind(request.path);
    if (it == routes().cend())
        return HttpReply::json(QJsonObject{{QStringLiteral("code"), 404},
                                           {QStringLiteral("msg"), QStringLiteral("Not found")}},
                               404);
    const Route &route = it.value();
    if (request.method != route.method) {
        return HttpReply::json(
            QJsonObject{
                {QStringLiteral("code"), 405},
                {QStringLiteral("msg"),
                 QStringLiteral("Request method '%1' is not supported").arg(request.method)}},
            405);
    }

    Call call{request, {}, {}, {}};
    if (route.needsSession) {
        call.account = m_model.sessionAccount(request.header("token"));
        if (call.account.isEmpty() || !m_model.account(call.account)) {
            return HttpReply::refusal(
                401, request.header("token").isEmpty()
                         ? QStringLiteral("Not signed in: the token header is missing")
                         : QStringLiteral("The session has expired or is invalid; sign in again"));
        }
    }
    try {
        if (route.jsonBody) {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
            if (parseError.error != QJsonParseError::NoError)
                refuse(QStringLiteral("The request body is not valid JSON"));
            call.body = document.object();
            call.bodyArray = document.array();
            const bool wantsArray =
                request.path == QLatin1String("/apiAppCamera/updateSortOrderCamera");
            if (wantsArray && !document.isArray())
                refuse(QStringLiteral("The request body must be a JSON array"));
            if (!wantsArray && !document.isObject())
                refuse(QStringLiteral("The request body must be a JSON object"));
        }
        return HttpReply::json((this->*route.handler)(call));
    } catch (const Refusal &refusal) {
        return HttpReply::refusal(refusal.code, refusal.msg);
    }
}

CloudModel::Account &CloudApi::caller(const Call &call)
{
    CloudModel::Account *account = m_model.account(call.account);
    if (!account)
        refuse(QStringLiteral("The session has expired or is invalid; sign in again"), 401);
    return *account;
}

CloudModel::Device &CloudApi::ownedCamera(const Call &call, const QString &imei)
{
    CloudModel::Device *device = m_model.device(imei.trimmed());
    // Another account's camera is answered like an unknown one, so that IMEIs
    // cannot be probed for their owners.
    if (!device || device->owner != call.account)
        refuse(QStringLiteral("No camera with IMEI %1 is bound to this account").arg(imei));
    CameraSimulator::settle(*device, QDateTime::currentDateTime());
    // A refusal a test switched on for this camera and operation.
    const auto refusal =
        device->refusals.constFind(call.request.path.section(QLatin1Char('/'), -1));
    if (refusal != device->refusals.cend())
        refuse(refusal.value());
    return *device;
}

CloudModel::Device &CloudApi::ownedCamera(const Call &call, const QJsonObject &source)
{
    return ownedCamera(call, text(source, "imei"));
}

// ---- account operations ---------------------------------------------------

QJsonObject CloudApi::login(const Call &call)
{
    const QString email = text(call.body, "email");
    const QString password = text(call.body, "password", true);
    CloudModel::Account *account = m_model.account(email);
    if (!account || !m_model.checkPassword(*account, password))
        refuse(QStringLiteral("Incorrect e-mail address or password"));
    const QString token = m_model.openSession(email);
    return ok(QStringLiteral("Signed in"),
              {{QStringLiteral("token"), token}, {QStringLiteral("data"), account->user}});
}

QJsonObject CloudApi::sendCode(const Call &call, const QString &purpose)
{
    const QString email = text(call.body, "email").trimmed();
    requireEmailFormat(email);
    const bool exists = m_model.account(email) != nullptr;
    if (purpose == QLatin1String("register") && exists)
        refuse(QStringLiteral("This e-mail address is already registered"));
    if (purpose == QLatin1String("reset") && !exists)
        refuse(QStringLiteral("No account is registered with this e-mail address"));
    const QString code = m_model.issueCode(email, purpose);
    m_console(QStringLiteral("verification code for %1 (%2): %3").arg(email, purpose, code));
    return ok(QStringLiteral("Verification code sent"));
}

QJsonObject CloudApi::sendRegisterCode(const Call &call)
{
    return sendCode(call, QStringLiteral("register"));
}

QJsonObject CloudApi::sendResetPwdCode(const Call &call)
{
    return sendCode(call, QStringLiteral("reset"));
}

QJsonObject CloudApi::registerAccount(const Call &call)
{
    const QString email = text(call.body, "email").trimmed();
    const QString password = text(call.body, "password");
    const QString code = text(call.body, "code");
    requireEmailFormat(email);
    if (m_model.account(email))
        refuse(QStringLiteral("This e-mail address is already registered"));
    requirePasswordStrength(password);
    if (!m_model.consumeCode(email, QStringLiteral("register"), code))
        refuse(QStringLiteral("The verification code is wrong or has expired"));
    m_model.createAccount(email, password);
    return ok(QStringLiteral("Registration successful"));
}

QJsonObject CloudApi::resetPassword(const Call &call)
{
    const QString email = text(call.body, "email").trimmed();
    const QString password = text(call.body, "password");
    const QString code = text(call.body, "code");
    CloudModel::Account *account = m_model.account(email);
    if (!account)
        refuse(QStringLiteral("No account is registered with this e-mail address"));
    requirePasswordStrength(password);
    if (!m_model.consumeCode(email, QStringLiteral("reset"), code))
        refuse(QStringLiteral("The verification code is wrong or has expired"));
    m_model.setPassword(*account, password);
    // A reset is what someone does who lost control of the account, so every
    // session opened with the old password ends.
    m_model.closeSessionsOf(email);
    return ok(QStringLiteral("Password reset successful"));
}

QJsonObject CloudApi::updatePassword(const Call &call)
{
    CloudModel::Account &account = caller(call);
    const QString oldPassword = text(call.body, "oldPassword", true);
    const QString newPassword = text(call.body, "newPassword");
    if (!m_model.checkPassword(account, oldPassword))
        refuse(QStringLiteral("The old password is incorrect"));
    requirePasswordStrength(newPassword);
    if (newPassword == oldPassword)
        refuse(QStringLiteral("The new password must differ from the old one"));
    m_model.setPassword(account, newPassword);
    return ok(QStringLiteral("Password changed"));
}

QJsonObject CloudApi::updateUserProfile(const Call &call)
{
    CloudModel::Account &account = caller(call);
    static const char *const editable[] = {"username", "nickName", "mobile", "phone",
                                           "sex",      "remark",   "avatar"};
    static const QRegularExpression phonePattern(QStringLiteral("^\\+?[0-9][0-9 -]{4,19}$"));
    QJsonObject user = account.user;
    bool changed = false;
    for (const char *key : editable) {
        const QJsonValue value = call.body.value(q(key));
        if (value.isUndefined())
            continue;
        if (!value.isString() && !value.isNull())
            refuse(QStringLiteral("%1 must be a text").arg(q(key)));
        const QString newText = value.toString();
        if (qstrcmp(key, "username") == 0 && newText.trimmed().isEmpty())
            refuse(QStringLiteral("The nickname must not be empty"));
        if (newText.size() > 100)
            refuse(QStringLiteral("%1 is too long").arg(q(key)));
        if ((qstrcmp(key, "mobile") == 0 || qstrcmp(key, "phone") == 0) && !newText.isEmpty() &&
            !phonePattern.match(newText).hasMatch())
            refuse(QStringLiteral("Invalid phone number"));
        user.insert(q(key), newText);
        changed = true;
    }
    if (!changed)
        refuse(QStringLiteral("Nothing to update"));
    account.user = user;
    return ok(QStringLiteral("Profile updated"), {{QStringLiteral("data"), user}});
}

QJsonObject CloudApi::updateAvatar(const Call &call)
{
    constexpr qsizetype MaxBytes = 5 * 1024 * 1024;
    CloudModel::Account &account = caller(call);
    const ApiRequest &request = call.request;
    if (!request.multipart)
        refuse(QStringLiteral("Expected a multipart/form-data upload"));
    if (!request.multipartValid)
        refuse(QStringLiteral("The multipart body is malformed"));
    const auto part = std::find_if(request.parts.cbegin(), request.parts.cend(),
                                   [](const auto &p) { return p.name == QLatin1String("file"); });
    if (part == request.parts.cend())
        refuse(QStringLiteral("The upload has no part named file"));
    if (part->data.isEmpty())
        refuse(QStringLiteral("The uploaded file is empty"));
    if (part->data.size() > MaxBytes)
        refuse(QStringLiteral("The picture is larger than 5 MB"));
    // The stored file is served back to every client, so only real pictures
    // are kept, whatever the part claims to be.
    const QString extension = pictureExtension(part->data);
    if (extension.isEmpty())
        refuse(QStringLiteral("Only JPEG, PNG, GIF, WebP or BMP pictures are accepted"));
    const QString url = m_model.storeFile(QStringLiteral("avatars"), extension,
                                          {part->data, pictureMimeType(extension)});
    account.user.insert(QStringLiteral("avatar"), url);
    QString form = m_model.options().avatarReply;
    if (form == QLatin1String("account"))
        form = account.avatarReply;
    QJsonValue data = QJsonObject{{QStringLiteral("avatar"), url}};
    if (form == QLatin1String("text"))
        data = url;
    else if (form == QLatin1String("null"))
        data = QJsonValue::Null;
    return ok(QStringLiteral("Avatar updated"), {{QStringLiteral("data"), data}});
}

// ---- cameras --------------------------------------------------------------

QJsonObject CloudApi::listCamera(const Call &call)
{
    const int pageNum = positiveQueryNumber(call.request, "pageNum", 1, 100000);
    const int pageSize = positiveQueryNumber(call.request, "pageSize", 10, 1000);
    const QList<CloudModel::Device *> cameras = m_model.camerasOf(call.account);
    const QDateTime now = QDateTime::currentDateTime();
    for (CloudModel::Device *device : cameras)
        CameraSimulator::settle(*device, now);
    QJsonArray rows;
    const qsizetype first = qsizetype(pageNum - 1) * pageSize;
    for (qsizetype i = first; i < cameras.size() && i < first + pageSize; ++i)
        rows.append(cameras.at(i)->camera);
    return ok(QStringLiteral("Query succeeded"),
              {{QStringLiteral("total"), double(cameras.size())}, {QStringLiteral("rows"), rows}});
}

QJsonObject CloudApi::addCamera(const Call &call)
{
    const QString imei = text(call.body, "imei").trimmed();
    static const QRegularExpression imeiPattern(QStringLiteral("^[A-Za-z0-9]{6,20}$"));
    if (!imeiPattern.match(imei).hasMatch())
        refuse(QStringLiteral("Invalid IMEI or serial number"));
    CloudModel::Device *device = m_model.device(imei);
    if (!device)
        refuse(QStringLiteral("No camera with IMEI %1 exists").arg(imei));
    if (device->owner == call.account)
        refuse(QStringLiteral("This camera is already bound to your account"));
    if (!device->owner.isEmpty())
        refuse(QStringLiteral("This camera is already bound to another account"));
    device->owner = call.account;
    device->camera.insert(QStringLiteral("sortIndex"), m_model.nextSortIndex(call.account));
    device->camera.insert(QStringLiteral("bindTime"), CloudModel::timestamp());
    device->camera.insert(QStringLiteral("userId"),
                          caller(call).user.value(QStringLiteral("userId")));
    return ok(QStringLiteral("Camera bound"), {{QStringLiteral("data"), device->camera}});
}

QJsonObject CloudApi::delCamera(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    device.owner.clear();
    clearBinding(device.camera);
    // The uploads belonged to the account, not to the device.
    device.media.clear();
    return ok(QStringLiteral("Camera unbound"));
}

QJsonObject CloudApi::updateNameCamera(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    const QString name = text(call.body, "cameraName", true);
    if (name.size() > 64)
        refuse(QStringLiteral("The camera name must have at most 64 characters"));
    device.camera.insert(QStringLiteral("cameraName"), name);
    return ok(QStringLiteral("Camera renamed"));
}

QJsonObject CloudApi::updateSortOrderCamera(const Call &call)
{
    // Checked whole before anything changes: a half-applied order would mix
    // two orders.
    QList<QPair<CloudModel::Device *, int>> changes;
    QSet<QString> seen;
    for (const QJsonValue &entry : call.bodyArray) {
        if (!entry.isObject())
            refuse(QStringLiteral("Every entry must be an object with imei and sortIndex"));
        const QJsonObject object = entry.toObject();
        const QString imei = text(object, "imei");
        const double index = number(object, "sortIndex");
        if (index != std::floor(index) || index < 0 || index > 100000)
            refuse(QStringLiteral("sortIndex must be a whole number"));
        if (seen.contains(imei))
            refuse(QStringLiteral("Camera %1 appears twice").arg(imei));
        seen.insert(imei);
        changes.append({&ownedCamera(call, imei), int(index)});
    }
    for (const auto &[device, index] : changes)
        device->camera.insert(QStringLiteral("sortIndex"), index);
    return ok(QStringLiteral("Sort order saved"));
}

QJsonObject CloudApi::settingsCamera(const Call &call)
{
    const CloudModel::Device &device = ownedCamera(call, call.body);
    return ok(QStringLiteral("Query succeeded"), {{QStringLiteral("data"), device.settings}});
}

QJsonObject CloudApi::updateSettingsCamera(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    QJsonObject settings = call.body;
    static const char *const textKeys[] = {"workMode",        "pirSensitivity",   "shootMode",
                                           "photoResolution", "videoResolution",  "timeFormat",
                                           "dateFormat",      "fillLightDistance"};
    static const char *const wholeKeys[] = {"pirDetDelay", "photoBurst", "recordDurationS",
                                            "timelapseIntervalS"};
    static const char *const boolKeys[] = {"recordAudio", "workTimeOnOff", "loopRecord"};
    auto given = [&](const char *key) {
        const QJsonValue value = settings.value(q(key));
        return !value.isUndefined() && !value.isNull();
    };
    for (const char *key : textKeys) {
        if (given(key))
            text(settings, key);
    }
    for (const char *key : wholeKeys) {
        if (given(key)) {
            const double value = number(settings, key);
            if (value != std::floor(value) || value < 0)
                refuse(QStringLiteral("%1 must be a whole number").arg(q(key)));
        }
    }
    for (const char *key : boolKeys) {
        if (given(key))
            boolean(settings, key);
    }
    // The camera wants numbers; the time fields arrive as text or numbers.
    static const struct {
        const char *key;
        int maximum;
    } timeKeys[] = {{"workTimeStartHour", 23},
                    {"workTimeStartMinute", 59},
                    {"workTimeEndHour", 23},
                    {"workTimeEndMinute", 59}};
    for (const auto &[key, maximum] : timeKeys) {
        if (!given(key))
            continue;
        bool parsed = false;
        const int value = identifier(settings, key).toInt(&parsed);
        if (!parsed || value < 0 || value > maximum)
            refuse(
                QStringLiteral("%1 must be a whole number from 0 to %2").arg(q(key)).arg(maximum));
        settings.insert(q(key), value);
    }
    settings.insert(QStringLiteral("imei"), device.imei);
    device.settings = settings;
    // Stored on the cloud now, taken over by the camera a while later.
    CameraSimulator::settingsSaved(device, m_model.options(), QDateTime::currentDateTime());
    return ok(QStringLiteral("Settings saved; the camera takes them over when it next connects"));
}

QJsonObject CloudApi::statusCamera(const Call &call)
{
    const CloudModel::Device &device = ownedCamera(call, call.body);
    return ok(QStringLiteral("Query succeeded"), {{QStringLiteral("data"), device.status}});
}

QJsonObject CloudApi::setLocationCamera(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    const double longitude = number(call.body, "longitude");
    const double latitude = number(call.body, "latitude");
    if (latitude < -90 || latitude > 90)
        refuse(QStringLiteral("latitude must be between -90 and 90"));
    if (longitude < -180 || longitude > 180)
        refuse(QStringLiteral("longitude must be between -180 and 180"));
    const QJsonValue name = call.body.value(QStringLiteral("locationName"));
    if (!name.isUndefined() && !name.isNull() && !name.isString())
        refuse(QStringLiteral("locationName must be a text"));
    device.camera.insert(QStringLiteral("latitude"), latitude);
    device.camera.insert(QStringLiteral("longitude"), longitude);
    if (name.isString())
        device.camera.insert(QStringLiteral("locationName"), name.toString());
    else
        device.camera.remove(QStringLiteral("locationName"));
    return ok(QStringLiteral("Location saved"));
}

QJsonObject CloudApi::liveCamera(const Call &call)
{
    const CloudModel::Device &device = ownedCamera(call, call.body);
    if (device.camera.value(QStringLiteral("modelName")).toString() == QLatin1String("Q530"))
        refuse(QStringLiteral("This camera model has no live view"));
    requireOnline(device);
    const QString playUrl =
        m_playUrl ? m_playUrl(device) : m_rtspOrigin + QStringLiteral("/live/") + device.imei;
    if (playUrl.isEmpty())
        return ok(QStringLiteral("Live stream started"),
                  {{QStringLiteral("data"), QJsonObject{{QStringLiteral("imei"), device.imei}}}});
    return ok(QStringLiteral("Live stream started"),
              {{QStringLiteral("playUrl"), playUrl},
               {QStringLiteral("data"), QJsonObject{{QStringLiteral("playUrl"), playUrl}}}});
}

QJsonObject CloudApi::stopLiveCamera(const Call &call)
{
    // Answered whatever it names, as the client never reads the reply.
    if (m_liveStopped)
        m_liveStopped(QJsonDocument::fromJson(call.request.body)
                          .object()
                          .value(QStringLiteral("imei"))
                          .toString());
    return ok(QStringLiteral("Live stream stopped"));
}

// ---- media and commands ---------------------------------------------------

QJsonObject CloudApi::listSDMedias(const Call &call)
{
    const ApiRequest &request = call.request;
    if (request.queryItem(QStringLiteral("imei")).trimmed().isEmpty())
        refuse(QStringLiteral("imei is required"));
    const CloudModel::Device &device = ownedCamera(call, request.queryItem(QStringLiteral("imei")));
    const int pageNum = positiveQueryNumber(request, "pageNum", 1, 100000);
    const int pageSize = positiveQueryNumber(request, "pageSize", 10, 1000);
    const QString column = request.hasQueryItem(QStringLiteral("orderByColumn"))
                               ? request.queryItem(QStringLiteral("orderByColumn"))
                               : QStringLiteral("capture_time");
    const QString direction = request.hasQueryItem(QStringLiteral("isAsc"))
                                  ? request.queryItem(QStringLiteral("isAsc"))
                                  : QStringLiteral("desc");
    if (column != QLatin1String("capture_time") && column != QLatin1String("id"))
        refuse(QStringLiteral("orderByColumn must be capture_time or id"));
    if (direction != QLatin1String("asc") && direction != QLatin1String("desc"))
        refuse(QStringLiteral("isAsc must be asc or desc"));

    QList<QJsonObject> media = device.media;
    const bool byTime = column == QLatin1String("capture_time");
    std::stable_sort(media.begin(), media.end(),
                     [byTime](const QJsonObject &a, const QJsonObject &b) {
                         const double ida = a.value(QStringLiteral("id")).toDouble();
                         const double idb = b.value(QStringLiteral("id")).toDouble();
                         if (byTime && captureKey(a) != captureKey(b))
                             return captureKey(a) < captureKey(b);
                         return ida < idb;
                     });
    if (direction == QLatin1String("desc"))
        std::reverse(media.begin(), media.end());
    QJsonArray rows;
    const qsizetype first = qsizetype(pageNum - 1) * pageSize;
    for (qsizetype i = first; i < media.size() && i < first + pageSize; ++i)
        rows.append(media.at(i));
    return ok(QStringLiteral("Query succeeded"),
              {{QStringLiteral("total"), double(media.size())}, {QStringLiteral("rows"), rows}});
}

QJsonObject CloudApi::deleteSDMedias(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    const bool deleteAll = boolean(call.body, "deleteAll");
    const QJsonValue idsValue = present(call.body.value(QStringLiteral("ids")), "ids");
    if (!idsValue.isArray())
        refuse(QStringLiteral("ids must be an array"));
    QSet<QString> ids;
    for (const QJsonValue &id : idsValue.toArray())
        ids.insert(identifier(id, "ids"));

    const qsizetype before = device.media.size();
    if (deleteAll) {
        device.media.clear();
    } else {
        if (ids.isEmpty())
            refuse(QStringLiteral("No media selected"));
        device.media.removeIf([&ids](const QJsonObject &record) {
            return ids.contains(valueText(record.value(QStringLiteral("id"))));
        });
        if (device.media.size() == before)
            refuse(QStringLiteral("None of the selected media exist"));
    }
    return ok(QStringLiteral("Deleted %1 items").arg(before - device.media.size()));
}

namespace {

QJsonObject *findMedia(CloudModel::Device &device, const QString &mediaId, const QString &fileType)
{
    for (QJsonObject &record : device.media) {
        if (valueText(record.value(QStringLiteral("mediaId"))) == mediaId &&
            valueText(record.value(QStringLiteral("fileType"))) == fileType)
            return &record;
    }
    refuse(QStringLiteral("No such media item on this camera"));
}

} // namespace

QJsonObject CloudApi::getHdFile(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    const QString mediaId = identifier(call.body, "mediaId");
    const QString fileType = identifier(call.body, "fileType");
    const QJsonObject &record = *findMedia(device, mediaId, fileType);
    if (record.value(QStringLiteral("hasHd")).toInt() != 1)
        refuse(QStringLiteral("No HD copy of this item has been uploaded yet"));
    return ok(
        QStringLiteral("Query succeeded"),
        {{QStringLiteral("data"),
          QJsonObject{{QStringLiteral("filePath"), record.value(QStringLiteral("hdFilePath"))},
                      {QStringLiteral("mediaId"), record.value(QStringLiteral("mediaId"))},
                      {QStringLiteral("fileType"), record.value(QStringLiteral("fileType"))}}}});
}

QJsonObject CloudApi::reqHdFile(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    const QString mediaId = identifier(call.body, "mediaId");
    const QString fileType = identifier(call.body, "fileType");
    const QString dirNum = identifier(call.body, "dirNum");
    const QString mediaNum = identifier(call.body, "mediaNum");
    QJsonObject &record = *findMedia(device, mediaId, fileType);
    if (valueText(record.value(QStringLiteral("dirNum"))) != dirNum ||
        valueText(record.value(QStringLiteral("mediaNum"))) != mediaNum)
        refuse(QStringLiteral("No such media item on this camera"));
    if (record.value(QStringLiteral("hasHd")).toInt() == 1)
        return ok(QStringLiteral("The HD copy is already available"));
    requireOnline(device);
    record.insert(QStringLiteral("hdRequested"), 1);
    record.insert(QStringLiteral("hdRequestTime"), CloudModel::timestamp());
    if (m_hdRequested)
        m_hdRequested(device.imei, record);
    return ok(QStringLiteral("HD copy requested from the camera"));
}

QJsonObject CloudApi::takePhoto(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    requireOnline(device);
    if (CameraSimulator::photoPending(device))
        refuse(QStringLiteral("A photo request is already waiting for the camera"));
    CameraSimulator::requestPhoto(device, m_model.options(), QDateTime::currentDateTime());
    return ok(QStringLiteral("Photo request sent to the camera"));
}

QJsonObject CloudApi::reportStatus(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    if (!isOnline(device))
        return ok(QStringLiteral("The camera will report when it next connects"));
    // An online camera answers at once: it reports and takes over the
    // settings stored for it.
    const QDateTime now = QDateTime::currentDateTime();
    CameraSimulator::report(device, now);
    CameraSimulator::record(device, QStringLiteral("reportStatus"), now);
    return ok(QStringLiteral("Status report requested"));
}

QJsonObject CloudApi::formatSdcard(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    requireOnline(device);
    const QString card =
        device.status.value(QStringLiteral("memoryCardStatus"))
            .toString(device.camera.value(QStringLiteral("memoryCardStatus")).toString())
            .toLower();
    if (card == QLatin1String("none") || card == QLatin1String("undetected"))
        refuse(QStringLiteral("The camera has no memory card"));
    CameraSimulator::format(device);
    CameraSimulator::record(device, QStringLiteral("formatSdcard"), QDateTime::currentDateTime());
    return ok(QStringLiteral("Format request sent"));
}

QJsonObject CloudApi::fwDownload(const Call &call)
{
    CloudModel::Device &device = ownedCamera(call, call.body);
    const QString version = text(call.body, "fwVerName", true);
    requireOnline(device);
    if (CameraSimulator::upgradePending(device))
        refuse(QStringLiteral("The camera is already installing new firmware"));
    const QJsonObject latest =
        m_model.latestFirmware(device.camera.value(QStringLiteral("modelName")).toString());
    if (latest.isEmpty())
        refuse(QStringLiteral("No firmware is published for this camera model"));
    if (CameraSimulator::runs(device, latest))
        refuse(QStringLiteral("The camera already runs the latest firmware"));
    const QDateTime now = QDateTime::currentDateTime();
    CameraSimulator::record(device, QStringLiteral("fwDownload"), now,
                            {{QStringLiteral("fwVerName"), version},
                             {QStringLiteral("target"), latest.value(QStringLiteral("fwVer"))}});
    CameraSimulator::requestUpgrade(device, latest, m_model.options(), now);
    return ok(QStringLiteral("Firmware download requested"));
}
