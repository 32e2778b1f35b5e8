/*
 * Turns the plain values of a DialDesign into what draws it. applyDesign sets each ring's
 * TGridHelper from its RingDesign, then gives the scene its face, texts, logos, plate, diameter
 * and pointer, and calls relink last. DesignState carries the label font along, because a blank
 * ring-1 font box keeps whatever font was drawn before. The parameter table is served from here
 * too: key lookup, the "prefixN.name" key text and value clamping. The same goes for the item
 * lists, whose ItemList entries hold each list's count, add, remove and move functions.
 */
#include "dialDesign.h"

#include "dialOutput.h"
#include "dialScene.h"
#include "faceLogo.h"
#include "gridDrawHelper.h"
#include "rounding.h"
#include "scaleLaw.h"
#include "singleStroke.h"
#include "trimming.h"
#include "valueCodecs.h"

#include <algorithm>
#include <cmath>

namespace {

// A design holding one item of every list at its start values: where start values are read.
const DialDesign &startItems()
{
    // get(startItems(), 0) reads a default-constructed item for text, logo and hole parameters;
    // rings are not resized, since a default design already has a first ring, as
    // resetNewerParameters also takes for granted.
    static const DialDesign start = [] {
        DialDesign d;
        d.texts.resize(1);
        d.logos.resize(1);
        d.holes.resize(1);
        return d;
    }();
    return start;
}

// Example: 0.125 at 2 decimals becomes 12.5, rounds half-even to 12, and comes back as 0.12. Zero
// or negative decimals round to a whole number.
double roundedAt(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return decimals > 0 ? roundHalfEven(value * scale) / scale : roundHalfEven(value);
}

// A choice index as its enum; an index out of range (only code can set one) is the default.
template <typename Enum> Enum choiceOf(int index, Enum last)
{
    // Example: index 7 against a last choice of 3 gives the first choice.
    return index >= 0 && index <= int(last) ? Enum(index) : Enum(0);
}

int wholeOf(double value, int minimum, int maximum)
{
    // Half-even, then clamped: 2.5 gives 2 and 3.5 gives 4 before the limits apply.
    return std::clamp(roundHalfEvenToInt(value), minimum, maximum);
}

LabelFormat labelFormatOf(const RingDesign &d)
{
    LabelFormat f;
    f.start = d.labelStart;
    f.end = d.labelEnd;
    // Decimals are kept within 0..3 and label spacing within 1..50, whatever the stored number.
    f.decimals = wholeOf(d.labelDecimals, 0, 3);
    f.style = choiceOf(d.labelStyle, LabelStyle::Si);
    // Drawn as a file would read them: without control characters, cut at their limits.
    f.texts = parseTextList(withoutControlCharacters(d.labelTexts));
    f.prefix = withoutControlCharacters(d.labelPrefix).left(MaxAffixLength);
    f.suffix = withoutControlCharacters(d.labelSuffix).left(MaxAffixLength);
    f.plus = d.labelPlus;
    f.decimalComma = d.decimalComma;
    f.every = wholeOf(d.labelEvery, 1, 50);
    f.turn = choiceOf(d.labelTurn, LabelTurn::RadialReadable);
    f.place = choiceOf(d.labelPlace, LabelPlace::Inside);
    f.joinEnds = d.joinEnds;
    f.direction = choiceOf(d.direction, ScaleDirection::Anticlockwise);
    // An S-meter's numbers read as S units.
    if (choiceOf(d.mapping, ScaleLaw::SMeter) == ScaleLaw::SMeter)
        f.sUnitDb = std::clamp(d.sUnitDb, 0.1, 20.0);
    return f;
}

MarkLevels markLevelsOf(const RingDesign &d)
{
    MarkLevels m;
    m.align = choiceOf(d.markAlign, MarkAlign::Outer);
    m.dividerLength = wholeOf(d.dividerLength, 0, 100);
    m.mediumEvery = wholeOf(d.mediumEvery, 0, 50);
    m.mediumLength = wholeOf(d.mediumLength, 0, 100);
    m.mediumWidth = float(d.mediumWidth);
    m.mainShape = choiceOf(d.mainShape, MarkShape::Rectangle);
    m.mediumShape = choiceOf(d.mediumShape, MarkShape::Rectangle);
    m.dividerShape = choiceOf(d.dividerShape, MarkShape::Rectangle);
    return m;
}

// A full scale at or below zero counts as 1. The table is parsed only when its text has no
// problem, so a faulty table leaves the default curve in place, with the problem text beside it.
// The VSWR power form is the second choice, index 1.
LawConstants lawConstantsOf(const RingDesign &d)
{
    LawConstants c;
    const double fullScale = d.tableFullScale > 0 ? d.tableFullScale : 1;
    c.tableProblem = tableTextProblem(d.table, fullScale);
    if (c.tableProblem.isEmpty())
        c.table = CalibrationCurve(parseTablePoints(d.table), fullScale);
    c.ohmCentre = d.ohmCentre;
    c.vswrPower = d.vswrScale == 1;
    c.sUnitDb = std::clamp(d.sUnitDb, 0.1, 20.0);
    c.s9Fraction = std::clamp(d.s9Fraction, 0.05, 0.95);
    return c;
}

// Why a list that reads cannot stand on the ring, or "": infinity where the law has no place
// for it, and on a further ring values beyond its start and end.
QString listProblemOf(const ScaleMapping &m, const RingDesign &d, bool furtherRing)
{
    // Infinity is refused under any law that spans a range, and under any law whose fraction at
    // infinity on a 0..1 scale is not finite.
    for (double v : m.markValues)
        if (std::isinf(v)
            && (lawUsesRange(m.law)
                || !std::isfinite(scaleFraction(m.law, 0, 1, v, m.exponent, m.constants))))
            return QStringLiteral("\u221E stands only at the end of an ohm or VSWR scale");
    // The start-to-end bound applies only to rings after the first whose list stands on their
    // range.
    if (!furtherRing || !m.listOnRange)
        return {};
    const double start = d.labelStart;
    // A missing End value falls back on the maximum number, and the ends may run either way.
    const double end = d.labelEnd.value_or(d.labelMaxNumber);
    const double low = std::min(start, end);
    const double high = std::max(start, end);
    // The slack grows with the ends: from 0 to 1000 it is 1e-6, so a value rounded a little past
    // an end still passes.
    const double slack = 1e-9 * std::max({1.0, std::abs(low), std::abs(high)});
    for (double v : m.markValues)
        if (v < low - slack || v > high + slack)
            return QStringLiteral("the main mark values must lie from Start value %1 to End "
                                  "value %2")
                .arg(plainNumberText(start), plainNumberText(end));
    return {};
}

ScaleMapping scaleMappingOf(const RingDesign &d, int index)
{
    ScaleMapping m;
    m.law = choiceOf(d.mapping, ScaleLaw::SMeter);
    m.exponent = std::clamp(d.powerExponent, 0.1, 10.0);
    m.constants = lawConstantsOf(d);
    bool ok = true;
    m.markValues = parseValueList(d.markValues, &ok);
    m.refusedList = !ok;
    // A linked ring's own law plays no part, but its range still bounds its list.
    m.listOnRange = index > 0 && (lawUsesRange(m.law) || (d.linkRing >= 1 && d.linkRing <= index));
    m.listProblem = listProblemOf(m, d, index > 0);
    // A list with any problem is dropped whole and marked refused, never drawn in part.
    if (!m.listProblem.isEmpty()) {
        m.markValues.clear();
        m.refusedList = true;
    }
    return m;
}

RingDecor decorOf(const RingDesign &d)
{
    RingDecor decor;
    decor.bands = parseBands(d.bands);
    decor.bandRadius = float(d.bandRadius);
    decor.bandWidth = float(d.bandWidth);
    decor.arcLine = choiceOf(d.baseline, ArcLine::Outer);
    decor.arcLineWidth = float(d.baselineWidth);
    return decor;
}

DialFace faceOf(const DialDesign &d)
{
    return {d.faceColor, float(d.faceRadius), float(d.faceOutline)};
}

// A text as it is drawn: a blank font box and no colour stand for ring 1's label font (the
// one its labels are drawn in) and colour.
FaceText faceTextOf(const TextDesign &t, const RingDesign &ring1, const QString &labelFont)
{
    FaceText text;
    // Control characters are removed before the cut to MaxTextLength, so they do not use up the
    // limit.
    text.lines = faceTextLines(withoutControlCharacters(t.text).left(MaxTextLength));
    const QString font = withoutControlCharacters(trimControlAndBlanks(t.fontName));
    text.family = font.isEmpty() ? labelFont : font;
    text.size = float(t.size);
    text.colour = t.colour.value_or(ring1.labelColor);
    text.bold = t.bold;
    text.italic = t.italic;
    text.radius = float(t.radius);
    text.angle = float(t.angle);
    // Only the path choice with index 1 draws the text along an arc.
    text.arc = t.path == 1;
    text.turn = float(t.turn);
    text.spacing = float(t.spacing);
    return text;
}

std::optional<DialPlate> plateOf(const DialDesign &d)
{
    // With no plate shape there is no plate at all. A circle takes its width as its height, so its
    // height field plays no part.
    const auto shape = choiceOf(d.plateShape, PlateShape::ArchedTop);
    if (shape == PlateShape::None)
        return std::nullopt;
    DialPlate plate;
    plate.shape = shape;
    plate.width = d.plateWidth;
    plate.height = shape == PlateShape::Circle ? d.plateWidth : d.plateHeight;
    plate.corner = d.plateCorner;
    plate.pivot = QPointF(d.pivotX, d.pivotY);
    plate.diameterMm = d.diameterMm.value_or(DefaultDiameterMm);
    plate.bleed = d.plateBleed;
    plate.colour = d.plateColor;
    plate.outline = choiceOf(d.plateOutline, PlateOutline::Cut);
    // The plate's outline takes ring 1's main mark colour.
    plate.outlineColour = d.rings.front().mainColor;
    plate.centreCross = d.centreCross;
    plate.cropMarks = d.cropMarks;
    for (const HoleDesign &h : d.holes)
        plate.holes.push_back({h.x, h.y, h.diameter});
    return plate;
}

FaceLogo faceLogoOf(const LogoDesign &l, std::shared_ptr<const LogoImage> image)
{
    FaceLogo logo;
    logo.image = std::move(image);
    logo.radius = float(l.radius);
    logo.angle = float(l.angle);
    logo.width = float(l.width);
    // Percent to fraction, kept within 0..1: 150 gives 1.
    logo.opacity = float(std::clamp(l.opacity, 0.0, 100.0) / 100);
    return logo;
}

LabelStroke labelStrokeOf(const RingDesign &d)
{
    return {int(choiceOf(d.strokeFace, StrokeFace::Gothic)), float(d.strokeWidth)};
}

RingLink linkOf(const RingDesign &d)
{
    // linkRing stays 1-based here; 0 means no link.
    return {std::clamp(d.linkRing, 0, MaxRings), d.linkFactor, d.linkOffset};
}

DialPointer pointerOf(const DialDesign &d)
{
    DialPointer p;
    p.shape = choiceOf(d.pointerShape, PointerShape::Bar);
    p.length = float(d.pointerLength);
    p.tail = float(d.pointerTail);
    p.width = float(d.pointerWidth);
    p.colour = d.pointerColor;
    p.hub = float(d.pointerHub);
    // Unlike links, the pointer's ring is a 0-based index, kept within 0..MaxRings-1.
    p.ring = std::clamp(d.pointerRing, 0, MaxRings - 1);
    p.value = d.pointerValue;
    p.inExports = d.pointerInExports;
    return p;
}

bool isNewer(const DialParameter &p)
{
    // Legacy parameters and exact companions are the only ones not counted as newer.
    return !p.legacy && !p.exactCompanion;
}

// A list of items that stand on their own: any of them may be added, removed or moved.
template <class Item, std::vector<Item> DialDesign::*List, int Max> struct FreeItems
{
    static int count(const DialDesign &d) { return int((d.*List).size()); }
    static void setCount(DialDesign &d, int count)
    {
        (d.*List).resize(size_t(std::clamp(count, 0, Max)));
    }
    static bool remove(DialDesign &d, int index)
    {
        std::vector<Item> &items = d.*List;
        if (index < 0 || index >= int(items.size()))
            return false;
        items.erase(items.begin() + index);
        return true;
    }
    static bool move(DialDesign &d, int from, int to)
    {
        std::vector<Item> &items = d.*List;
        const int n = int(items.size());
        if (from < 0 || from >= n || to < 0 || to >= n || from == to)
            return false;
        // The item is copied before erase, which would leave a reference to it dangling. Because
        // it is inserted after the erase, it ends at index `to`: [A,B,C] with from 0 and to 2
        // becomes [B,C,A].
        const Item moved = items[size_t(from)];
        items.erase(items.begin() + from);
        items.insert(items.begin() + to, moved);
        return true;
    }
};

using Texts = FreeItems<TextDesign, &DialDesign::texts, MaxTexts>;
using Logos = FreeItems<LogoDesign, &DialDesign::logos, MaxLogos>;
using Holes = FreeItems<HoleDesign, &DialDesign::holes, MaxHoles>;

// The index is ignored: a hole is always appended with default values.
bool addHole(DialDesign &d, int)
{
    if (Holes::count(d) >= MaxHoles)
        return false;
    d.holes.emplace_back();
    return true;
}

// A new text says so, where the user will see it: at the centre, upright.
bool addText(DialDesign &d, int)
{
    // Refused at MaxTexts, like the other adders at their own maximum.
    if (Texts::count(d) >= MaxTexts)
        return false;
    TextDesign text;
    text.text = QStringLiteral("Text");
    d.texts.push_back(text);
    return true;
}

bool addLogo(DialDesign &d, int)
{
    if (Logos::count(d) >= MaxLogos)
        return false;
    d.logos.emplace_back();
    return true;
}

const std::vector<ItemList> &lists()
{
    // Rings need at least one and have no move. Only rings have plain keys for their first item,
    // and each list's last string is the prefix its keys are written with.
    static const std::vector<ItemList> all{
        {ItemType::Ring, "ring", "edRingCount", 1, MaxRings, true,
         [](const DialDesign &d) { return int(d.rings.size()); }, setRingCount, addRing, removeRing,
         nullptr, "ring"},
        {ItemType::Text, "text", "edTextCount", 0, MaxTexts, false, Texts::count, Texts::setCount,
         addText, Texts::remove, Texts::move, "text"},
        {ItemType::Logo, "logo", "edLogoCount", 0, MaxLogos, false, Logos::count, Logos::setCount,
         addLogo, Logos::remove, Logos::move, "logo"},
        {ItemType::Hole, "hole", "edHoleCount", 0, MaxHoles, false, Holes::count, Holes::setCount,
         addHole, Holes::remove, Holes::move, "hole"},
    };
    return all;
}

} // namespace

