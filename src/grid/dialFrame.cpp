#include "dialFrame.h"

#include "dialOutput.h"

#include <QPainter>

#include <cmath>

const QImage &TDialFrame::render(const TDialScene &dial, const QSize &size, qreal pixelRatio,
                                 const QColor &background)
{
    const QSize pixels(int(std::ceil(size.width() * pixelRatio)),
                       int(std::ceil(size.height() * pixelRatio)));
    if (m_image.size() != pixels || m_image.devicePixelRatio() != pixelRatio) {
        // Opaque, as a window is: copied to the screen without blending.
        m_image = QImage(pixels, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(pixelRatio);
    }
    if (m_image.isNull())
        return m_image;
    m_image.fill(background);
    QPainter painter(&m_image);
    paintDial(dial, painter, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size), &m_memo);
    return m_image;
}
