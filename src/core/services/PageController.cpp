#include "PageController.h"

#include "base/AsyncResult.h"
#include "services/ApiCall.h"
#include "services/ApiService.h"

PageController::PageController(QObject *parent) : QObject(parent), m_api(new ApiService(this))
{}

PageController::~PageController()
{
    leave();
}

void PageController::leave()
{
    if (m_left)
        return;
    m_left = true;
    leaving();
    // The calls are its children: they and their replies go with it. A reply's own handler
    // may be what left the page (it closed it), so the call that is settling must outlive
    // its signal: the client goes once control is back in the event loop, and until then
    // nothing of it reaches the page (follow() looks at m_left first).
    m_api->setParent(nullptr);
    m_api->deleteLater();
    m_api = nullptr;
}

void PageController::follow(ApiCall *call, std::function<void(const QVariantMap &)> done,
                            std::function<void(const QString &)> failed)
{
    follow(static_cast<AsyncResult *>(call),
           done ? [done](const QVariant &value) { done(value.toMap()); }
                : std::function<void(const QVariant &)>(),
           std::move(failed));
}

void PageController::follow(AsyncResult *result, std::function<void(const QVariant &)> done,
                            std::function<void(const QString &)> failed)
{
    if (!result)
        return;
    // This object is the connection's context: a result that outlives the page (a provider's
    // task) finds no receiver once the controller is gone, and none while it is left.
    connect(result, &AsyncResult::settled, this,
            [this, result, done = std::move(done), failed = std::move(failed)] {
                if (m_left)
                    return;
                if (result->hasFailed()) {
                    if (failed)
                        failed(result->errorString());
                } else if (done) {
                    done(result->value());
                }
            });
}

void PageController::say(const QString &text, const QString &kind, int durationMs)
{
    if (!m_left)
        Q_EMIT message(text, kind, durationMs);
}

void PageController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