// The full caption is used when there is one, else the short caption. The limits are given to 15
// significant digits. A space comes before "%" only, so other units follow the number directly.
QString DialParameter::toolTip() const
{
    QString tip = QString::fromUtf8(fullCaption ? fullCaption : caption) + QStringLiteral(": ")
        + QString::fromUtf8(hint);
    if (isNumber()) {
        const QString u = QString::fromUtf8(unit);
        const QString space = u == QLatin1String("%") ? QStringLiteral(" ") : QString();
        tip += QStringLiteral(" From %1 to %2%3%4.")
                   .arg(QString::number(minimum, 'g', 15), QString::number(maximum, 'g', 15), space,
                        u);
    }
    return tip;
}

// -1 when no choice has this value.
int DialParameter::choiceIndex(const QString &value) const
{
    for (int i = 0; i < int(choices.size()); ++i)
        if (value == QLatin1String(choices[i].value))
            return i;
    return -1;
}

DialValue DialParameter::startValue() const
{
    return get(startItems(), 0);
}

// A value that is not a number reads as 0.
double DialParameter::numberIn(const DialDesign &design, int index) const
{
    const DialValue value = get(design, index);
    if (const double *number = std::get_if<double>(&value))
        return *number;
    return 0;
}

const DialParameter *findDialParameter(ItemType type, const QString &objectName)
{
    const auto &table = dialParameters();
    auto it = std::find_if(table.begin(), table.end(), [&](const DialParameter &p) {
        return p.item == type && objectName == QLatin1String(p.objectName);
    });
    return it == table.end() ? nullptr : &*it;
}

