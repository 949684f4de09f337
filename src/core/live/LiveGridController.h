#pragma once

#include "LiveGridView.h"
#include "services/PageController.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ApiCall;
class ApiService;

// The work of the page that shows several cameras live at once: a grid of 2, 4 or 9 views,
// each a camera's stream with the single live view's player configuration and options
// (LiveStream), its own state, its own reconnecting (LiveGridView), its snapshots, and one
// large view at a time on request.
//
// The streams are asked through a client of the controller's own, as the single live view
// does: when the page goes, every camera of the grid is told to stop once (a start still on
// its way is waited for first, so that the stop cannot overtake it), and nothing of the page
// reacts any more. A view whose stream fails or ends asks the cloud again (a new
// `liveCamera` call) after its back-off, while the others play on.
class LiveGridController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // The cameras to show, camera records as the camera list has them; those beyond the
    // grid's size, without an IMEI or without live view are left out. Set before start().
    Q_PROPERTY(QVariantList cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    // 2, 4 or 9 views.
    Q_PROPERTY(int gridSize READ gridSize WRITE setGridSize NOTIFY gridSizeChanged)
    Q_PROPERTY(QQmlListProperty<LiveGridView> views READ views NOTIFY viewsChanged)
    Q_PROPERTY(int viewCount READ viewCount NOTIFY viewsChanged)
    // The view shown large, -1 for the grid.
    Q_PROPERTY(int largeIndex READ largeIndex NOTIFY largeIndexChanged)
    Q_PROPERTY(int backoffBaseMs READ backoffBaseMs WRITE setBackoffBaseMs NOTIFY timingChanged)
    Q_PROPERTY(int backoffMaxMs READ backoffMaxMs WRITE setBackoffMaxMs NOTIFY timingChanged)
    Q_PROPERTY(int staleAfterMs READ staleAfterMs WRITE setStaleAfterMs NOTIFY timingChanged)
    Q_PROPERTY(int pictureDeadlineMs READ pictureDeadlineMs WRITE setPictureDeadlineMs NOTIFY
                   timingChanged)
    Q_PROPERTY(QString snapshotFolder READ snapshotFolder WRITE setSnapshotFolder NOTIFY
                   snapshotFolderChanged)

    // The players' configuration: the single live view's.
    Q_PROPERTY(QString playerTitle READ playerTitle CONSTANT)
    Q_PROPERTY(QString playerLogLevel READ playerLogLevel CONSTANT)
    Q_PROPERTY(int playerBufferSize READ playerBufferSize CONSTANT)
    Q_PROPERTY(QStringList allowedProtocols READ allowedProtocols CONSTANT)
public:
    static constexpr int SnapshotSavedMs = 4000;

    explicit LiveGridController(QObject *parent = nullptr);
    ~LiveGridController() override;

    QVariantList cameras() const { return m_cameras; }
    void setCameras(const QVariantList &cameras);
    int gridSize() const { return m_gridSize; }
    void setGridSize(int size);
    QQmlListProperty<LiveGridView> views();
    int viewCount() const { return int(m_views.size()); }
    LiveGridView *view(int index) const { return m_views.value(index); }
    int largeIndex() const { return m_largeIndex; }
    int backoffBaseMs() const { return m_timing.backoffBaseMs; }
    void setBackoffBaseMs(int ms);
    int backoffMaxMs() const { return m_timing.backoffMaxMs; }
    void setBackoffMaxMs(int ms);
    int staleAfterMs() const { return m_timing.staleAfterMs; }
    void setStaleAfterMs(int ms);
    int pictureDeadlineMs() const { return m_timing.pictureDeadlineMs; }
    void setPictureDeadlineMs(int ms);
    QString snapshotFolder() const { return m_snapshotFolder; }
    void setSnapshotFolder(const QString &folder);

    QString playerTitle() const;
    QString playerLogLevel() const;
    int playerBufferSize() const;
    QStringList allowedProtocols() const;

    // The size that fits `count` cameras: 2, 4 or 9.
    Q_INVOKABLE static int sizeFor(int count);
    // The cameras among `cameras` that can be watched live.
    Q_INVOKABLE static QVariantList liveCameras(const QVariantList &cameras);

    // The page has opened: every view asks for its stream.
    Q_INVOKABLE void start();
    // Shows the view large, or the grid again when it is large already (or -1).
    Q_INVOKABLE void toggleLarge(int index);

    // A view's snapshot, as the single live view takes it: the file to write, or empty
    // after a failure (told as a message).
    Q_INVOKABLE QString beginSnapshot(int index);
    Q_INVOKABLE void finishSnapshot(int index, const QString &path);
    Q_INVOKABLE void snapshotNotTaken(int index, bool noFrame, const QString &reason);

Q_SIGNALS:
    void camerasChanged();
    void gridSizeChanged();
    void viewsChanged();
    void largeIndexChanged();
    void timingChanged();
    void snapshotFolderChanged();

protected:
    void leaving() override;

private:
    void rebuild();
    void ask(LiveGridView *view);
    void answered(LiveGridView *view, const QVariantMap &reply);
    void snapshotFailed(LiveGridView *view, const QString &reason);

    QVariantList m_cameras;
    int m_gridSize = 4;
    QList<LiveGridView *> m_views;
    int m_largeIndex = -1;
    LiveGridView::Timing m_timing;
    QString m_snapshotFolder;
    bool m_started = false;
    // The streams' own client, which outlives the page for the stop calls.
    ApiService *m_stream;
    QHash<QString, QPointer<ApiCall>> m_startCalls;
};
