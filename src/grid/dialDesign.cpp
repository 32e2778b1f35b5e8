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
                     const char *hint = "")
{
    DialParameter p{name, caption, hint, K::Number, maximum};
    p.number = field;
    return p;
}

DialParameter check(const char *name, const char *caption, bool D::*field)
{
    DialParameter p{name, caption, "", K::Check, 0};
    p.check = field;
    return p;
}

DialParameter fontName(const char *name, QString D::*field)
{
    DialParameter p{name, "", "", K::FontName, 0};
    p.text = field;
    return p;
}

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
    static const std::array<DialParameter, DialParameterCount> table{{
        number("edGridCount", "Grid count", 50, &D::gridCount),
        number("edDividersCount", "Dividers count", 50, &D::dividersCount),
        number("edAngleLength", "Angle length", 360, &D::angleLength),
        number("edAngleStart", "Angle start", 360, &D::angleStart),
        check("cbLabels", "Labels", &D::labels),
        fontName("edFontName", &D::fontName),
        number("cbLabelMaxNumber", "Label Max", 400, &D::labelMaxNumber, "Label Maximum number"),
        number("edLabelRadius", "Labels radius", 100, &D::labelRadius),
        number("edLabelsSize", "Labels size", 60, &D::labelsSize),
        check("cbAutorotateLabels", "Auto rotate labels", &D::autorotateLabels),
        number("edGridRadius", "Grid radius", 100, &D::gridRadius),
        number("edGridLength", "Grid length", 100, &D::gridLength),
        number("edGridWidth", "Grid width", 10, &D::gridWidth),
        number("edDividerWidth", "Divider width", 10, &D::dividerWidth),
        check("cbHideFirst", "Hide First item", &D::hideFirst),
        check("cbHideLast", "Hide Last item", &D::hideLast),
    }};
    return table;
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
