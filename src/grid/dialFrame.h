#pragma once

#include "canvas.h"
#include "dialDesign.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QTransform>

#include <optional>

class QPainter;
class TDialScene;

// A picture the window shows under the dial and nothing else ever draws: a scan of the old
// scale being traced. Drawn over the background, under the plate and everything on it.
struct FrameUnderlay
{
    QImage image;      // null: none
    QTransform toArea; // the image's pixels to the area's units
    double opacity = 1;

    friend bool operator==(const FrameUnderlay &a, const FrameUnderlay &b)
    {
        return a.image.cacheKey() == b.image.cacheKey() && a.toArea == b.toArea
            && a.opacity == b.opacity;
    }
};

void paintUnderlay(QPainter &painter, const FrameUnderlay &underlay);

// The picture of the dial a window shows, kept between paints: a paint of the same design at
// the same size over the same background shows the picture kept, and anything else (an edit,
// a new size, fonts installed or removed) draws it afresh, straight. The pixels are those of
// drawing the dial straight onto the window.
class TDialFrame
{
public:
    // The dial `scene`, which draws `state`, laid out for `size` (logical pixels) at
    // `pixelRatio` device pixels each over `background` and `underlay`, its labels as `surface`
    // says. A null image when there is no memory for it.
    const QImage &render(const DesignState &state, const TDialScene &scene, const QSize &size,
                         qreal pixelRatio, const QColor &background,
                         const SurfaceOptions &surface = {}, const FrameUnderlay &underlay = {});

    // Whether the last render() showed the picture kept rather than drawing it.
    bool lastWasKept() const { return m_lastWasKept; }
    // Draws afresh at the next render().
    void forget() { m_key.reset(); }

private:
    // Everything that decides the picture's pixels.
    struct Key
    {
        DesignState state;
        QSize size;
        qreal pixelRatio;
        QRgb background;
        SurfaceOptions surface;
        FrameUnderlay underlay;
        unsigned fontEpoch;

        friend bool operator==(const Key &, const Key &) = default;
    };

    QImage m_image;
    std::optional<Key> m_key;
    bool m_lastWasKept = false;
};
