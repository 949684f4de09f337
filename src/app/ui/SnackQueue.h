#pragma once

#include <QObject>
#include <QQueue>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The program's one queue of snack messages: short messages at the bottom of
// the window. One is on screen at a time; a new one waits until the one on
// screen has gone. The window shows `current` while `visible` is true.
class SnackQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool visible READ isVisible NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    // "default", "success" (green) or "error" (red accent).
    Q_PROPERTY(QString kind READ kind NOTIFY currentChanged)
    Q_PROPERTY(int pending READ pending NOTIFY currentChanged)
    // How long the message on screen stays, in milliseconds.
    Q_PROPERTY(int durationMs READ durationMs NOTIFY currentChanged)
public:
    static constexpr int DefaultDurationMs = 4000;

    static SnackQueue *instance();
    static SnackQueue *create(QQmlEngine *, QJSEngine *);

    bool isVisible() const { return m_visible; }
    QString text() const { return m_current.text; }
    QString kind() const { return m_current.kind; }
    int pending() const { return int(m_waiting.size()); }
    int durationMs() const { return m_current.durationMs; }

    // durationMs <= 0 means the default four seconds.
    Q_INVOKABLE void show(const QString &text, const QString &kind = QStringLiteral("default"),
                          int durationMs = 0);
    Q_INVOKABLE void showSuccess(const QString &text) { show(text, QStringLiteral("success")); }
    Q_INVOKABLE void showError(const QString &text) { show(text, QStringLiteral("error")); }
    // Takes the message on screen away now (e.g. the user dismissed it).
    Q_INVOKABLE void dismiss();
    // Forgets everything, for tests.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void currentChanged();

private:
    struct Message {
        QString text;
        QString kind = QStringLiteral("default");
        int durationMs = DefaultDurationMs;
    };

    explicit SnackQueue(QObject *parent = nullptr);
    void showNext();

    QQueue<Message> m_waiting;
    Message m_current;
    bool m_visible = false;
    QTimer m_timer;
};
