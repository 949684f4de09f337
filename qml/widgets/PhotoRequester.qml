import QtQuick
import Zeroziz

// Asks a camera to take a photo now and tells the user, for 2 seconds, how that
// went. Each request has a cloud client of its own, a child of this object, so
// a result still shows after the camera card that asked has closed, but goes
// nowhere once the owner (the home layout) has closed.
Item {
    id: requester

    readonly property int messageMs: 2000

    function request(imei: string) {
        const service = serviceComponent.createObject(requester) as ApiService
        service.takePhoto(imei).then(reply => {
            service.destroy()
            const text = ReplyEnvelope.isSuccess(reply)
                ? AppLocalizations.photoRequestSent
                : ReplyEnvelope.message(reply, AppLocalizations.requestFailed(""))
            SnackQueue.show(text, "default", requester.messageMs)
        }, error => {
            service.destroy()
            SnackQueue.show(AppLocalizations.error + ": " + error, "default", requester.messageMs)
        })
    }

    Component {
        id: serviceComponent
        ApiService {}
    }
}
