#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// What QDesktopServices would open with a scheme, kept here instead while this lives.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    explicit OpenedUrls(const QString &scheme = QStringLiteral("file"));
    ~OpenedUrls() override;

    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url);

private:
    QString m_scheme;
};
