#pragma once

#include "dialOutput.h"
#include "dialPresets.h"
#include "dialScene.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

inline const DialDesign &panelMeter()
{
    return findDialPreset(QStringLiteral("Panel meter 0\u20131 mA"))->design;
}

// A design's plate scanned at `dpi`, the dial in black on white paper, with the grain of a
// scanner's noise and a few specks of dust. `layout` says where the plate's millimetres lie.
inline QImage scannedPlate(const DialDesign &design, int dpi, PlateLayout *layout)
{
    TDialScene scene = dialScene(design);
    const QRectF page = scene.plate()->page();
    const QSize pixels(int(std::lround(page.width() / 25.4 * dpi)),
                       int(std::lround(page.height() / 25.4 * dpi)));
    QImage scan(pixels, QImage::Format_RGB32);
    scan.fill(Qt::white);
    {
        QPainter painter(&scan);
        paintDial(scene, painter, QRectF(QPointF(), QSizeF(pixels)), QSizeF(pixels));
    }
    *layout = PlateLayout::of(*scene.plate(), pixels.width(), pixels.height());
    QRandomGenerator noise(1234);
    for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < scan.width(); ++x) {
            const int grey = std::clamp(qGray(scan.pixel(x, y)) + noise.bounded(-30, 31), 0, 255);
            scan.setPixel(x, y, qRgb(grey, grey, grey));
        }
    for (int i = 0; i < 300; ++i)
        scan.setPixel(noise.bounded(scan.width()), noise.bounded(scan.height()), qRgb(40, 40, 40));
    return scan;
}

// A point `radius` from `centre` at a dial angle (degrees, clockwise from 3 o'clock).
inline QPointF pointAt(const QPointF &centre, double radius, double degrees)
{
    const double a = degrees * M_PI / 180;
    return centre + QPointF(radius * std::cos(a), radius * std::sin(a));
}
