#include "FleetHealthModel.h"

#include "cameras/CameraRecord.h"
#include "cameras/LastUpdateLine.h"
#include "l10n/AppLocalizations.h"
#include "review/ReviewBook.h"

#include <QTimer>

#include <algorithm>
#include <utility>
#include <variant>

namespace {

constexpr int ClockTickMs = 60 * 1000;

const QString MissingText = QString::fromUtf16(FleetHealthModel::Missing);

StringCatalogue::Language language()
{
    return AppLocalizations::instance()->currentLanguage();
}

QString tableText(QStringView key)
{
    return StringCatalogue::value(language(), key);
}

// A column's value of one row, for sorting; nullopt when the record has none.
using SortValue = std::optional<std::variant<double, QString>>;

int compareValues(const std::variant<double, QString> &left,
                  const std::variant<double, QString> &right)
{
    if (left.index() != right.index())
        return left.index() < right.index() ? -1 : 1;
    if (const auto *number = std::get_if<double>(&left)) {
        const double other = std::get<double>(right);
        return *number < other ? -1 : (*number > other ? 1 : 0);
    }
    return CameraRecord::compareSortKeys(std::get<QString>(left).toLower(),
                                         std::get<QString>(right).toLower());
}

} // namespace

FleetHealthModel::FleetHealthModel(QObject *parent)
    : QAbstractListModel(parent), m_clock(new QTimer(this))
{
    m_clock->setInterval(ClockTickMs);
    connect(m_clock, &QTimer::timeout, this, &FleetHealthModel::clockTick);
    m_clock->start();
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &FleetHealthModel::languageChanged);
}

FleetHealthModel::~FleetHealthModel() = default;

int FleetHealthModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QHash<int, QByteArray> FleetHealthModel::roleNames() const
{
    return {
        {ImeiRole, "imei"},
        {NameRole, "name"},
        {CameraRole, "camera"},
        {NeedsAttentionRole, "needsAttention"},
        {ReasonsRole, "reasons"},
        {OnlineTextRole, "onlineText"},
        {OnlineLevelRole, "onlineLevel"},
        {ReportTextRole, "reportText"},
        {ReportAgeRole, "reportAge"},
        {ReportLevelRole, "reportLevel"},
        {ReportKnownRole, "reportKnown"},
        {BatteryTextRole, "batteryText"},
        {BatteryLevelRole, "batteryLevel"},
        {SignalTextRole, "signalText"},
        {SignalLevelRole, "signalLevel"},
        {CardTextRole, "cardText"},
        {CardLevelRole, "cardLevel"},
        {FirmwareTextRole, "firmwareText"},
        {UnseenTextRole, "unseenText"},
        {UnseenCountRole, "unseenCount"},
        {SelectedRole, "selected"},
        {SelectableRole, "selectable"},
    };
}

QVariant FleetHealthModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    return cell(m_rows.at(m_shown.at(index.row())), role);
}

