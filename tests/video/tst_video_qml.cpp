// Qt Quick Test runner for the player as pages use it from QML, on a short
// video made with GStreamer at start.
#include "VideoRuntime.h"

#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)
Q_IMPORT_QML_PLUGIN(Zeroziz_VideoPlugin)

class VideoQmlSetup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        VideoRuntime::initialise();
        const QString path = m_dir.filePath(QStringLiteral("bars.mp4"));
        QProcess gst;
        gst.start(QStringLiteral("gst-launch-1.0"),
                  {"-q", "videotestsrc", "num-buffers=40", "pattern=smpte", "!",
                   "video/x-raw,width=320,height=240,framerate=25/1", "!", "x264enc", "!", "mp4mux",
                   "faststart=true", "!", "filesink", "location=" + path});
        if (gst.waitForFinished(60000) && gst.exitCode() == 0)
            m_video = QUrl::fromLocalFile(path);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Test plumbing only: the fixture the test made.
        engine->rootContext()->setContextProperty(QStringLiteral("videoFixture"), m_video);
    }

private:
    QTemporaryDir m_dir;
    QUrl m_video;
};

QUICK_TEST_MAIN_WITH_SETUP(video_qml, VideoQmlSetup)
#include "tst_video_qml.moc"
