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

void TDialScene::drawFace(TCanvas &canvas, bool outline)
{
    TGridHelper &first = ring(0);
    first.layOut();
    DialFace face = m_face;
    if (!outline)
        face.outline = 0;
    canvas.setLayer(DialLayer::of(DialLayer::Part::Face));
    first.geometry().drawFace(canvas, face, first.colorGridMain(), first.drawOpacity());
}

void TDialScene::drawCutLine(TCanvas &canvas)
{
    TGridHelper &first = ring(0);
    first.layOut();
    const CircleGeometry g = first.geometry();
    const double diameterMm = canvas.surfaceOptions().diameterMm;
    const double unitsPerMm = diameterMm > 0 ? 2 * g.radiusPix / diameterMm : 0.0;
    canvas.setLayer(DialLayer::of(DialLayer::Part::Cut));
    canvas.setStrokeColor(CutLineColour);
    canvas.setStrokeThickness(float(CutLineMm * unitsPerMm));
    canvas.strokeArc(g.centre, float(g.toPix(m_face.radius)), 0, 360, 1);
}

void TDialScene::draw(TCanvas &canvas)
{
    relink();
    // The cut line replaces the face's outline and comes last, once everything on the blank is
    // engraved.
    const bool cut = canvas.surfaceOptions().cutOutline;
    const bool face = m_face.colour || (m_face.outline > 0 && !cut);
    if (!face && !cut && ringCount() == 1) {
        m_rings.front().draw(canvas);
        return;
    }
    canvas.beginScene();
    canvas.setStrokeKind(TBrushKind::Solid);
    if (face)
        drawFace(canvas, !cut);
    for (int k = 0; k < ringCount(); ++k)
        ring(k).draw(canvas, k + 1);
    if (cut)
        drawCutLine(canvas);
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
