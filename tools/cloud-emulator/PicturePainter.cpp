#include "PicturePainter.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

QByteArray PicturePainter::avatarPng(const QString &name)
{
    constexpr int Size = 256;
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    const int hue = (static_cast<unsigned char>(hash.at(0)) * 360) / 256;
    const QColor background = QColor::fromHsv(hue, 110, 190);
    const QColor figure = QColor::fromHsv(hue, 40, 245);

    QImage image(Size, Size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(figure);
    painter.drawEllipse(QPointF(Size / 2.0, Size * 0.38), Size * 0.18, Size * 0.18);
    QPainterPath shoulders;
    shoulders.addEllipse(QPointF(Size / 2.0, Size * 1.02), Size * 0.38, Size * 0.40);
    painter.drawPath(shoulders);
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
