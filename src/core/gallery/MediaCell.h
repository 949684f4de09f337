#pragma once

#include "MediaView.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One tile of a gallery row as a screen reads it: a capture, or in the visits view a visit
// shown by its first capture. Besides the record it tells what the tile shows over the
// picture: how many captures the visit holds and when, how many of them are unseen or
// starred, and whether its items can carry marks at all (an item without `id` cannot).
class MediaCell {
    Q_GADGET
    QML_VALUE_TYPE(mediaCell)
    Q_PROPERTY(MediaView media READ media CONSTANT)
    // Captures on the tile: 1, or the visit's count.
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(bool isVisit READ isVisit CONSTANT)
    // The visit's time span ("21:40–21:44"); empty for a single capture.
    Q_PROPERTY(QString span READ span CONSTANT)
    // The ids (text form) of the tile's captures, earliest first.
    Q_PROPERTY(QStringList ids READ ids CONSTANT)
    Q_PROPERTY(int unseen READ unseen CONSTANT)
    Q_PROPERTY(int favourites READ favourites CONSTANT)
    // Every capture of the tile has an `id`, so marks can be kept for it.
    Q_PROPERTY(bool markable READ isMarkable CONSTANT)
    // The place of the tile's first capture in the shown records (the preview's list).
    Q_PROPERTY(int shownIndex READ shownIndex CONSTANT)
public:
    MediaCell() = default;

    MediaView media() const { return MediaView(record); }
    int count() const { return int(qMax<qsizetype>(1, ids_.size())); }
    bool isVisit() const { return visit; }
    QString span() const { return span_; }
    QStringList ids() const { return ids_; }
    int unseen() const { return unseen_; }
    int favourites() const { return favourites_; }
    bool isMarkable() const { return markable; }
    int shownIndex() const { return shownIndex_; }

    bool operator==(const MediaCell &other) const = default;

    QVariantMap record;
    bool visit = false;
    QString span_;
    QStringList ids_;
    int unseen_ = 0;
    int favourites_ = 0;
    bool markable = true;
    int shownIndex_ = 0;
};
