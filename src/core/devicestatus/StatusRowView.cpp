#include "StatusRowView.h"

bool StatusRowView::operator==(const StatusRowView &other) const
{
    return rowId() == other.rowId() && m_row.labelKey == other.m_row.labelKey &&
           label() == other.label() && value() == other.value() && hasBar() == other.hasBar() &&
           fill() == other.fill() && level() == other.level() &&
           isCopyable() == other.isCopyable() && opensPage() == other.opensPage();
}