const DialParameter *findDialParameter(const QString &objectName)
{
    // Plain keys name the dial's own values and those of the first item of a list whose first
    // item's keys are plain.
    if (const DialParameter *p = findDialParameter(ItemType::Dial, objectName))
        return p;
    for (const ItemList &list : itemLists())
        if (list.firstPlain)
            if (const DialParameter *p = findDialParameter(list.type, objectName))
                return p;
    return nullptr;
}

// For names known to be in the table; the assert stops debug builds on an unknown one.
const DialParameter &dialParameter(const char *objectName)
{
    const DialParameter *p = findDialParameter(QString::fromLatin1(objectName));
    Q_ASSERT(p);
    return *p;
}

// The row is the parameter's position in dialParameters(), so the reference must point into that
// table and not to a copy.
int parameterRow(const DialParameter &parameter)
{
    return int(&parameter - dialParameters().data());
}

// Percent of the radius: 10 % on an 80 mm dial is 10/100·80/2 = 4 mm. A percentage of the grid
// length is then scaled by that ring's grid length, so with 50 it gives 2 mm. A dial with no
// diameter gives none.
std::optional<double> millimetresOf(const DialParameter &parameter, const DialDesign &design,
                                    int index)
{
    if (parameter.percentOf == PercentOf::Nothing || !design.diameterMm)
        return std::nullopt;
    double mm = parameter.numberIn(design, index) / 100 * *design.diameterMm / 2;
    if (parameter.percentOf == PercentOf::GridLength)
        mm *= design.rings[size_t(index)].gridLength / 100;
    return mm;
}