QVariant FleetHealthModel::cell(const Row &row, int role) const
{
    const CameraHealth::Reading &reading = row.reading;
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case ImeiRole:
        return row.imei;
    case CameraRole:
        return QVariant::fromValue(CameraView(row.record));
    case NeedsAttentionRole:
        return reading.needsAttention();
    case ReasonsRole: {
        QStringList reasons;
        for (const QString &key : CameraHealth::reasonKeys(reading.problems))
            reasons.append(tableText(key));
        return reasons.join(language() == StringCatalogue::Language::Chinese
                                ? QStringLiteral("，")
                                : QStringLiteral(", "));
    }
    case OnlineTextRole:
        if (!CameraRecord::reportsOnlineState(row.record))
            return MissingText;
        return tableText(CameraRecord::onlineStatus(row.record).key);
    case OnlineLevelRole:
        return int(CameraRecord::onlineStatus(row.record).level);
    case ReportTextRole:
    case ReportAgeRole:
    case ReportLevelRole: {
        // The camera rows' own line, so that both read a report time alike.
        const LastUpdateLine::Line line = LastUpdateLine::build(
            row.record.value(QStringLiteral("reportTime")), now(), language());
        if (role == ReportLevelRole)
            return int(line.shown ? line.level : StatusLevel::Attention);
        if (!line.shown)
            return MissingText;
        if (role == ReportTextRole)
            return line.parsed ? line.dateText : reading.reportText.value_or(MissingText);
        if (!line.parsed)
            return MissingText;
        return line.relativeKey == QLatin1String("justNow")
                   ? StringCatalogue::value(language(), line.relativeKey)
                   : StringCatalogue::value(language(), line.relativeKey, line.relativeCount);
    }
    case ReportKnownRole:
        return reading.reportAgeMs.has_value();
    case BatteryTextRole:
        return reading.battery ? CameraRecord::percentText(*reading.battery) : MissingText;
    case BatteryLevelRole:
        return int(reading.battery ? CameraHealth::batteryLevel(*reading.battery)
                                   : StatusLevel::Attention);
    case SignalTextRole:
        return reading.signal ? CameraRecord::percentText(*reading.signal) : MissingText;
    case SignalLevelRole:
        return int(reading.signal ? CameraHealth::signalLevel(*reading.signal)
                                  : StatusLevel::Attention);
    case CardTextRole: {
        if (!reading.memoryCard)
            return MissingText;
        const CameraRecord::Status status = CameraRecord::memoryCardStatus(row.record);
        return status.key.isEmpty() ? status.text : tableText(status.key);
    }
    case CardLevelRole:
        return int(CameraHealth::memoryCardLevel(reading.memoryCard));
    case FirmwareTextRole:
        return row.firmware.value_or(MissingText);
    case UnseenTextRole:
        return row.unseen < 0 ? MissingText : QString::number(row.unseen);
    case UnseenCountRole:
        return row.unseen;
    case SelectedRole:
        return m_selected.contains(row.imei);
    case SelectableRole:
        return !row.imei.isEmpty();
    default:
        return QVariant();
    }
}

void FleetHealthModel::setCameras(const QVariantList &cameras)
{
    m_records = cameras;
    readRows();
    // The selection keeps the cameras that are still listed.
    QSet<QString> listed;
    for (const Row &row : std::as_const(m_rows))
        listed.insert(row.imei);
    const qsizetype selectedBefore = m_selected.size();
    m_selected.intersect(listed);
    rebuild(true);
    Q_EMIT camerasChanged();
    if (m_selected.size() != selectedBefore)
        Q_EMIT selectionChanged();
}

void FleetHealthModel::setReview(ReviewBook *review)
{
    if (m_review == review)
        return;
    if (m_review)
        disconnect(m_review, nullptr, this, nullptr);
    m_review = review;
    if (m_review) {
        const auto marksChanged = [this] {
            readUnseen();
            if (m_sortColumn == QLatin1String("unseen"))
                rebuild(true);
            else
                allRowsChanged({UnseenTextRole, UnseenCountRole});
        };
        connect(m_review, &ReviewBook::revisionChanged, this, marksChanged);
        connect(m_review, &ReviewBook::availableChanged, this, [this, marksChanged] {
            marksChanged();
            Q_EMIT reviewChanged();
        });
    }
    readUnseen();
    rebuild(true);
    Q_EMIT reviewChanged();
}

bool FleetHealthModel::showsUnseen() const
{
    return m_review && m_review->isAvailable();
}

void FleetHealthModel::setSortColumn(const QString &column)
{
    static const QStringList Columns = {
        QStringLiteral("name"),     QStringLiteral("online"), QStringLiteral("lastReport"),
        QStringLiteral("battery"),  QStringLiteral("signal"), QStringLiteral("card"),
        QStringLiteral("firmware"), QStringLiteral("unseen"),
    };
    if (column == m_sortColumn || !Columns.contains(column))
        return;
    m_sortColumn = column;
    rebuild(false);
    Q_EMIT sortChanged();
}

void FleetHealthModel::setSortAscending(bool ascending)
{
    if (ascending == m_ascending)
        return;
    m_ascending = ascending;
    rebuild(false);
    Q_EMIT sortChanged();
}

