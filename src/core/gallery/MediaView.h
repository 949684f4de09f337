#pragma once

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One media record as a screen reads it: `media.isVideo`, `media.thumbnailUrl` and so on,
// each by MediaRecord's rules, so that qmllint checks the names. The record itself stays the
// cloud's decoded JSON (record()), which is what goes back to the cloud and the local store,
// unknown fields and all. Models and controllers hand these out; QML cannot make one.
class MediaView {
    Q_GADGET
    QML_VALUE_TYPE(mediaView)
    // False for the empty view (no record, an index outside the list).
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    // The text form of `id`: the selection's and the local store's key.
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(bool isVideo READ isVideo CONSTANT)
    Q_PROPERTY(bool hasHd READ hasHd CONSTANT)
    // The file's address; empty when the record has none.
    Q_PROPERTY(QString filePath READ filePath CONSTANT)
    // The picture a tile or a preview page shows; empty for a record without a file.
    Q_PROPERTY(QString thumbnailUrl READ thumbnailUrl CONSTANT)
    // The picture itself, for the full-screen view; "" when `filePath` is no web address.
    Q_PROPERTY(QString fileUrl READ fileUrl CONSTANT)
    // `captureTime`, or "媒体预览" (media preview) in every language when it has none.
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    MediaView() = default;
    explicit MediaView(const QVariantMap &record) : m_record(record) {}

    bool isValid() const { return !m_record.isEmpty(); }
    QString id() const;
    bool isVideo() const;
    bool hasHd() const;
    QString filePath() const;
    QString thumbnailUrl() const;
    QString fileUrl() const;
    QString title() const;

    const QVariantMap &record() const { return m_record; }

    bool operator==(const MediaView &other) const { return m_record == other.m_record; }

private:
    QVariantMap m_record;
};
