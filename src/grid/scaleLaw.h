#pragma once

#include "calibrationTable.h"
#include "gridTypes.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Where values stand on a ring: the law that turns a value into a fraction of the sweep, the
// values of the main marks and of the dividers between them, and the coloured bands that mark
// value ranges. Default-constructed, a ring is linear and has no bands: it draws exactly as the
// classic parameters alone describe it.

enum class ScaleLaw {
    Linear,
    Log,
    Power,
    DbAmplitude,
    DbPower,
    Table,     // a calibration table's points, joined by a monotone cubic
    OhmSeries, // an ohmmeter in series: Rc / (R + Rc), infinity at the start
    OhmShunt,  // an ohmmeter in shunt: R / (R + Rc)
    Vswr,      // reflection (s − 1) / (s + 1) on a voltage scale, or its square on a power one
    SMeter,    // S1 … S9 in S units, then +10 … +60 dB over S9
};

// The constants the newer laws take; default-constructed, those a new ring starts with.
struct LawConstants
{
    CalibrationCurve table; // empty while the table is refused
    QString tableProblem;   // why, as one sentence
    double ohmCentre = 50;  // Rc, the resistance at the middle of an ohm scale
    bool vswrPower = false;
    double sUnitDb = 6;      // dB per S unit
    double s9Fraction = 0.6; // where S9 stands on the sweep

    friend bool operator==(const LawConstants &, const LawConstants &) = default;
};

// Whether the law places values by the scale's first and last value. The others place every
// value where their constants put it, whatever the range.
bool lawUsesRange(ScaleLaw law);

// Limits that keep drawing bounded whatever a file holds; longer input is cut, never refused.
inline constexpr int MaxValueItems = 200;

struct ScaleMapping
{
    ScaleLaw law = ScaleLaw::Linear;
    double exponent = 0.5;    // of the power law
    QList<double> markValues; // the main marks' values, when given as a list
    bool refusedList = false; // a list was given that does not rise or fall: drawn linear
    LawConstants constants;
    // A further ring's list stands on the ring's start and end values rather than spreading
    // from its own first to last value.
    bool listOnRange = false;
    QString listProblem; // why a list was refused, where it reads but cannot be drawn
    friend bool operator==(const ScaleMapping &a, const ScaleMapping &b)
    {
        return a.law == b.law && a.exponent == b.exponent && a.markValues == b.markValues
            && a.refusedList == b.refusedList && a.constants == b.constants
            && a.listOnRange == b.listOnRange && a.listProblem == b.listProblem;
    }
    friend bool operator!=(const ScaleMapping &a, const ScaleMapping &b) { return !(a == b); }
};

// The fraction of the sweep at which value v stands on a scale from a to b:
// Linear (v−a)/(b−a); Log log(v/a)/log(b/a); Power (v^p − a^p)/(b^p − a^p);
// DbAmplitude 10^((v−b)/20); DbPower 10^((v−b)/10); the newer laws as their constants say,
// a and b playing no part. Outside the law's domain (see scaleProblem) or for a == b the result
// is NaN; an infinite value has the fraction of the end it tends to, where there is one.
double scaleFraction(ScaleLaw law, double a, double b, double v, double exponent = 0.5,
                     const LawConstants &constants = {});
// The inverse: the value at fraction t of the sweep (infinite at an end that is infinity),
// NaN where no value stands.
double scaleValue(ScaleLaw law, double a, double b, double t, double exponent = 0.5,
                  const LawConstants &constants = {});

// Why `law` cannot draw a scale from a to b, as one sentence without the ring's name ("a log
// scale needs start and end above 0"), or "" when it can. Log needs a, b > 0 and a != b; Power
// needs a, b >= 0, a != b and an exponent > 0; Linear needs a != b only for
// scaleFraction (the renderer's classic path never asks); the dB laws need b > a, the end
// being full scale, and a < 0: they count up to their 0 dB reference from below. The table law
// needs a table it takes; the others need no range.
QString scaleProblem(ScaleLaw law, double a, double b, double exponent = 0.5,
                     const LawConstants &constants = {});