// NaN counts as 0. The value is rounded to the parameter's decimals, then clamped to its limits. A
// result of 0 for a parameter that must not be zero takes the start value instead.
double clampParameterValue(const DialParameter &parameter, double value)
{
    if (std::isnan(value))
        value = 0;
    const double clamped = std::clamp(roundedAt(value, parameter.decimals), parameter.minimum,
                                      parameter.maximum);
    if (clamped == 0 && parameter.nonZero) {
        const DialValue start = parameter.startValue();
        if (const double *number = std::get_if<double>(&start))
            return *number;
    }
    return clamped;
}

const std::vector<ItemList> &itemLists()
{
    return lists();
}

// An unknown type stops debug builds; otherwise the first list is returned.
const ItemList &itemList(ItemType type)
{
    for (const ItemList &list : lists())
        if (list.type == type)
            return list;
    Q_ASSERT(false);
    return lists().front();
}

bool holdsItem(const DialDesign &design, const DialKey &key)
{
    return key.parameter && key.index >= 0 && key.index < itemCount(design, key.parameter->item);
}

// Example: the second text is "text2.name" and the first "text1.name", while ring 1, being plain,
// is the bare name.
QString dialKeyText(const DialKey &key)
{
    const QString name = key.parameter->name();
    if (key.parameter->item == ItemType::Dial)
        return name;
    const ItemList &list = itemList(key.parameter->item);
    if (list.firstPlain && key.index == 0)
        return name;
    return QString::fromLatin1(list.prefix) + QString::number(key.index + 1) + u'.' + name;
}

