#pragma once

#include "StatusView.h"
#include "services/PageController.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The device status page's work: reading the camera's status record, what the page shows of
// it (the cards, in the language of the moment) or why there is none, and the confirmation
// after a value was copied. `busy` is the page's loading flag. Loads are not held back by
// one another: each sets busy, and each answer, in the order they come, clears it and
// decides what is shown.
class DeviceStatusController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // The camera's `bindImei`: asked for, and shown when the record has no `imei`.
    Q_PROPERTY(QString imei READ imei WRITE setImei NOTIFY imeiChanged)
    // The record of the last load that took one; the view of an earlier load stays while
    // a later one runs or fails.
    Q_PROPERTY(StatusView status READ status NOTIFY statusChanged)
    // Why the last load took no record, in the words to show; empty when it did, and while
    // a load runs.
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureTextChanged)
public:
    // How long the copy confirmation stays.
    static constexpr int CopiedMessageMs = 2000;

    explicit DeviceStatusController(QObject *parent = nullptr);

    QString imei() const { return m_imei; }
    void setImei(const QString &imei);
    StatusView status() const;
    QString failureText() const { return m_failureText; }

    // Asks the cloud for the camera's status record.
    Q_INVOKABLE void load();
    // The value of the row labelled `label` is on the clipboard now: says so.
    Q_INVOKABLE void confirmCopy(const QString &label, const QString &value);

Q_SIGNALS:
    void imeiChanged();
    void statusChanged();
    void failureTextChanged();

private:
    void setFailureText(const QString &text);

    QString m_imei;
    std::optional<QVariantMap> m_record;
    QString m_failureText;
};
