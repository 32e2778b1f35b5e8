/*
 * Holds one ring's settings and turns its percentages into pixels. The constructor records the
 * area's size first, then fills in a 270° sweep from 135° with 7 main marks and 6 dividers.
 * updateSize derives the centre and a radius equal to half the shorter side, and the percentage
 * helpers scale by that radius. getPointOnCircle hands its work to CircleGeometry.
 */
#include "gridDrawHelper.h"

#include "dialGeometry.h"

#include <algorithm>
#include <cmath>

TGridHelper::TGridHelper(float sW, float sH)
{
    updateSize(sW, sH);
    FangleLength = 270;
    FangleStart = 135;
    FcolorGridMain = TAlphaColors::White;
    FcolorGridDividers = TAlphaColors::White;
    FcolorLabels = TAlphaColors::White;
    FgridItems = 7;
    FgridDividers = 6;
    FwidthGridMain = 3;
    FwidthGridDividers = 1;
    FstartRadiusGridMain = 95;
    FstartRadiusGridDivider = 95;
    FgridLength = 4;
    // setGridRadius also writes both start radii, so after this call they equal the grid radius of
    // 95.
    setGridRadius(FstartRadiusGridMain);
    FlabelRadius = 70;
    FlabelSize = 12;
    FlabelsFontName = QStringLiteral("Arial");
    FlabelMinNumber = 0;
    FlabelMaxNumber = 120;
    FdrawOpacity = 1;
}

void TGridHelper::updateSize(float sW, float sH)
{
    FsizeW = sW;
    FsizeH = sH;
    // A 300 × 200 area gives a radius of 100 pixels, centred at (150, 100).
    FcircleSizePix = std::min(sW, sH) / 2;
    FpointCenter = {sW / 2, sH / 2};
}

void TGridHelper::setAngles(float sStart, float sLength)
{
    FangleStart = sStart;
    FangleLength = sLength;
}

void TGridHelper::setCounters(int sGrid, int sDividers)
{
    FgridItems = sGrid;
    FgridDividers = sDividers;
}

void TGridHelper::setGridRadius(float v)
{
    FgridRadius = v;
    FstartRadiusGridMain = v;
    FstartRadiusGridDivider = v;
}

double TGridHelper::calcPercentToRadius(double sPercent) const
{
    // A percentage of the radius: 95 on a radius of 100 pixels gives 95 pixels.
    return sPercent * FcircleSizePix / 100;
}

float TGridHelper::calcSizePercentToPix(double sPercent) const
{
    return static_cast<float>(calcPercentToRadius(sPercent));
}

TPointF TGridHelper::getPointOnCircle(float sRadiusPix, float angleInDegrees, TPointF sCenter)
{
    return CircleGeometry::pointOnCircle(sRadiusPix, angleInDegrees, sCenter);
}

TPointF TGridHelper::getPointOnCircle2(double sRadiusPercent, double angleInDegrees,
                                       TPointF sCenter) const
{
    // The percentage becomes pixels before the point is placed, so the result follows the current
    // circleSizePix.
    return getPointOnCircle(static_cast<float>(calcPercentToRadius(sRadiusPercent)),
                            static_cast<float>(angleInDegrees), sCenter);
}
