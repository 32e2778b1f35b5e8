/*
 * Shows a scan fitted into the widget, centred and with its aspect ratio kept, and takes two
 * clicks on it while measuring. setScan drops the clicked points and the cached scaled copy, and
 * setMeasuring lets clicks count only while a scan is held. A press is mapped through shownRect
 * into scan pixels and stored, and paintEvent maps the points back with toWidget to draw the
 * crosses, the line between them and the distance. pointsChanged fires after each of these
 * changes.
 */
#include "scanPreview.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// Half the length of each cross arm in widget pixels, so a cross spans 12 pixels each way.
constexpr double MarkArm = 6;
}

TScanPreview::TScanPreview(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(240, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TScanPreview::setScan(const QImage &scan)
{
    // An equal cacheKey means the same image data, so setting the scan already shown keeps the
    // points and the scaled copy.
    if (scan.cacheKey() == m_scan.cacheKey())
        return;
    m_scan = scan;
    // Clearing the cached copy makes the next paint scale the new scan. The points belonged to the
    // old scan, so they go too.
    m_shown = QImage();
    m_points.clear();
    emit pointsChanged();
    update();
}

void TScanPreview::setMeasuring(bool on)
{
    // Measuring cannot start without a scan. Turning it off keeps the points, so the last
    // measurement stays drawn.
    m_measuring = on && !m_scan.isNull();
    if (m_measuring)
        m_points.clear();
    setCursor(m_measuring ? Qt::CrossCursor : Qt::ArrowCursor);
    emit pointsChanged();
    update();
}

double TScanPreview::distance() const
{
    if (m_points.size() < 2)
        return 0;
    const QPointF d = m_points.at(1) - m_points.at(0);
    return std::hypot(d.x(), d.y());
}

QRectF TScanPreview::shownRect() const
{
    if (m_scan.isNull())
        return {};
    // The smaller ratio makes the whole scan fit. For example, a 2000×1000 scan in a 400×300
    // widget gives a scale of 0.2, so it is shown 400×200 at (0, 50).
    const double scale = std::min(width() / double(m_scan.width()),
                                  height() / double(m_scan.height()));
    const QSizeF size(m_scan.width() * scale, m_scan.height() * scale);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QPointF TScanPreview::toScan(const QPointF &widgetPoint) const
{
    const QRectF shown = shownRect();
    // The shown rectangle keeps the scan's aspect ratio, so one scale serves both axes.
    const double scale = shown.width() / m_scan.width();
    return (widgetPoint - shown.topLeft()) / scale;
}

QPointF TScanPreview::toWidget(const QPointF &scanPoint) const
{
    const QRectF shown = shownRect();
    return shown.topLeft() + scanPoint * (shown.width() / m_scan.width());
}

void TScanPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Base));
    if (m_scan.isNull()) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("No scan"));
        return;
    }
    const QRectF shown = shownRect();
    // The copy is made in device pixels so it stays sharp on high-DPI screens. It is rescaled only
    // when that size changes and is not empty, not on every paint.
    const QSize pixels = (shown.size() * devicePixelRatioF()).toSize();
    if (m_shown.size() != pixels && !pixels.isEmpty())
        m_shown = m_scan.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(shown, m_shown);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE0, 0x20, 0x20), 1.5));
    for (const QPointF &p : m_points) {
        const QPointF at = toWidget(p);
        painter.drawLine(at - QPointF(MarkArm, 0), at + QPointF(MarkArm, 0));
        painter.drawLine(at - QPointF(0, MarkArm), at + QPointF(0, MarkArm));
    }
    // The line and the distance label, placed at the midpoint and nudged 4 px right and up, appear
    // only once both points exist.
    if (m_points.size() == 2) {
        painter.drawLine(toWidget(m_points.at(0)), toWidget(m_points.at(1)));
        painter.drawText(toWidget((m_points.at(0) + m_points.at(1)) / 2) + QPointF(4, -4),
                         tr("%1 px").arg(distance(), 0, 'f', 1));
    }
}

void TScanPreview::mousePressEvent(QMouseEvent *event)
{
    // Presses when not measuring, with another button, or outside the shown scan get QWidget's
    // default handling.
    if (!m_measuring || event->button() != Qt::LeftButton
        || !shownRect().contains(event->position()))
        return QWidget::mousePressEvent(event);
    // A third click starts a new pair instead of adding a point.
    if (m_points.size() == 2)
        m_points.clear();
    m_points << toScan(event->position());
    emit pointsChanged();
    update();
}
