// The parameter table: every value of a dial, how it is named, ranged and reached, and when it
// does anything.

#include "dialDesign.h"

#include "calibrationTable.h"
#include "dialPlate.h"
#include "scaleFormat.h"
#include "scaleLaw.h"
#include "valueCodecs.h"

#include <algorithm>

namespace {

using K = ValueKindId;
using R = RingDesign;
using D = DialDesign;

// Where the items of each type live in a design: the dial's own values in the design itself,
// the items of a list in its vector.
template <class Item> struct ItemAccess;

// Reaches item `i` of one of the design's vectors through the pointer to member `List`, and stamps
// rows of that item type with `Type`. Getters and setters use this to find the item a row's index
// counts in. `i` must lie within that vector: the assertion checks it only in builds where
// Q_ASSERT is compiled in, and the index then goes to the vector's operator[] unchecked.
template <class Item, std::vector<Item> DialDesign::*List, ItemType Type> struct ListAccess
{
    // Read by row() into DialParameter::item, so a row tells which list its index counts in.
    static constexpr ItemType type = Type;
    static const Item &of(const DialDesign &d, int i)
    {
        // Precondition: 0 <= i < size of the list; comparing in int keeps a negative `i` from
        // passing as a huge size_t.
        Q_ASSERT(i >= 0 && i < int((d.*List).size()));
        return (d.*List)[size_t(i)];
    }
    // Non-const twin used by setField; same precondition as the const one.
    static Item &of(DialDesign &d, int i)
    {
        Q_ASSERT(i >= 0 && i < int((d.*List).size()));
        return (d.*List)[size_t(i)];
    }
};

// Binds rings to DialDesign::rings. The primary ItemAccess is only declared, so a field of a type
// with no specialization here fails to compile in row(), getField or setField instead of reaching
// the wrong list.
template <>
struct ItemAccess<RingDesign> : ListAccess<RingDesign, &DialDesign::rings, ItemType::Ring>
{
};
template <>
struct ItemAccess<TextDesign> : ListAccess<TextDesign, &DialDesign::texts, ItemType::Text>
{
};
template <>
struct ItemAccess<LogoDesign> : ListAccess<LogoDesign, &DialDesign::logos, ItemType::Logo>
{
};
template <>
struct ItemAccess<HoleDesign> : ListAccess<HoleDesign, &DialDesign::holes, ItemType::Hole>
{
};

// Rows of the dial's own values reach the design itself, so their index is ignored and any value
// works.
template <> struct ItemAccess<DialDesign>
{
    // Rows whose item is Dial carry no list, and predicates such as faceDrawn or anyPlate ignore
    // their index for the same reason.
    static constexpr ItemType type = ItemType::Dial;
    static const DialDesign &of(const DialDesign &d, int) { return d; }
    static DialDesign &of(DialDesign &d, int) { return d; }
};

// Splits the type of a pointer to data member into its class and its value type: for
// `&RingDesign::labels`, ItemType is RingDesign and ValueType is the declared type of `labels`.
// Only the partial specialization is defined, so any other template argument fails to compile.
template <class Member> struct MemberOf;
template <class Item, class Value> struct MemberOf<Value Item::*>
{
    using ItemType = Item;
    using ValueType = Value;
};

// One getter is instantiated per field, so the table stores plain function pointers with no
// captured state. The field's value is turned into a DialValue on return, so every field named in
// the table must have a type DialValue can hold.
template <auto Field> DialValue getField(const DialDesign &d, int index)
{
    using Item = typename MemberOf<decltype(Field)>::ItemType;
    // Finds the item through ItemAccess with `index`, then reads the member through the pointer to
    // member `Field`.
    return ItemAccess<Item>::of(d, index).*Field;
}

// Writes the field only when `value` holds exactly the field's own type. A DialValue carrying any
// other alternative, say a double for an int field, is ignored without a word, so callers must
// build the value in the field's type.
template <auto Field> void setField(DialDesign &d, int index, const DialValue &value)
{
    using Member = MemberOf<decltype(Field)>;
    // std::get_if returns null for a different alternative, which is what makes a mismatched value
    // a no-op.
    if (const auto *v = std::get_if<typename Member::ValueType>(&value))
        ItemAccess<typename Member::ItemType>::of(d, index).*Field = *v;
}

// A row reaching `Field` of its item.
template <auto Field>
DialParameter row(const char *name, const char *caption, const char *hint, K kind)
{
    using Item = typename MemberOf<decltype(Field)>::ItemType;
    // Fills the attributes every row shares; bounds, unit, decimals, group and the rest keep
    // DialParameter's defaults until a wrapper sets them.
    DialParameter p;
    p.objectName = name;
    p.caption = caption;
    p.hint = hint;
    p.kind = kind;
    // The item type comes from the field's class, so `&R::…` rows count in rings, `&D::…` rows in
    // the design itself.
    p.item = ItemAccess<Item>::type;
    // Both pointers come from the same `Field`, so a row always reads and writes the same member.
    p.get = &getField<Field>;
    p.set = &setField<Field>;
    return p;
}

// The sixteen classic rows.
template <auto Field>
DialParameter number(const char *name, const char *caption, int maximum, const char *unit,
                     const char *hint)
{
    // Classic rows are whole numbers from the default minimum up to `maximum`; only the newer
    // helpers set a minimum.
    DialParameter p = row<Field>(name, caption, hint, K::Whole);
    p.maximum = maximum;
    p.unit = unit;
    // Marks a classic row; inTenths reads this flag, so `legacy` must be set before inTenths wraps
    // the row, as the table's nesting does.
    p.legacy = true;
    return p;
}

// A classic on/off row: Check kind, legacy, with no bounds or unit.
template <auto Field> DialParameter check(const char *name, const char *caption, const char *hint)
{
    DialParameter p = row<Field>(name, caption, hint, K::Check);
    p.legacy = true;
    return p;
}

// Sets only the longer caption, so it can wrap any finished row without disturbing what the inner
// helpers set.
DialParameter withFullCaption(const char *fullCaption, DialParameter p)
{
    p.fullCaption = fullCaption;
    return p;
}

// Widths take tenths: a hairline on a watch dial is a fraction of a percent.
DialParameter inTenths(DialParameter p)
{
    // Every width shows one decimal. A classic row keeps its Whole kind, so its own line stays a
    // whole number and its tenths go to the companion that exactIn names; a newer row turns
    // Tenths. Example: gridWidth comes from number(), so it stays Whole with decimals 1, while
    // mediumWidth comes from whole(), so it becomes Tenths.
    p.decimals = 1;
    if (!p.legacy)
        p.kind = K::Tenths;
    return p;
}

// A classic width whose tenths a line of their own keeps.
DialParameter exactIn(const char *exactName, DialParameter p)
{
    // Names the companion row holding the tenths. That name must equal the objectName of an
    // exactWidth row over the same field, as "edGridWidthExact" does for gridWidth.
    p.exactName = exactName;
    return p;
}

// The file line that keeps a width's tenths beside the classic whole-number line.
template <auto Field> DialParameter exactWidth(const char *name)
{
    // A second row over the same field as the classic width: Decimal kind up to 10 with one
    // decimal, no caption or hint. exactCompanion marks it as the partner rather than a row of its
    // own. Its maximum of 10 matches the classic widths' maximum in the table.
    DialParameter p = row<Field>(name, "", "", K::Decimal);
    p.maximum = 10;
    p.decimals = 1;
    p.exactCompanion = true;
    return p;
}

// The newer parameters: each belongs to a group of the panel.
template <auto Field>
DialParameter newer(const char *group, const char *name, const char *caption, K kind,
                    const char *hint)
{
    // Newer rows differ from classic ones by a group; `legacy` stays at its default, so inTenths
    // gives them the Tenths kind.
    DialParameter p = row<Field>(name, caption, hint, kind);
    p.group = group;
    return p;
}

template <auto Field>
DialParameter whole(const char *group, const char *name, const char *caption, double minimum,
                    double maximum, const char *unit, const char *hint)
{
    // Sets both bounds and a unit on a Whole row; fields with decimals wrap it in inTenths.
    DialParameter p = newer<Field>(group, name, caption, K::Whole, hint);
    p.minimum = minimum;
    p.maximum = maximum;
    p.unit = unit;
    return p;
}

template <auto Field>
DialParameter decimal(const char *group, const char *name, const char *caption, int decimals,
                      double limit, const char *hint, K kind = K::Decimal)
{
    // The range is symmetric about zero: limit 1e6 allows −1e6 to 1e6. Rows that need another
    // range wrap this in ranged(), which overrides both bounds: powerExponent starts at −10 … 10
    // and ends at 0.1 … 10.
    DialParameter p = newer<Field>(group, name, caption, kind, hint);
    p.minimum = -limit;
    p.maximum = limit;
    p.decimals = decimals;
    return p;
}

template <auto Field>
DialParameter choice(const char *group, const char *name, const char *caption,
                     std::vector<DialChoice> choices, const char *hint)
{
    // The choices are listed in the order the panel offers them; the vector is moved in, as each
    // call site builds its own list.
    DialParameter p = newer<Field>(group, name, caption, K::Choice, hint);
    p.choices = std::move(choices);
    return p;
}

template <auto Field>
DialParameter text(const char *group, const char *name, const char *caption, K kind, int maxLength,
                   const char *hint)
{
    // Sets the length cap; list-valued rows in the table pass 0.
    DialParameter p = newer<Field>(group, name, caption, kind, hint);
    p.maxLength = maxLength;
    return p;
}

// Overrides both bounds, so it has to wrap outside the helper that set them, as around decimal()
// in the table.
DialParameter ranged(double minimum, double maximum, DialParameter p)
{
    p.minimum = minimum;
    p.maximum = maximum;
    return p;
}

// Marks a row whose value must not be 0; the table pairs it with factors, full scales and divisors
// such as ohmCentre and linkFactor.
DialParameter notZero(DialParameter p)
{
    p.nonZero = true;
    return p;
}

// The text the panel shows for an empty optional value, naming what stands in, such as "Label Max"
// for End value.
DialParameter whenEmpty(const char *caption, DialParameter p)
{
    p.emptyText = caption;
    return p;
}

// Lengths in percent of the dial's radius, or of the ring's grid length: with a diameter on
// paper the panel gives them in millimetres too.
DialParameter ofRadius(DialParameter p)
{
    // Tells the panel these are percents of the dial's radius, so with a diameter on paper it can
    // show millimetres as well.
    p.percentOf = PercentOf::Radius;
    return p;
}

DialParameter ofGridLength(DialParameter p)
{
    // Percents of the ring's grid length, not of the radius: divider and medium lengths.
    p.percentOf = PercentOf::GridLength;
    return p;
}

// Attaches the predicate telling whether a row does anything for the item at the given index; rows
// never wrapped keep the default.
DialParameter when(bool (*effective)(const DialDesign &, int), DialParameter p)
{
    p.effective = effective;
    return p;
}

// When the parameters of a ring do anything: Roman numerals take no prefix, numbers no texts,
// and without medium marks their looks are moot. A list of main mark values stands in for the
// ends and the count. A ring that follows another takes that ring's angles and law.

template <bool (*Holds)(const RingDesign &)> bool onRing(const DialDesign &d, int index)
{
    // Adapts a test of one ring to the (design, index) form `effective` expects; `index` must be a
    // ring index, since rings is indexed without a check.
    return Holds(d.rings[size_t(index)]);
}

bool numbersStyle(const RingDesign &r)
{
    // labelStyle is stored as an int, so it is compared with the enum cast to int.
    return r.labelStyle == int(LabelStyle::Numbers);
}

// SI labels are numbers too: they take a prefix, a unit, a sign and a decimal comma.
bool writtenNumbers(const RingDesign &r)
{
    // SI labels share the numbers' prefix, suffix, sign and decimal comma rows, but not Decimals,
    // which uses numbersStyle alone.
    return numbersStyle(r) || r.labelStyle == int(LabelStyle::Si);
}

bool textsStyle(const RingDesign &r)
{
    // Only the Texts style uses the list of label texts.
    return r.labelStyle == int(LabelStyle::Texts);
}

bool mediumMarks(const RingDesign &r)
{
    // mediumEvery of 0 means no medium marks; negative values count as none too, since only a
    // positive value passes.
    return r.mediumEvery > 0;
}

bool turnsLabels(const RingDesign &r)
{
    // Turn only matters when labels rotate with their marks.
    return r.autorotateLabels;
}

// Main mark values the ring draws: a list it refuses leaves the ends and the count in charge.
bool listedValues(const RingDesign &r)
{
    // A list counts only if parseValueList both reports success and returns something: an empty
    // field, or a list it flags as not ok, leaves Grid count, Start value and End value in charge.
    bool ok = false;
    // isEmpty() is tested before `ok` is read, but parseValueList has already set `ok` by then, so
    // the order does not matter.
    return !parseValueList(r.markValues, &ok).isEmpty() && ok;
}

bool noListedValues(const RingDesign &r)
{
    // Gates Grid count, which a working list replaces.
    return !listedValues(r);
}

// A ring follows only a lower one (rings count from 1, `index` from 0).
bool followsLowerRing(const DialDesign &d, int index)
{
    // linkRing counts rings from 1 and 0 means none, so ring index+1 may follow only rings 1 …
    // index. Example: index 2 (ring 3) with link 1 or 2 follows; link 3 (itself) or 4 does not,
    // and ring 1 (index 0) never follows anything.
    const int link = d.rings[size_t(index)].linkRing;
    return link >= 1 && link <= index;
}

bool ownAxis(const DialDesign &d, int index)
{
    // A ring that follows another takes that ring's angles, direction and law, so those rows only
    // act on a ring with its own axis.
    return !followsLowerRing(d, index);
}

template <ScaleLaw Law> bool ownLaw(const DialDesign &d, int index)
{
    // A law's own parameters matter only when this ring uses that law and does not follow another
    // ring, whose law would then decide.
    return d.rings[size_t(index)].mapping == int(Law) && ownAxis(d, index);
}

bool ownOhmLaw(const DialDesign &d, int index)
{
    // The series and the shunt ohmmeter laws share the Centre Ω row.
    return ownLaw<ScaleLaw::OhmSeries>(d, index) || ownLaw<ScaleLaw::OhmShunt>(d, index);
}

// A calibration table the ring takes spans the scale, unless a list names the marks.
bool tableSpansScale(const DialDesign &d, int index)
{
    // A table spans the scale only when three things hold: the ring has its own Table law, no
    // working list of mark values, and a table that tableTextProblem finds no problem in.
    const RingDesign &r = d.rings[size_t(index)];
    return ownLaw<ScaleLaw::Table>(d, index) && !listedValues(r)
        && tableTextProblem(r.table, r.tableFullScale).isEmpty();
}

// Start and End value set the range unless something replaces them: a list on ring 1 or on a
// law that places every value itself (a further ring's list stands on them), or a table.
bool startAndEnd(const DialDesign &d, int index)
{
    // Rules, in order: a table spanning the scale replaces Start and End; without a working list
    // they are in use; with one, ring 1 (index 0) never uses them, and a further ring uses them
    // when its law uses the range or it follows a lower ring. Example: ring 2 with a list,
    // following ring 1, keeps Start value and End value.
    const RingDesign &r = d.rings[size_t(index)];
    if (tableSpansScale(d, index))
        return false;
    if (!listedValues(r))
        return true;
    // mapping is clamped into 0 … SMeter before the cast, so a stored value outside the enum still
    // names a real law for lawUsesRange.
    return index > 0
        && (lawUsesRange(ScaleLaw(std::clamp(r.mapping, 0, int(ScaleLaw::SMeter))))
            || followsLowerRing(d, index));
}

// Label Max is the end only while no End value names one and the start and end are in use.
bool labelMaxIsTheEnd(const DialDesign &d, int index)
{
    // Label Max shows only while labelEnd tests false, its kind being OptionalDecimal, and Start
    // and End are in use at all; once End value holds a value, it names the end.
    return !d.rings[size_t(index)].labelEnd && startAndEnd(d, index);
}

bool arcLine(const RingDesign &r)
{
    // Any non-zero baseline draws an arc line, so only then does its width do anything.
    return r.baseline != 0;
}

bool anyBand(const RingDesign &r)
{
    // Band rows beyond the list itself act only when parseBands yields at least one band.
    return !parseBands(r.bands).isEmpty();
}

// The outline is drawn at the face's radius even without a disc.
bool faceDrawn(const DialDesign &d, int)
{
    // The face radius matters when a face colour is set or the outline width is above 0; the index
    // is ignored, since the face belongs to the dial.
    return d.faceColor || d.faceOutline > 0;
}

bool ownPowerLaw(const DialDesign &d, int index)
{
    // The same test as ownLaw<ScaleLaw::Power>: a power law on a ring with its own axis.
    return d.rings[size_t(index)].mapping == int(ScaleLaw::Power) && ownAxis(d, index);
}

bool laterRing(const DialDesign &, int index)
{
    // Ring 1 has no lower ring to follow, so the Follows ring row acts only from ring 2 on.
    return index > 0;
}

bool anyPlate(const DialDesign &d, int)
{
    // Every plate row but the shape itself depends on a plate being chosen.
    return d.plateShape != int(PlateShape::None);
}

bool plateOfTwoSides(const DialDesign &d, int index)
{
    // A circle is given by its width alone, its diameter, so height acts only for the other
    // shapes.
    return anyPlate(d, index) && d.plateShape != int(PlateShape::Circle);
}

bool roundedPlate(const DialDesign &d, int)
{
    // Only the rounded rectangle has corners with a radius.
    return d.plateShape == int(PlateShape::Rounded);
}

// Edited in a dialog of its own, not in the panel's rows.
DialParameter inDialog(DialParameter p)
{
    // The row stays in the table, so it is reached like any other, but the panel does not list it.
    p.inPanel = false;
    return p;
}

// A length on paper, in millimetres with two places.
template <auto Field>
DialParameter millimetres(const char *group, const char *name, const char *caption, double minimum,
                          double maximum, const char *hint, K kind = K::Decimal)
{
    // Lengths on paper: two decimals, in mm. The underlay's resolution reuses this helper for
    // those decimals and bounds and then replaces the unit.
    DialParameter p = newer<Field>(group, name, caption, kind, hint);
    p.minimum = minimum;
    p.maximum = maximum;
    p.decimals = 2;
    p.unit = "mm";
    return p;
}

bool straightText(const DialDesign &d, int index)
{
    // `index` counts in the design's texts; path 0 is straight, any other value follows the arc.
    return d.texts[size_t(index)].path == 0;
}

bool arcText(const DialDesign &d, int index)
{
    // Spacing between letters only affects arc text, as Turn only affects straight text.
    return !straightText(d, index);
}

bool pointerShown(const DialDesign &d, int)
{
    // The pointer's detail rows only act when a shape other than 0 is chosen.
    return d.pointerShape != 0;
}

// The unit shown for angles: a degree sign in UTF-8.
constexpr char Degrees[] = "\u00b0";
constexpr char Percent[] = "%";

// Group titles for the newer rows; rows with the same title are shown together, and classic rows
// have none.
constexpr char ValuesGroup[] = "Values and text";
constexpr char PlacementGroup[] = "Label placement";
constexpr char MarksGroup[] = "Marks";
constexpr char ColoursGroup[] = "Colours and face";
constexpr char BandsGroup[] = "Bands and arc line";
constexpr char LawGroup[] = "Scale law";
constexpr char FollowGroup[] = "Follow ring";
constexpr char TextsGroup[] = "Texts";
constexpr char LogosGroup[] = "Logos";
constexpr char PlateGroup[] = "Plate";
constexpr char HolesGroup[] = "Holes";
constexpr char UnderlayGroup[] = "Underlay";
constexpr char StrokeGroup[] = "Single-stroke labels";
constexpr char PointerGroup[] = "Pointer";

// One list shared by the main, medium and divider shape rows, so all three offer the same shapes
// in the same order.
const std::vector<DialChoice> ShapeChoices{
    {"line", "Line"}, {"dot", "Dot"}, {"triangle", "Triangle"}, {"rectangle", "Rectangle"}};

} // namespace

