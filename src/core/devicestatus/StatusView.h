#pragma once

#include "StatusCardView.h"
#include "l10n/StringCatalogue.h"

#include <QList>
#include <QMetaType>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// A camera's status record as the device status page shows it (StatusRecord's four cards,
// in one language), for QML: `status.cards`, each with its rows. Made by the page's
// controller from the record it holds; an empty view (no record yet) has no cards.
class StatusView {
    Q_GADGET
    QML_VALUE_TYPE(statusView)
    // A record was read.
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(QList<StatusCardView> cards READ cards CONSTANT)
public:
    StatusView() = default;
    // `cameraImei` is shown when the record has no `imei`.
    StatusView(const QVariantMap &status, const QString &cameraImei,
               StringCatalogue::Language language);

    bool isValid() const { return m_valid; }
    QList<StatusCardView> cards() const { return m_cards; }

    bool operator==(const StatusView &other) const = default;

private:
    bool m_valid = false;
    QList<StatusCardView> m_cards;
};

Q_DECLARE_METATYPE(StatusView)