// The values of n main marks from a to b: geometric a·(b/a)^(i/(n−1)) for Log (so its fraction
// is exactly i/(n−1)), arithmetic a + (b−a)·i/(n−1) for every other law; the last is exactly b.
// n == 1 gives {a}; n <= 0 gives {}.
QList<double> mainValues(ScaleLaw law, double a, double b, int n);

// The values of the dividers between two neighbouring main values: `steps` equal value steps
// from `from` to `to`, the steps − 1 values strictly between them (for Log with 9 steps between
// 1 and 10: 2, 3, …, 9). steps <= 1 gives {}.
QList<double> dividerValues(double from, double to, int steps);

// "," separated C-locale numbers, blanks around them allowed, and "∞" or "-∞" for infinity.
// Valid only when there are at least two and they are strictly increasing or strictly
// decreasing; otherwise *ok is false and the result is {}. At most MaxValueItems are read; the
// rest are cut before checking. An empty or blank text gives {} with *ok true.
QList<double> parseValueList(const QString &text, bool *ok = nullptr);
QString formatValueList(const QList<double> &values);
// Why parseValueList() refuses `text`, as one sentence ("\"x\" is not a number."), or "" for a
// list it takes (or none).
QString valueListProblem(const QString &text);

// A scale's first and last value: the ends of a list of main mark values when there is one,
// else the start and end values, Label Max standing in for an end not given.
std::pair<double, double> scaleEnds(const QList<double> &markValues, double start,
                                    std::optional<double> end, double labelMax);

// A value in SI notation with 3 significant digits: 1000 "1k", 10000 "10k", 1.5e6 "1.5M",
// 0.001 "1m", 0.0001 "100µ", 0 "0", -2500 "-2.5k", 123456 "123k". Prefixes from p (1e-12) to
// T (1e12); beyond them the nearest end is used. Trailing zeros after the point are dropped.
// Independent of the process locale. Infinity is "∞".
QString siText(double value);

// Main mark values on "nice" steps (1, 2 or 5 × 10^n) from low to high, the smallest step that
// gives at most `count` marks (at least two are asked for). Values are exact decimals: 0.3, not
// 0.30000000000000004.
QList<double> niceValues(double low, double high, int count);

// The text of a value on an S-meter in dB over S9 with `unitDb` dB per S unit: "S1" … "S9" at
// and below S9, "+10" … "+60" above.
QString sUnitText(double dbOverS9, double unitDb);

// Where a ring puts a value: at start + sweep · t, t being the value's fraction on its scale
// (value · factor + offset on a scale from a to b under `law`). A ring that follows another
// takes that ring's axis with its own factor and offset folded in.
struct ScaleAxis
{
    double start = 0; // degrees, where fraction 0 stands
    double sweep = 0; // degrees, signed: negative runs anticlockwise
    ScaleLaw law = ScaleLaw::Linear;
    double a = 0;
    double b = 0;
    double exponent = 0.5;
    double factor = 1;
    double offset = 0;
    LawConstants constants;

    // NaN where the value falls outside the law (a log scale's values at or below 0).
    double angleOf(double value) const;
    // The fraction of the sweep where the value stands; NaN outside the law.
    double fractionOf(double value) const;
    // The value at fraction t of the sweep: the inverse of fractionOf().
    double valueAt(double t) const;
    // This axis for values that are first multiplied by `f` and shifted by `o`.
    ScaleAxis followedBy(double f, double o) const;
};

// Which lower ring a ring follows (0: none; rings count from 1) and how its values map onto
// that ring's: value · factor + offset.
struct RingLink
{
    int ring = 0;
    double factor = 1;
    double offset = 0;
    friend bool operator==(const RingLink &a, const RingLink &b)
    {
        return a.ring == b.ring && a.factor == b.factor && a.offset == b.offset;
    }
};
