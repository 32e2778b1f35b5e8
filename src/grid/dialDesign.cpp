#include "dialDesign.h"

#include "dialScene.h"
#include "gridDrawHelper.h"
#include "rounding.h"
#include "scaleLaw.h"
#include "trimming.h"

#include <algorithm>
#include <cmath>

namespace {

using K = DialParameterKind;
using D = DialDesign;

DialParameter parameter(const char *name, const char *caption, const char *hint, K kind)
{
    DialParameter p;
    p.objectName = name;
    p.caption = caption;
    p.hint = hint;
    p.kind = kind;
    return p;
}

DialParameter number(const char *name, const char *caption, int maximum, double D::*field,
                     const char *unit, const char *hint)
{
    DialParameter p = parameter(name, caption, hint, K::Number);
    p.maximum = maximum;
    p.unit = unit;
    p.number = field;
    p.legacy = true;
    return p;
}

DialParameter check(const char *name, const char *caption, bool D::*field, const char *hint)
{
    DialParameter p = parameter(name, caption, hint, K::Check);
    p.check = field;
    p.legacy = true;
    return p;
}

DialParameter fontName(const char *name, const char *caption, QString D::*field, const char *hint)
{
    DialParameter p = parameter(name, caption, hint, K::FontName);
    p.text = field;
    p.legacy = true;
    return p;
}

DialParameter withFullCaption(const char *fullCaption, DialParameter p)
{
    p.fullCaption = fullCaption;
    return p;
}

// Widths take tenths: a hairline on a watch dial is a fraction of a percent.
DialParameter inTenths(DialParameter p)
{
    p.decimals = 1;
    return p;
}

// The file line that keeps a width's tenths beside the classic whole-number line.
DialParameter exactWidth(const char *name, double D::*field)
{
    DialParameter p = parameter(name, "", "", K::Decimal);
    p.maximum = 10;
    p.decimals = 1;
    p.number = field;
    p.exactCompanion = true;
    return p;
}

// The newer parameters: each belongs to a group of the panel.
DialParameter newer(const char *group, const char *name, const char *caption, K kind,
                    const char *hint)
{
    DialParameter p = parameter(name, caption, hint, kind);
    p.group = group;
    return p;
}

DialParameter whole(const char *group, const char *name, const char *caption, double minimum,
                    double maximum, double D::*field, const char *unit, const char *hint)
{
    DialParameter p = newer(group, name, caption, K::Number, hint);
    p.minimum = minimum;
    p.maximum = maximum;
    p.unit = unit;
    p.number = field;
    return p;
}

DialParameter decimal(const char *group, const char *name, const char *caption, int decimals,
                      double limit, double D::*field, const char *hint)
{
    DialParameter p = newer(group, name, caption, K::Decimal, hint);
    p.minimum = -limit;
    p.maximum = limit;
    p.decimals = decimals;
    p.number = field;
    return p;
}

DialParameter optionalDecimal(const char *group, const char *name, const char *caption,
                              int decimals, double limit, std::optional<double> D::*field,
                              const char *hint)
{
    DialParameter p = newer(group, name, caption, K::OptionalDecimal, hint);
    p.minimum = -limit;
    p.maximum = limit;
    p.decimals = decimals;
    p.optionalNumber = field;
    return p;
}

DialParameter choice(const char *group, const char *name, const char *caption, int D::*field,
                     std::vector<DialChoice> choices, const char *hint)
{
    DialParameter p = newer(group, name, caption, K::Choice, hint);
    p.choice = field;
    p.choices = std::move(choices);
    return p;
}

DialParameter newCheck(const char *group, const char *name, const char *caption, bool D::*field,
                       const char *hint)
{
    DialParameter p = newer(group, name, caption, K::Check, hint);
    p.check = field;
    return p;
}

DialParameter text(const char *group, const char *name, const char *caption, K kind, int maxLength,
                   QString D::*field, const char *hint)
{
    DialParameter p = newer(group, name, caption, kind, hint);
    p.text = field;
    p.maxLength = maxLength;
    return p;
}

DialParameter enabledBy(const char *checkName, DialParameter p)
{
    p.enabledBy = checkName;
    return p;
}

DialParameter colour(const char *group, const char *name, const char *caption,
                     TAlphaColor D::*field, const char *hint)
{
    DialParameter p = newer(group, name, caption, K::Colour, hint);
    p.colour = field;
    return p;
}

DialParameter optionalColour(const char *group, const char *name, const char *caption,
                             std::optional<TAlphaColor> D::*field, const char *hint)
{
    DialParameter p = newer(group, name, caption, K::OptionalColour, hint);
    p.optionalColour = field;
    return p;
}

DialParameter ranged(double minimum, double maximum, DialParameter p)
{
    p.minimum = minimum;
    p.maximum = maximum;
    return p;
}

// One value for the whole dial rather than one per ring.
DialParameter dialWide(DialParameter p)
{
    p.dialScope = true;
    return p;
}

DialParameter notZero(DialParameter p)
{
    p.nonZero = true;
    return p;
}

DialParameter whenEmpty(const char *caption, DialParameter p)
{
    p.emptyText = caption;
    return p;
}

constexpr char Degrees[] = "\u00b0";
constexpr char Percent[] = "%";

constexpr char ValuesGroup[] = "Values and text";
constexpr char PlacementGroup[] = "Label placement";
constexpr char MarksGroup[] = "Marks";
constexpr char ColoursGroup[] = "Colours and face";
constexpr char BandsGroup[] = "Bands and arc line";
constexpr char LawGroup[] = "Scale law";
constexpr char FollowGroup[] = "Follow ring";

const std::vector<DialChoice> ShapeChoices{
    {"line", "Line"}, {"dot", "Dot"}, {"triangle", "Triangle"}, {"rectangle", "Rectangle"}};

double roundedAt(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return decimals > 0 ? roundHalfEven(value * scale) / scale : roundHalfEven(value);
}

// A choice index as its enum; an index out of range (only code can set one) is the default.
template <typename Enum> Enum choiceOf(int index, Enum last)
{
    return index >= 0 && index <= int(last) ? Enum(index) : Enum(0);
}

int wholeOf(double value, int minimum, int maximum)
{
    return std::clamp(roundHalfEvenToInt(value), minimum, maximum);
}

LabelFormat labelFormatOf(const DialDesign &d)
{
    LabelFormat f;
    f.start = d.labelStart;
    f.end = d.labelEnd;
    f.decimals = wholeOf(d.labelDecimals, 0, 3);
    f.style = choiceOf(d.labelStyle, LabelStyle::Si);
    f.texts = parseTextList(d.labelTexts);
    f.prefix = d.labelPrefix.left(MaxAffixLength);
    f.suffix = d.labelSuffix.left(MaxAffixLength);
    f.plus = d.labelPlus;
    f.decimalComma = d.decimalComma;
    f.every = wholeOf(d.labelEvery, 1, 50);
    f.turn = choiceOf(d.labelTurn, LabelTurn::RadialReadable);
    f.place = choiceOf(d.labelPlace, LabelPlace::Inside);
    f.joinEnds = d.joinEnds;
    f.direction = choiceOf(d.direction, ScaleDirection::Anticlockwise);
    return f;
}

MarkLevels markLevelsOf(const DialDesign &d)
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

ScaleMapping scaleMappingOf(const DialDesign &d)
{
    ScaleMapping m;
    m.law = choiceOf(d.mapping, ScaleLaw::DbPower);
    m.exponent = std::clamp(d.powerExponent, 0.1, 10.0);
    bool ok = true;
    m.markValues = parseValueList(d.markValues, &ok);
    m.refusedList = !ok;
    return m;
}

RingDecor decorOf(const DialDesign &d)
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

RingLink linkOf(const DialDesign &d)
{
    return {std::clamp(d.linkRing, 0, MaxRings), d.linkFactor, d.linkOffset};
}

// Copies the fields of the parameters `which` picks from one design to another.
void copyFields(const DialDesign &from, DialDesign &to, bool (*which)(const DialParameter &))
{
    for (const DialParameter &p : dialParameters()) {
        if (!which(p))
            continue;
        withDesignField(p, [&](auto field) {
            to.*field = from.*field;
            return true;
        });
    }
}

bool isDialWide(const DialParameter &p)
{
    return p.dialScope;
}

bool isClassic(const DialParameter &p)
{
    return p.legacy;
}

bool isNewer(const DialParameter &p)
{
    return !p.legacy && !p.exactCompanion;
}

std::vector<DialDesign> ringsOf(const DialDesign &dial)
{
    std::vector<DialDesign> rings;
    for (int i = 0; i < ringCount(dial); ++i)
        rings.push_back(ringDesign(dial, i));
    return rings;
}

// The dial of these rings; the dial-wide fields are those of `dial`.
DialDesign dialOf(const DialDesign &dial, const std::vector<DialDesign> &rings)
{
    DialDesign result;
    for (int i = 0; i < int(rings.size()); ++i) {
        if (i == 0) {
            result = rings.front();
            result.moreRings.clear();
        } else {
            result.moreRings.emplace_back();
            setRingDesign(result, i, rings[size_t(i)]);
        }
    }
    copyFields(dial, result, isDialWide);
    return result;
}

} // namespace