// The first list whose prefix starts the key and which has a dot takes it, so such a key is never
// read as plain. Only plain digits count. A list written plainly for its first item takes numbers
// from 2, so "ring1.x" gets index -1, as does a number beyond the list's maximum.
ParsedKey parseDialKey(const QString &key)
{
    for (const ItemList &list : itemLists()) {
        const QLatin1String prefix(list.prefix);
        const qsizetype dot = key.indexOf(u'.');
        if (!key.startsWith(prefix) || dot < 0)
            continue;
        const QStringView digits = QStringView(key).sliced(prefix.size(), dot - prefix.size());
        bool ok = false;
        const int number = digits.toInt(&ok);
        const bool digitsOnly = !digits.isEmpty()
            && std::all_of(digits.begin(), digits.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; });
        const int first = list.firstPlain ? 2 : 1;
        const bool held = ok && digitsOnly && number >= first && number <= list.maxCount;
        ParsedKey parsed;
        parsed.parameter = findDialParameter(list.type, key.mid(dot + 1));
        parsed.index = held ? number - 1 : -1;
        parsed.prefixed = true;
        parsed.list = &list;
        return parsed;
    }
    // A plain key names index 0; a parameter that belongs to a list also gets that list.
    ParsedKey parsed;
    parsed.parameter = findDialParameter(key);
    if (parsed.parameter && parsed.parameter->item != ItemType::Dial)
        parsed.list = &itemList(parsed.parameter->item);
    return parsed;
}

