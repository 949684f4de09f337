#pragma once

#include "ScreenTestCase.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <functional>

class MediaListModel;
class QQuickItem;

// What the gallery and preview window tests share: the camera's own records as the cloud
// lists them, the gallery opened as the camera card opens it, tiles found and pressed, the
// snack messages that were shown, and the media folders (the temporary folder, Pictures and
// Videos) inside the test's own folder.
//
// The emulator's busiest camera has a series of 210 records: record 3000 + n is file n,
// captured in ascending order, a video (MOV_nnnn.MP4) when n is a multiple of 7 and with an
// HD copy when n is a multiple of 3; the cloud lists them newest first.
class MediaScreenTestCase : public ScreenTestCase {
    Q_OBJECT
public:
    static const QString BusyCamera;  // 210 records over ten days
    static const QString ShortCamera; // 35 records: one page
    static const QString OddCamera;   // records without captureTime, filePath ...
    static const QString EmptyCamera; // no media, no location

protected:
    // Once, after the base set-up.
    bool setUpMedia();
    // Before each case: no local media, no files of earlier cases.
    void resetMedia();

    // The camera's records, newest first, as the gallery receives them.
    QList<QVariantMap> cloudRecords(const QString &imei);
    // Record 3000 + n of the busy camera.
    static int busyId(int n) { return 3000 + n; }
    QVariantMap busyRecord(int n);
    // The path part of a record's file address ("/files/media/...").
    static QString filePathOf(const QVariantMap &record, const char *field = "filePath");

    // Signs in, shows the window (with the camera list loaded) and opens the camera's
    // gallery with its name; the gallery page, or null.
    QQuickItem *openGallery(const QString &imei, const QString &name);
    // Pushes the preview straight away, as a gallery tab does.
    QQuickItem *openPreview(const QVariantList &records, int index, const QString &imei,
                            bool local = false, const QVariant &location = {});
    bool signInAndShow();

    QQuickItem *gallery() const;
    MediaListModel *cloudModel() const;
    MediaListModel *localModel() const;
    // The tile of record `id` on the page shown, scrolled into view; null when absent.
    QQuickItem *tile(const QString &id);
    QQuickItem *tile(int id) { return tile(QString::number(id)); }
    bool longPress(QQuickItem *item);
    // Pulls the grid down by `distance` and lets go.
    bool pull(QQuickItem *grid, qreal distance);
    bool switchTab(int index);

    // Every snack message shown since the last clearShown(), in order.
    QStringList shown() const { return m_shown; }
    void clearShown() { m_shown.clear(); }
    // Waits until `text` has been shown, moving messages on screen on so the queue does not
    // wait their time out.
    bool waitForSnack(const QString &text, int timeoutMs = 15000);

    // Presses the yes or no button of the confirmation dialog once it is open.
    bool answerDialog(bool yes);
    // Waits until the confirmation dialog has gone, so that clicks and keys reach the page.
    bool waitForDialogClosed();
    // With ZZ_SCREENSHOT_DIR set, saves the window there as `name`.png once the pictures in
    // view have arrived and the transitions have ended.
    void shoot(const QString &name);
    // Runs `takeShots` in the light and dark themes, in English and Chinese, each time on a
    // fresh start (signed out, the emulator reset), with the suffix of its screenshots'
    // names ("-dark-zh"); it stops at the first failing check.
    void inEveryLook(const std::function<void(const QString &suffix, bool dark)> &takeShots);

    QString picturesFolder() const;
    QString videosFolder() const;
    static QStringList filesIn(const QString &folder);

    QTemporaryDir m_media;

private:
    QStringList m_shown;
    bool m_snackOnScreen = false;
    QString m_snackText;
};
