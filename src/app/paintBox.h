#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// The drawing area: hands every paint to its owner's handler with a ready painter; the
// handler paints the whole area.
class TPaintBox : public QWidget
{
    Q_OBJECT

public:
    using PaintHandler = std::function<void(QPainter &)>;

    explicit TPaintBox(QWidget *parent = nullptr);

    void setPaintHandler(PaintHandler handler) { m_onPaint = std::move(handler); }
    // Schedules a repaint; requests made before the next paint are merged into one.
    void requestRepaint();
    int repaintRequests() const { return m_repaintRequests; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaintHandler m_onPaint;
    int m_repaintRequests = 0;
};
