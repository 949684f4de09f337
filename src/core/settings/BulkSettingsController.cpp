#include "BulkSettingsController.h"

#include "cameras/CameraTask.h"
#include "l10n/AppLocalizations.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"
#include "settings/SettingsChoice.h"
#include "settings/SettingsRecord.h"

#include <QSet>

namespace {

const QString WorkTime = QStringLiteral("workTime");
const QString Interval = QStringLiteral("timelapseIntervalS");

const QString Waiting = QStringLiteral("waiting");
const QString Working = QStringLiteral("working");
const QString Saved = QStringLiteral("saved");
const QString SyncPending = QStringLiteral("syncPending");
const QString Refused = QStringLiteral("refused");
const QString Failed = QStringLiteral("failed");
const QString NotLoaded = QStringLiteral("notLoaded");

StringCatalogue::Language language()
{
    return AppLocalizations::instance()->currentLanguage();
}

// The reply's own words for a refusal: its `msg`, else its `code`.
QString refusal(const QVariantMap &reply)
{
    return CloudReply::message(reply, CloudReply::codeText(reply));
}

QVariantMap workTimeValue(bool on, const QString &start, const QString &end)
{
    return {
        {QStringLiteral("on"), on}, {QStringLiteral("start"), start}, {QStringLiteral("end"), end}};
}

} // namespace

BulkSettingsController::BulkSettingsController(QObject *parent) : PageController(parent)
{
    // Each setting starts at the first of its options, not chosen.
    for (const QString &setting : settingKeys()) {
        if (setting == WorkTime)
            m_values.insert(setting,
                            workTimeValue(true, QStringLiteral("06:00"), QStringLiteral("18:00")));
        else if (setting == Interval)
            m_values.insert(setting, SettingsRecord::DefaultIntervalS);
        else
            m_values.insert(setting, SettingsChoice::options(setting, language()).value(0).value);
    }
    connect(AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &BulkSettingsController::resultsChanged);
}

BulkSettingsController::~BulkSettingsController() = default;

QStringList BulkSettingsController::settingKeys()
{
    return {QStringLiteral("workMode"),        Interval, QStringLiteral("photoResolution"),
            QStringLiteral("recordDurationS"), WorkTime, QStringLiteral("pirSensitivity")};
}

QVariantList BulkSettingsController::cameras() const
{
    QVariantList cameras;
    for (const Result &result : m_results)
        cameras.append(QVariantMap{{QStringLiteral("imei"), result.imei},
                                   {QStringLiteral("name"), result.name}});
    return cameras;
}

void BulkSettingsController::setCameras(const QVariantList &cameras)
{
    if (isBusy())
        return;
    QList<Result> results;
    QSet<QString> taken;
    for (const QVariant &value : cameras) {
        const QVariantMap camera = value.toMap();
        const QString imei = camera.value(QStringLiteral("imei")).toString();
        // Without an IMEI there is no camera to send to; the same camera goes once.
        if (imei.isEmpty() || taken.contains(imei))
            continue;
        taken.insert(imei);
        QString name = camera.value(QStringLiteral("name")).toString();
        results.append({imei, name.isEmpty() ? imei : name, Waiting, QString()});
    }
    m_results = results;
    Q_EMIT camerasChanged();
    Q_EMIT resultsChanged();
}

void BulkSettingsController::setCameraList(CameraProvider *cameraList)
{
    if (m_cameraList == cameraList)
        return;
    m_cameraList = cameraList;
    Q_EMIT cameraListChanged();
}

QStringList BulkSettingsController::chosen() const
{
    QStringList chosen;
    for (const QString &setting : settingKeys()) {
        if (m_chosen.contains(setting))
            chosen.append(setting);
    }
    return chosen;
}

QVariantMap BulkSettingsController::edits() const
{
    QVariantMap edits;
    for (const QString &setting : chosen()) {
        const QVariant value = m_values.value(setting);
        if (setting == WorkTime) {
            const QVariantMap workTime = value.toMap();
            const bool on = workTime.value(QStringLiteral("on")).toBool();
            edits.insert(QStringLiteral("workTimeOnOff"), on);
            // The hours go with the switch on only: a camera whose work time is turned off
            // keeps the hours it had.
            if (on) {
                edits.insert(QStringLiteral("workTimeStart"),
                             workTime.value(QStringLiteral("start")));
                edits.insert(QStringLiteral("workTimeEnd"), workTime.value(QStringLiteral("end")));
            }
        } else {
            edits.insert(setting, value);
        }
    }
    return edits;
}

int BulkSettingsController::intervalSeconds() const
{
    return int(m_values.value(Interval).toLongLong());
}

bool BulkSettingsController::workTimeOn() const
{
    return m_values.value(WorkTime).toMap().value(QStringLiteral("on")).toBool();
}

