#pragma once

#include <QImage>
#include <QString>
#include <QVideoFrame>
#include <QVideoFrameFormat>

// Pictures of QR codes for the tests, made with zxing-cpp's writer: a clean code, two codes on
// one sheet, a code as a phone photographs it, and camera frames of a picture in the pixel
// formats cameras deliver.
class QrPictures {
public:
    // Black modules of `moduleSize` pixels on white, with the standard four-module quiet zone.
    static QImage code(const QString &text, int moduleSize = 6);
    // The same with the light modules and the quiet zone transparent.
    static QImage codeOnTransparent(const QString &text, int moduleSize = 6);
    // Two pictures side by side on a white sheet, `left` first.
    static QImage sideBySide(const QImage &left, const QImage &right);
    // A grey, noisy, unevenly lit desk of `size` with `picture` on it small, turned by
    // `degrees`, slightly sheared and blurred, and the whole saved as a middling JPEG.
    static QImage photo(const QImage &picture, QSize size, qreal degrees);
    // The desk alone.
    static QImage photoWithoutCode(QSize size);
    // `picture` as a camera frame in `format`, written the way a camera lays the format out.
    static QVideoFrame frame(const QImage &picture, QVideoFrameFormat::PixelFormat format);

    // Picture files that give no text, written into `folder`: one that only starts like a
    // PNG, the desk without a code, and a code whose one segment is empty.
    struct FilesWithoutText {
        QString unreadable;
        QString withoutCode;
        QString codeWithoutText;
    };
    static FilesWithoutText writeFilesWithoutText(const QString &folder);
};
