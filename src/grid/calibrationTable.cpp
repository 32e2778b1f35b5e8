/*
 * Reads, writes and checks calibration tables of value:position points, and builds from checked
 * points a monotone cubic that maps values to fractions of the sweep. Text as files hold it goes
 * through parseTablePoints and formatTablePoints, pasted CSV through readPastedTable; both stop at
 * the first bad row or line and name it, counting from 1. tablePointsProblem is the one check on
 * the points: CalibrationCurve runs it itself and stays empty on any problem, so fractionOf and
 * valueAt only test their range.
 */
#include "calibrationTable.h"

#include "valueCodecs.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Adds 1 to the zero-based index so messages count rows from 1.
QString rowProblem(qsizetype row, const QString &why)
{
    return QStringLiteral("Row %1: %2").arg(row + 1).arg(why);
}

int signOf(double d)
{
    // Gives 0 for zero and also for NaN, since both comparisons fail.
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// One field of a pasted line, with a decimal comma where the separator leaves it free.
std::optional<double> pastedNumber(QStringView field, bool decimalComma)
{
    // With a comma separator a comma can only part fields, so the text goes to readNumber
    // unchanged; otherwise "0,5" becomes "0.5".
    if (!decimalComma)
        return readNumber(field);
    QString text = field.toString();
    text.replace(u',', u'.');
    return readNumber(text);
}

} // namespace

QList<TablePoint> parseTablePoints(const QString &text, QString *problem)
{
    QList<TablePoint> points;
    if (problem)
        problem->clear();
    // A blank text is an empty table with no problem, unlike a text that fails on its first row.
    if (text.trimmed().isEmpty())
        return points;
    const QList<QStringView> items = splitAt(text, u',', MaxTablePoints);
    for (qsizetype row = 0; row < items.size(); ++row) {
        const QStringView item = items.at(row);
        // The value is before the first colon and the position after it; an item with no colon
        // fails its row. "1:0, x:1" returns [1:0] with a "Row 2" problem.
        const qsizetype colon = item.indexOf(u':');
        const std::optional<double> value = colon < 0 ? std::nullopt : readNumber(item.left(colon));
        const std::optional<double> position = colon < 0 ? std::nullopt
                                                         : readNumber(item.mid(colon + 1));
        if (!value || !position) {
            if (problem)
                *problem = rowProblem(
                    row,
                    QStringLiteral("\"%1\" is not value:position.").arg(item.trimmed().toString()));
            return points;
        }
        points.append({*value, *position});
    }
    return points;
}

QString formatTablePoints(const QList<TablePoint> &points)
{
    QStringList items;
    items.reserve(points.size());
    for (const TablePoint &p : points)
        items.append(plainNumberText(p.value) + u':' + plainNumberText(p.position));
    return items.join(u',');
}

QString tablePointsProblem(const QList<TablePoint> &points, double fullScale)
{
    if (points.size() < 2)
        return QStringLiteral("At least two points are needed.");
    // The first two points fix the direction of the values; if they are equal, valueWay is 0 and
    // row 2 fails at once.
    const int valueWay = signOf(points.at(1).value - points.at(0).value);
    int positionWay = 0;
    for (qsizetype row = 1; row < points.size(); ++row) {
        const TablePoint &before = points.at(row - 1);
        const TablePoint &p = points.at(row);
        if (valueWay == 0 || signOf(p.value - before.value) != valueWay)
            return rowProblem(row,
                              QStringLiteral("the values must only rise or only fall (%1 "
                                             "after %2).")
                                  .arg(plainNumberText(p.value), plainNumberText(before.value)));
        // Equal positions, a flat stretch, are allowed, but once a direction is set a reversal
        // fails: positions 0, 0.5, 0.5, 0.3 fail at row 4.
        const int way = signOf(p.position - before.position);
        if (way != 0 && positionWay != 0 && way != positionWay)
            return rowProblem(
                row,
                QStringLiteral("the positions must not turn back (%1 after "
                               "%2).")
                    .arg(plainNumberText(p.position), plainNumberText(before.position)));
        if (way != 0)
            positionWay = way;
    }
    if (positionWay == 0)
        return QStringLiteral("The positions must not all be the same.");
    // Only a positive full scale bounds the positions; with 0, the default, any reading is taken.
    if (fullScale > 0) {
        for (qsizetype row = 0; row < points.size(); ++row) {
            const double position = points.at(row).position;
            if (position < 0 || position > fullScale)
                return rowProblem(row,
                                  QStringLiteral("the position %1 lies beyond 0 \u2026 %2.")
                                      .arg(plainNumberText(position), plainNumberText(fullScale)));
        }
    }
    return {};
}

