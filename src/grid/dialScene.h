#pragma once

#include "dialDesign.h"
#include "dialPlate.h"
#include "dialPointer.h"
#include "faceText.h"
#include "gridDrawHelper.h"
#include "ringDecor.h"

#include <QString>

#include <vector>

class TCanvas;

// The cut line a surface draws when asked for the cut outline: pure red, which laser programs
// take for "cut", and a hairline of this many millimetres.
inline constexpr TAlphaColor CutLineColour = 0xFFFF0000u;
inline constexpr double CutLineMm = 0.01;

// A whole dial: its face, its rings and its pointer, drawn in that order, ring 1 first. Every
// surface (the window, images, SVG, PDF, print, the clipboard, quorvel-render) draws one. A
// scene of one ring without a face or a pointer draws exactly what that ring draws alone.
class TDialScene
{
public:
    explicit TDialScene(float sW = InitialGridSize, float sH = InitialGridSize);
    // One ring and no face: whatever draws one ring can draw a scene.
    TDialScene(const TGridHelper &ring); // NOLINT(google-explicit-constructor)

    int ringCount() const { return int(m_rings.size()); }
    // Keeps the first `count` rings (1 to MaxRings) and adds fresh ones of the scene's size.
    void setRingCount(int count);
    TGridHelper &ring(int index) { return m_rings.at(size_t(index)); }
    const TGridHelper &ring(int index) const { return m_rings.at(size_t(index)); }

    const DialFace &face() const { return m_face; }
    void setFace(const DialFace &face) { m_face = face; }
    // Texts and logos on the face, drawn over the face and the bands and under the marks:
    // the logos first, then the texts, each in list order.
    const std::vector<FaceText> &texts() const { return m_texts; }
    void setTexts(std::vector<FaceText> texts) { m_texts = std::move(texts); }
    const std::vector<FaceLogo> &logos() const { return m_logos; }
    void setLogos(std::vector<FaceLogo> logos) { m_logos = std::move(logos); }
    // The plate the dial is printed on: with one, the area drawn into is the plate's page,
    // the dial stands at its pivot at its true size, and nothing is drawn beyond its edge or
    // in its holes.
    const std::optional<DialPlate> &plate() const { return m_plate; }
    void setPlate(const std::optional<DialPlate> &plate) { m_plate = plate; }
    // The dial's size on paper, the diameter of its 100 % circle in mm, when the design gives
    // one; a dial on a plate always has one, the plate's.
    std::optional<double> diameterMm() const;
    void setDiameterMm(std::optional<double> mm) { m_diameterMm = mm; }

    const DialPointer &pointer() const { return m_pointer; }
    void setPointer(const DialPointer &pointer) { m_pointer = pointer; }
    // The window shows the pointer where exports leave it out, unless it is to be exported.
    bool pointerPreview() const { return m_pointerPreview; }
    void setPointerPreview(bool on) { m_pointerPreview = on; }
    // Whether draw() draws the pointer.
    bool drawsPointer() const;
    // The scale the pointer reads: its ring's axis with that ring's law and links, or ring 1's
    // when its ring is not there. Resolves links first.
    ScaleAxis pointerAxis();
    // Where the pointer stands for its value (degrees, 0 at 3 o'clock, clockwise): through the
    // law and link of its ring, a value past an end pegged there; NaN for a value the law has
    // no place for. Resolves links first.
    double pointerAngle();
    // The pointer alone at `angle`, laid out as the rings are.
    void drawPointerAt(TCanvas &canvas, double angle);

    // Where the dial's 100 % circle stands in the area drawn into: at the plate's pivot at its
    // true size, or where ring 1 lays it out.
    CircleGeometry dialCircle();

    void updateSize(float sW, float sH);
    float sizeW() const { return ring(0).sizeW(); }
    float sizeH() const { return ring(0).sizeH(); }
    void setSize(float sW, float sH);
    // The labels' font of every ring.
    void setLabelsFontName(const QString &family);

    // Hands every linked ring the axis of the lower ring it follows; a link to the ring itself
    // or a ring above it is ignored. draw() does it first, so edits of any ring are seen.
    void relink();
    void draw(TCanvas &canvas);

    // Why rings are drawn linear, one sentence per ring joined by "; "; "" when none is.
    QString scaleWarning() const;
    // Which logos cannot be drawn and why ("logo 2: not an SVG, PNG or JPEG image; a grey box
    // stands in its place") and what an SVG logo left out ("logo 1: references to files or
    // addresses outside the image are left out: ..."), joined by "; "; "" when neither.
    QString logoWarning() const;
    // "marks beyond the plate's edge are cut off there" while any ring's mark or label stands
    // outside the plate; "" otherwise.
    QString plateWarning() const;

private:
    void drawFace(TCanvas &canvas, bool outline);
    void drawCutLine(TCanvas &canvas);
    // The face and everything on it, after the plate is laid out (or without one).
    void drawDial(TCanvas &canvas, bool face, bool cut);
    void drawOnPlate(TCanvas &canvas);

    std::vector<TGridHelper> m_rings;
    DialFace m_face;
    std::vector<FaceText> m_texts;
    std::vector<FaceLogo> m_logos;
    std::optional<DialPlate> m_plate;
    std::optional<double> m_diameterMm;
    DialPointer m_pointer;
    bool m_pointerPreview = false;
};
