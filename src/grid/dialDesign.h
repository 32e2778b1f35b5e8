#pragma once

#include "dialValue.h"
#include "gridTypes.h"
#include "valueKinds.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TDialScene;
struct ScaleAxis;
class TGridHelper;

// One ring of a dial as the user designs it: the values its rows in the panel hold. Numbers
// are held in doubles, as the controls report them; choices are indexes into their
// parameter's list of choices. Every field after the sixteen classic ones starts at the value
// that draws the ring as the classic ones alone do.
struct RingDesign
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
    // The calibration table and the meter laws' constants.
    QString table; // as typed: "value:position" items separated by ","
    double tableFullScale = 1;
    double ohmCentre = 50;
    int vswrScale = 0;
    double sUnitDb = 6;
    double s9Fraction = 0.6;
    // A ring may follow a lower one: its value v stands where that ring has v · factor + offset.
    int linkRing = 0; // 0: none; n: ring n
    double linkFactor = 1;
    double linkOffset = 0;
    // Labels written in single strokes: the face, and its lines' width in millimetres.
    int strokeFace = 0;
    double strokeWidth = 0.3;

    friend bool operator==(const RingDesign &, const RingDesign &) = default;
};

// A dial has one to four rings.
inline constexpr int MaxRings = 4;

// A text on the face: a legend ("mA", "km/h"), a title or a name along the arc. Its place is
// given in the dial's own units: a radius in percent and an angle (0° at 3 o'clock,
// clockwise). Left at its start values it draws nothing.
struct TextDesign
{
    QString text;                      // "\n" starts a second line, "\\" is a backslash
    QString fontName;                  // blank: ring 1's label font
    double size = 10;                  // percent of the dial's radius
    std::optional<TAlphaColor> colour; // none: ring 1's label colour
    bool bold = false;
    bool italic = false;
    double radius = 0; // percent; 0 is the centre
    double angle = 270;
    int path = 0;       // straight or along the arc
    double turn = 0;    // degrees a straight text is turned by
    double spacing = 0; // extra room between the letters of an arc text, percent of the size

    friend bool operator==(const TextDesign &, const TextDesign &) = default;
};

inline constexpr int MaxTexts = 16;
inline constexpr int MaxTextLength = 64;

// An image on the face: an SVG, PNG or JPEG file's bytes, kept in the design (base64) so that
// a project mailed to someone else draws the same.
struct LogoDesign
{
    QString data;      // base64 of the file's bytes; empty: none
    double radius = 0; // where its centre stands, percent and degrees
    double angle = 270;
    double width = 30; // percent of the dial's radius; the height follows the image
    double opacity = 100;

    friend bool operator==(const LogoDesign &, const LogoDesign &) = default;
};

inline constexpr int MaxLogos = 8;

// A hole through the plate, for the meter's screws: where it stands from the needle's pivot
// (mm, y up) and how wide it is.
struct HoleDesign
{
    double x = 0;
    double y = 0;
    double diameter = 3;

    friend bool operator==(const HoleDesign &, const HoleDesign &) = default;
};

inline constexpr int MaxHoles = 8;

// A whole dial: its own values (the face) and its lists of items, each item with values of
// its own. Ring 1 is rings[0] and there is always at least one ring.
struct DialDesign
{
    // The face under the scale, one for the whole dial.
    std::optional<TAlphaColor> faceColor; // none: no disc
    double faceRadius = 100;
    double faceOutline = 0;

    // The dial's size on paper and the plate it is printed on, in millimetres.
    std::optional<double> diameterMm; // the 100 % circle; none: asked at export
    int plateShape = 0;               // none, rectangle, rounded, circle, arched top
    double plateWidth = 100;
    double plateHeight = 100;
    double plateCorner = 3;
    double pivotX = 50;                    // from the plate's left edge
    double pivotY = 50;                    // from its bottom edge; below it, negative
    std::optional<TAlphaColor> plateColor; // none: the face's colour
    int plateOutline = 0;                  // none, drawn, cut
    double plateBleed = 0;
    bool centreCross = false;
    bool cropMarks = false;
    // A scan of the old scale shown under the design in the window, never drawn elsewhere.
    QString underlayFile;
    double underlayPage = 1;  // of a PDF
    double underlayDpi = 300; // its resolution: how large it is on the plate
    double underlayX = 0;     // where its top-left corner stands on the plate, mm
    double underlayY = 0;
    double underlayOpacity = 50;
    bool underlayWhiteClear = false;
    // The pointer, over the rings; none until a shape is chosen.
    int pointerShape = 0;
    double pointerLength = 85;
    double pointerTail = 15;
    double pointerWidth = 2;
    TAlphaColor pointerColor = 0xFFE02020u;
    double pointerHub = 8;
    int pointerRing = 0; // from 0 for ring 1
    double pointerValue = 0;
    bool pointerInExports = false;

