// The dial renderer: TGridHelper::draw and its turned-label helper.

#include "canvas.h"
#include "gridDrawHelper.h"
#include "rounding.h"

namespace {
// Room left around a label's text box so that glyphs reaching past their advance
// (italics, accents) are not cut.
constexpr float LabelMargin = 5;
}

void TGridHelper::draw(TCanvas &canvas)
{
    // Geometry first, from the size alone: export only writes sizeW and sizeH.
    FpointCenter = {FsizeW / 2 + FoffsetCenterX, FsizeH / 2 + FoffsetCenterY};
    FcircleSizePix = std::min(FsizeW, FsizeH) / 2;
    endRadiusGridMain = FstartRadiusGridMain + FgridLength;
    endRadiusGridDivider = endRadiusGridMain;

    // Every division happens here, before the canvas is touched. One main mark needs no
    // angle or label step and a count of zero dividers needs no divider step: their loops
    // never advance, so those steps stay zero instead of dividing by zero.
    float angle = FangleStart;
    const float angleStep = FgridItems > 1 ? FangleLength / float(FgridItems - 1) : 0.0f;
    const float mainInner = float(calcPercentToRadius(FstartRadiusGridMain));
    const float mainOuter = float(calcPercentToRadius(endRadiusGridMain));
    const float dividerStep = FgridDividers > 1 ? angleStep / float(FgridDividers) : 0.0f;
    const float dividerInner = float(calcPercentToRadius(FstartRadiusGridDivider));
    const float dividerOuter = float(calcPercentToRadius(endRadiusGridDivider));
    float labelValue = FlabelMinNumber;
    const float labelStep = FgridItems > 1
        ? (FlabelMaxNumber - FlabelMinNumber) / float(FgridItems - 1)
        : 0.0f;

    canvas.beginScene();
    canvas.setStrokeKind(TBrushKind::Solid);

    for (int i = 0; i < FgridItems; ++i) {
        canvas.setStrokeColor(FcolorGridMain);
        canvas.setStrokeThickness(calcSizePercentToPix(FwidthGridMain));
        canvas.drawLine(getPointOnCircle(mainInner, angle, FpointCenter),
                        getPointOnCircle(mainOuter, angle, FpointCenter), FdrawOpacity);

        if (i < FgridItems - 1) {
            float dividerAngle = angle + dividerStep;
            for (int d = 1; d < FgridDividers; ++d) {
                canvas.setStrokeColor(FcolorGridDividers);
                canvas.setStrokeThickness(calcSizePercentToPix(FwidthGridDividers));
                canvas.drawLine(getPointOnCircle(dividerInner, dividerAngle, FpointCenter),
                                getPointOnCircle(dividerOuter, dividerAngle, FpointCenter),
                                FdrawOpacity);
                dividerAngle += dividerStep;
            }
        }

        const bool hidden = (FHideFirstItem && i == 0) || (FHideLastItem && i == FgridItems - 1);
        if (FuseLabels && !hidden) {
            canvas.setFontSize(calcSizePercentToPix(FlabelSize));
            const QString text = roundedIntegerText(labelValue);
            canvas.setFontFamily(FlabelsFontName);
            canvas.setFillColor(FcolorLabels);
            // The label's centre lies half a label size beyond the label radius.
            const TPointF point = getPointOnCircle2(double(FlabelRadius) + FlabelSize / 2.0, angle,
                                                    FpointCenter);
            const float w = canvas.textWidth(text);
            const float h = canvas.textHeight(text);
            const TRectF rect{point.X - w / 2 - LabelMargin, point.Y - h / 2 - LabelMargin,
                              point.X + w / 2 + LabelMargin, point.Y + h / 2 + LabelMargin};
            if (FAutoRotateLabels) {
                // A quarter turn past the mark's angle puts the label's top away from the centre.
                drawTextRotated(canvas, rect.center(), float((double(angle) + 90) * Pi / 180), text,
                                TTextAlign::Center, TTextAlign::Center);
            } else {
                canvas.fillText(rect, text, false, FdrawOpacity, 0, TTextAlign::Center,
                                TTextAlign::Center);
            }
        }

        labelValue += labelStep;
        angle += angleStep;
    }

    canvas.endScene();
}

void TGridHelper::drawTextRotated(TCanvas &canvas, TPointF center, float angle, const QString &text,
                                  TTextAlign hAlign, TTextAlign vAlign)
{
    const float w = canvas.textWidth(text);
    const float h = canvas.textHeight(text);
    auto start = [](TTextAlign align, float extent) {
        switch (align) {
        case TTextAlign::Leading:
            return 0.0f;
        case TTextAlign::Trailing:
            return -extent;
        case TTextAlign::Center:
            break;
        }
        return -extent / 2;
    };
    TRectF rect;
    rect.Left = start(hAlign, w);
    rect.Right = rect.Left + w;
    rect.Top = start(vAlign, h);
    rect.Bottom = rect.Top + h;

    const TMatrix saved = canvas.matrix();
    TMatrix m = TMatrix::createRotation(angle);
    m.m31 = center.X;
    m.m32 = center.Y;
    canvas.multiplyMatrix(m);
    canvas.fillText(rect, text, false, 1, 0, hAlign, vAlign);
    canvas.setMatrix(saved);
}