QString tableTextProblem(const QString &text, double fullScale)
{
    QString problem;
    const QList<TablePoint> points = parseTablePoints(text, &problem);
    // A row that does not parse is reported before any check of the points.
    return problem.isEmpty() ? tablePointsProblem(points, fullScale) : problem;
}

bool readPastedTable(const QString &text, QList<TablePoint> *points, QString *problem)
{
    QList<TablePoint> read;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    bool first = true;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QString &l = lines.at(line);
        if (l.trimmed().isEmpty())
            continue;
        // Each line picks its own separator: a tab first, then a semicolon, else a comma.
        const QChar separator = l.contains(u'\t') ? u'\t' : l.contains(u';') ? u';' : u',';
        const bool decimalComma = separator != u',';
        const QList<QStringView> fields = splitAt(l, separator, 3);
        const std::optional<double> value = pastedNumber(fields.at(0), decimalComma);
        const std::optional<double> position = fields.size() >= 2
            ? pastedNumber(fields.at(1), decimalComma)
            : std::nullopt;
        // Only the first non-blank line can be a header, and only when its first field is not a
        // number: "Value;Position" is skipped, while the same text on a later line fails.
        const bool header = first && !value;
        first = false;
        if (header)
            continue;
        auto fail = [&](const QString &why) {
            if (problem)
                *problem = QStringLiteral("Line %1: %2").arg(line + 1).arg(why);
            return false;
        };
        if (fields.size() < 2)
            return fail(QStringLiteral("a value and a position are needed."));
        if (!value || !position)
            return fail(QStringLiteral("\"%1\" is not a number.")
                            .arg((value ? fields.at(1) : fields.at(0)).trimmed().toString()));
        // A pasted table with more than MaxTablePoints points fails here instead of being cut.
        if (read.size() == MaxTablePoints)
            return fail(QStringLiteral("a table holds at most %1 points.").arg(MaxTablePoints));
        read.append({*value, *position});
    }
    // Points are written only on success, so on any failure the caller's list is untouched.
    if (read.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("There are no points in the text.");
        return false;
    }
    *points = read;
    return true;
}

CalibrationCurve::CalibrationCurve(const QList<TablePoint> &points, double fullScale)
{
    // The negated test also refuses a NaN full scale; a refused table leaves all three lists
    // empty, so isEmpty() holds.
    if (!(fullScale > 0) || !tablePointsProblem(points, fullScale).isEmpty())
        return;
    // Falling values are stored reversed so that m_x rises, which the upper_bound in fractionOf
    // needs; positions are divided by the full scale so m_y holds fractions.
    const bool falling = points.at(1).value < points.at(0).value;
    const qsizetype n = points.size();
    m_x.reserve(n);
    m_y.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const TablePoint &p = points.at(falling ? n - 1 - i : i);
        m_x.append(p.value);
        m_y.append(p.position / fullScale);
    }
    // Slopes within the Fritsch–Carlson bounds: 0 where the secants change sign or either is
    // flat, else the weighted harmonic mean of the secants, which keeps every piece within its
    // two points.
    QList<double> h(n - 1);
    QList<double> delta(n - 1);
    for (qsizetype k = 0; k < n - 1; ++k) {
        // h is each piece's width and delta its secant slope; h is never 0 because checked values
        // strictly rise.
        h[k] = m_x[k + 1] - m_x[k];
        delta[k] = (m_y[k + 1] - m_y[k]) / h[k];
    }
    m_d = QList<double>(n, 0.0);
    if (n == 2) {
        // Two points give both ends the secant slope, so the curve is the straight line between
        // them.
        m_d[0] = m_d[1] = delta[0];
        return;
    }
    for (qsizetype k = 1; k < n - 1; ++k) {
        // A turn, or a flat secant on either side, keeps the slope at 0, so the curve stays flat
        // at a local extreme and on a flat stretch.
        if (delta[k - 1] * delta[k] <= 0)
            continue;
        const double w1 = 2 * h[k] + h[k - 1];
        const double w2 = h[k] + 2 * h[k - 1];
        // With equal widths the weights are equal: secants 1 and 3 give 6 / (3/1 + 3/3) = 1.5,
        // nearer the smaller secant than their mean of 2.
        m_d[k] = (w1 + w2) / (w1 / delta[k - 1] + w2 / delta[k]);
    }
    // The ends: a three-point estimate, kept from pointing against the secant or beyond three
    // times it.
    auto endSlope = [](double h0, double h1, double d0, double d1) {
        const double d = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
        if (signOf(d) != signOf(d0))
            return 0.0;
        // The slope is capped at three times the first secant only where the first two secants
        // differ in sign.
        if (signOf(d0) != signOf(d1) && std::abs(d) > 3 * std::abs(d0))
            return 3 * d0;
        return d;
    };
    m_d[0] = endSlope(h[0], h[1], delta[0], delta[1]);
    // The last end uses the last two widths and secants in reverse order, mirroring the first end.
    m_d[n - 1] = endSlope(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);
}