    std::vector<RingDesign> rings{RingDesign()};
    std::vector<TextDesign> texts;
    std::vector<LogoDesign> logos;
    std::vector<HoleDesign> holes;

    friend bool operator==(const DialDesign &, const DialDesign &) = default;
};

// What a parameter belongs to: the dial as a whole, or one item of one of its lists.
enum class ItemType { Dial, Ring, Text, Logo, Hole };

// What a number in percent is a part of, for rows that also give millimetres once the dial has
// a size on paper.
enum class PercentOf { Nothing, Radius, GridLength };

// One value of a choice parameter: as files hold it, and as the panel shows it.
struct DialChoice
{
    const char *value;
    const char *caption;
};

// One parameter of one item type: its object name (the file key without an item prefix),
// caption, kind, range, how it is reached in a design and when it does anything. The table
// below is the single description the panel, the presets, project files and the command line
// work from.
struct DialParameter
{
    const char *objectName = "";
    const char *caption = "";
    const char *hint = ""; // what it does, for the control's tooltip; its range is added
    ValueKindId kind = ValueKindId::Whole;
    ItemType item = ItemType::Ring;
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;                  // places numbers keep; 0 for whole numbers
    const char *unit = "";             // shown beside the number: "°" or "%"
    const char *fullCaption = nullptr; // the caption written out, where it is shortened
    std::vector<DialChoice> choices;
    int maxLength = 0;               // texts are cut to this many characters; 0: no limit
    const char *group = nullptr;     // the panel's group; none for the sixteen classic rows
    bool legacy = false;             // one of the sixteen lines every project file holds
    bool exactCompanion = false;     // a file line only: the fine value of a classic width
    const char *exactName = nullptr; // that line, for a classic width
    bool nonZero = false;            // 0 is no value for it: it gives the start value
    const char *emptyText = nullptr; // what an empty optional field stands for, shown in it
    bool inPanel = true;             // false: edited in a dialog of its own
    // A length in percent of the dial's radius or of the ring's grid length.
    PercentOf percentOf = PercentOf::Nothing;
    // The value in item `index` of a design, and storing one there as it is: a value of
    // another kind changes nothing. Dial-wide parameters ignore the index.
    DialValue (*get)(const DialDesign &design, int index) = nullptr;
    void (*set)(DialDesign &design, int index, const DialValue &value) = nullptr;
    // Whether the value does anything in item `index` of the design; a row of the panel is
    // disabled while it does not. None: always.
    bool (*effective)(const DialDesign &design, int index) = nullptr;

    QString name() const { return QString::fromLatin1(objectName); }
    const ValueKind &valueKind() const { return ::valueKind(kind); }
    // "Grid count: number of main marks, both ends included. ... From 0 to 50."
    QString toolTip() const;
    QString rangeText() const { return valueKind().range(*this); }
    int choiceIndex(const QString &value) const; // -1 for none
    // The value an item starts with.
    DialValue startValue() const;
    bool isNumber() const { return valueKind().numeric; }
    // A number as the parameter holds it (its start value for one of another kind).
    double numberIn(const DialDesign &design, int index) const;
};

// The sixteen parameters every project file names; the table starts with them.
inline constexpr int LegacyParameterCount = 16;

// Every parameter: the sixteen classic ones in the panel's order, top to bottom, then the
// newer ones in the order project files write them.
const std::vector<DialParameter> &dialParameters();
// The parameter of a plain key: a dial-wide one or one of a ring; null for none.
const DialParameter *findDialParameter(const QString &objectName);
// The parameter of `type` named `objectName`; null for none.
const DialParameter *findDialParameter(ItemType type, const QString &objectName);
const DialParameter &dialParameter(const char *objectName);
// The row of a parameter in dialParameters().
int parameterRow(const DialParameter &parameter);

// A length parameter `parameter` holds in item `index`, in millimetres on paper: none while the
// design has no diameter or the parameter is no length in percent.
std::optional<double> millimetresOf(const DialParameter &parameter, const DialDesign &design,
                                    int index);

// A number as its control would hold it: rounded half to even at the parameter's decimals and
// kept within its range. Something that is not a number gives 0 (the minimum, where that is
// above 0).
double clampParameterValue(const DialParameter &parameter, double value);

