#include "PhotoRequestController.h"

#include "l10n/AppLocalizations.h"
#include "providers/CameraProvider.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

PhotoRequestController::PhotoRequestController(QObject *parent) : PageController(parent)
{}

void PhotoRequestController::request(const QString &imei)
{
    if (!api())
        return;
    const QString kind = QString::fromLatin1(Default);
    // The list shown is an offline copy: the request would only fail late.
    if (const CameraProvider *cameras = CameraProvider::instance(); cameras && cameras->isOffline()) {
        say(AppLocalizations::instance()->text(QStringLiteral("needsConnection")),
            QString::fromLatin1(Error), MessageMs);
        return;
    }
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
