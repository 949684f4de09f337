#include "StatusView.h"

StatusView::StatusView(const QVariantMap &status, const QString &cameraImei,
                       StringCatalogue::Language language)
    : m_valid(true)
{
    for (const StatusRecord::Card &card : StatusRecord::cards(status, cameraImei, language))
        m_cards.append(StatusCardView(card));
}
