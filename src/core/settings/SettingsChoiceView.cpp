#include "SettingsChoiceView.h"

SettingsChoiceView::SettingsChoiceView(const QString &key, const SettingsChoice::List &list)
    : m_key(key), m_title(list.title), m_currentIndex(list.current)
{
    for (const SettingsChoice::Option &option : list.options)
        m_labels.append(option.label);
}