// One value of a design: a parameter of one item (index from 0; 0 for dial-wide ones).
struct DialKey
{
    const DialParameter *parameter = nullptr;
    int index = 0;

    friend bool operator==(const DialKey &a, const DialKey &b)
    {
        return a.parameter == b.parameter && a.index == b.index;
    }
};

// The list of items of one type a dial holds, and how its items are named in files and on the
// command line: "ring2.edGridCount" is ring 2's grid count, and ring 1's keys are plain, as
// files have always held them.
struct ItemList
{
    ItemType type;
    const char *prefix;   // "ring"
    const char *countKey; // the line that says how many there are: "edRingCount"
    int minCount;
    int maxCount;
    bool firstPlain; // the first item's keys carry no prefix
    int (*count)(const DialDesign &design);
    // Keeps the first `count` items (brought within range); new ones start as a file's
    // further items do.
    void (*setCount)(DialDesign &design, int count);
    // Appends a copy of item `from` fitted to stand beside it; false when the list is full.
    bool (*add)(DialDesign &design, int from);
    // Removes item `index`; false when the list cannot lose it.
    bool (*remove)(DialDesign &design, int index);
    // Moves item `from` to place `to`; null where the order of the items means more than the
    // order they are drawn in (rings follow lower rings).
    bool (*move)(DialDesign &design, int from, int to);
    const char *noun; // "ring", "text": what the undo history calls one
};

const std::vector<ItemList> &itemLists();
const ItemList &itemList(ItemType type);
inline int itemCount(const DialDesign &design, ItemType type)
{
    return type == ItemType::Dial ? 1 : itemList(type).count(design);
}
// Whether the design holds the item the key names.
bool holdsItem(const DialDesign &design, const DialKey &key);

// A key as files and --set write it: "edGridCount", "ring2.edGridCount", "edFaceColor".
QString dialKeyText(const DialKey &key);
// What a key of a file line or a --set names. `parameter` is null for a key that names none;
// `index` is -1 for a prefix that names no item a dial can hold ("ring1.", "ring5.").
struct ParsedKey
{
    const DialParameter *parameter = nullptr;
    int index = 0;
    bool prefixed = false; // the key carried an item prefix
    const ItemList *list = nullptr;
};
ParsedKey parseDialKey(const QString &key);

// The value a key names, and setting it.
DialValue valueAt(const DialDesign &design, const DialKey &key);
void setValueAt(DialDesign &design, const DialKey &key, const DialValue &value);

// The value in `design` equals the one an item starts with.
bool hasDefaultValue(const DialParameter &parameter, const DialDesign &design, int index = 0);
// Sets every parameter that is not one of the sixteen classic ones back to its start value
// and keeps ring 1 alone.
void resetNewerParameters(DialDesign &design);
// The same for one ring.
void resetNewerParameters(RingDesign &ring);

// Whether the value a key names does anything in the design: a row of the panel is enabled
// exactly then.
bool parameterEffective(const DialDesign &design, const DialKey &key);
// The first and last value of a ring's scale, as the ring is drawn: its list's ends, or the
// start and end values. Where the bands editor suggests a new band.
std::pair<double, double> ringScaleEnds(const RingDesign &ring);

// Why ring `index` of the design cannot draw its list of main mark values though it reads
// (infinity where its law has no place, or on a further ring values beyond its start and
// end), or "".
QString ringListProblem(const DialDesign &design, int index);

// The rings of a dial: how many, and adding and removing them (see ItemList).
int ringCount(const DialDesign &dial);
bool addRing(DialDesign &dial, int index);
bool removeRing(DialDesign &dial, int index);
void setRingCount(DialDesign &dial, int count);

// Brings the model up to date with ring `index` of a dial: angles, counts, labels, font, radii,
// widths and hide flags, in that order. A font name of blanks only leaves the model's font as
// it was. A further ring places its list of main mark values on its start and end values.
void applyDesign(const RingDesign &ring, TGridHelper &grid, int index = 0);

// The font labels are drawn in after `ring` is applied over a model that drew them in
// `previous`: a font box of blanks keeps the font that was there.
QString labelFontAfter(const RingDesign &ring, const QString &previous);

// A design as it is drawn: the controls' values, and the font the labels are drawn in, which
// depends on what came before whenever ring 1's font box is empty. Everything a model draws
// from.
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
// The scale the design's pointer reads, with its ring's law and links.
ScaleAxis pointerScaleAxis(const DialDesign &design);