QString BulkSettingsController::workTimeStart() const
{
    return m_values.value(WorkTime).toMap().value(QStringLiteral("start")).toString();
}

QString BulkSettingsController::workTimeEnd() const
{
    return m_values.value(WorkTime).toMap().value(QStringLiteral("end")).toString();
}

QVariantList BulkSettingsController::results() const
{
    QVariantList results;
    for (const Result &result : m_results) {
        QString shown;
        if (result.state == Waiting)
            shown = text(u"bulkWaiting");
        else if (result.state == Working)
            shown = text(u"bulkWorking");
        else if (result.state == Saved)
            shown = text(u"bulkSaved");
        else if (result.state == SyncPending)
            shown = text(u"waitingCameraSync");
        else if (result.state == Refused)
            shown = StringCatalogue::value(language(), u"bulkRefused", result.detail);
        else if (result.state == Failed)
            shown = StringCatalogue::value(language(), u"bulkFailed", result.detail);
        else if (result.state == NotLoaded)
            shown = StringCatalogue::value(language(), u"bulkNotLoaded", result.detail);
        results.append(QVariantMap{{QStringLiteral("imei"), result.imei},
                                   {QStringLiteral("name"), result.name},
                                   {QStringLiteral("state"), result.state},
                                   {QStringLiteral("detail"), result.detail},
                                   {QStringLiteral("text"), shown}});
    }
    return results;
}

int BulkSettingsController::finishedCount() const
{
    int count = 0;
    for (const Result &result : m_results)
        count += result.state != Waiting && result.state != Working ? 1 : 0;
    return count;
}

int BulkSettingsController::failedCount() const
{
    int count = 0;
    for (const Result &result : m_results)
        count += isFailure(result.state) ? 1 : 0;
    return count;
}

bool BulkSettingsController::isFailure(const QString &state)
{
    return state == Refused || state == Failed || state == NotLoaded;
}

QString BulkSettingsController::title(const QString &setting) const
{
    if (setting == WorkTime)
        return text(u"workTime");
    if (setting == Interval)
        return text(u"captureInterval");
    return text(SettingsChoice::titleKey(setting));
}

QVariantList BulkSettingsController::options(const QString &setting) const
{
    QVariantList options;
    for (const SettingsChoice::Option &option : SettingsChoice::options(setting, language()))
        options.append(QVariantMap{{QStringLiteral("label"), option.label},
                                   {QStringLiteral("value"), option.value}});
    return options;
}

int BulkSettingsController::optionIndex(const QString &setting) const
{
    const QList<SettingsChoice::Option> options = SettingsChoice::options(setting, language());
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (SettingsChoice::sameValue(options.at(i).value, m_values.value(setting)))
            return int(i);
    }
    return -1;
}

QString BulkSettingsController::valueText(const QString &setting) const
{
    const QVariant value = m_values.value(setting);
    if (setting == Interval)
        return SettingsRecord::formatDuration(value.toLongLong(), language());
    if (setting == WorkTime) {
        const QVariantMap workTime = value.toMap();
        if (!workTime.value(QStringLiteral("on")).toBool())
            return text(u"bulkWorkTimeOff");
        return workTime.value(QStringLiteral("start")).toString() + QStringLiteral(" – ") +
               workTime.value(QStringLiteral("end")).toString();
    }
    const int index = optionIndex(setting);
    return index < 0 ? QString() : SettingsChoice::options(setting, language()).at(index).label;
}

void BulkSettingsController::setChosen(const QString &setting, bool chosen)
{
    if (!settingKeys().contains(setting) || m_chosen.contains(setting) == chosen)
        return;
    if (chosen)
        m_chosen.append(setting);
    else
        m_chosen.removeAll(setting);
    Q_EMIT choicesChanged();
}

void BulkSettingsController::chooseOption(const QString &setting, int index)
{
    const QList<SettingsChoice::Option> options = SettingsChoice::options(setting, language());
    if (!settingKeys().contains(setting) || index < 0 || index >= options.size())
        return;
    m_values.insert(setting, options.at(index).value);
    if (!m_chosen.contains(setting))
        m_chosen.append(setting);
    Q_EMIT choicesChanged();
}

void BulkSettingsController::setInterval(int hours, int minutes, int seconds)
{
    const SettingsRecord::Interval interval =
        SettingsRecord::confirmInterval(SettingsRecord::secondsOf(hours, minutes, seconds));
    if (interval.raised)
        say(text(u"minimumInterval5Minutes"));
    m_values.insert(Interval, interval.seconds);
    if (!m_chosen.contains(Interval))
        m_chosen.append(Interval);
    Q_EMIT choicesChanged();
}