// The table is a function-local static: built on the first call, with C++ making that construction
// thread-safe, and alive to the program's end, so the returned reference stays valid. Rows keep
// the order written here, each reaches its item through its own index, and each `effective`
// predicate is called with that same index.
const std::vector<DialParameter> &dialParameters()
{
    // clang-format off
    static const std::vector<DialParameter> table{
        when(onRing<noListedValues>,
            number<&R::gridCount>("edGridCount", "Grid count", 50, "",
               "number of main marks, both ends included. On a full circle the last mark falls "
               "on the first, so a 12-hour clock needs 13.")),
        number<&R::dividersCount>("edDividersCount", "Dividers count", 50, "",
               "number of steps between two main marks: 5 draws four dividers in every gap, "
               "0 and 1 draw none."),
        when(ownAxis,
            number<&R::angleLength>("edAngleLength", "Angle length", 360, Degrees,
               "how far the scale sweeps from the first main mark to the last, in degrees; "
               "360\u00b0 is a full circle.")),
        when(ownAxis,
            number<&R::angleStart>("edAngleStart", "Angle start", 360, Degrees,
               "where the first main mark stands, in degrees; 0\u00b0 is 3 o'clock, 270\u00b0 is "
               "12 o'clock, angles grow clockwise.")),
        check<&R::labels>("cbLabels", "Labels", "a number at every main mark."),
        [] {
            // Built from row() directly, since neither number() nor check() makes a Font row;
            // `legacy` is set by hand to join the classic rows.
            DialParameter p = row<&R::fontName>("edFontName", "Font",
                 "font of the labels. A font this machine lacks is drawn in a similar one; the "
                 "project keeps the name.", K::Font);
            // Marks it classic like the other rows of the first block, which all come from
            // number() or check().
            p.legacy = true;
            return p;
        }(),
        when(labelMaxIsTheEnd, withFullCaption("Label Maximum number",
            number<&R::labelMaxNumber>("cbLabelMaxNumber", "Label Max", 400, "",
                   "the number at the last main mark while End value is empty; the labels "
                   "count up from 0 in equal steps, rounded to whole numbers."))),
        ofRadius(number<&R::labelRadius>("edLabelRadius", "Labels radius", 100, Percent,
               "distance of the labels from the centre, in percent of the dial's radius.")),
        ofRadius(number<&R::labelsSize>("edLabelsSize", "Labels size", 60, Percent,
               "height of the labels, in percent of the dial's radius.")),
        check<&R::autorotateLabels>("cbAutorotateLabels", "Auto rotate labels",
              "each label turns with its mark as Turn says; otherwise the labels stand "
              "upright."),
        ofRadius(number<&R::gridRadius>("edGridRadius", "Grid radius", 100, Percent,
               "where the marks start, in percent of the dial's radius from the centre.")),
        ofRadius(number<&R::gridLength>("edGridLength", "Grid length", 100, Percent,
               "length of the marks, in percent of the dial's radius.")),
        exactIn("edGridWidthExact",
            ofRadius(inTenths(number<&R::gridWidth>("edGridWidth", "Grid width", 10, Percent,
               "width of the main marks, in percent of the dial's radius, to a tenth.")))),
        exactIn("edDividerWidthExact",
            ofRadius(inTenths(number<&R::dividerWidth>("edDividerWidth", "Divider width", 10,
               Percent, "width of the dividers, in percent of the dial's radius, to a tenth.")))),
        check<&R::hideFirst>("cbHideFirst", "Hide First item",
              "leaves out the first label; on a full circle the last one stands in its place."),
        check<&R::hideLast>("cbHideLast", "Hide Last item", "leaves out the last label."),

        exactWidth<&R::gridWidth>("edGridWidthExact"),
        exactWidth<&R::dividerWidth>("edDividerWidthExact"),

        when(startAndEnd,
            decimal<&R::labelStart>(ValuesGroup, "edLabelStart", "Start value", 3, 1e6,
                "the value at the first main mark.")),
        when(startAndEnd, whenEmpty("Label Max",
            decimal<&R::labelEnd>(ValuesGroup, "edLabelEnd", "End value", 3, 1e6,
                "the value at the last main mark; below Start value the scale runs down. "
                "Empty: Label Max.", K::OptionalDecimal))),
        when(onRing<numbersStyle>,
            whole<&R::labelDecimals>(ValuesGroup, "edLabelDecimals", "Decimals", 0, 3, "",
              "places after the decimal point, always shown: 1 writes 0.5 and 1.0.")),
        choice<&R::labelStyle>(ValuesGroup, "cbLabelStyle", "Label style",
               {{"numbers", "Numbers"}, {"roman", "Roman (IV)"}, {"roman-iiii", "Roman (IIII)"},
                {"texts", "Texts"}, {"si", "SI prefixes (1k, 1M)"}},
               "numbers, Roman numerals (with IV or the clockmakers' IIII), or the texts "
               "below."),
        when(onRing<textsStyle>,
            text<&R::labelTexts>(ValuesGroup, "edLabelTexts", "Texts", K::TextList, 0,
             "the labels in order, separated by commas (\\, for a comma itself); they repeat "
             "when there are more marks: N,NE,E,SE,S,SW,W,NW.")),
        when(onRing<writtenNumbers>,
            text<&R::labelPrefix>(ValuesGroup, "edLabelPrefix", "Prefix", K::Text, 16,
             "written before every number.")),
        when(onRing<writtenNumbers>, withFullCaption("Suffix (unit)",
            text<&R::labelSuffix>(ValuesGroup, "edLabelSuffix", "Suffix", K::Text, 16,
                 "written after every number, such as \u00b0 or \" km/h\"."))),
        when(onRing<writtenNumbers>,
            newer<&R::labelPlus>(ValuesGroup, "cbLabelPlus", "\"+\" before positive numbers",
                 K::Check, "writes +1, +2 on scales that run through zero.")),
        when(onRing<writtenNumbers>,
            newer<&R::decimalComma>(ValuesGroup, "cbDecimalComma", "Decimal comma", K::Check,
                 "writes 1,5 instead of 1.5.")),
        withFullCaption("Label every Nth main mark",
            whole<&R::labelEvery>(ValuesGroup, "edLabelEvery", "Label every", 1, 50, "",
                  "labels every Nth main mark, starting with the first; 1 labels them all.")),

        when(onRing<turnsLabels>,
            choice<&R::labelTurn>(PlacementGroup, "cbLabelTurn", "Turn",
                   {{"tangent", "Tangent"}, {"tangent-readable", "Tangent, readable"},
                    {"radial", "Radial"}, {"radial-readable", "Radial, readable"}},
                   "how turned labels stand: along the circle or along the radius; the "
                   "readable forms never stand upside down.")),
        withFullCaption("Label placement",
            choice<&R::labelPlace>(PlacementGroup, "cbLabelPlace", "Placement",
               {{"classic", "Classic"}, {"outside", "Outside the radius"},
                {"centred", "Centred on the radius"}, {"inside", "Inside the radius"}},
               "where a label stands against Labels radius: wholly outside, centred or wholly "
               "inside it at every angle; Classic puts its centre half a size beyond.")),

        newer<&R::joinEnds>(MarksGroup, "cbJoinEnds", "Full circle: join ends", K::Check,
                 "on a 360\u00b0 scale the last mark is not drawn over the first, so a cutter "
                 "cuts it once."),
        when(ownAxis,
            choice<&R::direction>(MarksGroup, "cbDirection", "Direction",
               {{"clockwise", "Clockwise"}, {"anticlockwise", "Anticlockwise"}},
               "which way the marks run from Angle start.")),
        choice<&R::markAlign>(MarksGroup, "cbMarkAlign", "Mark alignment",
               {{"inner", "Inner"}, {"centre", "Centre"}, {"outer", "Outer"}},
               "where shorter marks stand within the main marks' length: from the inner "
               "edge, centred, or hanging from the outer edge."),
        withFullCaption("Divider length, % of grid length",
            ofGridLength(whole<&R::dividerLength>(MarksGroup, "edDividerLength", "Divider length",
                  0, 100, Percent, "length of the dividers, in percent of the grid length."))),
        withFullCaption("Medium mark every Nth divider",
            whole<&R::mediumEvery>(MarksGroup, "edMediumEvery", "Medium every", 0, 50, "",
                  "makes every Nth divider a medium mark, such as 5 on a scale of ten "
                  "dividers; 0 makes none.")),
        when(onRing<mediumMarks>, withFullCaption("Medium length, % of grid length",
            ofGridLength(whole<&R::mediumLength>(MarksGroup, "edMediumLength", "Medium length",
                  0, 100, Percent, "length of the medium marks, in percent of the grid length.")))),
        when(onRing<mediumMarks>,
            ofRadius(inTenths(whole<&R::mediumWidth>(MarksGroup, "edMediumWidth", "Medium width",
                       0, 10, Percent,
                       "width of the medium marks, in percent of the dial's radius.")))),
        choice<&R::mainShape>(MarksGroup, "cbMainShape", "Main shape", ShapeChoices,
               "main marks as lines, dots, triangles pointing to the centre, or rectangles "
               "(outlines a cutter follows at their true width)."),
        when(onRing<mediumMarks>,
            choice<&R::mediumShape>(MarksGroup, "cbMediumShape", "Medium shape", ShapeChoices,
               "the medium marks' shape.")),
        choice<&R::dividerShape>(MarksGroup, "cbDividerShape", "Divider shape", ShapeChoices,
               "the dividers' shape."),

        newer<&R::mainColor>(ColoursGroup, "edMainColor", "Main colour", K::Colour,
               "colour of the main marks, the arc line and the face outline."),
        withFullCaption("Divider and medium colour",
            newer<&R::dividerColor>(ColoursGroup, "edDividerColor", "Divider colour", K::Colour,
                   "colour of the dividers and the medium marks.")),
        newer<&R::labelColor>(ColoursGroup, "edLabelColor", "Label colour", K::Colour,
               "colour of the labels."),
        text<&R::bands>(BandsGroup, "edBands", "Bands", K::BandList, 0,
             "coloured zones by value, such as a red zone from 180 to 220; they follow the "
             "scale law."),
        when(onRing<anyBand>, withFullCaption("Band inner radius",
            ofRadius(whole<&R::bandRadius>(BandsGroup, "edBandRadius", "Band radius", 0, 100,
                  Percent, "where the bands start, in percent of the dial's radius.")))),
        when(onRing<anyBand>,
            ofRadius(inTenths(whole<&R::bandWidth>(BandsGroup, "edBandWidth", "Band width", 0, 50,
                       Percent, "how wide the bands are, in percent of the dial's radius.")))),
        choice<&R::baseline>(BandsGroup, "cbBaseline", "Arc line",
               {{"none", "None"}, {"inner", "At the grid radius"},
                {"outer", "At the marks' outer end"}},
               "an arc along the scale's sweep, in the main colour."),
        when(onRing<arcLine>,
            ofRadius(inTenths(whole<&R::baselineWidth>(BandsGroup, "edBaselineWidth",
                       "Arc line width", 0, 10, Percent,
                       "width of the arc line, in percent of the dial's radius.")))),
        when(ownAxis,
            choice<&R::mapping>(LawGroup, "cbMapping", "Scale law",
               {{"linear", "Linear"}, {"log", "Logarithmic"}, {"power", "Power"},
                {"db-amplitude", "dB, amplitude (VU)"}, {"db-power", "dB, power"},
                {"table", "Calibration table"}, {"ohm-series", "Ohmmeter, series"},
                {"ohm-shunt", "Ohmmeter, shunt"}, {"vswr", "VSWR"}, {"s-meter", "S-meter"}},
               "how values spread over the sweep: evenly, by decades, by a power (0.5 is the "
               "square-root flow scale), as decibels where Angle start is no signal, through "
               "points measured on a movement, or as an ohmmeter, VSWR meter or S-meter "
               "reads.")),
        when(ownPowerLaw, ranged(0.1, 10,
            decimal<&R::powerExponent>(LawGroup, "edPowerExponent", "Exponent", 2, 10,
                                       "the power of the power law."))),
        text<&R::markValues>(LawGroup, "edMarkValues", "Main mark values", K::NumberList, 0,
             "the values of the main marks, separated by commas, rising or falling, such as "
             "-20,-10,-7,-5,-3,0,3; they replace Grid count, and on ring 1 Start value and End "
             "value too: on a further ring they stand on Start value \u2026 End value. \u221E "
             "is infinity, the end of an ohm or VSWR scale."),
        when(ownLaw<ScaleLaw::Table>, withFullCaption("Calibration table",
            text<&R::table>(LawGroup, "edTable", "Table", K::PointTable, 0,
             "points measured on the movement, value:position separated by commas, such as "
             "0:0,10:0.18,20:0.41; a monotone curve runs through them and the scale ends at the "
             "first and last. Edit\u2026 takes pasted rows or a CSV file."))),
        when(ownLaw<ScaleLaw::Table>, withFullCaption("Full scale of the positions",
            ranged(0.001, 1e6, notZero(decimal<&R::tableFullScale>(LawGroup, "edTableFullScale",
                "Full scale", 3, 1e6,
                "what a position at the end of the sweep reads: 1 for fractions of the sweep, "
                "50 for readings on an old scale of 50 divisions."))))),
        when(ownOhmLaw, withFullCaption("Centre resistance Rc, \u03a9",
            ranged(0.001, 1e9, notZero(decimal<&R::ohmCentre>(LawGroup, "edOhmCentre",
                "Centre \u03a9", 3, 1e9,
                "Rc, the resistance at the middle of the sweep: the series law reads "
                "Rc / (R + Rc), \u221E at the start; the shunt law R / (R + Rc)."))))),
        when(ownLaw<ScaleLaw::Vswr>,
            choice<&R::vswrScale>(LawGroup, "cbVswrScale", "VSWR scale",
               {{"voltage", "Voltage"}, {"power", "Power"}},
               "whether the meter reads reflected voltage, \u03c1 = (s \u2212 1) / (s + 1), or "
               "reflected power, \u03c1\u00b2.")),
        when(ownLaw<ScaleLaw::SMeter>, withFullCaption("dB per S unit",
            ranged(0.1, 20, notZero(decimal<&R::sUnitDb>(LawGroup, "edSUnitDb", "dB per S", 2, 20,
                "how many dB one S unit is, S1 to S9; 6 is usual. Values are dB over S9, and "
                "labels read S1 \u2026 S9, +10 \u2026 +60."))))),
        when(ownLaw<ScaleLaw::SMeter>, withFullCaption("S9 at, fraction of the sweep",
            ranged(0.05, 0.95, notZero(decimal<&R::s9Fraction>(LawGroup, "edS9Fraction", "S9 at",
                3, 1,
                "where S9 stands, as a fraction of the sweep; +10 \u2026 +60 dB over S9 take "
                "the rest."))))),

        when(laterRing, withFullCaption("Follows ring",
            choice<&R::linkRing>(FollowGroup, "cbLinkRing", "Follows ring",
                   {{"0", "None"}, {"1", "Ring 1"}, {"2", "Ring 2"}, {"3", "Ring 3"}},
                   "puts this ring's values where a lower ring has value × factor + "
                   "offset, such as mph inside km/h; this ring's own angles and scale law then "
                   "do nothing."))),
        when(followsLowerRing, withFullCaption("Factor to the followed ring's values",
            notZero(decimal<&R::linkFactor>(FollowGroup, "edLinkFactor", "× factor", 6, 1e6,
                            "what a value of this ring is multiplied by on the ring it follows: "
                            "1.609344 for mph on km/h, 0.555556 for °F on °C; "
                            "not 0.")))),
        when(followsLowerRing, withFullCaption("Offset to the followed ring's values",
            decimal<&R::linkOffset>(FollowGroup, "edLinkOffset", "+ offset", 6, 1e6,
                    "what is added after the factor: -17.777778 for °F on °C."))),

        choice<&R::strokeFace>(StrokeGroup, "cbStrokeFace", "Single-stroke face",
                   {{"sans", "Sans"}, {"sans-bold", "Sans, double line"}, {"serif", "Serif"},
                    {"serif-italic", "Serif italic"}, {"script", "Script"},
                    {"gothic", "Gothic"}},
                   "the face labels are written in as single lines, for engravers and pen "
                   "plotters: in exports with labels as single strokes, and in the window "
                   "with View > Single-stroke labels."),
        withFullCaption("Single-stroke width, mm",
            ranged(0.01, 5,
                decimal<&R::strokeWidth>(StrokeGroup, "edStrokeWidth", "Stroke width (mm)", 2, 5,
                    "width of the single-stroke labels' lines, in millimetres at the output's "
                    "diameter; in the window at the last export's."))),

        newer<&D::faceColor>(ColoursGroup, "edFaceColor", "Face colour", K::OptionalColour,
                                "a disc under the scale; none leaves the background clear."),
        when(faceDrawn,
            ofRadius(whole<&D::faceRadius>(ColoursGroup, "edFaceRadius", "Face radius", 0, 100,
                       Percent, "radius of the face, in percent of the dial's radius."))),
        withFullCaption("Face outline width",
            ofRadius(inTenths(whole<&D::faceOutline>(ColoursGroup, "edFaceOutline",
                                    "Face outline", 0, 10, Percent,
                                    "a circle round the face in the main colour, for a cut "
                                    "blank; 0 draws none.")))),

        text<&TextDesign::text>(TextsGroup, "edText", "Text", K::Text, MaxTextLength,
             "what the face says: a unit, a title, a maker's name; \\n starts a second line."),
        newer<&TextDesign::fontName>(TextsGroup, "edFontName", "Font", K::Font,
             "the text's font; empty: the font of ring 1's labels."),
        ofRadius(inTenths(whole<&TextDesign::size>(TextsGroup, "edTextSize", "Size", 0, 60, Percent,
             "height of the text, in percent of the dial's radius."))),
        whenEmpty("Label colour",
            newer<&TextDesign::colour>(TextsGroup, "edTextColor", "Colour", K::OptionalColour,
                 "the text's colour; none: the colour of ring 1's labels.")),
        newer<&TextDesign::bold>(TextsGroup, "cbTextBold", "Bold", K::Check, "bold letters."),
        newer<&TextDesign::italic>(TextsGroup, "cbTextItalic", "Italic", K::Check,
             "italic letters."),
        ofRadius(inTenths(whole<&TextDesign::radius>(TextsGroup, "edTextRadius", "Radius", 0, 100,
             Percent,
             "how far from the centre the text stands, in percent of the dial's radius; 0 is "
             "the centre."))),
        inTenths(whole<&TextDesign::angle>(TextsGroup, "edTextAngle", "Angle", 0, 360, Degrees,
             "in which direction from the centre it stands: 0\u00b0 is 3 o'clock, 270\u00b0 is "
             "12 o'clock.")),
        choice<&TextDesign::path>(TextsGroup, "cbTextPath", "Path",
               {{"straight", "Straight"}, {"arc", "Along the arc"}},
               "straight, or along the circle of its radius, reading upright over the top and "
               "under the bottom alike."),
        when(straightText,
            inTenths(whole<&TextDesign::turn>(TextsGroup, "edTextTurn", "Turn", -180, 180,
                 Degrees, "how far a straight text is turned, clockwise; 0 stands upright."))),
        when(arcText,
            inTenths(whole<&TextDesign::spacing>(TextsGroup, "edTextSpacing", "Spacing", -50,
                 200, Percent, "room added between the letters of an arc text, in percent of "
                 "its size."))),

        newer<&LogoDesign::data>(LogosGroup, "edLogoData", "Image", K::ImageData,
             "an SVG, PNG or JPEG file of up to 512 KiB, kept in the project."),
        ofRadius(inTenths(whole<&LogoDesign::radius>(LogosGroup, "edLogoRadius", "Radius", 0, 100,
             Percent,
             "how far from the centre the logo's centre stands, in percent of the dial's "
             "radius."))),
        inTenths(whole<&LogoDesign::angle>(LogosGroup, "edLogoAngle", "Angle", 0, 360, Degrees,
             "in which direction from the centre it stands: 0\u00b0 is 3 o'clock, 270\u00b0 is "
             "12 o'clock.")),
        ofRadius(inTenths(whole<&LogoDesign::width>(LogosGroup, "edLogoWidth", "Width", 1, 200,
             Percent,
             "how wide the logo is, in percent of the dial's radius; its height follows."))),
        whole<&LogoDesign::opacity>(LogosGroup, "edLogoOpacity", "Opacity", 0, 100, Percent,
             "how strongly the logo covers what lies beneath it."),

        whenEmpty("Asked at export", withFullCaption("Diameter of the 100 % circle",
            millimetres<&D::diameterMm>(PlateGroup, "edDialDiameterMm", "Dial diameter", 1,
                5000, "how large the dial is on paper: the circle that radii, lengths and widths "
                "are percentages of. Every file and print takes it without asking.",
                K::OptionalDecimal))),
        choice<&D::plateShape>(PlateGroup, "cbPlateShape", "Plate",
               {{"none", "None"}, {"rectangle", "Rectangle"}, {"rounded", "Rounded rectangle"},
                {"circle", "Circle"}, {"arched", "Arched top"}},
               "the plate the scale is printed on, at its true size: a meter's scale plate, a "
               "clock's dial; an arched top follows a circle about the pivot."),
        when(anyPlate, millimetres<&D::plateWidth>(PlateGroup, "edPlateWidth", "Plate width", 1,
             5000, "the plate's width; a circle's diameter.")),
        when(plateOfTwoSides, millimetres<&D::plateHeight>(PlateGroup, "edPlateHeight",
             "Plate height", 1, 5000, "the plate's height; an arched top's middle.")),
        when(roundedPlate, millimetres<&D::plateCorner>(PlateGroup, "edPlateCorner",
             "Corner radius", 0, 1000, "the radius of the rounded corners.")),
        when(anyPlate, withFullCaption("Pivot from the left edge",
            millimetres<&D::pivotX>(PlateGroup, "edPivotX", "Pivot x", -5000, 5000,
                "where the needle's pivot, the dial's centre, stands from the plate's left "
                "edge."))),
        when(anyPlate, withFullCaption("Pivot above the bottom edge",
            millimetres<&D::pivotY>(PlateGroup, "edPivotY", "Pivot y", -5000, 5000,
                "how far above the plate's bottom edge the pivot stands; negative: below it, as "
                "on many panel meters."))),
        when(anyPlate, whenEmpty("Face colour",
            newer<&D::plateColor>(PlateGroup, "edPlateColor", "Plate colour", K::OptionalColour,
                "the plate's colour; none: the face's colour, if any."))),
        when(anyPlate, choice<&D::plateOutline>(PlateGroup, "cbPlateOutline", "Plate outline",
               {{"none", "None"}, {"drawn", "Drawn"}, {"cut", "Cut line"}},
               "the plate's edge drawn in the main colour, or as the hairline in pure red that "
               "laser programs take as a cut.")),
        when(anyPlate, millimetres<&D::plateBleed>(PlateGroup, "edPlateBleed", "Bleed", 0, 50,
             "how far the page reaches beyond the plate's edge, for a print that is cut "
             "out.")),
        when(anyPlate, newer<&D::centreCross>(PlateGroup, "cbCentreCross", "Centre cross",
             K::Check, "a small cross at the pivot, to drill or to align by.")),
        when(anyPlate, newer<&D::cropMarks>(PlateGroup, "cbCropMarks", "Crop marks", K::Check,
             "marks beyond the plate's corners to cut the print along.")),

        millimetres<&HoleDesign::x>(HolesGroup, "edHoleX", "x", -5000, 5000,
             "where the hole's centre stands to the right of the pivot."),
        millimetres<&HoleDesign::y>(HolesGroup, "edHoleY", "y", -5000, 5000,
             "where the hole's centre stands above the pivot; below it, negative."),
        millimetres<&HoleDesign::diameter>(HolesGroup, "edHoleDiameter", "Diameter", 0.1, 500,
             "the hole's diameter."),

        inDialog(text<&D::underlayFile>(UnderlayGroup, "edUnderlayFile", "Scan", K::Text, 0,
             "a PNG, JPEG or PDF of the old scale, shown under the design in the window "
             "only.")),
        inDialog(whole<&D::underlayPage>(UnderlayGroup, "edUnderlayPage", "Page", 1, 9999, "",
             "the page of a PDF.")),
        inDialog([] {
            // millimetres() supplies the two decimals and the bounds; only the unit differs, since
            // this value is a resolution, not a length.
            DialParameter p = millimetres<&D::underlayDpi>(UnderlayGroup, "edUnderlayDpi",
                "Resolution", 1, 100000,
                "the scan's dots per inch, which give its size on the plate.");
            // Overwrites the "mm" that millimetres() set.
            p.unit = "dpi";
            return p;
        }()),
        inDialog(millimetres<&D::underlayX>(UnderlayGroup, "edUnderlayX", "x", -5000, 5000,
             "where the scan's top-left corner stands from the plate's left edge; without a "
             "plate, right of the dial's centre.")),
        inDialog(millimetres<&D::underlayY>(UnderlayGroup, "edUnderlayY", "y", -5000, 5000,
             "where the scan's top-left corner stands above the plate's bottom edge; without a "
             "plate, above the dial's centre.")),
        inDialog(whole<&D::underlayOpacity>(UnderlayGroup, "edUnderlayOpacity", "Opacity", 0,
             100, Percent, "how strongly the scan shows.")),
        inDialog(newer<&D::underlayWhiteClear>(UnderlayGroup, "cbUnderlayWhiteClear",
             "White becomes transparent", K::Check, "the scan's white paper lets the window's "
             "background through.")),
        choice<&D::pointerShape>(PointerGroup, "cbPointerShape", "Pointer",
               {{"none", "None"}, {"line", "Line"}, {"lance", "Lance"}, {"spade", "Spade"},
                {"arrow", "Arrow"}, {"bar", "Bar with counterweight"}},
               "the pointer's shape; None draws none. The window shows it at Preview value; "
               "exports leave it out unless Draw pointer in exports is on."),
        when(pointerShown, withFullCaption("Pointer length",
            ofRadius(whole<&D::pointerLength>(PointerGroup, "edPointerLength", "Length", 0, 120,
                  Percent, "from the pivot to the tip, in percent of the dial's radius.")))),
        when(pointerShown, withFullCaption("Pointer tail",
            ofRadius(whole<&D::pointerTail>(PointerGroup, "edPointerTail", "Tail", 0, 60, Percent,
                  "how far the pointer reaches behind the pivot, in percent of the dial's "
                  "radius.")))),
        when(pointerShown, withFullCaption("Pointer width",
            ofRadius(inTenths(whole<&D::pointerWidth>(PointerGroup, "edPointerWidth", "Width",
                       0, 20, Percent, "the pointer's width, in percent of the dial's radius."))))),
        when(pointerShown, withFullCaption("Pointer colour",
            newer<&D::pointerColor>(PointerGroup, "edPointerColor", "Colour", K::Colour,
                   "the pointer's and the hub's colour."))),
        when(pointerShown, withFullCaption("Hub diameter",
            ofRadius(inTenths(whole<&D::pointerHub>(PointerGroup, "edPointerHub", "Hub", 0, 40,
                       Percent,
                       "the disc over the pivot, its diameter in percent of the dial's radius; "
                       "0 draws none."))))),
        when(pointerShown, withFullCaption("Pointer reads ring",
            choice<&D::pointerRing>(PointerGroup, "cbPointerRing", "Reads ring",
                   {{"1", "Ring 1"}, {"2", "Ring 2"}, {"3", "Ring 3"}, {"4", "Ring 4"}},
                   "whose scale law and links turn a value into the pointer's angle."))),
        when(pointerShown,
            decimal<&D::pointerValue>(PointerGroup, "edPointerValue", "Preview value", 3, 1e6,
                    "the value the pointer shows; the slider turns it along the scale.",
                    K::ScaleValue)),
        when(pointerShown,
            newer<&D::pointerInExports>(PointerGroup, "cbPointerInExports",
                 "Draw pointer in exports", K::Check,
                 "draws the pointer at Preview value in images, SVG, PDF, prints and "
                 "quorvel-render; otherwise only the window shows it.")),
    };
    // clang-format on
    return table;
}