DialValue valueAt(const DialDesign &design, const DialKey &key)
{
    return key.parameter->get(design, key.index);
}

// Keys naming an item the design lacks change nothing.
void setValueAt(DialDesign &design, const DialKey &key, const DialValue &value)
{
    if (holdsItem(design, key))
        key.parameter->set(design, key.index, value);
}

bool hasDefaultValue(const DialParameter &parameter, const DialDesign &design, int index)
{
    return parameter.get(design, index) == parameter.startValue();
}

// Cuts the design to one ring and no texts, logos or holes, then resets newer dial and ring
// parameters on what remains.
void resetNewerParameters(DialDesign &design)
{
    design.rings.resize(1);
    design.texts.clear();
    design.logos.clear();
    design.holes.clear();
    for (const DialParameter &p : dialParameters())
        if (isNewer(p) && (p.item == ItemType::Dial || p.item == ItemType::Ring))
            p.set(design, 0, p.startValue());
}

// Parameters set values through a DialDesign, so the ring is set inside one as its first ring and
// copied back.
void resetNewerParameters(RingDesign &ring)
{
    DialDesign holder;
    holder.rings.front() = ring;
    for (const DialParameter &p : dialParameters())
        if (isNewer(p) && p.item == ItemType::Ring)
            p.set(holder, 0, p.startValue());
    ring = holder.rings.front();
}

bool parameterEffective(const DialDesign &design, const DialKey &key)
{
    if (!holdsItem(design, key))
        return false;
    // A parameter with no effectiveness test always counts once its item exists.
    return !key.parameter->effective || key.parameter->effective(design, key.index);
}

// A refused list counts as no list, so the ends come from start, end and maximum number alone.
std::pair<double, double> ringScaleEnds(const RingDesign &ring)
{
    bool ok = false;
    QList<double> listed = parseValueList(ring.markValues, &ok);
    // Infinity is no place to suggest a band at.
    listed.removeIf([](double v) { return !std::isfinite(v); });
    return scaleEnds(ok ? listed : QList<double>(), ring.labelStart, ring.labelEnd,
                     ring.labelMaxNumber);
}

QString ringListProblem(const DialDesign &design, int index)
{
    if (index < 0 || index >= ringCount(design))
        return {};
    return scaleMappingOf(design.rings[size_t(index)], index).listProblem;
}

int ringCount(const DialDesign &dial)
{
    return int(dial.rings.size());
}

