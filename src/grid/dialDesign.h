#pragma once

#include <QString>

#include <array>

class TGridHelper;

// What the sixteen parameter controls of the window hold: the user's design of one dial.
// Numbers are whole numbers held in doubles, as the controls report them.
struct DialDesign
{
    double gridCount = 0;
    double dividersCount = 0;
    double angleLength = 0;
    double angleStart = 0;
    bool labels = false;
    QString fontName;
    double labelMaxNumber = 180;
    double labelRadius = 0;
    double labelsSize = 0;
    bool autorotateLabels = false;
    double gridRadius = 0;
    double gridLength = 0;
    double gridWidth = 0;
    double dividerWidth = 0;
    bool hideFirst = false;
    bool hideLast = false;

    friend bool operator==(const DialDesign &a, const DialDesign &b);
    friend bool operator!=(const DialDesign &a, const DialDesign &b) { return !(a == b); }
};

enum class DialParameterKind { Number, Check, FontName };

// One parameter control: its object name, caption, kind, range and the design field it
// edits. The table below is the single description the panel, the presets and project files
// work from.
struct DialParameter
{
    const char *objectName;
    const char *caption;
    const char *hint; // what it does, for the control's tooltip; its range is added
    DialParameterKind kind;
    int maximum;                       // numbers run from 0 to maximum
    const char *unit = "";             // shown beside the number: "°" or "%"
    const char *fullCaption = nullptr; // the caption written out, where it is shortened
    double DialDesign::*number = nullptr;
    bool DialDesign::*check = nullptr;
    QString DialDesign::*text = nullptr;

    QString name() const { return QString::fromLatin1(objectName); }
    // "Grid count: number of main marks, both ends included. ... From 0 to 50."
    QString toolTip() const;
};

inline constexpr int DialParameterCount = 16;

// The parameters in the panel's order, top to bottom.
const std::array<DialParameter, DialParameterCount> &dialParameters();
const DialParameter *findDialParameter(const QString &objectName);

// A number as its control would hold it: rounded half to even and kept within 0..maximum.
// Something that is not a number gives 0.
double clampParameterValue(const DialParameter &parameter, double value);

// Brings the model up to date with a design: angles, counts, labels, font, radii, widths and
// hide flags, in that order. A font name of blanks only leaves the model's font as it was.
void applyDesign(const DialDesign &design, TGridHelper &grid);

// The font labels are drawn in after `design` is applied over a model that drew them in
// `previous`: a font box of blanks keeps the font that was there.
QString labelFontAfter(const DialDesign &design, const QString &previous);

// A design as it is drawn: the controls' values, and the font the labels are drawn in, which
// depends on what came before whenever the font box is empty. Everything a model draws from.
struct DesignState
{
    DialDesign design;
    QString labelFont;

    friend bool operator==(const DesignState &a, const DesignState &b)
    {
        return a.design == b.design && a.labelFont == b.labelFont;
    }
    friend bool operator!=(const DesignState &a, const DesignState &b) { return !(a == b); }
};

// The state a design starts from before anything else was applied: the window at start-up,
// quorvel-render, a new document.
DesignState initialDesignState(const DialDesign &design);
// `state` with `design` applied over it.
DesignState designStateAfter(const DesignState &state, const DialDesign &design);

// Brings the model up to date with a design state, font included.
void applyDesign(const DesignState &state, TGridHelper &grid);
// A model that draws `state`, laid out at the window's initial size.
TGridHelper dialModel(const DesignState &state);
// A model that draws `design` as the window draws it right after start-up.
TGridHelper dialModel(const DialDesign &design);
