#pragma once

#include "gridTypes.h"

#include <QString>

#include <optional>
#include <vector>

class TDialScene;
class TGridHelper;

// What the parameter controls of the window hold: the user's design of one dial. Numbers are
// held in doubles, as the controls report them; choices are indexes into their parameter's
// list of choices. Every field after the sixteen classic ones starts at the value that draws
// the dial as the classic ones alone do.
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

    // Values and text of the labels.
    double labelStart = 0;
    std::optional<double> labelEnd; // none: Label Max is the end
    double labelDecimals = 0;
    int labelStyle = 0;
    QString labelTexts; // as typed: items separated by ","
    QString labelPrefix;
    QString labelSuffix;
    bool labelPlus = false;
    bool decimalComma = false;
    double labelEvery = 1;
    // Where the labels stand.
    int labelTurn = 0;
    int labelPlace = 0;
    // Marks.
    bool joinEnds = false;
    int direction = 0;
    int markAlign = 0;
    double dividerLength = 100;
    double mediumEvery = 0;
    double mediumLength = 75;
    double mediumWidth = 2;
    int mainShape = 0;
    int mediumShape = 0;
    int dividerShape = 0;
    // Colours, bands, arc line, scale law.
    TAlphaColor mainColor = TAlphaColors::White;
    TAlphaColor dividerColor = TAlphaColors::White;
    TAlphaColor labelColor = TAlphaColors::White;
    QString bands; // as typed: "from,to,#colour" items separated by ";"
    double bandRadius = 88;
    double bandWidth = 4;
    int baseline = 0;
    double baselineWidth = 0.5;
    int mapping = 0;
    double powerExponent = 0.5;
    QString markValues; // as typed: numbers separated by ","
    // A ring may follow a lower one: its value v stands where that ring has v · factor + offset.
    int linkRing = 0; // 0: none; n: ring n
    double linkFactor = 1;
    double linkOffset = 0;
    // The face under the scale, one for the whole dial.
    std::optional<TAlphaColor> faceColor; // none: no disc
    double faceRadius = 100;
    double faceOutline = 0;

    // Rings 2 to 4. The fields above are ring 1's (and the dial's own: the face); each further
    // ring is a design of its own whose dial-wide fields stay at their start values and which
    // holds no rings itself. See ringDesign() and setRingDesign().
    std::vector<DialDesign> moreRings;

    friend bool operator==(const DialDesign &a, const DialDesign &b);
    friend bool operator!=(const DialDesign &a, const DialDesign &b) { return !(a == b); }
};

enum class DialParameterKind {
    Number,          // a field with a track bar: whole, or tenths where decimals is 1
    Check,           // "true" / "false"
    FontName,        // the labels' font
    Decimal,         // a C-locale number typed into a field
    OptionalDecimal, // the same, or nothing
    Choice,          // one of a few words, in lower case in files
    Text,            // a short text
    TextList,        // items separated by ","
    Colour,          // "#RRGGBB" or "#AARRGGBB"
    OptionalColour,  // the same, or nothing
    BandList,        // "from,to,#colour" items separated by ";"
    NumberList,      // numbers separated by ","
};

// One value of a choice parameter: as files hold it, and as the panel shows it.
struct DialChoice
{
    const char *value;
    const char *caption;
};

// One parameter: its object name (the file key), caption, kind, range and the design field it
// edits. The table below is the single description the panel, the presets, project files and
// the command line work from.
struct DialParameter
{
    const char *objectName = "";
    const char *caption = "";
    const char *hint = ""; // what it does, for the control's tooltip; its range is added
    DialParameterKind kind = DialParameterKind::Number;
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;                  // places numbers keep; 0 for whole numbers
    const char *unit = "";             // shown beside the number: "°" or "%"
    const char *fullCaption = nullptr; // the caption written out, where it is shortened
    double DialDesign::*number = nullptr;
    bool DialDesign::*check = nullptr;
    QString DialDesign::*text = nullptr;
    std::optional<double> DialDesign::*optionalNumber = nullptr;
    int DialDesign::*choice = nullptr;
    TAlphaColor DialDesign::*colour = nullptr;
    std::optional<TAlphaColor> DialDesign::*optionalColour = nullptr;
    std::vector<DialChoice> choices;
    int maxLength = 0;               // texts are cut to this many characters; 0: no limit
    const char *group = nullptr;     // the panel's group; none for the sixteen classic rows
    bool legacy = false;             // one of the sixteen lines every project file holds
    bool exactCompanion = false;     // a file line only: the fine value of a classic width
    bool dialScope = false;          // one value for the whole dial, not one per ring
    bool nonZero = false;            // 0 is no value for it: it gives the start value
    const char *enabledBy = nullptr; // a check parameter without which this one does nothing
    const char *emptyText = nullptr; // what an empty optional field stands for, shown in it

