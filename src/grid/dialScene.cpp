#include "dialScene.h"

#include "canvas.h"
#include "dialGeometry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

TDialScene::TDialScene(float sW, float sH)
    : m_rings{TGridHelper(sW, sH)}
{}

TDialScene::TDialScene(const TGridHelper &ring)
    : m_rings{ring}
{}

void TDialScene::setRingCount(int count)
{
    count = std::clamp(count, 1, MaxRings);
    const float w = sizeW();
    const float h = sizeH();
    while (ringCount() > count)
        m_rings.pop_back();
    while (ringCount() < count)
        m_rings.emplace_back(w, h);
}

void TDialScene::updateSize(float sW, float sH)
{
    for (TGridHelper &r : m_rings)
        r.updateSize(sW, sH);
}

void TDialScene::setSize(float sW, float sH)
{
    for (TGridHelper &r : m_rings) {
        r.setSizeW(sW);
        r.setSizeH(sH);
    }
}

void TDialScene::setLabelsFontName(const QString &family)
{
    for (TGridHelper &r : m_rings)
        r.setLabelsFontName(family);
}

void TDialScene::relink()
{
    for (int k = 0; k < ringCount(); ++k) {
        TGridHelper &r = ring(k);
        const RingLink &link = r.link();
        std::optional<ScaleAxis> axis;
        // Rings below are linked already, so a chain of links resolves in one pass.
        if (link.ring >= 1 && link.ring <= k && link.factor != 0 && std::isfinite(link.factor)
            && std::isfinite(link.offset))
            axis = ring(link.ring - 1).scaleAxis();
        r.setLinkedAxis(axis);
    }
}

void TDialScene::drawFace(TCanvas &canvas)
{
    TGridHelper &first = ring(0);
    first.layOut();
    first.geometry().drawFace(canvas, m_face, first.colorGridMain(), first.drawOpacity());
}

bool TDialScene::drawsPointer() const
{
    return m_pointer.shape != PointerShape::None && (m_pointer.inExports || m_pointerPreview);
}

ScaleAxis TDialScene::pointerAxis()
{
    relink();
    const int index = m_pointer.ring >= 0 && m_pointer.ring < ringCount() ? m_pointer.ring : 0;
    return ring(index).scaleAxis();
}

double TDialScene::pointerAngle()
{
    const ScaleAxis axis = pointerAxis();
    const double t = axis.fractionOf(m_pointer.value);
    if (std::isnan(t))
        return t;
    // A needle pegs at the stop.
    return axis.start + axis.sweep * std::clamp(t, 0.0, 1.0);
}

void TDialScene::drawPointerAt(TCanvas &canvas, double angle)
{
    TGridHelper &first = ring(0);
    first.layOut();
    drawPointer(canvas, first.geometry(), m_pointer, angle, first.drawOpacity());
}

void TDialScene::draw(TCanvas &canvas)
{
    relink();
    const bool face = m_face.colour || m_face.outline > 0;
    const bool pointer = drawsPointer();
    if (!face && !pointer && ringCount() == 1) {
        m_rings.front().draw(canvas);
        return;
    }
    canvas.beginScene();
    canvas.setStrokeKind(TBrushKind::Solid);
    if (face)
        drawFace(canvas);
    for (TGridHelper &r : m_rings)
        r.draw(canvas);
    if (pointer)
        drawPointerAt(canvas, pointerAngle());
    canvas.endScene();
}

QString TDialScene::scaleWarning() const
{
    // A copy, so that links are resolved as drawing resolves them.
    TDialScene linked = *this;
    linked.relink();
    QStringList warnings;
    for (int k = 0; k < ringCount(); ++k) {
        const QString w = linked.ring(k).scaleWarning(k + 1);
        if (!w.isEmpty())
            warnings << w;
    }
    return warnings.join(QStringLiteral("; "));
}
