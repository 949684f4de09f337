#include "StatusRecords.h"

#include "StatusRecord.h"
#include "l10n/AppLocalizations.h"

StatusRecords::StatusRecords(QObject *parent) : QObject(parent)
{}

QVariantList StatusRecords::cards(const QVariantMap &status, const QString &cameraImei,
                                  const QString &language) const
{
    QVariantList cards;
    for (const StatusRecord::Card &card :
         StatusRecord::cards(status, cameraImei, AppLocalizations::languageFor(language))) {
        QVariantList rows;
        for (const StatusRecord::Row &row : card.rows) {
            QVariantMap map{{QStringLiteral("id"), row.id},
                            {QStringLiteral("labelKey"), row.labelKey},
                            {QStringLiteral("label"), row.label},
                            {QStringLiteral("value"), row.value},
                            {QStringLiteral("hasBar"), row.bar.has_value()},
                            {QStringLiteral("copyable"), row.copyable},
                            {QStringLiteral("opensPage"), row.opensPage}};
            if (row.bar) {
                map.insert(QStringLiteral("fill"), row.bar->fill);
                map.insert(QStringLiteral("level"), row.bar->level);
            }
            rows.append(map);
        }
        cards.append(QVariantMap{{QStringLiteral("titleKey"), card.titleKey},
                                 {QStringLiteral("title"), card.title},
                                 {QStringLiteral("rows"), rows}});
    }
    return cards;
}

QVariantMap StatusRecords::readReply(const QVariantMap &reply, const QString &language) const
{
    const StatusRecord::Load load =
        StatusRecord::read(reply, AppLocalizations::languageFor(language));
    if (load.record)
        return {{QStringLiteral("record"), *load.record}};
    return {{QStringLiteral("message"), load.message}};
}

QString StatusRecords::copyMessage(const QString &label, const QString &value,
                                   const QString &language) const
{
    return StatusRecord::copyMessage(label, value, AppLocalizations::languageFor(language));
}

QString StatusRecords::barLevel(double percent) const
{
    return StatusRecord::barLevel(percent);
}