bool operator==(const DialDesign &a, const DialDesign &b)
{
    for (const DialParameter &p : dialParameters()) {
        if (!withDesignField(p, [&](auto field) { return a.*field == b.*field; }))
            return false;
    }
    return a.moreRings == b.moreRings;
}

const std::vector<DialParameter> &dialParameters()
{
    // clang-format off
    static const std::vector<DialParameter> table{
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
                   "the number at the last main mark while End value is empty; the labels "
                   "count up from 0 in equal steps, rounded to whole numbers.")),
        number("edLabelRadius", "Labels radius", 100, &D::labelRadius, Percent,
               "distance of the labels from the centre, in percent of the dial's radius."),
        number("edLabelsSize", "Labels size", 60, &D::labelsSize, Percent,
               "height of the labels, in percent of the dial's radius."),
        check("cbAutorotateLabels", "Auto rotate labels", &D::autorotateLabels,
              "each label turns with its mark as Turn says; otherwise the labels stand "
              "upright."),
        number("edGridRadius", "Grid radius", 100, &D::gridRadius, Percent,
               "where the marks start, in percent of the dial's radius from the centre."),
        number("edGridLength", "Grid length", 100, &D::gridLength, Percent,
               "length of the marks, in percent of the dial's radius."),
        inTenths(number("edGridWidth", "Grid width", 10, &D::gridWidth, Percent,
               "width of the main marks, in percent of the dial's radius, to a tenth.")),
        inTenths(number("edDividerWidth", "Divider width", 10, &D::dividerWidth, Percent,
               "width of the dividers, in percent of the dial's radius, to a tenth.")),
        check("cbHideFirst", "Hide First item", &D::hideFirst,
              "leaves out the first label; on a full circle the last one stands in its place."),
        check("cbHideLast", "Hide Last item", &D::hideLast, "leaves out the last label."),

        exactWidth("edGridWidthExact", &D::gridWidth),
        exactWidth("edDividerWidthExact", &D::dividerWidth),

        decimal(ValuesGroup, "edLabelStart", "Start value", 3, 1e6, &D::labelStart,
                "the value at the first main mark."),
        whenEmpty("Label Max",
            optionalDecimal(ValuesGroup, "edLabelEnd", "End value", 3, 1e6, &D::labelEnd,
                            "the value at the last main mark; below Start value the scale runs "
                            "down. Empty: Label Max.")),
        whole(ValuesGroup, "edLabelDecimals", "Decimals", 0, 3, &D::labelDecimals, "",
              "places after the decimal point, always shown: 1 writes 0.5 and 1.0."),
        choice(ValuesGroup, "cbLabelStyle", "Label style", &D::labelStyle,
               {{"numbers", "Numbers"}, {"roman", "Roman (IV)"}, {"roman-iiii", "Roman (IIII)"},
                {"texts", "Texts"}, {"si", "SI prefixes (1k, 1M)"}},
               "numbers, Roman numerals (with IV or the clockmakers' IIII), or the texts "
               "below."),
        text(ValuesGroup, "edLabelTexts", "Texts", K::TextList, 0, &D::labelTexts,
             "the labels in order, separated by commas (\\, for a comma itself); they repeat "
             "when there are more marks: N,NE,E,SE,S,SW,W,NW."),
        text(ValuesGroup, "edLabelPrefix", "Prefix", K::Text, 16, &D::labelPrefix,
             "written before every number."),
        withFullCaption("Suffix (unit)",
            text(ValuesGroup, "edLabelSuffix", "Suffix", K::Text, 16, &D::labelSuffix,
                 "written after every number, such as \u00b0 or \" km/h\".")),
        newCheck(ValuesGroup, "cbLabelPlus", "\"+\" before positive numbers", &D::labelPlus,
                 "writes +1, +2 on scales that run through zero."),
        newCheck(ValuesGroup, "cbDecimalComma", "Decimal comma", &D::decimalComma,
                 "writes 1,5 instead of 1.5."),
        withFullCaption("Label every Nth main mark",
            whole(ValuesGroup, "edLabelEvery", "Label every", 1, 50, &D::labelEvery, "",
                  "labels every Nth main mark, starting with the first; 1 labels them all.")),

        enabledBy("cbAutorotateLabels",
            choice(PlacementGroup, "cbLabelTurn", "Turn", &D::labelTurn,
                   {{"tangent", "Tangent"}, {"tangent-readable", "Tangent, readable"},
                    {"radial", "Radial"}, {"radial-readable", "Radial, readable"}},
                   "how turned labels stand: along the circle or along the radius; the "
                   "readable forms never stand upside down.")),
        withFullCaption("Label placement",
            choice(PlacementGroup, "cbLabelPlace", "Placement", &D::labelPlace,
               {{"classic", "Classic"}, {"outside", "Outside the radius"},
                {"centred", "Centred on the radius"}, {"inside", "Inside the radius"}},
               "where a label stands against Labels radius: wholly outside, centred or wholly "
               "inside it at every angle; Classic puts its centre half a size beyond.")),

        newCheck(MarksGroup, "cbJoinEnds", "Full circle: join ends", &D::joinEnds,
                 "on a 360\u00b0 scale the last mark is not drawn over the first, so a cutter "
                 "cuts it once."),
        choice(MarksGroup, "cbDirection", "Direction", &D::direction,
               {{"clockwise", "Clockwise"}, {"anticlockwise", "Anticlockwise"}},
               "which way the marks run from Angle start."),
        choice(MarksGroup, "cbMarkAlign", "Mark alignment", &D::markAlign,
               {{"inner", "Inner"}, {"centre", "Centre"}, {"outer", "Outer"}},
               "where shorter marks stand within the main marks' length: from the inner "
               "edge, centred, or hanging from the outer edge."),
        withFullCaption("Divider length, % of grid length",
            whole(MarksGroup, "edDividerLength", "Divider length", 0, 100, &D::dividerLength,
                  Percent, "length of the dividers, in percent of the grid length.")),
        withFullCaption("Medium mark every Nth divider",
            whole(MarksGroup, "edMediumEvery", "Medium every", 0, 50, &D::mediumEvery, "",
                  "makes every Nth divider a medium mark, such as 5 on a scale of ten "
                  "dividers; 0 makes none.")),
        withFullCaption("Medium length, % of grid length",
            whole(MarksGroup, "edMediumLength", "Medium length", 0, 100, &D::mediumLength,
                  Percent, "length of the medium marks, in percent of the grid length.")),
        inTenths(whole(MarksGroup, "edMediumWidth", "Medium width", 0, 10, &D::mediumWidth,
                       Percent, "width of the medium marks, in percent of the dial's radius.")),
        choice(MarksGroup, "cbMainShape", "Main shape", &D::mainShape, ShapeChoices,
               "main marks as lines, dots, triangles pointing to the centre, or rectangles "
               "(outlines a cutter follows at their true width)."),
        choice(MarksGroup, "cbMediumShape", "Medium shape", &D::mediumShape, ShapeChoices,
               "the medium marks' shape."),
        choice(MarksGroup, "cbDividerShape", "Divider shape", &D::dividerShape, ShapeChoices,
               "the dividers' shape."),

        colour(ColoursGroup, "edMainColor", "Main colour", &D::mainColor,
               "colour of the main marks, the arc line and the face outline."),
        withFullCaption("Divider and medium colour",
            colour(ColoursGroup, "edDividerColor", "Divider colour", &D::dividerColor,
                   "colour of the dividers and the medium marks.")),
        colour(ColoursGroup, "edLabelColor", "Label colour", &D::labelColor,
               "colour of the labels."),
        text(BandsGroup, "edBands", "Bands", K::BandList, 0, &D::bands,
             "coloured zones by value, such as a red zone from 180 to 220; they follow the "
             "scale law."),
        withFullCaption("Band inner radius",
            whole(BandsGroup, "edBandRadius", "Band radius", 0, 100, &D::bandRadius, Percent,
                  "where the bands start, in percent of the dial's radius.")),
        inTenths(whole(BandsGroup, "edBandWidth", "Band width", 0, 50, &D::bandWidth, Percent,
                       "how wide the bands are, in percent of the dial's radius.")),
        choice(BandsGroup, "cbBaseline", "Arc line", &D::baseline,
               {{"none", "None"}, {"inner", "At the grid radius"},
                {"outer", "At the marks' outer end"}},
               "an arc along the scale's sweep, in the main colour."),
        inTenths(whole(BandsGroup, "edBaselineWidth", "Arc line width", 0, 10,
                       &D::baselineWidth, Percent,
                       "width of the arc line, in percent of the dial's radius.")),
        choice(LawGroup, "cbMapping", "Scale law", &D::mapping,
               {{"linear", "Linear"}, {"log", "Logarithmic"}, {"power", "Power"},
                {"db-amplitude", "dB, amplitude (VU)"}, {"db-power", "dB, power"}},
               "how values spread over the sweep: evenly, by decades, by a power (0.5 is the "
               "square-root flow scale), or as decibels where Angle start is no signal."),
        ranged(0.1, 10, decimal(LawGroup, "edPowerExponent", "Exponent", 2, 10,
                                &D::powerExponent, "the power of the power law.")),
        text(LawGroup, "edMarkValues", "Main mark values", K::NumberList, 0, &D::markValues,
             "the values of the main marks, separated by commas, rising or falling, such as "
             "-20,-10,-7,-5,-3,0,3; they replace Start value, End value and Grid count."),

        withFullCaption("Follows ring",
            choice(FollowGroup, "cbLinkRing", "Follows ring", &D::linkRing,
                   {{"0", "None"}, {"1", "Ring 1"}, {"2", "Ring 2"}, {"3", "Ring 3"}},
                   "puts this ring's values where a lower ring has value × factor + "
                   "offset, such as mph inside km/h; this ring's own angles and scale law then "
                   "do nothing.")),
        withFullCaption("Factor to the followed ring's values",
            notZero(decimal(FollowGroup, "edLinkFactor", "× factor", 6, 1e6, &D::linkFactor,
                            "what a value of this ring is multiplied by on the ring it follows: "
                            "1.609344 for mph on km/h, 0.555556 for °F on °C; "
                            "not 0."))),
        withFullCaption("Offset to the followed ring's values",
            decimal(FollowGroup, "edLinkOffset", "+ offset", 6, 1e6, &D::linkOffset,
                    "what is added after the factor: -17.777778 for °F on °C.")),

        dialWide(optionalColour(ColoursGroup, "edFaceColor", "Face colour", &D::faceColor,
                                "a disc under the scale; none leaves the background clear.")),
        dialWide(whole(ColoursGroup, "edFaceRadius", "Face radius", 0, 100, &D::faceRadius,
                       Percent, "radius of the face, in percent of the dial's radius.")),
        withFullCaption("Face outline width",
            dialWide(inTenths(whole(ColoursGroup, "edFaceOutline", "Face outline", 0, 10,
                                    &D::faceOutline, Percent,
                                    "a circle round the face in the main colour, for a cut "
                                    "blank; 0 draws none.")))),
    };
    // clang-format on
    return table;
}

