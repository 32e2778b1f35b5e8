/*
 * Plots a calibration table that setTable stores together with its full scale. paintEvent draws a
 * frame, maps the table's value range across the width and the fraction of the sweep up the
 * height. It samples the CalibrationCurve at evenly spaced values when the curve is not empty. It
 * then dots each point at position divided by full scale.
 */
#include "calibrationPlot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr int CurveSteps = 96;
constexpr qreal Inset = 3;
constexpr qreal DotRadius = 2;
} // namespace

TCalibrationPlot::TCalibrationPlot(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TCalibrationPlot::setTable(const QList<TablePoint> &points, double fullScale)
{
    m_points = points;
    // A zero or negative full scale is replaced by 1, so the divisions in paintEvent stay finite
    // and keep their sign.
    m_fullScale = fullScale > 0 ? fullScale : 1;
    update();
}

void TCalibrationPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(Inset, Inset, -Inset, -Inset);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area);
    if (m_points.isEmpty())
        return;
    auto [low, high] = std::minmax_element(
        m_points.cbegin(), m_points.cend(),
        [](const TablePoint &a, const TablePoint &b) { return a.value < b.value; });
    const double x0 = low->value;
    const double span = high->value - x0;
    auto at = [&](double value, double fraction) {
        // When all points share one value, span is 0 and every x falls in the middle of the frame.
        const double x = span > 0 ? (value - x0) / span : 0.5;
        return QPointF(area.left() + x * area.width(), area.bottom() - fraction * area.height());
    };
    const CalibrationCurve curve(m_points, m_fullScale);
    if (!curve.isEmpty()) {
        QPainterPath path;
        // Runs i from 0 to 96 inclusive, giving 97 samples that reach both ends of the value
        // range.
        for (int i = 0; i <= CurveSteps; ++i) {
            const double v = x0 + span * i / CurveSteps;
            const QPointF p = at(v, curve.fractionOf(v));
            i == 0 ? path.moveTo(p) : path.lineTo(p);
        }
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Text));
    for (const TablePoint &p : m_points)
        painter.drawEllipse(at(p.value, p.position / m_fullScale), DotRadius, DotRadius);
}
