#pragma once

#include <QImage>

// Gaussian-like blurs of pictures on the CPU, for looks that would otherwise cost a blur
// effect on every frame: computed once (on a worker thread if need be) and then drawn as a
// plain picture.
class ImageBlur {
public:
    // The picture blurred by a Gaussian of deviation `sigma` pixels (three box blurs, edges
    // extended), as ARGB32 premultiplied. Sigma 0 or less gives the picture unchanged.
    static QImage gaussian(const QImage &image, qreal sigma);

    // The frosted glass of the login card: a blend of a fine, a medium and a wide blur
    // (deviations of 8, 16 and 32 points, weighted 1:2:2), as the card's blur effect drew it.
    // `pixelsPerPoint` is how many of the picture's pixels one point of the screen shows.
    static QImage frosted(const QImage &picture, qreal pixelsPerPoint);
};