void BulkSettingsController::setWorkTime(bool on, int startHour, int startMinute, int endHour,
                                         int endMinute)
{
    const auto valid = [](int hour, int minute) {
        return hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
    };
    if (!valid(startHour, startMinute) || !valid(endHour, endMinute))
        return;
    m_values.insert(WorkTime, workTimeValue(on, SettingsRecord::clockText(startHour, startMinute),
                                            SettingsRecord::clockText(endHour, endMinute)));
    if (!m_chosen.contains(WorkTime))
        m_chosen.append(WorkTime);
    Q_EMIT choicesChanged();
}

void BulkSettingsController::apply()
{
    if (isBusy() || !api())
        return;
    if (m_results.isEmpty()) {
        say(text(u"bulkNoCameras"), QString::fromLatin1(Error));
        return;
    }
    if (m_chosen.isEmpty()) {
        say(text(u"bulkNoSettings"), QString::fromLatin1(Error));
        return;
    }
    for (Result &result : m_results) {
        result.state = Waiting;
        result.detail.clear();
    }
    run();
}

void BulkSettingsController::retryFailed()
{
    if (isBusy() || !api() || failedCount() == 0)
        return;
    for (Result &result : m_results) {
        if (isFailure(result.state)) {
            result.state = Waiting;
            result.detail.clear();
        }
    }
    run();
}

void BulkSettingsController::run()
{
    // What the user chose when the run began goes to every camera of it.
    m_runEdits = edits();
    setBusy(true);
    Q_EMIT resultsChanged();
    m_current = -1;
    next();
}

void BulkSettingsController::next()
{
    for (int i = m_current + 1; i < m_results.size(); ++i) {
        if (m_results.at(i).state == Waiting) {
            m_current = i;
            setResult(i, Working);
            load(i);
            return;
        }
    }
    end();
}

void BulkSettingsController::load(int index)
{
    follow(
        api()->getCameraSettings(m_results.at(index).imei),
        [this, index](const QVariantMap &reply) {
            if (!CloudReply::isSuccess(reply)) {
                setResult(index, NotLoaded, refusal(reply));
                next();
                return;
            }
            const SettingsRecord::Load loaded = SettingsRecord::read(reply);
            if (loaded.kind == SettingsRecord::Load::Kind::Failed) {
                setResult(index, NotLoaded, loaded.error);
                next();
                return;
            }
            if (loaded.kind == SettingsRecord::Load::Kind::NoData) {
                setResult(index, NotLoaded, text(u"bulkNoRecord"));
                next();
                return;
            }
            save(index, loaded.record);
        },
        [this, index](const QString &error) {
            setResult(index, NotLoaded, error);
            next();
        });
}

void BulkSettingsController::save(int index, const QVariantMap &record)
{
    const QString imei = m_results.at(index).imei;
    const QVariantMap body =
        SettingsRecord::saveBody(SettingsRecord::withEdits(record, m_runEdits), imei);
    follow(
        api()->updateCameraSettings(body),
        [this, index](const QVariantMap &reply) {
            if (!CloudReply::isSuccess(reply)) {
                setResult(index, Refused, refusal(reply));
                next();
                return;
            }
            checkSync(index);
        },
        [this, index](const QString &error) {
            setResult(index, Failed, error);
            next();
        });
}

void BulkSettingsController::checkSync(int index)
{
    // The settings are saved; whether the camera has taken them over yet is the record's
    // `waitSynced`. A reply that does not tell leaves the result at saved.
    follow(
        api()->getCameraSettings(m_results.at(index).imei),
        [this, index](const QVariantMap &reply) {
            const SettingsRecord::Load loaded = SettingsRecord::read(reply);
            const bool pending = CloudReply::isSuccess(reply) &&
                                 loaded.kind == SettingsRecord::Load::Kind::Record &&
                                 SettingsRecord::showsSyncNotice(loaded.record);
            setResult(index, pending ? SyncPending : Saved);
            next();
        },
        [this, index](const QString &) {
            setResult(index, Saved);
            next();
        });
}

void BulkSettingsController::setResult(int index, const QString &state, const QString &detail)
{
    m_results[index].state = state;
    m_results[index].detail = detail;
    Q_EMIT resultsChanged();
}

void BulkSettingsController::end()
{
    m_current = -1;
    const int failed = failedCount();
    const auto finish = [this, failed] {
        setBusy(false);
        if (failed == 0)
            say(text(u"bulkAllSaved"), QString::fromLatin1(Success));
        else
            say(StringCatalogue::value(language(), u"bulkSomeFailed", qint64(failed)),
                QString::fromLatin1(Error));
        Q_EMIT finished();
    };
    if (!m_cameraList || failed == int(m_results.size())) {
        finish();
        return;
    }
    follow(m_cameraList->fetchCameras(), [finish](const QVariant &) { finish(); });
}

QString BulkSettingsController::text(QStringView key) const
{
    return StringCatalogue::value(language(), key);
}
