/*
 * Collects the five left clicks "Fit arc…" needs, through an event filter on the view and one on
 * the whole application. start() installs both filters and sets a cross cursor, and each click on
 * the view is stored and repainted. clicked() fires after each of the first four clicks. On the
 * fifth click stop() removes the filters and finished() hands over a copy of the clicks. Escape
 * from any widget cancels the session and clears the clicks.
 */
#include "arcFitClicks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {
constexpr double MarkArm = 7;
const QColor MarkColour(0x20, 0xA0, 0xFF);
} // namespace

TArcFitClicks::TArcFitClicks(QWidget *view)
    : QObject(view)
    , m_view(view)
{}

void TArcFitClicks::start()
{
    m_clicks.clear();
    // Calling start() again while active only clears the clicks. The filters are installed once
    // per session and removed in stop().
    if (!m_active) {
        m_view->installEventFilter(this);
        // Escape is heard wherever the focus is, as the clicks are the one thing going on.
        qApp->installEventFilter(this);
    }
    m_active = true;
    m_view->setCursor(Qt::CrossCursor);
    // Repaints at once, so marks from an earlier session disappear.
    m_view->update();
}

void TArcFitClicks::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_view->removeEventFilter(this);
    qApp->removeEventFilter(this);
    m_view->unsetCursor();
    m_view->update();
}

void TArcFitClicks::cancel()
{
    if (!m_active)
        return;
    stop();
    m_clicks.clear();
    emit cancelled();
}

QString TArcFitClicks::prompt() const
{
    switch (m_clicks.size()) {
    case 0:
        return tr("Fit arc: click on the old scale's arc near one end (1 of 3); Escape cancels");
    case 1:
        return tr("Fit arc: click on the arc near its middle (2 of 3); Escape cancels");
    case 2:
        return tr("Fit arc: click on the arc near its other end (3 of 3); Escape cancels");
    case 3:
        return tr("Fit arc: click the first main mark; Escape cancels");
    default:
        return tr("Fit arc: click the last main mark; Escape cancels");
    }
}

void TArcFitClicks::paint(QPainter &painter) const
{
    if (!m_active || m_clicks.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(MarkColour, 1.5));
    for (qsizetype i = 0; i < m_clicks.size(); ++i) {
        const QPointF at = m_clicks.at(i);
        // Indices 0 to 2 are the arc points and are drawn as circles; indices 3 and 4 are the main
        // marks and are drawn as crosses.
        if (i < ArcClicks) {
            painter.drawEllipse(at, MarkArm / 2, MarkArm / 2);
        } else {
            painter.drawLine(at - QPointF(MarkArm, 0), at + QPointF(MarkArm, 0));
            painter.drawLine(at - QPointF(0, MarkArm), at + QPointF(0, MarkArm));
        }
    }
    painter.restore();
}

bool TArcFitClicks::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_active)
        return QObject::eventFilter(watched, event);
    // Key presses reach this filter through the application filter, so the check needs no test of
    // `watched`.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (watched == m_view && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Other buttons are swallowed, so the view acts on no press while clicks are being
        // collected.
        if (mouse->button() != Qt::LeftButton)
            return true;
        m_clicks << mouse->position();
        m_view->update();
        if (m_clicks.size() < Clicks) {
            emit clicked();
            return true;
        }
        // A copy is taken because a slot of finished() may call start(), which clears m_clicks
        // while the signal's argument is still in use.
        const QList<QPointF> clicks = m_clicks;
        stop();
        emit finished(clicks);
        return true;
    }
    // Events not handled above pass on untouched.
    return QObject::eventFilter(watched, event);
}