double CalibrationCurve::fractionOf(double value) const
{
    // The negated range test also returns NaN for a NaN value.
    if (isEmpty() || !(value >= m_x.first() && value <= m_x.last()))
        return NaN;
    // upper_bound minus 1 gives the piece that holds the value, and the clamp sends the last value
    // to the last piece: with x = 0, 10, 20 and value 20, k is 1, t is 1 and the result is m_y[2].
    const qsizetype k = std::clamp<qsizetype>(
        std::upper_bound(m_x.cbegin(), m_x.cend(), value) - m_x.cbegin() - 1, 0, m_x.size() - 2);
    const double h = m_x[k + 1] - m_x[k];
    const double t = (value - m_x[k]) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    // Cubic Hermite basis on t from 0 to 1: the first and third terms carry the point fractions,
    // the second and fourth the slopes scaled by the piece width.
    return (2 * t3 - 3 * t2 + 1) * m_y[k] + (t3 - 2 * t2 + t) * h * m_d[k]
        + (-2 * t3 + 3 * t2) * m_y[k + 1] + (t3 - t2) * h * m_d[k + 1];
}

double CalibrationCurve::valueAt(double fraction) const
{
    if (isEmpty() || !std::isfinite(fraction))
        return NaN;
    const double low = std::min(m_y.first(), m_y.last());
    const double high = std::max(m_y.first(), m_y.last());
    // The curve is monotone, so fractions outside those of its two end points are never reached.
    if (fraction < low || fraction > high)
        return NaN;
    const bool rising = m_y.last() > m_y.first();
    // The piece whose ends bracket the fraction; each piece is monotone, so halving it finds the
    // value.
    for (qsizetype k = 0; k + 1 < m_x.size(); ++k) {
        const double y0 = m_y[k];
        const double y1 = m_y[k + 1];
        // On a flat stretch at exactly this fraction, the first value of the stretch is returned.
        if (fraction == y0)
            return m_x[k];
        // Pieces whose far end falls short of the fraction are skipped; the first piece that
        // reaches it brackets it, because its start was already passed.
        if (!(rising ? fraction <= y1 : fraction >= y1))
            continue;
        double lo = m_x[k];
        double hi = m_x[k + 1];
        for (int i = 0; i < 100 && lo < hi; ++i) {
            const double mid = lo + (hi - lo) / 2;
            // Stops once the midpoint can no longer be told apart from an end in double precision,
            // or after 100 halvings.
            if (mid <= lo || mid >= hi)
                break;
            const double y = fractionOf(mid);
            if (rising ? y < fraction : y > fraction)
                lo = mid;
            else
                hi = mid;
        }
        // Returns whichever end of the last bracket lies nearer the fraction.
        return std::abs(fractionOf(lo) - fraction) <= std::abs(fractionOf(hi) - fraction) ? lo : hi;
    }
    return m_x.last();
}
