#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A single-shot pause measured on the wall clock, for the few pauses whose length the user
// waits for. QML's own Timer follows the animation clock, which runs ahead of the wall clock
// wherever frames are drawn faster than the display refreshes (no vertical sync: virtual
// and remote displays); this one does not. It belongs to the item that declares it, so a
// pause of a page that closed never ends.
//
//   ClockTimer { id: pause; interval: 300; onTriggered: ... }
//   pause.restart()
class ClockTimer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
public:
    explicit ClockTimer(QObject *parent = nullptr);

    int interval() const { return m_timer.interval(); }
    void setInterval(int milliseconds);
    bool isRunning() const { return m_timer.isActive(); }

    // Starts the pause afresh, also when it is running.
    Q_INVOKABLE void restart();
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void intervalChanged();
    void runningChanged();
    void triggered();

private:
    QTimer m_timer;
};
