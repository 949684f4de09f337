#pragma once

#include "ReviewStore.h"
#include "gallery/MediaView.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// The signed-in account's review marks, for every screen: which items the user has seen,
// which are starred, each camera's unseen count. It keeps them in a ReviewStore (SQLite in the
// user's data folder) and a copy of each camera's marks in memory, read when first asked for
// and again on reload().
//
// The account is the cloud's scheme and host with the user's id: the marks of one user stay
// apart from those of another, and from another service's. (The port is left out: the
// emulator of the demo listens on a new one every run.)
//
// When the store cannot be used (a folder that cannot be written, a full disk) `available` is
// off and `problem` tells the user why in their language; every operation then does nothing,
// and the screens carry on without seen and favourite marks. An item without `id` can be
// neither seen nor starred.
class ReviewBook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ isAvailable NOTIFY availableChanged)
    // Why the marks are unavailable, in the user's language; empty while they are.
    Q_PROPERTY(QString problem READ problem NOTIFY availableChanged)
    // The file was damaged and a fresh one was started: this tells the user where the old one
    // went, in their language; empty otherwise.
    Q_PROPERTY(QString recoveryNotice READ recoveryNotice NOTIFY availableChanged)
    // Changes with every mark, anywhere: a binding that reads it follows the marks.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // How long an item must be shown in the preview to count as seen.
    Q_PROPERTY(int seenDelayMs READ seenDelayMs WRITE setSeenDelayMs NOTIFY seenDelayMsChanged)
public:
    static constexpr int DefaultSeenDelayMs = 1000;
    static constexpr const char *FileName = "review.sqlite";

    // No default argument: QML must take the root's instance through create(). `path` empty:
    // the file in the user's data folder.
    explicit ReviewBook(QObject *parent, const QString &path = QString());
    ~ReviewBook() override;

    static ReviewBook *create(QQmlEngine *, QJSEngine *);
    static void setInstance(ReviewBook *instance);
    static ReviewBook *instance();

    // "https://host#userId": the key of the signed-in user's marks; empty when nobody is.
    static QString accountKey(const QString &apiBaseUrl, const QVariantMap &userInfo);
    // The capture time as the store keeps it: the wall-clock time as written, in a form
    // that sorts as text; empty when it has none or it does not parse.
    static QString captureKey(const QVariantMap &record);

    QString account() const { return m_account; }
    void setAccount(const QString &account);

    bool isAvailable() const;
    QString problem() const;
    QString recoveryNotice() const;
    // The recovery notice the first time it is asked for, then "": the user hears it once.
    QString takeRecoveryNotice();
    int revision() const { return m_revision; }
    int seenDelayMs() const { return m_seenDelayMs; }
    void setSeenDelayMs(int ms);
    ReviewStore &store() { return m_store; }

    bool isSeen(const QString &imei, const QVariantMap &record);
    bool isFavourite(const QString &imei, const QVariantMap &record);
    // False when nothing was written: no id, no account, the store unavailable.
    bool setFavourite(const QString &imei, const QVariantMap &record, bool favourite);
    bool markSeen(const QString &imei, const QVariantList &records);
    // "Mark all as seen" of a camera: `records` is the list fetched so far, newest first, and
    // `total` the camera's item count as the cloud told it (-1: not told).
    bool markAllSeen(const QString &imei, const QVariantList &records, qint64 total);
    // The cloud told how many items the camera has.
    void setTotal(const QString &imei, qint64 total);
    // The items were deleted in the cloud.
    void forget(const QString &imei, const QStringList &ids);
    // Reads the camera's marks again (another program may have changed them).
    void reload(const QString &imei);

    // The camera's unseen count; -1 when it is not known (its gallery was never opened here,
    // or the marks are unavailable).
    Q_INVOKABLE int unseenCount(const QString &imei);
    Q_INVOKABLE bool isSeenItem(const QString &imei, const MediaView &media)
    {
        return isSeen(imei, media.record());
    }
    Q_INVOKABLE bool isFavouriteItem(const QString &imei, const MediaView &media)
    {
        return isFavourite(imei, media.record());
    }

Q_SIGNALS:
    void availableChanged();
    void revisionChanged();
    void seenDelayMsChanged();
    // A write failed: `text` tells the user, in their language.
    void failed(const QString &text);

private:
    const ReviewStore::CameraMarks *marks(const QString &imei);
    bool usable() const;
    void ensureOpen();
    void touch();
    void written(bool ok);
    static QList<ReviewStore::Seen> seenItems(const QVariantList &records);

    QString m_path;
    ReviewStore m_store;
    bool m_tried = false;
    bool m_noticeTaken = false;
    QString m_account;
    QHash<QString, ReviewStore::CameraMarks> m_marks;
    QHash<QString, int> m_unseen;
    bool m_unseenRead = false;
    int m_revision = 0;
    int m_seenDelayMs = DefaultSeenDelayMs;
};
