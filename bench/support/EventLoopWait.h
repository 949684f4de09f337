#pragma once

#include <functional>

// Waiting in a benchmark with the event loop running.
namespace EventLoopWait {

// Until `done` (checked between events) or `timeoutMs`; whether it was done.
bool until(const std::function<bool()> &done, int timeoutMs);
// For `ms`.
void pause(int ms);

} // namespace EventLoopWait