// The copy is made from the ring at `index`, clamped to the rings there are. A copy of ring 1
// whose list reads "0, 5, 10" gets start 0 and end 10. Its grid and label radii shrink to 85 %,
// 100 becoming 85 before clamping. Bands and links go back to their start values, so the new ring
// links to nothing.
bool addRing(DialDesign &dial, int index)
{
    if (ringCount(dial) >= MaxRings)
        return false;
    const int from = std::clamp(index, 0, ringCount(dial) - 1);
    RingDesign added = dial.rings.at(size_t(from));
    const RingDesign start;
    // Ring 1's list spreads from its own first to last value; a further ring's stands on its
    // start and end, which then take the list's ends so the copy draws as ring 1 does.
    bool ok = false;
    const QList<double> listed = parseValueList(added.markValues, &ok);
    if (from == 0 && ok && listed.size() >= 2 && std::isfinite(listed.first())
        && std::isfinite(listed.last())) {
        added.labelStart = clampParameterValue(dialParameter("edLabelStart"), listed.first());
        added.labelEnd = clampParameterValue(dialParameter("edLabelEnd"), listed.last());
    }
    added.gridRadius = clampParameterValue(dialParameter("edGridRadius"), added.gridRadius * 0.85);
    added.labelRadius = clampParameterValue(dialParameter("edLabelRadius"),
                                            added.labelRadius * 0.85);
    added.bands = start.bands;
    added.linkRing = start.linkRing;
    added.linkFactor = start.linkFactor;
    added.linkOffset = start.linkOffset;
    dial.rings.push_back(added);
    return true;
}

bool removeRing(DialDesign &dial, int index)
{
    if (ringCount(dial) <= 1 || index < 0 || index >= ringCount(dial))
        return false;
    std::vector<RingDesign> &rings = dial.rings;
    // Ring 1's blank font box keeps the font drawn before, a further ring's means ring 1's:
    // a ring moving up to ring 1 names the font it was drawn in.
    if (index == 0 && trimControlAndBlanks(rings[1].fontName).isEmpty())
        rings[1].fontName = rings[0].fontName;
    rings.erase(rings.begin() + index);
    const int removed = index + 1; // rings count from 1 in links
    // Links count from 1. When ring 2 of three is removed, a link to 2 is cleared and a link to 3
    // becomes 2.
    for (RingDesign &r : rings) {
        if (r.linkRing == removed)
            r.linkRing = 0;
        else if (r.linkRing > removed)
            --r.linkRing;
    }
    // The pointer reads ring 1 once its own ring is gone.
    if (dial.pointerRing == index)
        dial.pointerRing = 0;
    else if (dial.pointerRing > index)
        --dial.pointerRing;
    return true;
}

void setRingCount(DialDesign &dial, int count)
{
    count = std::clamp(count, 1, MaxRings);
    // Taken before the resize: only rings beyond the old count copy ring 1's legacy values, while
    // their other values stay at their defaults.
    const int kept = std::min(ringCount(dial), count);
    dial.rings.resize(size_t(count));
    for (int k = kept; k < count; ++k)
        for (const DialParameter &p : dialParameters())
            if (p.legacy)
                p.set(dial, k, p.get(dial, 0));
}

void applyDesign(const RingDesign &design, TGridHelper &grid, int index)
{
    grid.setAngles(float(design.angleStart), float(design.angleLength));
    // The counts are stored as numbers and rounded half-even here.
    grid.setCounters(roundHalfEvenToInt(design.gridCount),
                     roundHalfEvenToInt(design.dividersCount));
    grid.setUseLabels(design.labels);
    grid.setLabelRadius(float(design.labelRadius));
    grid.setLabelSize(float(design.labelsSize));
    grid.setLabelMaxNumber(float(design.labelMaxNumber));
    const QString font = trimControlAndBlanks(design.fontName);
    // A blank font box leaves the grid's font as it was.
    if (!font.isEmpty())
        grid.setLabelsFontName(font);
    grid.setGridRadius(float(design.gridRadius));
    grid.setGridLength(float(design.gridLength));
    grid.setWidthGridMain(float(design.gridWidth));
    grid.setWidthGridDividers(float(design.dividerWidth));
    grid.setAutoRotateLabels(design.autorotateLabels);
    grid.setHideFirstItem(design.hideFirst);
    grid.setHideLastItem(design.hideLast);
    grid.setLabelFormat(labelFormatOf(design));
    grid.setMarkLevels(markLevelsOf(design));
    grid.setColorGridMain(design.mainColor);
    grid.setColorGridDividers(design.dividerColor);
    grid.setColorLabels(design.labelColor);
    grid.setScaleMapping(scaleMappingOf(design, index));
    grid.setDecor(decorOf(design));
    grid.setLabelStroke(labelStrokeOf(design));
    grid.setLink(linkOf(design));
}

