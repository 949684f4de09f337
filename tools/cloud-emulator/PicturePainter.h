#pragma once

#include <QByteArray>
#include <QString>

// Pictures the service holds from the start (the seed's avatars), drawn
// rather than shipped: the same name always gives the same picture, and no
// font or file is needed.
class PicturePainter {
public:
    // A 256×256 PNG portrait silhouette on a colour chosen by `name`.
    static QByteArray avatarPng(const QString &name);
};
