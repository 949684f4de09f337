// Qt Quick Test runner for the widgets (qml/widgets) in qml/tst_*.qml.
#include "cameras/CameraView.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtQuickTest/quicktest.h>

// The cases build camera rows and cards from records written as they come from the cloud;
// QML cannot make a camera view of a JS object itself, so this hands them out
// (`TestCameras.view({ cameraName: "Ridge" })`).
class TestCameras : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE CameraView view(const QVariantMap &record) const { return CameraView(record); }
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *)
    {
        qmlRegisterSingletonType<TestCameras>("ZerozizTest", 1, 0, "TestCameras",
                                              [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                  return new TestCameras;
                                              });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(widgets, Setup)

#include "tst_widgets.moc"
