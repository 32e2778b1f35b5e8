#pragma once

#include "gridTypes.h"
#include "ringDecor.h"
#include "scaleFormat.h"
#include "scaleLaw.h"

#include <QString>

#include <optional>
#include <utility>

class TCanvas;
struct CircleGeometry;
struct RingDivision;

// How a ring's labels are drawn on surfaces that take labels as strokes: the single-stroke
// face (a StrokeFace) and the width of its lines in millimetres at the output's size.
struct LabelStroke
{
    int face = 0;
    float widthMm = 0.3f;

    friend bool operator==(const LabelStroke &, const LabelStroke &) = default;
};

// The size of the window's model before its first paint.
inline constexpr float InitialGridSize = 200;

// One ring of a dial: its marks, labels and colours, the size of the area it is drawn into and the
// geometry derived from that size. Radii, lengths, widths and the label size are percentages
// of circleSizePix, half the shorter side of the area. Every write is stored unchanged; the
// model validates nothing and draw() renders whatever it holds.
class TGridHelper
{
public:
    TGridHelper(float sW, float sH);

    void updateSize(float sW, float sH);
    void setAngles(float sStart, float sLength);
    void setCounters(int sGrid, int sDividers);

    double calcPercentToRadius(double sPercent) const;
    float calcSizePercentToPix(double sPercent) const;
    static TPointF getPointOnCircle(float sRadiusPix, float angleInDegrees, TPointF sCenter);
    TPointF getPointOnCircle2(double sRadiusPercent, double angleInDegrees, TPointF sCenter) const;

    // Renders the dial onto the canvas without clearing it; see gridRenderer.cpp. The ring's
    // number (from 1) names the layers its parts are drawn on.
    void draw(TCanvas &canvas, int ringNumber = 1);
    // The same in two parts, for a dial that draws things between a ring's bands and its
    // scale (the arc line, marks and labels).
    void drawBands(TCanvas &canvas, int ringNumber = 1);
    void drawScale(TCanvas &canvas, int ringNumber = 1);

