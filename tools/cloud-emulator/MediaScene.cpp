#include "MediaScene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>

namespace {

struct Palette {
    QColor skyTop;
    QColor skyLow;
    QColor hills;
    QColor groundNear;
    QColor groundFar;
    QColor trees;
};

const Palette DayPalettes[] = {
    {{96, 150, 210}, {196, 220, 236}, {92, 128, 110}, {96, 112, 58}, {122, 140, 76}, {34, 78, 46}},
    {{126, 160, 196},
     {226, 214, 190},
     {116, 120, 96},
     {120, 104, 66},
     {150, 136, 90},
     {58, 86, 48}},
    {{70, 130, 190}, {170, 206, 232}, {70, 110, 96}, {70, 104, 52}, {98, 132, 66}, {26, 66, 40}},
    {{150, 170, 190},
     {220, 224, 224},
     {110, 122, 118},
     {104, 110, 80},
     {132, 138, 104},
     {48, 70, 54}},
};

QColor infrared(const QColor &colour)
{
    // Night pictures of a trail camera: grey with a faint green cast.
    const int grey = qGray(colour.rgb()) / 2 + 18;
    return QColor(grey, qMin(255, grey + 8), grey);
}

QColor tone(const QColor &colour, bool night)
{
    return night ? infrared(colour) : colour;
}

void drawTree(QPainter &painter, double x, double base, double size, const QColor &colour)
{
    painter.setBrush(colour.darker(150));
    painter.drawRect(QRectF(x - size * 0.05, base - size * 0.25, size * 0.1, size * 0.25));
    painter.setBrush(colour);
    for (int layer = 0; layer < 3; ++layer) {
        const double top = base - size * (1.0 - layer * 0.22);
        const double bottom = base - size * (0.2 + (2 - layer) * 0.12);
        const double half = size * (0.22 + layer * 0.08);
        QPainterPath path;
        path.moveTo(x, top);
        path.lineTo(x + half, bottom);
        path.lineTo(x - half, bottom);
        path.closeSubpath();
        painter.drawPath(path);
    }
}

void drawAnimal(QPainter &painter, double x, double ground, double size, const QColor &colour,
                double stride)
{
    painter.setBrush(colour);
    const QRectF body(x - size * 0.5, ground - size * 0.75, size, size * 0.4);
    painter.drawEllipse(body);
    painter.drawEllipse(QRectF(x + size * 0.38, ground - size * 0.98, size * 0.26, size * 0.22));
    painter.drawRect(QRectF(x + size * 0.36, ground - size * 0.82, size * 0.1, size * 0.16));
    QPen legs(colour, qMax(1.0, size * 0.07), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(legs);
    const double swing = std::sin(stride) * size * 0.12;
    for (double offset : {-0.32, -0.2, 0.2, 0.32}) {
        const double direction = offset < 0 ? 1 : -1;
        painter.drawLine(QPointF(x + offset * size, ground - size * 0.4),
                         QPointF(x + offset * size + direction * swing, ground));
    }
    painter.setPen(Qt::NoPen);
}

} // namespace

QImage MediaScene::render(quint32 scene, bool night, int width, int height, double progress,
                          bool video)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const Palette &palette = DayPalettes[scene % std::size(DayPalettes)];
    QRandomGenerator random(scene * 2654435761U + 17);
    const double horizon = height * (0.5 + random.bounded(0.12));
    const double strip = stripHeight(height);

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, tone(palette.skyTop, night));
    sky.setColorAt(1, tone(palette.skyLow, night));
    painter.fillRect(QRectF(0, 0, width, horizon + 1), sky);

    QPainterPath hills;
    hills.moveTo(0, horizon);
    const double phase = random.bounded(6.28);
    for (int i = 0; i <= 32; ++i) {
        const double x = width * i / 32.0;
        const double rise = height * (0.06 + 0.05 * std::sin(phase + i * 0.45) +
                                      0.03 * std::sin(phase * 2 + i * 1.3));
        hills.lineTo(x, horizon - rise);
    }
    hills.lineTo(width, horizon);
    hills.closeSubpath();
    painter.setBrush(tone(palette.hills, night));
    painter.drawPath(hills);

    QLinearGradient ground(0, horizon, 0, height);
    ground.setColorAt(0, tone(palette.groundFar, night));
    ground.setColorAt(1, tone(palette.groundNear, night));
    painter.fillRect(QRectF(0, horizon, width, height - horizon), ground);

    // Far trees first, so that the near ones stand in front of them.
    const int trees = 5 + int(random.bounded(6));
    QList<QPair<double, double>> placed; // depth, x
    for (int i = 0; i < trees; ++i)
        placed.append({random.bounded(1.0), random.bounded(1.0) * width});
    std::sort(placed.begin(), placed.end());
    for (const auto &[depth, x] : placed) {
        const double base = horizon + (height - strip - horizon) * depth * 0.7;
        const double size = height * (0.18 + depth * 0.35);
        drawTree(painter, x, base, size, tone(palette.trees, night).lighter(90 + int(depth * 30)));
    }

    // Videos always catch an animal on the move; photos now and then.
    if (video || scene % 3 == 0) {
        const double ground = height - strip - height * (0.06 + random.bounded(0.08));
        const double size = height * 0.22;
        const double start = video ? -0.15 : 0.2 + random.bounded(0.6);
        const double x = width * (start + (video ? 1.3 * progress : 0.0));
        drawAnimal(painter, x, ground, size, tone(QColor(122, 84, 52), night), progress * 40.0);
    }

    painter.fillRect(QRectF(0, height - strip, width, strip), Qt::black);
    return image;
}
