#pragma once

#include <QList>
#include <QString>

// A movement calibrated by points: the position the pointer stood at for known values, and the
// monotone cubic through them that the table law draws the scale by.

// Limits that keep drawing bounded whatever a file holds; longer tables are cut, never refused.
inline constexpr int MaxTablePoints = 200;

struct TablePoint
{
    double value = 0;
    double position = 0; // a fraction of the sweep, or a reading on the old scale

    friend bool operator==(const TablePoint &, const TablePoint &) = default;
};

// "value:position" items separated by "," (blanks around the numbers allowed), as files hold a
// table. Rows count from 1. At most MaxTablePoints rows are read. An empty or blank text is
// an empty table. On a row that does not read, sets *problem ("Row 3: \"x:1\" is not
// value:position.") and returns the rows before it.
QList<TablePoint> parseTablePoints(const QString &text, QString *problem = nullptr);
QString formatTablePoints(const QList<TablePoint> &points);

// Why the points make no scale, naming the first row at fault, or "": at least two points, the
// values only rising or only falling, the positions never turning back and not all the same.
// With `fullScale` above 0 every position must also lie from 0 to it.
QString tablePointsProblem(const QList<TablePoint> &points, double fullScale = 0);
// The same for a table as files hold it.
QString tableTextProblem(const QString &text, double fullScale = 0);

// Text pasted or read from a CSV file: one pair per line, the value first, separated by a tab,
// a semicolon or a comma (with a tab or a semicolon a decimal comma is taken too). Blank lines
// and a first line that starts with no number (a header) are skipped. On failure returns false
// with *problem naming the line ("Line 4: ..."); *points is left as it was.
bool readPastedTable(const QString &text, QList<TablePoint> *points, QString *problem);

// The monotone piecewise cubic (PCHIP) through checked points, positions divided by the full
// scale: the slopes follow Fritsch and Carlson, so the curve never overshoots a point and a
// flat stretch stays flat. Outside the points it has no value.
class CalibrationCurve
{
public:
    CalibrationCurve() = default;
    // Points that tablePointsProblem() refuses at this full scale give an empty curve.
    CalibrationCurve(const QList<TablePoint> &points, double fullScale);

    bool isEmpty() const { return m_x.size() < 2; }
    // The fraction of the sweep at `value`; NaN outside the points.
    double fractionOf(double value) const;
    // A value at which the curve reaches `fraction`; NaN where it never does.
    double valueAt(double fraction) const;
    // The lowest and highest value of the points.
    double lowValue() const { return isEmpty() ? 0 : m_x.first(); }
    double highValue() const { return isEmpty() ? 0 : m_x.last(); }

    friend bool operator==(const CalibrationCurve &a, const CalibrationCurve &b)
    {
        return a.m_x == b.m_x && a.m_y == b.m_y;
    }

private:
    // By rising value; the slopes follow from the points.
    QList<double> m_x;
    QList<double> m_y;
    QList<double> m_d;
};
