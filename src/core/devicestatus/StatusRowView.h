#pragma once

#include "StatusRecord.h"

#include <QMetaType>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One row of the device status page as QML reads it (`row.label`, `row.value` ...): a value
// type built from StatusRecord's row, so that qmllint checks every name the page reads.
class StatusRowView {
    Q_GADGET
    QML_VALUE_TYPE(statusRowView)
    // Names the row: its symbol and the objectName of its items ("signalStrength", "imei" ...).
    Q_PROPERTY(QString rowId READ rowId CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString value READ value CONSTANT)
    // The signal and battery rows with a value have a bar; fill and level mean nothing
    // without one.
    Q_PROPERTY(bool hasBar READ hasBar CONSTANT)
    // 0 to 1.
    Q_PROPERTY(double fill READ fill CONSTANT)
    // "good", "warning" or "critical" (StatusRecord's levels), which the page colours.
    Q_PROPERTY(QString level READ level CONSTANT)
    // A double click copies the value.
    Q_PROPERTY(bool copyable READ isCopyable CONSTANT)
    // A click opens the firmware upgrade page.
    Q_PROPERTY(bool opensPage READ opensPage CONSTANT)
public:
    StatusRowView() = default;
    explicit StatusRowView(const StatusRecord::Row &row) : m_row(row) {}

    QString rowId() const { return m_row.id; }
    QString label() const { return m_row.label; }
    QString value() const { return m_row.value; }
    bool hasBar() const { return m_row.bar.has_value(); }
    double fill() const { return m_row.bar ? m_row.bar->fill : 0.0; }
    QString level() const { return m_row.bar ? m_row.bar->level : QString(); }
    bool isCopyable() const { return m_row.copyable; }
    bool opensPage() const { return m_row.opensPage; }

    bool operator==(const StatusRowView &other) const;

private:
    StatusRecord::Row m_row;
};

Q_DECLARE_METATYPE(StatusRowView)
