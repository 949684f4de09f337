#include "PhotoRequestController.h"

#include "l10n/AppLocalizations.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

PhotoRequestController::PhotoRequestController(QObject *parent) : PageController(parent)
{}

void PhotoRequestController::request(const QString &imei)
{
    if (!api())
        return;
    const QString kind = QString::fromLatin1(Default);
    follow(
        api()->takePhoto(imei),
        [this, kind](const QVariantMap &reply) {
            AppLocalizations *texts = AppLocalizations::instance();
            say(CloudReply::isSuccess(reply)
                    ? texts->text(QStringLiteral("photoRequestSent"))
                    : CloudReply::message(reply,
                                          StringCatalogue::value(texts->currentLanguage(),
                                                                 u"requestFailed", QString())),
                kind, MessageMs);
        },
        [this, kind](const QString &error) {
            say(AppLocalizations::instance()->text(QStringLiteral("error")) +
                    QStringLiteral(": ") + error,
                kind, MessageMs);
        });
}
