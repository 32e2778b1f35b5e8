#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

// An SVG file drawn by Qt's own renderer into a square picture; a null image when the file
// cannot be read as SVG.
inline QImage renderSvg(const QString &path, int pixels)
{
    QSvgRenderer svg(path);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!svg.isValid())
        return {};
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}
