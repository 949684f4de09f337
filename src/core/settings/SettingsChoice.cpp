#include "SettingsChoice.h"

#include "cameras/CameraRecord.h"
#include "services/OrderedJson.h"

#include <QJsonValue>

namespace {

// One option of a table: the label is a string-table key, a fixed text, or (for the
// burst counts) the `burst` entry with the value put in.
struct Row {
    QVariant value;
    QString labelKey;
    QString fixedLabel;
};

struct Table {
    QString recordKey;
    QString titleKey;
    QList<Row> rows;
};

Row keyed(const QVariant &value, const char *labelKey)
{
    return {value, QString::fromLatin1(labelKey), QString()};
}

Row fixed(const QString &value, const QString &label)
{
    return {value, QString(), label};
}

Row text(const char *value, const char *labelKey)
{
    return keyed(QString::fromLatin1(value), labelKey);
}

Row number(qint64 value, const char *labelKey)
{
    return keyed(value, labelKey);
}

const QList<Table> &tables()
{
    static const QList<Table> all = {
        {"workMode",
         "workMode",
         {text("motionDetection", "motionDetection"), text("timelapseNormal", "timelapse")}},
        {"pirSensitivity",
         "detectionSensitivity",
         {text("high", "high"), text("middle", "middle"), text("low", "low")}},
        {"pirDetDelay",
         "detectionInterval",
         {number(5, "seconds5"),     number(10, "seconds10"),   number(15, "seconds15"),
          number(20, "seconds20"),   number(25, "seconds25"),   number(30, "seconds30"),
          number(35, "seconds35"),   number(40, "seconds40"),   number(45, "seconds45"),
          number(50, "seconds50"),   number(55, "seconds55"),   number(60, "minute1"),
          number(300, "minutes5"),   number(600, "minutes10"),  number(900, "minutes15"),
          number(1200, "minutes20"), number(1500, "minutes25"), number(1800, "minutes30"),
          number(2100, "minutes35"), number(2400, "minutes40"), number(2700, "minutes45"),
          number(3000, "minutes50"), number(3300, "minutes55"), number(3600, "hour1")}},
        {"shootMode",
         "captureMode",
         {text("photo", "photo"), text("video", "video"), text("photoAndVideo", "photoAndVideo")}},
        {"photoResolution",
         "photoResolution",
         {fixed("2M", "2MP"), fixed("4M", "4MP"), fixed("8M", "8MP"), fixed("16M", "16MP"),
          fixed("24M", "24MP"), fixed("32M", "32MP")}},
        {"photoBurst", "photoBurst", {number(1, "burst"), number(2, "burst"), number(3, "burst")}},
        {"videoResolution",
         "videoResolution",
         {fixed("720P", "720P"), fixed("1080P", "1080P"), fixed("2K", "2K"), fixed("4K", "4K")}},
        {"recordDurationS",
         "videoDuration",
         {number(5, "seconds5"), number(10, "seconds10"), number(20, "seconds20"),
          number(30, "seconds30")}},
        {"timeFormat", "timeFormat", {text("12h", "hour12"), text("24h", "hour24")}},
        // The labels are paired with these values as the cameras know them: "ddmmyyyy"
        // is shown as month/day/year and "mmddyyyy" as day/month/year.
        {"dateFormat",
         "dateFormat",
         {text("ddmmyyyy", "formatMDY"), text("mmddyyyy", "formatDMY"),
          text("yyyyddmm", "formatYMD")}},
        {"fillLightDistance",
         "fillLightDistance",
         {text("near", "near"), text("middle", "middle"), text("far", "far")}},
    };
    return all;
}

const Table *tableOf(const QString &recordKey)
{
    for (const Table &table : tables()) {
        if (table.recordKey == recordKey)
            return &table;
    }
    return nullptr;
}

bool isNumber(const QVariant &value)
{
    return CameraRecord::numberOf(value).has_value() && value.typeId() != QMetaType::QString;
}

QString labelOf(const Row &row, StringCatalogue::Language language)
{
    if (row.labelKey.isEmpty())
        return row.fixedLabel;
    if (StringCatalogue::insertKind(row.labelKey) == StringCatalogue::Insert::Number)
        return StringCatalogue::value(language, row.labelKey, row.value.toLongLong());
    return StringCatalogue::value(language, row.labelKey);
}

} // namespace

QStringList SettingsChoice::keys()
{
    QStringList result;
    for (const Table &table : tables())
        result.append(table.recordKey);
    return result;
}

bool SettingsChoice::isChoice(const QString &recordKey)
{
    return tableOf(recordKey) != nullptr;
}

QString SettingsChoice::titleKey(const QString &recordKey)
{
    const Table *table = tableOf(recordKey);
    return table ? table->titleKey : QString();
}

QList<SettingsChoice::Option> SettingsChoice::options(const QString &recordKey,
                                                      StringCatalogue::Language language)
{
    QList<Option> result;
    if (const Table *table = tableOf(recordKey)) {
        for (const Row &row : table->rows)
            result.append({row.value, labelOf(row, language)});
    }
    return result;
}

SettingsChoice::List SettingsChoice::build(const QString &recordKey, const QVariantMap &record,
                                           StringCatalogue::Language language)
{
    List list;
    list.titleKey = titleKey(recordKey);
    list.title = StringCatalogue::value(language, list.titleKey);
    list.options = options(recordKey, language);

    const QVariant current = record.value(recordKey);
    if (!isPresent(current))
        return list;
    for (qsizetype i = 0; i < list.options.size(); ++i) {
        if (sameValue(list.options.at(i).value, current)) {
            list.current = int(i);
            return list;
        }
    }
    list.options.append({current, valueText(current) + QStringLiteral(" (Current)")});
    list.current = int(list.options.size() - 1);
    return list;
}

bool SettingsChoice::sameValue(const QVariant &left, const QVariant &right)
{
    if (left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString)
        return left.typeId() == right.typeId() && left.toString() == right.toString();
    if (left.typeId() == QMetaType::Bool || right.typeId() == QMetaType::Bool)
        return left.typeId() == right.typeId() && left.toBool() == right.toBool();
    if (isNumber(left) || isNumber(right))
        return isNumber(left) && isNumber(right) && left.toDouble() == right.toDouble();
    return false;
}

QString SettingsChoice::valueText(const QVariant &value)
{
    if (const std::optional<QString> text = CameraRecord::textOf(value))
        return *text;
    // Objects and arrays; nothing else is left that has a text.
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isObject() || json.isArray())
        return QString::fromUtf8(OrderedJson::encodeValue(json));
    return QString();
}

bool SettingsChoice::isPresent(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}
