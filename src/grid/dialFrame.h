#pragma once

#include "dialScene.h"
#include "rasterMemo.h"

#include <QColor>
#include <QImage>
#include <QSize>

// The picture of the dial a window shows: drawn off screen on an image kept between paints,
// through a memo, so that a repaint rasterises only the marks and labels that changed. The
// pixels are those of drawing the dial straight onto the window.
class TDialFrame
{
public:
    // Draws `dial` laid out for `size` (logical pixels) at `pixelRatio` device pixels each,
    // over `background`.
    const QImage &render(const TDialScene &dial, const QSize &size, qreal pixelRatio,
                         const QColor &background);

    const TRasterMemo &memo() const { return m_memo; }
    // Forgets every remembered drawing: glyphs may come out differently once fonts change.
    void forget() { m_memo.clear(); }

private:
    QImage m_image;
    TRasterMemo m_memo;
};
