#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How the labels and marks of one ring read: the values and texts of its labels, how they
// turn and where they sit, and the levels and shapes of its marks. Default-constructed, every
// struct draws the dial exactly as the sixteen classic parameters alone do.

enum class LabelStyle { Numbers, Roman, RomanIiii, Texts, Si };
enum class LabelTurn { Tangent, TangentReadable, Radial, RadialReadable };
enum class LabelPlace { Classic, Outside, Centred, Inside };
enum class ScaleDirection { Clockwise, Anticlockwise };
enum class MarkAlign { Inner, Centre, Outer };
enum class MarkShape { Line, Dot, Triangle, Rectangle };

// Limits that keep drawing bounded whatever a file holds; longer input is cut, never refused.
inline constexpr int MaxTextItems = 200;
inline constexpr int MaxTextItemLength = 64;
inline constexpr int MaxAffixLength = 16;

struct LabelFormat
{
    double start = 0;
    std::optional<double> end; // none: the classic "Label Max" is the end
    int decimals = 0;
    LabelStyle style = LabelStyle::Numbers;
    QStringList texts;
    QString prefix;
    QString suffix;
    bool plus = false;
    bool decimalComma = false;
    int every = 1;
    LabelTurn turn = LabelTurn::Tangent;
    LabelPlace place = LabelPlace::Classic;
    bool joinEnds = false;
    ScaleDirection direction = ScaleDirection::Clockwise;
    double sUnitDb = 0; // an S-meter's numbers: S units of this many dB; 0: plain numbers

    // Values come from the classic float accumulation (see the renderer) only while nothing
    // asks for another range or for decimals.
    bool classicValues() const { return start == 0 && !end && decimals == 0; }

    friend bool operator==(const LabelFormat &a, const LabelFormat &b);
    friend bool operator!=(const LabelFormat &a, const LabelFormat &b) { return !(a == b); }
};

struct MarkLevels
{
    MarkAlign align = MarkAlign::Inner;
    int dividerLength = 100; // percent of the grid length
    int mediumEvery = 0;     // every Nth divider is a medium mark; 0: none
    int mediumLength = 75;   // percent of the grid length
    float mediumWidth = 2;   // percent of the dial's radius, as the other widths
    MarkShape mainShape = MarkShape::Line;
    MarkShape mediumShape = MarkShape::Line;
    MarkShape dividerShape = MarkShape::Line;

    friend bool operator==(const MarkLevels &a, const MarkLevels &b);
    friend bool operator!=(const MarkLevels &a, const MarkLevels &b) { return !(a == b); }
};

// `value` rounded half to even at `decimals` places (0..3) on its exact binary value, always
// with that many decimals, "-" for negatives but never "-0", "+" before values above zero when
// `plus`, "," for "." when `decimalComma`. Independent of the process locale.
// numberText(2.5, 0) == "2", numberText(0.125, 2) == "0.12", numberText(-0.04, 1) == "0.0".
QString numberText(double value, int decimals, bool plus = false, bool decimalComma = false);

// The most places a file or a field writes a number with: a ring's link factor takes 6.
inline constexpr int MaxNumberDecimals = 6;

// numberText() without the zeros it does not need and at up to MaxNumberDecimals places, as
// project files and the panel's fields write numbers: decimalText(1.50, 3) == "1.5",
// decimalText(2, 1) == "2".
QString decimalText(double value, int decimals);

// 1..3999 in subtractive form (4 IV, 9 IX, 1994 MCMXCIV); with `iiii` a 4 in the units place
// is IIII (4 IIII, 14 XIIII) while 9 stays IX. 0, negatives and 4000 and above give "".
QString romanNumeral(int value, bool iiii);

// The text of the label with value `value` and ordinal `ordinal` (the index of the labelled
// mark among the marks that take labels, hidden ones included):
// numbers: prefix + numberText(...) + suffix, or on an S-meter prefix + sUnitText(...) +
// suffix; roman styles: the value rounded half to even, as romanNumeral, no prefix or suffix;
// texts: item ordinal mod count ("" when the list is empty); si: prefix + siText(value) +
// suffix, with "+" and "," as for numbers. Infinity reads "∞" as a number. "" means the mark
// has no label.
QString labelText(const LabelFormat &format, double value, int ordinal);

// Items separated by ","; "\," is a comma and "\\" a backslash inside an item; blanks around
// an item are trimmed; empty items are kept (they draw no label). At most MaxTextItems items of
// at most MaxTextItemLength characters each; longer input is cut. An empty or blank text is an
// empty list.
QStringList parseTextList(const QString &text);
// What parseTextList() cuts from `text`: how many items it holds and the first of those it
// keeps that is longer than MaxTextItemLength (from 0; -1 for none), with its length.
struct TextListExtent
{
    int items = 0;
    int longItem = -1;
    qsizetype longLength = 0;
};
TextListExtent textListExtent(const QString &text);
// The inverse for saving: items joined with ",", with "\" and "," escaped.
QString formatTextList(const QStringList &items);

// The rotation in degrees of a label at mark angle `theta` (degrees, 0 at 3 o'clock,
// clockwise), when labels turn with their marks. With t = theta normalised to [0, 360):
// Tangent theta + 90; TangentReadable theta - 90 when 0 < t < 180, else theta + 90;
// Radial theta; RadialReadable theta + 180 when 90 < t < 270, else theta.
double labelRotation(LabelTurn turn, double theta);

// How far a w × h box turned by `rho` degrees reaches along the direction `theta` degrees:
// |w·cos(theta − rho)| + |h·sin(theta − rho)|.
double radialExtent(double w, double h, double theta, double rho);
