#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// StatusRecord for QML. Functions that produce words take the language code ("en" or
// "zh", i.e. `AppLocalizations.language`), so a binding that passes it follows a change
// of language.
class StatusRecords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit StatusRecords(QObject *parent = nullptr);

    // [{ titleKey, title, rows: [{ id, labelKey, label, value, hasBar, fill, level,
    //    copyable, opensPage }] }], four cards in page order. `fill` (0 to 1) and `level`
    // ("good", "warning", "critical") are set only when `hasBar` is true.
    Q_INVOKABLE QVariantList cards(const QVariantMap &status, const QString &cameraImei,
                                   const QString &language) const;
    // { record } when the reply carries a status record, else { message }.
    Q_INVOKABLE QVariantMap readReply(const QVariantMap &reply, const QString &language) const;
    // "IMEI copied: 861234…".
    Q_INVOKABLE QString copyMessage(const QString &label, const QString &value,
                                    const QString &language) const;
    Q_INVOKABLE QString barLevel(double percent) const;
};
