#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One camera of the live grid: its name, its state, and when it connects again. The grid's
// controller asks the cloud for the stream (LiveGridController); the view's player reports
// what it shows.
//
//   Connecting  the cloud is asked for the stream, or the player opens it, until the first
//               picture (or a failure);
//   Playing     pictures arrive; `stale` while none has for `staleAfterMs` ("No picture for
//               3 s"), until the next one;
//   Waiting     the stream failed or ended: after the back-off the cloud is asked again.
//
// The back-off doubles from `backoffBaseMs` up to `backoffMaxMs` (1, 2, 4 ... 30 s) for each
// failure in a row, and starts again from the base once a picture has been shown. The delays
// used are kept, the last MaxSchedule of them, so a view that never comes back keeps trying
// at the longest delay without growing.
class LiveGridView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LiveGridController")
    Q_PROPERTY(QString imei READ imei CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool connecting READ isConnecting NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY stateChanged)
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY stateChanged)
    Q_PROPERTY(bool stale READ isStale NOTIFY staleChanged)
    // Why the last try failed, in the words to show; empty while none has.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // The wait before the next try, while waiting.
    Q_PROPERTY(int retryDelayMs READ retryDelayMs NOTIFY stateChanged)
    // The delays waited so far, oldest first (the last MaxSchedule).
    Q_PROPERTY(QVariantList backoffSchedule READ backoffSchedule NOTIFY stateChanged)
    // The streams asked of the cloud for this view.
    Q_PROPERTY(int starts READ starts NOTIFY stateChanged)
    // A snapshot of this view is being written.
    Q_PROPERTY(bool snapshotting READ isSnapshotting NOTIFY snapshottingChanged)
public:
    enum class State { Connecting, Playing, Waiting };
    Q_ENUM(State)

    static constexpr int MaxSchedule = 16;

    struct Timing {
        int backoffBaseMs = 1000;
        int backoffMaxMs = 30000;
        int staleAfterMs = 3000;
        int pictureDeadlineMs = 20000;
    };

    LiveGridView(const QString &imei, const QString &name, const Timing &timing,
                 QObject *parent = nullptr);

    QString imei() const { return m_imei; }
    QString name() const { return m_name; }
    State state() const { return m_state; }
    bool isConnecting() const { return m_state == State::Connecting; }
    bool isPlaying() const { return m_state == State::Playing; }
    bool isWaiting() const { return m_state == State::Waiting; }
    bool isStale() const { return m_stale; }
    QString errorText() const { return m_errorText; }
    int retryDelayMs() const { return m_retryDelayMs; }
    QVariantList backoffSchedule() const;
    QList<int> delays() const { return m_delays; }
    int starts() const { return m_starts; }
    bool isSnapshotting() const { return m_snapshotting; }
    void setSnapshotting(bool snapshotting);

    // The player's video width changed: the first width above 0 of an opening is its first
    // picture.
    Q_INVOKABLE void videoWidthReported(int width);
    // A picture was shown (the player's position moved).
    Q_INVOKABLE void frameReported();
    // The player could not open the stream, or it broke off.
    Q_INVOKABLE void playbackFailed(const QString &message);
    // The stream ended.
    Q_INVOKABLE void playbackEnded();

    // For the controller: a try begins (the cloud is asked), the stream's address arrived,
    // the try failed, the page went.
    void beginTry();
    void streamReady(const QUrl &url, const QVariantMap &options);
    void fail(const QString &message);
    void stop();

Q_SIGNALS:
    void stateChanged();
    void staleChanged();
    void errorTextChanged();
    void snapshottingChanged();
    // Open `url` with `options` in this view's player now.
    void openRequested(const QUrl &url, const QVariantMap &options);
    // Stop this view's player: its stream failed or gave no picture.
    void stopRequested();
    // The back-off is over: the controller asks the cloud again.
    void retryDue();

private:
    void setState(State state);
    void setStale(bool stale);
    void setErrorText(const QString &text);

    QString m_imei;
    QString m_name;
    Timing m_timing;
    State m_state = State::Connecting;
    bool m_stale = false;
    bool m_opened = false;
    bool m_pictured = false;
    bool m_stopped = false;
    bool m_snapshotting = false;
    QString m_errorText;
    int m_failuresInRow = 0;
    int m_retryDelayMs = 0;
    int m_starts = 0;
    QList<int> m_delays;
    QTimer m_retry;
    QTimer m_staleTimer;
    QTimer m_pictureDeadline;
};
