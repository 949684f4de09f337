#include "StatusCardView.h"

StatusCardView::StatusCardView(const StatusRecord::Card &card)
    : m_titleKey(card.titleKey), m_title(card.title)
{
    m_rows.reserve(card.rows.size());
    for (const StatusRecord::Row &row : card.rows)
        m_rows.append(StatusRowView(row));
}