QString labelFontAfter(const RingDesign &ring, const QString &previous)
{
    const QString font = trimControlAndBlanks(ring.fontName);
    return font.isEmpty() ? previous : font;
}

DesignState initialDesignState(const DialDesign &design)
{
    // The font of a freshly made grid stands for the font drawn before.
    const TGridHelper fresh(InitialGridSize, InitialGridSize);
    return {design, labelFontAfter(design.rings.front(), fresh.labelsFontName())};
}

DesignState designStateAfter(const DesignState &state, const DialDesign &design)
{
    return {design, labelFontAfter(design.rings.front(), state.labelFont)};
}

TGridHelper dialModel(const DesignState &state)
{
    TGridHelper grid(InitialGridSize, InitialGridSize);
    // Only ring 1 is applied, with the label font carried by the state then set over it.
    applyDesign(state.design.rings.front(), grid);
    grid.setLabelsFontName(state.labelFont);
    return grid;
}

TGridHelper dialModel(const DialDesign &design)
{
    return dialModel(initialDesignState(design));
}

void applyDesign(const DesignState &state, TDialScene &scene)
{
    const DialDesign &dial = state.design;
    scene.setRingCount(ringCount(dial));
    for (int i = 0; i < ringCount(dial); ++i) {
        const RingDesign &ring = dial.rings[size_t(i)];
        // Each ring takes its own font box, and a blank box takes ring 1's resolved font, not the
        // one before.
        applyDesign(ring, scene.ring(i), i);
        scene.ring(i).setLabelsFontName(labelFontAfter(ring, state.labelFont));
    }
    scene.setFace(faceOf(dial));
    std::vector<FaceText> texts;
    for (const TextDesign &t : dial.texts)
        texts.push_back(faceTextOf(t, dial.rings.front(), state.labelFont));
    scene.setTexts(std::move(texts));
    // The design's pictures share one budget of pixels.
    QStringList logoData;
    for (const LogoDesign &l : dial.logos)
        logoData << l.data;
    // Images are read in the order of the logos, one for each, and paired by index below.
    const std::vector<std::shared_ptr<const LogoImage>> images = logoImages(logoData);
    std::vector<FaceLogo> logos;
    for (size_t i = 0; i < dial.logos.size(); ++i)
        logos.push_back(faceLogoOf(dial.logos[i], images[i]));
    scene.setLogos(std::move(logos));
    scene.setPlate(plateOf(dial));
    scene.setDiameterMm(dial.diameterMm);
    scene.setPointer(pointerOf(dial));
    // Called last, after every ring has its values.
    scene.relink();
}

void applyDesign(const DialDesign &design, TDialScene &scene)
{
    // The font ring 1 of the scene is drawn in now is the one a blank box keeps.
    applyDesign(
        DesignState{design, labelFontAfter(design.rings.front(), scene.ring(0).labelsFontName())},
        scene);
}

TDialScene dialScene(const DesignState &state)
{
    TDialScene scene(InitialGridSize, InitialGridSize);
    applyDesign(state, scene);
    return scene;
}

TDialScene dialScene(const DialDesign &design)
{
    return dialScene(initialDesignState(design));
}

ScaleAxis pointerScaleAxis(const DialDesign &design)
{
    // A whole scene is built just to read the pointer's axis.
    TDialScene scene = dialScene(design);
    return scene.pointerAxis();
}
