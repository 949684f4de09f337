#include "VideoFixture.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QProcess>

VideoFixture::VideoFixture(QObject *parent) : QObject(parent)
{}

VideoFixture *VideoFixture::instance()
{
    // Parented to the application, so the folder with the video goes with it.
    static QPointer<VideoFixture> current;
    if (!current)
        current = new VideoFixture(QCoreApplication::instance());
    return current;
}

VideoFixture *VideoFixture::create(QQmlEngine *, QJSEngine *)
{
    VideoFixture *fixture = instance();
    QJSEngine::setObjectOwnership(fixture, QJSEngine::CppOwnership);
    return fixture;
}

void VideoFixture::make()
{
    if (!m_dir.isValid())
        return;
    const QString path = m_dir.filePath(QStringLiteral("bars.mp4"));
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              {"-q", "videotestsrc", "num-buffers=40", "pattern=smpte", "!",
               "video/x-raw,width=320,height=240,framerate=25/1", "!", "x264enc", "!", "mp4mux",
               "faststart=true", "!", "filesink", "location=" + path});
    if (gst.waitForFinished(60000) && gst.exitStatus() == QProcess::NormalExit &&
        gst.exitCode() == 0)
        m_video = QUrl::fromLocalFile(path);
    else
        qWarning("gst-launch-1.0 made no test video: %s", gst.readAllStandardError().constData());
}
