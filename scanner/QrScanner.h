#pragma once

#include "QrDecoder.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

// Looks for a QR code with text in the frames of a video sink (the camera picture) and in
// picture files, and reports the first text it finds, once. Every picture is decoded on a
// worker thread: a frame that arrives while one is being decoded is dropped, so the camera
// never waits and the user-interface thread never blocks.
//
//   QrScanner {
//       videoSink: videoOutput.videoSink
//       onCodeFound: text => ...
//       onPictureFailed: problem => ...
//   }
class QrScanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Where the camera frames come from; none means no camera scanning.
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    // Camera frames are decoded only while active (initially true); picture files always.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    // A picture file is being decoded; another one is refused meanwhile.
    Q_PROPERTY(bool readingPicture READ isReadingPicture NOTIFY readingPictureChanged)
    // True once a code has been reported; from then on nothing more is looked at.
    Q_PROPERTY(bool finished READ isFinished NOTIFY finishedChanged)
    // Name patterns of the picture files Qt can read here, for a file dialog's filter:
    // "*.bmp *.BMP ... *.png *.PNG ...".
    Q_PROPERTY(QString pictureFilePatterns READ pictureFilePatterns CONSTANT)
    // Where a file dialog for pictures starts: the user's pictures folder, else the downloads
    // folder, else home, whichever exists first.
    Q_PROPERTY(QUrl pictureFolder READ pictureFolder CONSTANT)

public:
    // Why a picture file gave no text.
    enum PictureProblem {
        // The file is missing, unreadable, or no picture in a format Qt reads.
        PictureUnreadable,
        // The picture holds no QR code that could be decoded.
        PictureWithoutCode,
        // The picture's codes carry no text.
        CodeWithoutText,
    };
    Q_ENUM(PictureProblem)

    explicit QrScanner(QObject *parent = nullptr);
    ~QrScanner() override;

    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isReadingPicture() const { return m_readingPicture; }
    bool isFinished() const { return m_finished; }
    static QString pictureFilePatterns();
    static QUrl pictureFolder();

    // Decodes a picture file (a file: URL or a local path) on a worker thread; the outcome
    // is codeFound or pictureFailed. Ignored while another picture is being read or once a
    // code was reported.
    Q_INVOKABLE void readPicture(const QUrl &file);

Q_SIGNALS:
    void videoSinkChanged();
    void activeChanged();
    void readingPictureChanged();
    void finishedChanged();
    // The text of the first code with text, whole and unchanged; emitted at most once.
    void codeFound(const QString &text);
    void pictureFailed(QrScanner::PictureProblem problem);

private:
    void takeFrame(const QVideoFrame &frame);
    void frameDecoded();
    void pictureDecoded();
    void finish(const QString &text);

    QPointer<QVideoSink> m_sink;
    QMetaObject::Connection m_sinkConnection;
    bool m_active = true;
    bool m_decodingFrame = false;
    bool m_readingPicture = false;
    bool m_finished = false;
    QFutureWatcher<QrDecoder::Result> m_frameWatcher;
    QFutureWatcher<QrDecoder::Result> m_pictureWatcher;
};
