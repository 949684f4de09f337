#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ApiCall;
class ApiService;
class AsyncResult;

// What every page's controller shares: the page's own cloud client, whose calls and their
// late replies go with the page, and the one rule for whatever arrives after the page was
// left: nothing happens. A page calls leave() as it goes (or is destroyed, which does the
// same); from then on no handler given to follow() runs, no message is emitted and the
// page's client is gone, so nothing can touch the page that is no longer there.
//
// A subclass is the page's QML_ELEMENT: it holds the page's state (the working copy, busy,
// which message to show), sends its requests through api(), reads the reply codes, and
// tells the user through say(), which the page turns into a snack message:
//
//     SomePageController {
//         id: controller
//         onMessage: (text, kind, durationMs) => SnackQueue.show(text, kind, durationMs)
//     }
class PageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the page controllers")
    // A request of the page is under way (the subclass says which ones count).
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
public:
    // Snack-message kinds, as SnackQueue names them.
    static constexpr const char *Default = "default";
    static constexpr const char *Success = "success";
    static constexpr const char *Error = "error";

    ~PageController() override;

    bool isBusy() const { return m_busy; }
    bool isOpen() const { return !m_left; }

    // The page is going: calls under way are abandoned and nothing of theirs will show.
    // Once is enough; later calls do nothing.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void busyChanged();
    // Tell the user `text`: a snack message of `kind` for `durationMs` (0: the default).
    void message(const QString &text, const QString &kind, int durationMs);

protected:
    explicit PageController(QObject *parent);

    // The page's cloud client; null once the page was left.
    ApiService *api() const { return m_api; }

    // `done` with the reply, or `failed` with the error text, once `call` settles, and
    // only while the page is open. A null call (none was sent, the page was left) runs
    // nothing.
    void follow(ApiCall *call, std::function<void(const QVariantMap &)> done,
                std::function<void(const QString &)> failed = {});
    // The same for any other result (a provider's task, a media call).
    void follow(AsyncResult *result, std::function<void(const QVariant &)> done,
                std::function<void(const QString &)> failed = {});

    // Emits message() while the page is open.
    void say(const QString &text, const QString &kind = QString::fromLatin1(Default),
             int durationMs = 0);
    void setBusy(bool busy);

    // Called once from leave(), before the client goes: a subclass stops its timers and
    // sends what must outlive the page (through a client of its own). A subclass that
    // overrides it calls leave() in its own destructor, where the override still runs.
    virtual void leaving() {}

private:
    ApiService *m_api;
    bool m_left = false;
    bool m_busy = false;
};
