#pragma once

#include "ApiRequest.h"
#include "CloudModel.h"
#include "HttpReply.h"

#include <QString>

#include <optional>

// The control endpoints that set up a scenario in the model: the options
// (delays of the simulated cameras, reply forms) and a camera's records,
// online state and refusals, which tests read and change directly, and captures that
// arrive as a camera uploads them.
class ScenarioControl {
public:
    // The reply for the control path `path` (without "/__emulator/"), or
    // nullopt when it is not one of these endpoints.
    static std::optional<HttpReply> handle(CloudModel &model, const QString &path,
                                           const ApiRequest &request);

private:
    static HttpReply options(CloudModel &model, const ApiRequest &request);
    static HttpReply device(CloudModel &model, const QString &imei, const ApiRequest &request);
    // POST {"count": N, "kind": "photo"|"video"}: N captures taken now join the camera's media.
    static HttpReply captures(CloudModel &model, const QString &imei, const ApiRequest &request);
};
