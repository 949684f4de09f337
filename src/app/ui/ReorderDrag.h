#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The arithmetic of dragging a line of a list to another place: where a dragged line would
// drop, and how the move is then reported. Lines are all one height, without gaps.
class ReorderDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ReorderDrag(QObject *parent = nullptr) : QObject(parent) {}

    // The place of the line dragged from `from` by `offset` pixels (down is positive): the
    // nearest place, kept inside the list of `count` lines.
    Q_INVOKABLE static int dropPlace(int from, double offset, double lineHeight, int count);
    // The new index of a move from `from` to `place` as a drag-to-reorder list reports it:
    // counted among the lines before the moved one was taken out, so a line that goes down
    // reads one more than the place it lands at (the first of three to the end: 0 to 3).
    Q_INVOKABLE static int reportedIndex(int from, int place);
};
