#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Draws the object store's files: JPEG photos, H.264 MP4 videos and single
// frames of those videos, each a MediaScene picture with its title and
// caption written over it by GStreamer. Runs on any thread; one call, one
// pipeline.
class MediaGenerator {
public:
    enum class Kind { Photo, Video, Still };
    struct Recipe {
        Kind kind = Kind::Photo;
        int width = 640;
        int height = 360;
        int fps = 12;
        int frames = 36; // of a video; a still is one of them
        int frame = 0;   // the frame a still shows
        QString title;   // large, top left: the file's name
        QString caption; // in the bottom strip: time, camera, number
        quint32 scene = 0;
        bool night = false;
        bool png = false; // a still as PNG rather than JPEG

        // A name that changes whenever the picture would, for the file cache.
        QString key() const;
        QString extension() const;
        QByteArray contentType() const;
    };

    // Writes the file to `path`. False, with `error` set, when GStreamer fails.
    static bool generate(const Recipe &recipe, const QString &path, QString &error);
};