    float angleLength() const { return FangleLength; }
    void setAngleLength(float v) { FangleLength = v; }
    float angleStart() const { return FangleStart; }
    void setAngleStart(float v) { FangleStart = v; }
    float circleSizePix() const { return FcircleSizePix; }
    void setCircleSizePix(float v) { FcircleSizePix = v; }
    TAlphaColor colorGridMain() const { return FcolorGridMain; }
    void setColorGridMain(TAlphaColor v) { FcolorGridMain = v; }
    TAlphaColor colorGridDividers() const { return FcolorGridDividers; }
    void setColorGridDividers(TAlphaColor v) { FcolorGridDividers = v; }
    TAlphaColor colorLabels() const { return FcolorLabels; }
    void setColorLabels(TAlphaColor v) { FcolorLabels = v; }
    float offsetCenterX() const { return FoffsetCenterX; }
    void setOffsetCenterX(float v) { FoffsetCenterX = v; }
    float offsetCenterY() const { return FoffsetCenterY; }
    void setOffsetCenterY(float v) { FoffsetCenterY = v; }
    TPointF pointCenter() const { return FpointCenter; }
    void setPointCenter(TPointF v) { FpointCenter = v; }
    float sizeH() const { return FsizeH; }
    void setSizeH(float v) { FsizeH = v; }
    float sizeW() const { return FsizeW; }
    void setSizeW(float v) { FsizeW = v; }
    bool skipDrawFirstItem() const { return FskipDrawFirstItem; }
    void setSkipDrawFirstItem(bool v) { FskipDrawFirstItem = v; }
    int gridItems() const { return FgridItems; }
    void setGridItems(int v) { FgridItems = v; }
    int gridDividers() const { return FgridDividers; }
    void setGridDividers(int v) { FgridDividers = v; }
    float widthGridMain() const { return FwidthGridMain; }
    void setWidthGridMain(float v) { FwidthGridMain = v; }
    float widthGridDividers() const { return FwidthGridDividers; }
    void setWidthGridDividers(float v) { FwidthGridDividers = v; }
    float startRadiusGridMain() const { return FstartRadiusGridMain; }
    void setStartRadiusGridMain(float v) { FstartRadiusGridMain = v; }
    float startRadiusGridDivider() const { return FstartRadiusGridDivider; }
    void setStartRadiusGridDivider(float v) { FstartRadiusGridDivider = v; }
    bool AutoRotateLabels() const { return FAutoRotateLabels; }
    void setAutoRotateLabels(bool v) { FAutoRotateLabels = v; }
    TAlphaColor borderColor() const { return FborderColor; }
    void setBorderColor(TAlphaColor v) { FborderColor = v; }
    float borderSize() const { return FborderSize; }
    void setBorderSize(float v) { FborderSize = v; }
    float borderStartRadiusPercent() const { return FborderStartRadiusPercent; }
    void setBorderStartRadiusPercent(float v) { FborderStartRadiusPercent = v; }
    float drawOpacity() const { return FdrawOpacity; }
    void setDrawOpacity(float v) { FdrawOpacity = v; }
    float gridLength() const { return FgridLength; }
    void setGridLength(float v) { FgridLength = v; }
    float gridRadius() const { return FgridRadius; }
    // Also moves both start radii: the marks start where the grid radius says.
    void setGridRadius(float v);
    bool HideFirstItem() const { return FHideFirstItem; }
    void setHideFirstItem(bool v) { FHideFirstItem = v; }
    bool HideLastItem() const { return FHideLastItem; }
    void setHideLastItem(bool v) { FHideLastItem = v; }
    float labelRadius() const { return FlabelRadius; }
    void setLabelRadius(float v) { FlabelRadius = v; }
    float labelSize() const { return FlabelSize; }
    void setLabelSize(float v) { FlabelSize = v; }
    float labelMinNumber() const { return FlabelMinNumber; }
    void setLabelMinNumber(float v) { FlabelMinNumber = v; }
    float labelMaxNumber() const { return FlabelMaxNumber; }
    void setLabelMaxNumber(float v) { FlabelMaxNumber = v; }
    QString labelsFontName() const { return FlabelsFontName; }
    void setLabelsFontName(const QString &v) { FlabelsFontName = v; }
    bool useLabels() const { return FuseLabels; }
    void setUseLabels(bool v) { FuseLabels = v; }
    // How labels read and where they stand, and the levels and shapes of the marks; left at
    // their defaults, the dial is drawn exactly as the fields above alone describe it.
    const LabelFormat &labelFormat() const { return FlabelFormat; }
    void setLabelFormat(const LabelFormat &v) { FlabelFormat = v; }
    const MarkLevels &markLevels() const { return FmarkLevels; }
    void setMarkLevels(const MarkLevels &v) { FmarkLevels = v; }
    // The law values follow and, when given, the main marks' values.
    const ScaleMapping &scaleMapping() const { return FscaleMapping; }
    void setScaleMapping(const ScaleMapping &v) { FscaleMapping = v; }
    const RingDecor &decor() const { return Fdecor; }
    void setDecor(const RingDecor &v) { Fdecor = v; }
    const LabelStroke &labelStroke() const { return FlabelStroke; }
    void setLabelStroke(const LabelStroke &v) { FlabelStroke = v; }
    // The lower ring this one follows, if any. Only a dial that holds both rings can resolve
    // it: it hands over that ring's axis, and until then the ring stands on its own.
    const RingLink &link() const { return Flink; }
    void setLink(const RingLink &v) { Flink = v; }
    const std::optional<ScaleAxis> &linkedAxis() const { return FlinkedAxis; }
    void setLinkedAxis(const std::optional<ScaleAxis> &v) { FlinkedAxis = v; }
    // Where this ring puts values: its own angles and law, or the ring it follows.
    ScaleAxis scaleAxis() const;

    // Why the scale law cannot draw this ring, so that it is drawn linear, as one sentence
    // ("ring 1: a log scale needs start and end above 0; drawn linear"); "" when it can.
    QString scaleWarning(int ringNumber = 1) const;