    QString name() const { return QString::fromLatin1(objectName); }
    // "Grid count: number of main marks, both ends included. ... From 0 to 50."
    QString toolTip() const;
    // The range or the choices, as --list-keys and tooltips tell them: "0..50", "a|b|c".
    QString rangeText() const;
    int choiceIndex(const QString &value) const; // -1 for none
};

// Calls fn with the member pointer of the design field `parameter` edits, whatever its type,
// and returns what fn returns: fn(&DialDesign::gridCount) for "edGridCount".
template <typename Fn> bool withDesignField(const DialParameter &parameter, Fn &&fn)
{
    switch (parameter.kind) {
    case DialParameterKind::Number:
    case DialParameterKind::Decimal:
        return fn(parameter.number);
    case DialParameterKind::Check:
        return fn(parameter.check);
    case DialParameterKind::FontName:
    case DialParameterKind::Text:
    case DialParameterKind::TextList:
    case DialParameterKind::BandList:
    case DialParameterKind::NumberList:
        return fn(parameter.text);
    case DialParameterKind::OptionalDecimal:
        return fn(parameter.optionalNumber);
    case DialParameterKind::Choice:
        return fn(parameter.choice);
    case DialParameterKind::Colour:
        return fn(parameter.colour);
    case DialParameterKind::OptionalColour:
        return fn(parameter.optionalColour);
    }
    return fn(parameter.number);
}

// The sixteen parameters every project file names; the table starts with them.
inline constexpr int LegacyParameterCount = 16;

// Every parameter: the sixteen classic ones in the panel's order, top to bottom, then the
// newer ones in the order project files write them.
const std::vector<DialParameter> &dialParameters();
const DialParameter *findDialParameter(const QString &objectName);
const DialParameter &dialParameter(const char *objectName);

// A number as its control would hold it: rounded half to even at the parameter's decimals and
// kept within its range. Something that is not a number gives 0 (the minimum, where that is
// above 0).
double clampParameterValue(const DialParameter &parameter, double value);

// The parameter's value in `design` equals the one a design starts with.
bool hasDefaultValue(const DialParameter &parameter, const DialDesign &design);
// Sets every parameter that is not one of the sixteen classic ones back to its start value
// and drops rings 2 to 4.
void resetNewerParameters(DialDesign &design);

// The rings of a dial: how many (1 to 4), one of them as the panel edits it (its own fields and
// the dial's), and that ring written back. Index 0 is ring 1.
int ringCount(const DialDesign &dial);
DialDesign ringDesign(const DialDesign &dial, int index);
void setRingDesign(DialDesign &dial, int index, const DialDesign &ring);
// Appends a copy of ring `index` with its grid and label radius 15 % smaller, no bands and no
// link; false when the dial has four rings already.
bool addRing(DialDesign &dial, int index);
// Removes ring `index`; rings that followed it stand on their own, links to rings above it
// move down with them. False when it is the only ring.
bool removeRing(DialDesign &dial, int index);
// Keeps the first `count` rings (brought to 1 to 4); new rings take ring 1's classic values
// and start values for everything else, as a project file's further rings start.
void setRingCount(DialDesign &dial, int count);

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
// A model of ring 1 alone that draws `state`, laid out at the window's initial size.
TGridHelper dialModel(const DesignState &state);
// A model of ring 1 alone that draws `design` as the window draws it right after start-up.
TGridHelper dialModel(const DialDesign &design);

// The whole dial: face and every ring. A ring whose font box is blank draws in ring 1's font.
void applyDesign(const DesignState &state, TDialScene &scene);
// The same for a design alone: a blank font box of ring 1 keeps the font the scene had.
void applyDesign(const DialDesign &design, TDialScene &scene);
TDialScene dialScene(const DesignState &state);
TDialScene dialScene(const DialDesign &design);