QString DialParameter::rangeText() const
{
    switch (kind) {
    case K::Number:
    case K::Decimal:
    case K::OptionalDecimal:
        // Written out in full: scripts read these, and "1e+06" is easily misread.
        return QString::number(minimum, 'g', 15) + QStringLiteral("..")
            + QString::number(maximum, 'g', 15);
    case K::Check:
        return QStringLiteral("true|false");
    case K::Choice: {
        QStringList values;
        for (const DialChoice &c : choices)
            values << QString::fromLatin1(c.value);
        return values.join(u'|');
    }
    case K::Colour:
        return QStringLiteral("#RRGGBB|#AARRGGBB");
    case K::OptionalColour:
        return QStringLiteral("#RRGGBB|#AARRGGBB|empty");
    case K::BandList:
        return QStringLiteral("from,to,#RRGGBB;... up to %1").arg(MaxBands);
    case K::NumberList:
        return QStringLiteral("rising or falling numbers, up to %1").arg(MaxValueItems);
    case K::Text:
    case K::TextList:
    case K::FontName:
        break;
    }
    return maxLength > 0 ? QStringLiteral("up to %1 characters").arg(maxLength)
                         : QStringLiteral("text");
}

int DialParameter::choiceIndex(const QString &value) const
{
    for (int i = 0; i < int(choices.size()); ++i)
        if (value == QLatin1String(choices[i].value))
            return i;
    return -1;
}

