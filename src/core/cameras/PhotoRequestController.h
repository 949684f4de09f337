#pragma once

#include "services/PageController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The camera card's Request Photo: asks the camera to take a photo now and tells the user,
// for two seconds, how that went. It belongs to the home layout, not to the card, so the
// answer still shows after the card has closed, and shows nothing once the home layout has
// gone (or left).
class PhotoRequestController : public PageController {
    Q_OBJECT
    QML_ELEMENT
public:
    // How long each of its messages stays.
    static constexpr int MessageMs = 2000;

    explicit PhotoRequestController(QObject *parent = nullptr);

    // Sends the request for the camera `imei` (its `bindImei`). Requests may overlap; each
    // tells its own outcome.
    Q_INVOKABLE void request(const QString &imei);
};
