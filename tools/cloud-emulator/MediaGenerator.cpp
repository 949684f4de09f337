#include "MediaGenerator.h"

#include "MediaScene.h"

#include <QCryptographicHash>
#include <QImage>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <memory>

namespace {

// Part of every cache name: a change to the drawing makes new files.
constexpr int DrawingVersion = 1;
constexpr GstClockTime PipelineDeadline = 60 * GST_SECOND;

struct ElementDeleter {
    void operator()(GstElement *element) const
    {
        gst_element_set_state(element, GST_STATE_NULL);
        gst_object_unref(element);
    }
};
using Pipeline = std::unique_ptr<GstElement, ElementDeleter>;

struct ObjectDeleter {
    void operator()(gpointer object) const { gst_object_unref(object); }
};

QString errorText(GstMessage *message)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    const QString text = QString::fromUtf8(error ? error->message : "unknown error");
    g_clear_error(&error);
    g_free(debug);
    return text;
}

void setText(GstElement *pipeline, const char *name, const QString &text, const QString &font,
             const char *valign, int xpad, int ypad, bool shaded)
{
    std::unique_ptr<GstElement, ObjectDeleter> overlay(
        gst_bin_get_by_name(GST_BIN(pipeline), name));
    if (!overlay)
        return;
    // The overlay reads Pango markup; a camera's name is only ever text.
    gchar *escaped = g_markup_escape_text(text.toUtf8().constData(), -1);
    const QByteArray fontUtf8 = font.toUtf8();
    g_object_set(overlay.get(), "text", escaped, "font-desc", fontUtf8.constData(), NULL);
    g_free(escaped);
    gst_util_set_object_arg(G_OBJECT(overlay.get()), "valignment", valign);
    gst_util_set_object_arg(G_OBJECT(overlay.get()), "halignment", "left");
    g_object_set(overlay.get(), "xpad", xpad, "ypad", ypad, "shaded-background", gboolean(shaded),
                 "draw-shadow", gboolean(!shaded), NULL);
}

} // namespace

QString MediaGenerator::Recipe::key() const
{
    const QString canonical = QStringLiteral("%1|%2|%3x%4|%5|%6|%7|%8|%9")
                                  .arg(DrawingVersion)
                                  .arg(int(kind))
                                  .arg(width)
                                  .arg(height)
                                  .arg(fps)
                                  .arg(frames)
                                  .arg(frame)
                                  .arg(scene)
                                  .arg(night ? 1 : 0) +
                              QStringLiteral("|%1|%2|%3").arg(png ? 1 : 0).arg(title, caption);
    return QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

QString MediaGenerator::Recipe::extension() const
{
    if (kind == Kind::Video)
        return QStringLiteral("mp4");
    return png ? QStringLiteral("png") : QStringLiteral("jpg");
}

QByteArray MediaGenerator::Recipe::contentType() const
{
    if (kind == Kind::Video)
        return "video/mp4";
    return png ? "image/png" : "image/jpeg";
}

bool MediaGenerator::generate(const Recipe &recipe, const QString &path, QString &error)
{
    const bool video = recipe.kind == Kind::Video;
    const char *encoder =
        video ? "videoconvert ! video/x-raw,format=I420 ! "
                "x264enc speed-preset=ultrafast threads=1 key-int-max=%d ! "
                "video/x-h264,profile=constrained-baseline ! mp4mux faststart=true"
              : (recipe.png ? "videoconvert ! pngenc" : "videoconvert ! jpegenc quality=88");
    gchar *encoderText = g_strdup_printf(encoder, recipe.fps);
    gchar *description = g_strdup_printf(
        "appsrc name=src ! videoconvert ! textoverlay name=title ! textoverlay name=caption ! %s ! "
        "filesink name=sink",
        encoderText);
    GError *parseError = nullptr;
    Pipeline pipeline(gst_parse_launch(description, &parseError));
    g_free(description);
    g_free(encoderText);
    if (!pipeline || parseError) {
        error = QStringLiteral("cannot build the pipeline: %1")
                    .arg(QString::fromUtf8(parseError ? parseError->message : "unknown error"));
        g_clear_error(&parseError);
        return false;
    }

    // The overlay scales its text and margins with the picture's width, as
    // if every picture were 640 wide; sizes are given for that width.
    const int referenceHeight = qMax(1, 640 * recipe.height / recipe.width);
    const int strip = MediaScene::stripHeight(referenceHeight);
    const int captionSize = qMax(5, strip / 2);
    setText(pipeline.get(), "title", recipe.title,
            QStringLiteral("Sans Bold %1px").arg(qMax(6, referenceHeight / 11)), "top",
            referenceHeight / 30, referenceHeight / 30, true);
    setText(pipeline.get(), "caption", recipe.caption, QStringLiteral("Sans %1px").arg(captionSize),
            "bottom", referenceHeight / 40, (strip - captionSize) / 3, false);
    {
        std::unique_ptr<GstElement, ObjectDeleter> sink(
            gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
        g_object_set(sink.get(), "location", path.toLocal8Bit().constData(), NULL);
    }
    std::unique_ptr<GstElement, ObjectDeleter> source(
        gst_bin_get_by_name(GST_BIN(pipeline.get()), "src"));
    const qsizetype frameBytes = qsizetype(recipe.width) * recipe.height * 4;
    GstCaps *caps = gst_caps_new_simple(
        "video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, recipe.width, "height",
        G_TYPE_INT, recipe.height, "framerate", GST_TYPE_FRACTION, recipe.fps, 1, NULL);
    gst_app_src_set_caps(GST_APP_SRC(source.get()), caps);
    gst_caps_unref(caps);
    // Blocking with a small queue keeps at most a few frames in memory.
    g_object_set(source.get(), "format", GST_FORMAT_TIME, "block", TRUE, "max-bytes",
                 guint64(frameBytes * 3), NULL);

    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        error = QStringLiteral("the pipeline does not start");
        return false;
    }
    const int count = video ? qMax(1, recipe.frames) : 1;
    const GstClockTime frameDuration = gst_util_uint64_scale_int(GST_SECOND, 1, recipe.fps);
    for (int i = 0; i < count; ++i) {
        const int frame = video ? i : recipe.frame;
        const double progress = recipe.frames > 1 ? double(frame) / (recipe.frames - 1) : 0.0;
        const QImage image =
            MediaScene::render(recipe.scene, recipe.night, recipe.width, recipe.height, progress,
                               recipe.kind != Kind::Photo);
        GstBuffer *buffer = gst_buffer_new_memdup(image.constBits(), gsize(image.sizeInBytes()));
        GST_BUFFER_PTS(buffer) = GstClockTime(i) * frameDuration;
        GST_BUFFER_DURATION(buffer) = frameDuration;
        if (gst_app_src_push_buffer(GST_APP_SRC(source.get()), buffer) != GST_FLOW_OK)
            break; // the bus says why
    }
    gst_app_src_end_of_stream(GST_APP_SRC(source.get()));

    std::unique_ptr<GstBus, ObjectDeleter> bus(gst_element_get_bus(pipeline.get()));
    GstMessage *message = gst_bus_timed_pop_filtered(
        bus.get(), PipelineDeadline, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (!message) {
        error = QStringLiteral("the pipeline did not finish in time");
        return false;
    }
    const bool finished = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (!finished)
        error = errorText(message);
    gst_message_unref(message);
    return finished;
}