QString DialParameter::toolTip() const
{
    QString tip = QString::fromUtf8(fullCaption ? fullCaption : caption) + QStringLiteral(": ")
        + QString::fromUtf8(hint);
    if (kind == K::Number || kind == K::Decimal || kind == K::OptionalDecimal) {
        const QString u = QString::fromUtf8(unit);
        const QString space = u == QLatin1String("%") ? QStringLiteral(" ") : QString();
        tip += QStringLiteral(" From %1 to %2%3%4.")
                   .arg(QString::number(minimum, 'g', 15), QString::number(maximum, 'g', 15), space,
                        u);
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

const DialParameter &dialParameter(const char *objectName)
{
    const DialParameter *p = findDialParameter(QString::fromLatin1(objectName));
    Q_ASSERT(p);
    return *p;
}

double clampParameterValue(const DialParameter &parameter, double value)
{
    if (std::isnan(value))
        value = 0;
    const double clamped = std::clamp(roundedAt(value, parameter.decimals), parameter.minimum,
                                      parameter.maximum);
    if (clamped == 0 && parameter.nonZero && parameter.number) {
        static const DialDesign start;
        return start.*parameter.number;
    }
    return clamped;
}

bool hasDefaultValue(const DialParameter &parameter, const DialDesign &design)
{
    static const DialDesign start;
    return withDesignField(parameter, [&](auto field) { return design.*field == start.*field; });
}

void resetNewerParameters(DialDesign &design)
{
    static const DialDesign start;
    design.moreRings.clear();
    copyFields(start, design, isNewer);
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
    grid.setLabelFormat(labelFormatOf(design));
    grid.setMarkLevels(markLevelsOf(design));
    grid.setColorGridMain(design.mainColor);
    grid.setColorGridDividers(design.dividerColor);
    grid.setColorLabels(design.labelColor);
    grid.setScaleMapping(scaleMappingOf(design));
    grid.setDecor(decorOf(design));
    grid.setLink(linkOf(design));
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

int ringCount(const DialDesign &dial)
{
    return 1 + int(dial.moreRings.size());
}

DialDesign ringDesign(const DialDesign &dial, int index)
{
    if (index <= 0 || index >= ringCount(dial)) {
        DialDesign ring = dial;
        ring.moreRings.clear();
        return ring;
    }
    DialDesign ring = dial.moreRings[size_t(index - 1)];
    copyFields(dial, ring, isDialWide);
    return ring;
}

void setRingDesign(DialDesign &dial, int index, const DialDesign &ring)
{
    if (index <= 0 || index >= ringCount(dial)) {
        std::vector<DialDesign> more = std::move(dial.moreRings);
        dial = ring;
        dial.moreRings = std::move(more);
        return;
    }
    copyFields(ring, dial, isDialWide);
    DialDesign &stored = dial.moreRings[size_t(index - 1)];
    stored = ring;
    stored.moreRings.clear();
    copyFields(DialDesign(), stored, isDialWide);
}

bool addRing(DialDesign &dial, int index)
{
    if (ringCount(dial) >= MaxRings)
        return false;
    std::vector<DialDesign> rings = ringsOf(dial);
    DialDesign added = rings.at(size_t(std::clamp(index, 0, ringCount(dial) - 1)));
    const DialDesign start;
    added.gridRadius = clampParameterValue(dialParameter("edGridRadius"), added.gridRadius * 0.85);
    added.labelRadius = clampParameterValue(dialParameter("edLabelRadius"),
                                            added.labelRadius * 0.85);
    added.bands = start.bands;
    added.linkRing = start.linkRing;
    added.linkFactor = start.linkFactor;
    added.linkOffset = start.linkOffset;
    rings.push_back(added);
    dial = dialOf(dial, rings);
    return true;
}

bool removeRing(DialDesign &dial, int index)
{
    if (ringCount(dial) <= 1 || index < 0 || index >= ringCount(dial))
        return false;
    std::vector<DialDesign> rings = ringsOf(dial);
    // Ring 1's blank font box keeps the font drawn before, a further ring's means ring 1's:
    // a ring moving up to ring 1 names the font it was drawn in.
    if (index == 0 && trimControlAndBlanks(rings[1].fontName).isEmpty())
        rings[1].fontName = rings[0].fontName;
    rings.erase(rings.begin() + index);
    const int removed = index + 1; // rings count from 1 in links
    for (DialDesign &r : rings) {
        if (r.linkRing == removed)
            r.linkRing = 0;
        else if (r.linkRing > removed)
            --r.linkRing;
    }
    dial = dialOf(dial, rings);
    return true;
}

void setRingCount(DialDesign &dial, int count)
{
    count = std::clamp(count, 1, MaxRings);
    const size_t kept = std::min(dial.moreRings.size(), size_t(count - 1));
    dial.moreRings.resize(size_t(count - 1));
    for (size_t k = kept; k < dial.moreRings.size(); ++k)
        copyFields(dial, dial.moreRings[k], isClassic);
}

void applyDesign(const DesignState &state, TDialScene &scene)
{
    const DialDesign &dial = state.design;
    scene.setRingCount(ringCount(dial));
    for (int i = 0; i < ringCount(dial); ++i) {
        const DialDesign ring = ringDesign(dial, i);
        applyDesign(ring, scene.ring(i));
        scene.ring(i).setLabelsFontName(labelFontAfter(ring, state.labelFont));
    }
    scene.setFace(faceOf(dial));
    scene.relink();
}

void applyDesign(const DialDesign &design, TDialScene &scene)
{
    applyDesign(DesignState{design, labelFontAfter(design, scene.ring(0).labelsFontName())}, scene);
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
