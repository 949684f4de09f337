#include "CameraRecord.h"

#include "base/WebAddress.h"
#include "cameras/CameraHealth.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The fallback names are the same words in both languages.
QString fallback(QStringView key)
{
    return StringCatalogue::fixedText(StringCatalogue::Language::English, key);
}

bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Whole numbers in plain digits, everything else in the shortest form that
// reads back the same; JSON numbers arrive as doubles.
QString numberText(double number)
{
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

CameraRecord::Status percentStatus(double level, StatusLevel::Level (*rule)(double))
{
    return {QString(), CameraRecord::percentText(level), rule(level)};
}

} // namespace

QString CameraRecord::defaultAvatarUrl()
{
    return QStringLiteral("qrc:/Zeroziz/assets/images/default_camera_avatar.png");
}

std::optional<QString> CameraRecord::textOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Whole numbers that the JSON held as integers keep every digit, however long (an
    // IMEI written as a number may be beyond what a double holds exactly).
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return QString::number(value.toLongLong());
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::UInt)
        return QString::number(value.toULongLong());
    if (isNumberType(value))
        return numberText(value.toDouble());
    return std::nullopt;
}

std::optional<QString> CameraRecord::textField(const QVariantMap &record, const QString &key)
{
    return textOf(record.value(key));
}

