#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Splits a multipart/form-data body into its parts.
class MultipartParser {
public:
    struct Part {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray data;
    };

    // The boundary parameter of a multipart/form-data content type, or empty
    // when the type is not multipart/form-data.
    static QByteArray boundary(const QByteArray &contentType);

    // Returns false when the body does not follow the framing of the boundary.
    static bool parse(const QByteArray &contentType, const QByteArray &body, QList<Part> &parts);
};
