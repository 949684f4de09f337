// Qt Quick Test runner for the player as pages use it from QML (qml/tst_*.qml),
// on a short video made with GStreamer at start (VideoFixture).
#include "VideoFixture.h"
#include "video/VideoRuntime.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(ZerozizVideoPlugin)

class VideoQmlSetup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        VideoRuntime::initialise();
        VideoFixture::instance()->make();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(videoqml, VideoQmlSetup)
#include "tst_videoqml.moc"