    // The centre and the dial's radius in pixels, from the size alone; draw() starts with it.
    void layOut();
    // Where the ring's points lie: the circle of the last layOut().
    CircleGeometry geometry() const;
    // A circle placed by something else than the area's size (a plate's pivot and true size),
    // which layOut() then takes as it is; none: the largest circle in the middle of the area.
    void setFixedGeometry(const std::optional<CircleGeometry> &circle);
    // Where the ring's marks stand and what its labels read, from its parameters alone.
    RingDivision division() const;
    // Why the ring's own law cannot take its range, so that it is drawn linear ("a log scale
    // needs start and end above 0"); "" when it can, and for a ring that follows another.
    QString lawProblem() const;
    // Why every label of the ring reads alike: its scale starts and ends at one value; "" when
    // it does not, or when its law already says so.
    QString rangeProblem() const;

    // Outer radii of the marks in percent; set by every draw() from the main start radius.
    float endRadiusGridMain = 0;
    float endRadiusGridDivider = 0;

private:
    void drawMark(TCanvas &canvas, MarkShape shape, TAlphaColor color, float width, float inner,
                  float outer, float angle);
    void drawLabel(TCanvas &canvas, const QString &text, float angle, int ringNumber);
    struct ScalePlan;
    // Whether the scale spans its calibration table's values: a table law without a list.
    bool tableRange() const;
    // The scale's first and last value: a list's ends, or the start and end values (on a
    // further ring always those), or the table's lowest and highest value.
    std::pair<double, double> scaleRange() const;
    // The law the ring is drawn by: its own, or linear where that cannot take the range.
    ScaleLaw drawnLaw() const;
    ScalePlan scalePlan() const;
    void divideDecor(RingDivision &division, const ScalePlan &plan, float sweep) const;
    void drawParts(TCanvas &canvas, int ringNumber, bool bands, bool scale);
    void drawBands(TCanvas &canvas, const RingDivision &division);
    void drawArcLine(TCanvas &canvas, const RingDivision &division, int ringNumber);
    void drawTextRotated(TCanvas &canvas, TPointF center, float angle, const QString &text,
                         TTextAlign hAlign, TTextAlign vAlign);

    float FangleLength = 0;
    float FangleStart = 0;
    float FcircleSizePix = 0;
    TAlphaColor FcolorGridMain = 0;
    TAlphaColor FcolorGridDividers = 0;
    TAlphaColor FcolorLabels = 0;
    float FoffsetCenterX = 0;
    float FoffsetCenterY = 0;
    TPointF FpointCenter;
    float FsizeH = 0;
    float FsizeW = 0;
    bool FskipDrawFirstItem = false; // kept for the design's completeness; nothing reads it
    int FgridItems = 0;
    int FgridDividers = 0;
    float FwidthGridMain = 0;
    float FwidthGridDividers = 0;
    float FstartRadiusGridMain = 0;
    float FstartRadiusGridDivider = 0;
    bool FAutoRotateLabels = false;
    TAlphaColor FborderColor = 0; // the three border fields are not drawn yet
    float FborderSize = 0;
    float FborderStartRadiusPercent = 0;
    float FdrawOpacity = 0;
    float FgridLength = 0;
    float FgridRadius = 0;
    bool FHideFirstItem = false;
    bool FHideLastItem = false;
    float FlabelRadius = 0;
    float FlabelSize = 0;
    float FlabelMinNumber = 0;
    float FlabelMaxNumber = 0;
    QString FlabelsFontName;
    bool FuseLabels = false;
    LabelFormat FlabelFormat;
    MarkLevels FmarkLevels;
    ScaleMapping FscaleMapping;
    RingDecor Fdecor;
    LabelStroke FlabelStroke;
    RingLink Flink;
    std::optional<ScaleAxis> FlinkedAxis;
    std::optional<TPointF> FfixedCentre;
    float FfixedRadius = 0;
};