void FleetHealthModel::sortBy(const QString &column)
{
    if (column == m_sortColumn) {
        setSortAscending(!m_ascending);
        return;
    }
    // Another column starts from its lowest value (the oldest report, the emptiest battery).
    m_ascending = true;
    setSortColumn(column);
}

void FleetHealthModel::setFilterText(const QString &text)
{
    if (text == m_filterText)
        return;
    m_filterText = text;
    rebuild(false);
    Q_EMIT filterChanged();
}

void FleetHealthModel::setShow(const QString &show)
{
    if (show == m_show)
        return;
    if (show != QLatin1String("all") && show != QLatin1String("attention") &&
        show != QLatin1String("offline"))
        return;
    m_show = show;
    rebuild(false);
    Q_EMIT filterChanged();
}

void FleetHealthModel::setSelected(int row, bool selected)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const QString &imei = m_rows.at(m_shown.at(row)).imei;
    if (imei.isEmpty() || m_selected.contains(imei) == selected)
        return;
    if (selected)
        m_selected.insert(imei);
    else
        m_selected.remove(imei);
    // Two rows of one IMEI would both show it.
    for (int i = 0; i < m_shown.size(); ++i) {
        if (m_rows.at(m_shown.at(i)).imei == imei)
            Q_EMIT dataChanged(index(i), index(i), {SelectedRole});
    }
    Q_EMIT selectionChanged();
}

void FleetHealthModel::selectShown()
{
    const qsizetype before = m_selected.size();
    for (const int i : std::as_const(m_shown)) {
        if (!m_rows.at(i).imei.isEmpty())
            m_selected.insert(m_rows.at(i).imei);
    }
    if (m_selected.size() == before)
        return;
    allRowsChanged({SelectedRole});
    Q_EMIT selectionChanged();
}

void FleetHealthModel::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    allRowsChanged({SelectedRole});
    Q_EMIT selectionChanged();
}

QVariantList FleetHealthModel::selectedCameras() const
{
    QVariantList cameras;
    QSet<QString> taken;
    const auto add = [&](const Row &row) {
        if (!m_selected.contains(row.imei) || taken.contains(row.imei))
            return;
        taken.insert(row.imei);
        cameras.append(
            QVariantMap{{QStringLiteral("imei"), row.imei}, {QStringLiteral("name"), row.name}});
    };
    for (const int i : m_shown)
        add(m_rows.at(i));
    for (const Row &row : m_rows)
        add(row);
    return cameras;
}

void FleetHealthModel::setNow(const QDateTime &now)
{
    m_fixedNow = now;
    clockTick();
}

QDateTime FleetHealthModel::now() const
{
    return m_fixedNow.isValid() ? m_fixedNow : QDateTime::currentDateTime();
}

std::optional<QString> FleetHealthModel::firmwareVersion(const QVariantMap &record)
{
    for (const char *key : {"firmwareVersion", "fwVer"}) {
        const std::optional<QString> version =
            CameraRecord::textField(record, QString::fromLatin1(key));
        if (version && !version->trimmed().isEmpty())
            return version;
    }
    return std::nullopt;
}

void FleetHealthModel::readRows()
{
    const QDateTime moment = now();
    QList<Row> rows;
    rows.reserve(m_records.size());
    bool firmware = false;
    int attention = 0;
    for (const QVariant &value : std::as_const(m_records)) {
        Row row;
        // A row that is no object is a camera of which nothing is known.
        row.record = value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
        row.imei = CameraRecord::bindImei(row.record);
        row.name = CameraRecord::listRowName(row.record);
        row.sortName = CameraRecord::sortKey(row.record);
        row.reading = CameraHealth::read(row.record, moment);
        row.firmware = firmwareVersion(row.record);
        firmware = firmware || row.firmware.has_value();
        attention += row.reading.needsAttention() ? 1 : 0;
        rows.append(std::move(row));
    }
    m_rows = std::move(rows);
    m_showsFirmware = firmware;
    readUnseen();
    setAttentionCount(attention);
}

void FleetHealthModel::readUnseen()
{
    const bool known = showsUnseen();
    for (Row &row : m_rows)
        row.unseen = known && !row.imei.isEmpty() ? m_review->unseenCount(row.imei) : -1;
}

