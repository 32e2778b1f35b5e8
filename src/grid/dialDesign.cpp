#include "dialDesign.h"

#include "gridDrawHelper.h"
#include "rounding.h"
#include "trimming.h"

#include <algorithm>
#include <cmath>

namespace {

using K = DialParameterKind;
using D = DialDesign;

DialParameter number(const char *name, const char *caption, int maximum, double D::*field,
                     const char *unit, const char *hint)
{
    DialParameter p{name, caption, hint, K::Number, maximum, unit};
    p.number = field;
    return p;
}

DialParameter check(const char *name, const char *caption, bool D::*field, const char *hint)
{
    DialParameter p{name, caption, hint, K::Check, 0};
    p.check = field;
    return p;
}

DialParameter fontName(const char *name, const char *caption, QString D::*field, const char *hint)
{
    DialParameter p{name, caption, hint, K::FontName, 0};
    p.text = field;
    return p;
}

DialParameter withFullCaption(const char *fullCaption, DialParameter p)
{
    p.fullCaption = fullCaption;
    return p;
}

constexpr char Degrees[] = "\u00b0";
constexpr char Percent[] = "%";

} // namespace

bool operator==(const DialDesign &a, const DialDesign &b)
{
    for (const DialParameter &p : dialParameters()) {
        switch (p.kind) {
        case K::Number:
            if (a.*p.number != b.*p.number)
                return false;
            break;
        case K::Check:
            if (a.*p.check != b.*p.check)
                return false;
            break;
        case K::FontName:
            if (a.*p.text != b.*p.text)
                return false;
            break;
        }
    }
    return true;
}

const std::array<DialParameter, DialParameterCount> &dialParameters()
{
    // clang-format off
    static const std::array<DialParameter, DialParameterCount> table{{
        number("edGridCount", "Grid count", 50, &D::gridCount, "",
               "number of main marks, both ends included. On a full circle the last mark falls "
               "on the first, so a 12-hour clock needs 13."),
        number("edDividersCount", "Dividers count", 50, &D::dividersCount, "",
               "number of steps between two main marks: 5 draws four dividers in every gap, "
               "0 and 1 draw none."),
        number("edAngleLength", "Angle length", 360, &D::angleLength, Degrees,
               "how far the scale sweeps from the first main mark to the last, in degrees; "
               "360\u00b0 is a full circle."),
        number("edAngleStart", "Angle start", 360, &D::angleStart, Degrees,
               "where the first main mark stands, in degrees; 0\u00b0 is 3 o'clock, 270\u00b0 is "
               "12 o'clock, angles grow clockwise."),
        check("cbLabels", "Labels", &D::labels, "a number at every main mark."),
        fontName("edFontName", "Font", &D::fontName,
                 "font of the labels. A font this machine lacks is drawn in a similar one; the "
                 "project keeps the name."),
        withFullCaption("Label Maximum number",
            number("cbLabelMaxNumber", "Label Max", 400, &D::labelMaxNumber, "",
                   "the number at the last main mark; the labels count up from 0 in equal "
                   "steps, rounded to whole numbers.")),
        number("edLabelRadius", "Labels radius", 100, &D::labelRadius, Percent,
               "distance of the labels from the centre, in percent of the dial's radius."),
        number("edLabelsSize", "Labels size", 60, &D::labelsSize, Percent,
               "height of the labels, in percent of the dial's radius."),
        check("cbAutorotateLabels", "Auto rotate labels", &D::autorotateLabels,
              "each label turns with its mark, its top away from the centre; otherwise the "
              "labels stand upright."),
        number("edGridRadius", "Grid radius", 100, &D::gridRadius, Percent,
               "where the marks start, in percent of the dial's radius from the centre."),
        number("edGridLength", "Grid length", 100, &D::gridLength, Percent,
               "length of the marks, in percent of the dial's radius."),
        number("edGridWidth", "Grid width", 10, &D::gridWidth, Percent,
               "width of the main marks, in percent of the dial's radius."),
        number("edDividerWidth", "Divider width", 10, &D::dividerWidth, Percent,
               "width of the dividers, in percent of the dial's radius."),
        check("cbHideFirst", "Hide First item", &D::hideFirst,
              "leaves out the first label; on a full circle the last one stands in its place."),
        check("cbHideLast", "Hide Last item", &D::hideLast, "leaves out the last label."),
    }};
    // clang-format on
    return table;
}

QString DialParameter::toolTip() const
{
    QString tip = QString::fromUtf8(fullCaption ? fullCaption : caption) + QStringLiteral(": ")
        + QString::fromUtf8(hint);
    if (kind == DialParameterKind::Number) {
        const QString u = QString::fromUtf8(unit);
        const QString space = u == QLatin1String("%") ? QStringLiteral(" ") : QString();
        tip += QStringLiteral(" From 0 to %1%2%3.").arg(maximum).arg(space, u);
    }
    return tip;
}

const DialParameter *findDialParameter(const QString &objectName)
{
    const auto &table = dialParameters();
    auto it = std::find_if(table.begin(), table.end(), [&](const DialParameter &p) {
        return objectName == QLatin1String(p.objectName);
    });
    return it == table.end() ? nullptr : &*it;
}

double clampParameterValue(const DialParameter &parameter, double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(roundHalfEven(value), 0.0, double(parameter.maximum));
}

void applyDesign(const DialDesign &design, TGridHelper &grid)
{
    grid.setAngles(float(design.angleStart), float(design.angleLength));
    grid.setCounters(roundHalfEvenToInt(design.gridCount),
                     roundHalfEvenToInt(design.dividersCount));
    grid.setUseLabels(design.labels);
    grid.setLabelRadius(float(design.labelRadius));
    grid.setLabelSize(float(design.labelsSize));
    grid.setLabelMaxNumber(float(design.labelMaxNumber));
    const QString font = trimControlAndBlanks(design.fontName);
    if (!font.isEmpty())
        grid.setLabelsFontName(font);
    grid.setGridRadius(float(design.gridRadius));
    grid.setGridLength(float(design.gridLength));
    grid.setWidthGridMain(float(design.gridWidth));
    grid.setWidthGridDividers(float(design.dividerWidth));
    grid.setAutoRotateLabels(design.autorotateLabels);
    grid.setHideFirstItem(design.hideFirst);
    grid.setHideLastItem(design.hideLast);
}

QString labelFontAfter(const DialDesign &design, const QString &previous)
{
    const QString font = trimControlAndBlanks(design.fontName);
    return font.isEmpty() ? previous : font;
}

DesignState initialDesignState(const DialDesign &design)
{
    const TGridHelper fresh(InitialGridSize, InitialGridSize);
    return {design, labelFontAfter(design, fresh.labelsFontName())};
}

DesignState designStateAfter(const DesignState &state, const DialDesign &design)
{
    return {design, labelFontAfter(design, state.labelFont)};
}

void applyDesign(const DesignState &state, TGridHelper &grid)
{
    applyDesign(state.design, grid);
    grid.setLabelsFontName(state.labelFont);
}

TGridHelper dialModel(const DesignState &state)
{
    TGridHelper grid(InitialGridSize, InitialGridSize);
    applyDesign(state, grid);
    return grid;
}

TGridHelper dialModel(const DialDesign &design)
{
    return dialModel(initialDesignState(design));
}