std::optional<double> CameraRecord::numberOf(const QVariant &value)
{
    double number = 0.0;
    if (isNumberType(value)) {
        number = value.toDouble();
    } else if (value.typeId() == QMetaType::QString) {
        // The C locale, no group separators: "30,5" is not a number.
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

QString CameraRecord::bindImei(const QVariantMap &record)
{
    return textField(record, QStringLiteral("bindImei")).value_or(QString());
}

bool CameraRecord::hasBindImei(const QVariantMap &record)
{
    return !bindImei(record).isEmpty();
}

std::optional<QString> CameraRecord::cameraName(const QVariantMap &record)
{
    return textField(record, QStringLiteral("cameraName"));
}

std::optional<QString> CameraRecord::modelName(const QVariantMap &record)
{
    return textField(record, QStringLiteral("modelName"));
}

std::optional<QString> CameraRecord::locationName(const QVariantMap &record)
{
    return textField(record, QStringLiteral("locationName"));
}

std::optional<QString> CameraRecord::reportTime(const QVariantMap &record)
{
    return textField(record, QStringLiteral("reportTime"));
}

std::optional<QString> CameraRecord::avatar(const QVariantMap &record)
{
    return textField(record, QStringLiteral("avatar"));
}

QString CameraRecord::avatarSource(const QVariantMap &record)
{
    const QString address = WebAddress::textFromCloud(avatar(record).value_or(QString()));
    return address.isEmpty() ? defaultAvatarUrl() : address;
}

bool CameraRecord::reportsOnlineState(const QVariantMap &record)
{
    return modelName(record) != QLatin1String(NoLiveViewModel);
}

bool CameraRecord::hasLiveView(const QVariantMap &record)
{
    return reportsOnlineState(record);
}

bool CameraRecord::isOnline(const QVariantMap &record)
{
    const QVariant value = record.value(QStringLiteral("isOnline"));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

CameraRecord::Status CameraRecord::onlineStatus(const QVariantMap &record)
{
    if (isOnline(record))
        return {QStringLiteral("online"), QString(), StatusLevel::Good};
    return {QStringLiteral("offline"), QString(), StatusLevel::Offline};
}

double CameraRecord::signalLevel(const QVariantMap &record)
{
    return numberOf(record.value(QStringLiteral("signalPercent"))).value_or(0.0);
}

double CameraRecord::batteryLevel(const QVariantMap &record)
{
    return numberOf(record.value(QStringLiteral("mainBatPercent"))).value_or(0.0);
}

CameraRecord::Status CameraRecord::signalStatus(const QVariantMap &record)
{
    return percentStatus(signalLevel(record), &CameraHealth::signalLevel);
}

CameraRecord::Status CameraRecord::batteryStatus(const QVariantMap &record)
{
    return percentStatus(batteryLevel(record), &CameraHealth::batteryLevel);
}

QString CameraRecord::percentText(double level)
{
    return numberText(level) + QLatin1Char('%');
}

CameraRecord::Status CameraRecord::memoryCardStatus(const QVariantMap &record)
{
    return memoryCardStatusOf(record.value(QStringLiteral("memoryCardStatus")));
}

CameraRecord::Status CameraRecord::memoryCardStatusOf(const QVariant &value)
{
    const std::optional<QString> text = textOf(value);
    const StatusLevel::Level level = CameraHealth::memoryCardLevel(text);
    if (!text)
        return {QStringLiteral("unknown"), QString(), level};
    const QString word = text->toLower();
    if (word == QLatin1String("normal"))
        return {QStringLiteral("simNormal"), QString(), level};
    if (word == QLatin1String("abnormal"))
        return {QStringLiteral("simAbnormal"), QString(), level};
    if (word == QLatin1String("undetected"))
        return {QStringLiteral("simUndetected"), QString(), level};
    if (word == QLatin1String("none"))
        return {QStringLiteral("simNone"), QString(), level};
    return {QString(), *text, level};
}

std::optional<double> CameraRecord::latitude(const QVariantMap &record)
{
    return numberOf(record.value(QStringLiteral("latitude")));
}

std::optional<double> CameraRecord::longitude(const QVariantMap &record)
{
    return numberOf(record.value(QStringLiteral("longitude")));
}

std::optional<GeoPoint> CameraRecord::position(const QVariantMap &record)
{
    const std::optional<double> lat = latitude(record);
    const std::optional<double> lon = longitude(record);
    if (!lat || !lon)
        return std::nullopt;
    return GeoPoint{*lat, *lon};
}

QString CameraRecord::panelRowName(const QVariantMap &record)
{
    return cameraName(record).value_or(fallback(u"valueUnknown"));
}

QString CameraRecord::listRowName(const QVariantMap &record)
{
    if (const std::optional<QString> name = cameraName(record))
        return *name;
    return textField(record, QStringLiteral("bindImei")).value_or(fallback(u"valueUnknown"));
}

QString CameraRecord::desktopCardTitle(const QVariantMap &record,
                                       StringCatalogue::Language language)
{
    if (const std::optional<QString> name = cameraName(record))
        return *name;
    return StringCatalogue::value(language, u"unknownCamera");
}

QString CameraRecord::mobileCardTitle(const QVariantMap &record)
{
    return cameraName(record).value_or(fallback(u"cameraNameUnknown"));
}

QString CameraRecord::screenName(const QVariantMap &record)
{
    return cameraName(record).value_or(fallback(u"cameraNameFallback"));
}

std::optional<QString> CameraRecord::mobileLiveName(const QVariantMap &record)
{
    return cameraName(record);
}

QString CameraRecord::settingsName(const QVariantMap &record)
{
    return cameraName(record).value_or(QString());
}

QString CameraRecord::markerLabel(const QVariantMap &record)
{
    return cameraName(record).value_or(QString());
}

QString CameraRecord::placeholderLetter(const QVariantMap &record)
{
    const QString name = cameraName(record).value_or(QString());
    if (name.isEmpty())
        return QStringLiteral("C");
    // One character as the user sees it: a surrogate pair stays whole.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

QString CameraRecord::sortKey(const QVariantMap &record)
{
    if (const std::optional<QString> name = cameraName(record))
        return name->toLower();
    return textField(record, QStringLiteral("bindImei")).value_or(QString()).toLower();
}

int CameraRecord::compareSortKeys(const QString &left, const QString &right)
{
    // By code point rather than UTF-16 unit, so characters beyond the basic
    // plane sort after every character of it.
    const QList<uint> a = left.toUcs4();
    const QList<uint> b = right.toUcs4();
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ia != a.end() && ib != b.end())
        return *ia < *ib ? -1 : 1;
    if (ia == a.end() && ib == b.end())
        return 0;
    return ia == a.end() ? -1 : 1;
}
