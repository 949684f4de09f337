#pragma once

#include "StatusRecord.h"
#include "StatusRowView.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One card of the device status page as QML reads it: its title over its rows.
class StatusCardView {
    Q_GADGET
    QML_VALUE_TYPE(statusCardView)
    // The title's string-table key, which names the card's items ("networkStatus" ...).
    Q_PROPERTY(QString titleKey READ titleKey CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QList<StatusRowView> rows READ rows CONSTANT)
public:
    StatusCardView() = default;
    explicit StatusCardView(const StatusRecord::Card &card);

    QString titleKey() const { return m_titleKey; }
    QString title() const { return m_title; }
    QList<StatusRowView> rows() const { return m_rows; }

    bool operator==(const StatusCardView &other) const = default;

private:
    QString m_titleKey;
    QString m_title;
    QList<StatusRowView> m_rows;
};

Q_DECLARE_METATYPE(StatusCardView)
