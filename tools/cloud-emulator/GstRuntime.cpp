#include "GstRuntime.h"

#include <QStringList>

#include <gst/gst.h>

bool GstRuntime::initialize(QString &error)
{
    GError *initError = nullptr;
    if (!gst_init_check(nullptr, nullptr, &initError)) {
        error = QStringLiteral("GStreamer does not start: %1")
                    .arg(QString::fromUtf8(initError ? initError->message : "unknown error"));
        g_clear_error(&initError);
        return false;
    }
    // The package of each, as Debian names it, so that the message says what to install.
    static const char *const required[][2] = {
        {"appsrc", "gstreamer1.0-plugins-base"},
        {"videoconvert", "gstreamer1.0-plugins-base"},
        {"videotestsrc", "gstreamer1.0-plugins-base"},
        {"textoverlay", "gstreamer1.0-x"},
        {"jpegenc", "gstreamer1.0-plugins-good"},
        {"pngenc", "gstreamer1.0-plugins-good"},
        {"mp4mux", "gstreamer1.0-plugins-good"},
        {"rtph264pay", "gstreamer1.0-plugins-good"},
        {"x264enc", "gstreamer1.0-plugins-ugly"},
    };
    QStringList missing;
    for (const auto &[element, package] : required) {
        GstElementFactory *factory = gst_element_factory_find(element);
        if (!factory)
            missing.append(
                QStringLiteral("%1 (%2)").arg(QLatin1String(element), QLatin1String(package)));
        else
            gst_object_unref(factory);
    }
    if (!missing.isEmpty()) {
        error = QStringLiteral("GStreamer elements are missing: %1; scripts/install-deps.sh "
                               "installs them")
                    .arg(missing.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}
