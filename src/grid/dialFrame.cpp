/*
 * Draws a dial and the scan under it into an opaque image that is kept between calls.
 * TDialFrame::render reuses that image while its key, built from the state, size, pixel ratio,
 * background, surface, underlay and font epoch, is unchanged. Otherwise it fills the background,
 * paints the underlay, then the dial.
 */
#include "dialFrame.h"

#include "dialOutput.h"
#include "labelFont.h"

#include <QPainter>

#include <cmath>

void paintUnderlay(QPainter &painter, const FrameUnderlay &underlay)
{
    if (underlay.image.isNull() || underlay.opacity <= 0)
        return;
    // Saving and restoring keeps the underlay's opacity and transform from reaching the dial
    // painted after it.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(underlay.opacity);
    painter.setTransform(underlay.toArea, true);
    painter.drawImage(QPointF(0, 0), underlay.image);
    painter.restore();
}

const QImage &TDialFrame::render(const DesignState &state, const TDialScene &scene,
                                 const QSize &size, qreal pixelRatio, const QColor &background,
                                 const SurfaceOptions &surface, const FrameUnderlay &underlay)
{
    Key key{state, size, pixelRatio, background.rgba(), surface, underlay, fontEpoch()};
    m_lastWasKept = m_key && *m_key == key && !m_image.isNull();
    if (m_lastWasKept)
        return m_image;
    // Cleared before drawing, so a null image returned below never matches the next call's key.
    m_key.reset();
    // Rounded up: 101 wide at ratio 1.5 gives 152 pixels.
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
    paintUnderlay(painter, underlay);
    paintDial(scene, painter, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size), surface);
    m_key = std::move(key);
    return m_image;
}
