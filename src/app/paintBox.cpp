#include "paintBox.h"

#include <QPainter>

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TPaintBox::requestRepaint()
{
    ++m_repaintRequests;
    update();
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    if (!m_onPaint)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    m_onPaint(painter);
}
