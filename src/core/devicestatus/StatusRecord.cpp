#include "StatusRecord.h"

#include "cameras/CameraRecord.h"
#include "services/CloudReply.h"

#include <algorithm>

namespace {

using Language = StringCatalogue::Language;

QString text(Language language, QStringView key)
{
    return StringCatalogue::value(language, key);
}

QString field(const QVariantMap &status, const char *key)
{
    return CameraRecord::textField(status, QString::fromLatin1(key)).value_or(QString());
}

std::optional<QString> optionalField(const QVariantMap &status, const char *key)
{
    return CameraRecord::textField(status, QString::fromLatin1(key));
}

StatusRecord::Row row(Language language, const char *id, const char *labelKey, const QString &value)
{
    StatusRecord::Row row;
    row.id = QString::fromLatin1(id);
    row.labelKey = QString::fromLatin1(labelKey);
    row.label = StringCatalogue::value(language, row.labelKey);
    row.value = value;
    return row;
}

StatusRecord::Row fixedLabelRow(const char *id, const char *label, const QString &value)
{
    StatusRecord::Row row;
    row.id = QString::fromLatin1(id);
    row.label = QString::fromLatin1(label);
    row.value = value;
    return row;
}

StatusRecord::Row percentRow(Language language, const char *id, const char *labelKey,
                             const QVariantMap &status, const char *key)
{
    const QVariant value = status.value(QString::fromLatin1(key));
    const std::optional<double> percent = CameraRecord::numberOf(value);
    StatusRecord::Row result =
        row(language, id, labelKey, CameraRecord::percentText(percent.value_or(0.0)));
    if (percent)
        result.bar = StatusRecord::bar(*percent);
    return result;
}

QString orUnknown(const std::optional<QString> &value, Language language)
{
    return value.value_or(text(language, u"unknown"));
}

} // namespace

QString StatusRecord::barLevel(double percent)
{
    // The fraction percent / 100 above 0.5 is good, above 0.2 a warning; compared on the
    // percentage itself so that 50 and 20 fall on the lower side exactly.
    if (percent > 50.0)
        return QString::fromLatin1(GoodLevel);
    if (percent > 20.0)
        return QString::fromLatin1(WarningLevel);
    return QString::fromLatin1(CriticalLevel);
}

StatusRecord::Bar StatusRecord::bar(double percent)
{
    return {std::clamp(percent / 100.0, 0.0, 1.0), barLevel(percent)};
}

QList<StatusRecord::Card> StatusRecord::cards(const QVariantMap &status, const QString &cameraImei,
                                              Language language)
{
    const CameraRecord::Status card =
        CameraRecord::memoryCardStatusOf(status.value(QStringLiteral("memoryCardStatus")));
    const QString cardWord = card.key.isEmpty() ? card.text : text(language, card.key);

    const QString temperature =
        optionalField(status, "temperature").value_or(QStringLiteral("N/A")) + QStringLiteral("°C");

    std::optional<QString> deviceId = optionalField(status, "deviceId");
    if (!deviceId)
        deviceId = optionalField(status, "imei");
    const QString imei = optionalField(status, "imei").value_or(cameraImei);
    const QString model =
        field(status, "modelName") + QLatin1Char('-') + field(status, "subModelName");

    Row deviceIdRow = row(language, "deviceId", "deviceId", orUnknown(deviceId, language));
    deviceIdRow.copyable = true;
    Row imeiRow = fixedLabelRow("imei", "IMEI", imei);
    imeiRow.copyable = true;
    Row firmwareRow = row(language, "firmwareVersion", "firmwareVersion",
                          orUnknown(optionalField(status, "fwVer"), language));
    firmwareRow.opensPage = true;

    return {
        {QStringLiteral("networkStatus"),
         text(language, u"networkStatus"),
         {percentRow(language, "signalStrength", "signalStrength", status, "signalPercent"),
          row(language, "simStatus", "simStatus", cardWord)}},
        {QStringLiteral("powerStatus"),
         text(language, u"powerStatus"),
         {percentRow(language, "mainBattery", "mainBattery", status, "mainBatPercent"),
          percentRow(language, "emergencyBattery", "emergencyBattery", status,
                     "emergencyBatPercent")}},
        {QStringLiteral("deviceInfo"),
         text(language, u"deviceInfo"),
         {row(language, "temperature", "temperature", temperature),
          row(language, "lastUpdate", "lastUpdate",
              orUnknown(optionalField(status, "reportTime"), language))}},
        {QStringLiteral("versionInfo"),
         text(language, u"versionInfo"),
         {deviceIdRow,
          fixedLabelRow("iccid", "ICCID", orUnknown(optionalField(status, "iccid"), language)),
          imeiRow, row(language, "deviceModel", "deviceModel", model), firmwareRow,
          row(language, "basebandVersion", "basebandVersion",
              orUnknown(optionalField(status, "baseBandVer"), language)),
          row(language, "mcuVersion", "mcuVersion",
              orUnknown(optionalField(status, "mcuVer"), language))}},
    };
}

StatusRecord::Load StatusRecord::read(const QVariantMap &reply, Language language)
{
    const QVariant data = reply.value(QStringLiteral("data"));
    const bool hasData = data.isValid() && !data.isNull();
    if (CloudReply::isSuccess(reply) && hasData) {
        if (data.typeId() == QMetaType::QVariantMap)
            return {data.toMap(), QString()};
        return {std::nullopt,
                StringCatalogue::value(language, u"networkError", notAnObjectError())};
    }
    return {std::nullopt, CloudReply::message(reply, text(language, u"getStatusFailed"))};
}

QString StatusRecord::copyMessage(const QString &label, const QString &value, Language language)
{
    return StringCatalogue::value(language, u"copiedToClipboard", label) + QStringLiteral(": ") +
           value;
}

QString StatusRecord::notAnObjectError()
{
    return QStringLiteral("The status record is not a JSON object");
}
