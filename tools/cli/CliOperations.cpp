#include "CliOperations.h"

#include "services/ApiService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace CliOperations {
namespace {

using T = ArgType;

QString s(const QVariantList &a, int i)
{
    return a.value(i).toString();
}

} // namespace

const QList<Operation> &all()
{
    static const QList<Operation> operations = {
        {QStringLiteral("login"),
         {{QStringLiteral("email"), T::Text}, {QStringLiteral("password"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.login(s(a, 0), s(a, 1)); }},
        {QStringLiteral("register"),
         {{QStringLiteral("email"), T::Text},
          {QStringLiteral("password"), T::Text},
          {QStringLiteral("code"), T::Text}},
         [](ApiService &api, const QVariantList &a) {
             return api.registerAccount(s(a, 0), s(a, 1), s(a, 2));
         }},
        {QStringLiteral("sendRegisterCode"),
         {{QStringLiteral("email"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.sendRegisterCode(s(a, 0)); }},
        {QStringLiteral("sendResetPwdCode"),
         {{QStringLiteral("email"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.sendResetPwdCode(s(a, 0)); }},
        {QStringLiteral("resetPassword"),
         {{QStringLiteral("email"), T::Text},
          {QStringLiteral("password"), T::Text},
          {QStringLiteral("code"), T::Text}},
         [](ApiService &api, const QVariantList &a) {
             return api.resetPassword(s(a, 0), s(a, 1), s(a, 2));
         }},
        {QStringLiteral("updatePassword"),
         {{QStringLiteral("oldPassword"), T::Text}, {QStringLiteral("newPassword"), T::Text}},
         [](ApiService &api, const QVariantList &a) {
             return api.updatePassword(s(a, 0), s(a, 1));
         }},
        {QStringLiteral("updateUserProfile"),
         {{QStringLiteral("profile"), T::Object}},
         [](ApiService &api, const QVariantList &a) {
             return api.updateUserProfile(a.value(0).toMap());
         }},
        {QStringLiteral("updateAvatar"),
         {{QStringLiteral("filePath"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.updateAvatar(s(a, 0)); }},
        {QStringLiteral("getCameraList"),
         {},
         [](ApiService &api, const QVariantList &) { return api.getCameraList(); }},
        {QStringLiteral("addCamera"),
         {{QStringLiteral("imei"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.addCamera(s(a, 0)); }},
        {QStringLiteral("deleteCamera"),
         {{QStringLiteral("imei"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.deleteCamera(s(a, 0)); }},
        {QStringLiteral("updateNameCamera"),
         {{QStringLiteral("imei"), T::Text}, {QStringLiteral("cameraName"), T::Text}},
         [](ApiService &api, const QVariantList &a) {
             return api.updateNameCamera(s(a, 0), s(a, 1));
         }},
        {QStringLiteral("updateSortOrderCamera"),
         {{QStringLiteral("order"), T::Array}},
         [](ApiService &api, const QVariantList &a) {
             return api.updateSortOrderCamera(a.value(0).toList());
         }},
        {QStringLiteral("getCameraSettings"),
         {{QStringLiteral("imei"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.getCameraSettings(s(a, 0)); }},
        {QStringLiteral("updateCameraSettings"),
         {{QStringLiteral("settings"), T::Object}},
         [](ApiService &api, const QVariantList &a) {
             return api.updateCameraSettings(a.value(0).toMap());
         }},
        {QStringLiteral("getStatusCamera"),
         {{QStringLiteral("imei"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.getStatusCamera(s(a, 0)); }},
        {QStringLiteral("setLocationCamera"),
         {{QStringLiteral("imei"), T::Text},
          {QStringLiteral("locationName"), T::Text},
          {QStringLiteral("latitude"), T::Number, false, -90, 90},
          {QStringLiteral("longitude"), T::Number, false, -180, 180}},
         [](ApiService &api, const QVariantList &a) {
             return api.setLocationCamera(s(a, 0), s(a, 1), a.value(2).toDouble(),
                                          a.value(3).toDouble());
         }},
        {QStringLiteral("getLiveCamera"),
         {{QStringLiteral("imei"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.getLiveCamera(s(a, 0)); }},
        {QStringLiteral("stopLiveCamera"),
         {{QStringLiteral("imei"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.stopLiveCamera(s(a, 0)); }},
        {QStringLiteral("getListSDMedias"),
         {{QStringLiteral("imei"), T::Text},
          {QStringLiteral("pageNum"), T::Integer, false, 1, std::numeric_limits<int>::max()}},
         [](ApiService &api, const QVariantList &a) {
             return api.getListSDMedias(s(a, 0), a.value(1).toInt());
         }},
        {QStringLiteral("deleteSDMedias"),
         {{QStringLiteral("imei"), T::Text},
          {QStringLiteral("deleteAll"), T::Boolean},
          {QStringLiteral("ids"), T::TextArray, true}},
         [](ApiService &api, const QVariantList &a) {
             return api.deleteSDMedias(s(a, 0), a.value(1).toBool(), a.value(2).toStringList());
         }},
        {QStringLiteral("getHdFile"),
         {{QStringLiteral("imei"), T::Text},
          {QStringLiteral("mediaId"), T::Text},
          {QStringLiteral("fileType"), T::Text}},
         [](ApiService &api, const QVariantList &a) {
             return api.getHdFile(s(a, 0), s(a, 1), s(a, 2));
         }},
        {QStringLiteral("reqHdFile"),
         {{QStringLiteral("imei"), T::Text},
          {QStringLiteral("mediaId"), T::Text},
          {QStringLiteral("fileType"), T::Text},
          {QStringLiteral("dirNum"), T::Text},
          {QStringLiteral("mediaNum"), T::Text}},
         [](ApiService &api, const QVariantList &a) {
             return api.reqHdFile(s(a, 0), s(a, 1), s(a, 2), s(a, 3), s(a, 4));
         }},
        {QStringLiteral("takePhoto"),
         {{QStringLiteral("imei"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.takePhoto(s(a, 0)); }},
        {QStringLiteral("reportStatus"),
         {{QStringLiteral("imei"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.reportStatus(s(a, 0)); }},
        {QStringLiteral("formatSdCard"),
         {{QStringLiteral("imei"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.formatSdCard(s(a, 0)); }},
        {QStringLiteral("fwDownload"),
         {{QStringLiteral("imei"), T::Text}, {QStringLiteral("fwVerName"), T::Text}},
         [](ApiService &api, const QVariantList &a) { return api.fwDownload(s(a, 0), s(a, 1)); }},
    };
    return operations;
}

const Operation *find(const QString &name)
{
    for (const Operation &operation : all()) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

namespace {

QString rangeText(const Argument &argument)
{
    return QStringLiteral("%1 to %2")
        .arg(QString::number(argument.minimum, 'g', 12),
             QString::number(argument.maximum, 'g', 12));
}

bool parseInteger(const Argument &argument, const QString &word, QVariant *value, QString *error)
{
    bool digits = !word.isEmpty() && word.size() <= 18;
    for (const QChar c : word)
        digits = digits && c >= u'0' && c <= u'9';
    const qlonglong number = digits ? word.toLongLong(&digits) : 0;
    if (!digits || number < argument.minimum || number > argument.maximum) {
        *error = QStringLiteral("%1 must be a whole number from %2: %3")
                     .arg(argument.name, rangeText(argument), word);
        return false;
    }
    *value = int(number);
    return true;
}

} // namespace

bool parseArgument(const Argument &argument, const QString &word, QVariant *value, QString *error)
{
    if (argument.type == ArgType::Text) {
        *value = word; // exactly as given: an IMEI of digits stays text
        return true;
    }
    if (argument.type == ArgType::Integer)
        return parseInteger(argument, word, value, error);
    // Wrapped in an array so that bare scalars (1, true) parse as JSON too.
    QJsonParseError parseError{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + word.toUtf8() + "]", &parseError);
    const QJsonArray wrapper = document.array();
    if (parseError.error != QJsonParseError::NoError || wrapper.size() != 1) {
        *error = QStringLiteral("%1 is not valid JSON: %2").arg(argument.name, word);
        return false;
    }
    const QJsonValue json = wrapper.first();
    bool ok = false;
    switch (argument.type) {
    case ArgType::Number:
        ok = json.isDouble() && std::isfinite(json.toDouble());
        if (ok && (json.toDouble() < argument.minimum || json.toDouble() > argument.maximum)) {
            *error = QStringLiteral("%1 must be a number from %2: %3")
                         .arg(argument.name, rangeText(argument), word);
            return false;
        }
        break;
    case ArgType::Boolean:
        ok = json.isBool();
        break;
    case ArgType::Array:
        ok = json.isArray();
        break;
    case ArgType::Object:
        ok = json.isObject();
        break;
    case ArgType::TextArray:
        ok = json.isArray();
        for (const QJsonValue &item : json.toArray())
            ok = ok && item.isString();
        break;
    case ArgType::Text:
    case ArgType::Integer:
        break;
    }
    if (!ok) {
        static const char *const names[] = {"text",          "a number",
                                            "true or false", "a JSON array",
                                            "a JSON object", "a JSON array of texts",
                                            "a whole number"};
        *error = QStringLiteral("%1 must be %2: %3")
                     .arg(argument.name,
                          QString::fromLatin1(names[static_cast<int>(argument.type)]), word);
        return false;
    }
    *value = json.toVariant();
    return true;
}

QString signature(const Operation &operation)
{
    QStringList words{operation.name};
    for (const Argument &argument : operation.arguments) {
        QString word = argument.name;
        switch (argument.type) {
        case ArgType::Number:
            word += QStringLiteral(":number");
            break;
        case ArgType::Integer:
            word += QStringLiteral(":integer");
            break;
        case ArgType::Boolean:
            word += QStringLiteral(":true|false");
            break;
        case ArgType::Array:
            word += QStringLiteral(":json-array");
            break;
        case ArgType::Object:
            word += QStringLiteral(":json-object");
            break;
        case ArgType::TextArray:
            word += QStringLiteral(":json-array-of-texts");
            break;
        case ArgType::Text:
            break;
        }
        words << (argument.optional ? QLatin1Char('[') + word + QLatin1Char(']') : word);
    }
    return words.join(QLatin1Char(' '));
}

QString listing()
{
    QStringList lines{QStringLiteral("Operations (arguments in order; text unless typed):")};
    for (const Operation &operation : all())
        lines << QStringLiteral("  ") + signature(operation);
    return lines.join(QLatin1Char('\n'));
}

} // namespace CliOperations
