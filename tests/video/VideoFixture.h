#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The short video the Qt Quick tests of the player play, made with GStreamer
// once at start; QML reads it as `VideoFixture.video` (import ZerozizTest.Video),
// an empty URL when it could not be made.
class VideoFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl video READ video CONSTANT)

public:
    static VideoFixture *instance();
    static VideoFixture *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    QUrl video() const { return m_video; }
    // Makes the video; call before the first QML engine.
    void make();

private:
    explicit VideoFixture(QObject *parent);

    QTemporaryDir m_dir;
    QUrl m_video;
};
