#include "MpvLibrary.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>
#include <mpv/client.h>
#include <mpv/render.h>

Q_DECLARE_LOGGING_CATEGORY(lcVideo)

namespace {

struct Opened {
    QLibrary library;
    bool loaded = false;
    QString failure;
};

Opened &opened()
{
    // Opened once; never unloaded, as mpv's threads may outlive any one player.
    static Opened *library = [] {
        auto *result = new Opened;
        // The names the build found the library under (video/CMakeLists.txt), in the order
        // to try them.
        const QStringList names =
            QString::fromUtf8(ZZ_MPV_LIBRARY_NAMES).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QStringList problems;
        for (const QString &name : names) {
            result->library.setFileName(name);
            if (result->library.load()) {
                result->loaded = true;
                break;
            }
            problems.append(result->library.errorString());
        }
        if (!result->loaded) {
            result->failure = problems.join(QStringLiteral("; "));
            qCWarning(lcVideo) << "libmpv could not be opened:" << result->failure;
        }
        return result;
    }();
    return *library;
}

// The library's function `name`, looked up once; null when the library is not there.
template <typename Function> Function *resolved(const char *name)
{
    Opened &library = opened();
    if (!library.loaded)
        return nullptr;
    auto *function = reinterpret_cast<Function *>(library.library.resolve(name));
    if (!function)
        qCWarning(lcVideo) << "libmpv has no" << name;
    return function;
}

} // namespace

bool MpvLibrary::load()
{
    return opened().loaded;
}

QString MpvLibrary::failure()
{
    return opened().failure;
}

// Each forwarder looks its function up on its first call. Without the library, a function
// that makes something returns null or an error, and one that frees or sets does nothing:
// no handle can exist then.
#define ZZ_MPV_FORWARD(result, name, fallback, parameters, arguments)                       \
    extern "C" result name parameters                                                       \
    {                                                                                      \
        static auto *const function = resolved<decltype(::name)>(#name);                   \
        if (!function)                                                                      \
            return fallback;                                                                \
        return function arguments;                                                          \
    }

ZZ_MPV_FORWARD(mpv_handle *, mpv_create, nullptr, (void), ())
ZZ_MPV_FORWARD(int, mpv_initialize, MPV_ERROR_UNINITIALIZED, (mpv_handle * ctx), (ctx))
ZZ_MPV_FORWARD(void, mpv_terminate_destroy, void(), (mpv_handle * ctx), (ctx))
ZZ_MPV_FORWARD(const char *, mpv_error_string, "libmpv is not available", (int error), (error))
ZZ_MPV_FORWARD(void, mpv_free, void(), (void *data), (data))
ZZ_MPV_FORWARD(void, mpv_free_node_contents, void(), (mpv_node * node), (node))
ZZ_MPV_FORWARD(int, mpv_set_option_string, MPV_ERROR_UNINITIALIZED,
               (mpv_handle * ctx, const char *name, const char *data), (ctx, name, data))
ZZ_MPV_FORWARD(int, mpv_command, MPV_ERROR_UNINITIALIZED, (mpv_handle * ctx, const char **args),
               (ctx, args))
ZZ_MPV_FORWARD(int, mpv_command_ret, MPV_ERROR_UNINITIALIZED,
               (mpv_handle * ctx, const char **args, mpv_node *result), (ctx, args, result))
ZZ_MPV_FORWARD(int, mpv_command_async, MPV_ERROR_UNINITIALIZED,
               (mpv_handle * ctx, uint64_t reply_userdata, const char **args),
               (ctx, reply_userdata, args))
ZZ_MPV_FORWARD(int, mpv_set_property_string, MPV_ERROR_UNINITIALIZED,
               (mpv_handle * ctx, const char *name, const char *data), (ctx, name, data))
ZZ_MPV_FORWARD(int, mpv_set_property_async, MPV_ERROR_UNINITIALIZED,
               (mpv_handle * ctx, uint64_t reply_userdata, const char *name, mpv_format format,
                void *data),
               (ctx, reply_userdata, name, format, data))
ZZ_MPV_FORWARD(char *, mpv_get_property_string, nullptr, (mpv_handle * ctx, const char *name),
               (ctx, name))
ZZ_MPV_FORWARD(int, mpv_observe_property, MPV_ERROR_UNINITIALIZED,
               (mpv_handle * mpv, uint64_t reply_userdata, const char *name, mpv_format format),
               (mpv, reply_userdata, name, format))
ZZ_MPV_FORWARD(int, mpv_request_log_messages, MPV_ERROR_UNINITIALIZED,
               (mpv_handle * ctx, const char *min_level), (ctx, min_level))
ZZ_MPV_FORWARD(mpv_event *, mpv_wait_event, nullptr, (mpv_handle * ctx, double timeout),
               (ctx, timeout))
ZZ_MPV_FORWARD(void, mpv_set_wakeup_callback, void(),
               (mpv_handle * ctx, void (*cb)(void *d), void *d), (ctx, cb, d))
ZZ_MPV_FORWARD(int, mpv_render_context_create, MPV_ERROR_UNINITIALIZED,
               (mpv_render_context * *res, mpv_handle *mpv, mpv_render_param *params),
               (res, mpv, params))
ZZ_MPV_FORWARD(void, mpv_render_context_set_update_callback, void(),
               (mpv_render_context * ctx, mpv_render_update_fn callback, void *callback_ctx),
               (ctx, callback, callback_ctx))
ZZ_MPV_FORWARD(uint64_t, mpv_render_context_update, 0, (mpv_render_context * ctx), (ctx))
ZZ_MPV_FORWARD(int, mpv_render_context_render, MPV_ERROR_UNINITIALIZED,
               (mpv_render_context * ctx, mpv_render_param *params), (ctx, params))
ZZ_MPV_FORWARD(void, mpv_render_context_free, void(), (mpv_render_context * ctx), (ctx))

#undef ZZ_MPV_FORWARD