bool FleetHealthModel::accepts(const Row &row) const
{
    if (m_show == QLatin1String("attention") && !row.reading.needsAttention())
        return false;
    if (m_show == QLatin1String("offline") &&
        (!CameraRecord::reportsOnlineState(row.record) || CameraRecord::isOnline(row.record)))
        return false;
    const QString text = m_filterText.trimmed();
    if (text.isEmpty())
        return true;
    return row.name.contains(text, Qt::CaseInsensitive) ||
           row.imei.contains(text, Qt::CaseInsensitive);
}

bool FleetHealthModel::lessThan(const Row &left, const Row &right) const
{
    const auto value = [this](const Row &row) -> SortValue {
        const QString &column = m_sortColumn;
        if (column == QLatin1String("online")) {
            if (!CameraRecord::reportsOnlineState(row.record))
                return std::nullopt;
            return CameraRecord::isOnline(row.record) ? 1.0 : 0.0;
        }
        if (column == QLatin1String("lastReport")) {
            if (!row.reading.reportTime)
                return std::nullopt;
            return double(row.reading.reportTime->toMSecsSinceEpoch());
        }
        if (column == QLatin1String("battery"))
            return row.reading.battery ? SortValue(*row.reading.battery) : std::nullopt;
        if (column == QLatin1String("signal"))
            return row.reading.signal ? SortValue(*row.reading.signal) : std::nullopt;
        if (column == QLatin1String("card")) {
            if (!row.reading.memoryCard)
                return std::nullopt;
            return CameraHealth::memoryCardLevel(row.reading.memoryCard) == StatusLevel::Good ? 1.0
                                                                                              : 0.0;
        }
        if (column == QLatin1String("firmware"))
            return row.firmware ? SortValue(*row.firmware) : std::nullopt;
        if (column == QLatin1String("unseen"))
            return row.unseen < 0 ? std::nullopt : SortValue(double(row.unseen));
        return std::nullopt;
    };

    if (m_sortColumn != QLatin1String("name")) {
        const SortValue a = value(left);
        const SortValue b = value(right);
        if (a.has_value() != b.has_value())
            return a.has_value();
        if (a && b) {
            const int order = compareValues(*a, *b);
            if (order != 0)
                return m_ascending ? order < 0 : order > 0;
        }
        // Equal values: by name, A to Z.
        return CameraRecord::compareSortKeys(left.sortName, right.sortName) < 0;
    }
    const int order = CameraRecord::compareSortKeys(left.sortName, right.sortName);
    return m_ascending ? order < 0 : order > 0;
}

void FleetHealthModel::rebuild(bool keepRowsInPlace)
{
    QList<int> shown;
    shown.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        if (accepts(m_rows.at(i)))
            shown.append(i);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [this](int a, int b) { return lessThan(m_rows.at(a), m_rows.at(b)); });

    QStringList shownImeis;
    shownImeis.reserve(shown.size());
    for (const int i : std::as_const(shown))
        shownImeis.append(m_rows.at(i).imei);

    const qsizetype countBefore = m_shown.size();
    if (keepRowsInPlace && shownImeis == m_shownImeis && !shown.isEmpty()) {
        m_shown = shown;
        allRowsChanged();
    } else {
        beginResetModel();
        m_shown = shown;
        m_shownImeis = shownImeis;
        endResetModel();
    }
    if (m_shown.size() != countBefore)
        Q_EMIT countChanged();
}

void FleetHealthModel::clockTick()
{
    const QDateTime moment = now();
    int attention = 0;
    for (Row &row : m_rows) {
        row.reading = CameraHealth::read(row.record, moment);
        attention += row.reading.needsAttention() ? 1 : 0;
    }
    setAttentionCount(attention);
    rebuild(true);
}

void FleetHealthModel::languageChanged()
{
    allRowsChanged();
}

void FleetHealthModel::allRowsChanged(const QList<int> &roles)
{
    if (m_shown.isEmpty())
        return;
    Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1), roles);
}

void FleetHealthModel::setAttentionCount(int count)
{
    if (count == m_attentionCount)
        return;
    m_attentionCount = count;
    Q_EMIT attentionCountChanged();
}
