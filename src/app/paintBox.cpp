#include "paintBox.h"

#include <QPainter>

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
    // The handler covers the whole area; there is no background to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::requestRepaint()
{
    ++m_repaintRequests;
    update();
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_onPaint) {
        painter.fillRect(rect(), palette().brush(backgroundRole()));
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    m_onPaint(painter);
}
