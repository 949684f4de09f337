#include "SettingsView.h"

#include "SettingsRecord.h"

SettingsView::SettingsView(const QVariantMap &record, StringCatalogue::Language language)
    : m_record(record), m_language(language)
{}

bool SettingsView::waitingForSync() const
{
    return SettingsRecord::showsSyncNotice(m_record);
}

bool SettingsView::showsDetectionControls() const
{
    return SettingsRecord::showsDetectionControls(m_record);
}

bool SettingsView::showsCaptureInterval() const
{
    return SettingsRecord::showsCaptureInterval(m_record);
}

QString SettingsView::captureIntervalText() const
{
    return SettingsRecord::formatDuration(SettingsRecord::captureInterval(m_record), m_language);
}

int SettingsView::intervalHours() const
{
    return SettingsRecord::wheelsFor(SettingsRecord::captureInterval(m_record)).hours;
}

int SettingsView::intervalMinutes() const
{
    return SettingsRecord::wheelsFor(SettingsRecord::captureInterval(m_record)).minutes;
}

int SettingsView::intervalSeconds() const
{
    return SettingsRecord::wheelsFor(SettingsRecord::captureInterval(m_record)).seconds;
}

bool SettingsView::showsPhotoControls() const
{
    return SettingsRecord::showsPhotoControls(m_record);
}

bool SettingsView::showsVideoControls() const
{
    return SettingsRecord::showsVideoControls(m_record);
}

bool SettingsView::recordAudio() const
{
    return SettingsRecord::isOn(m_record, QStringLiteral("recordAudio"));
}

bool SettingsView::workTimeOn() const
{
    return SettingsRecord::showsWorkTimes(m_record);
}

bool SettingsView::loopRecording() const
{
    return SettingsRecord::isOn(m_record, QStringLiteral("loopRecord"));
}

QString SettingsView::workTimeStartText() const
{
    return SettingsRecord::workTimeText(m_record, QStringLiteral("workTimeStart"));
}

QString SettingsView::workTimeEndText() const
{
    return SettingsRecord::workTimeText(m_record, QStringLiteral("workTimeEnd"));
}

SettingsChoiceView SettingsView::choice(const QString &key) const
{
    if (!SettingsChoice::isChoice(key))
        return {};
    return SettingsChoiceView(key, SettingsChoice::build(key, m_record, m_language));
}
