#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

// The whole scan, fitted into the widget, for measuring on it: while measuring, two clicks
// mark two points of the scan and the line between them shows how far apart they are.
class TScanPreview : public QWidget
{
    Q_OBJECT

public:
    explicit TScanPreview(QWidget *parent = nullptr);

    void setScan(const QImage &scan);
    // Starts taking two clicks, forgetting earlier ones; off stops taking them.
    void setMeasuring(bool on);
    bool measuring() const { return m_measuring; }
    // The points clicked, in the scan's pixels.
    const QList<QPointF> &points() const { return m_points; }
    // How far apart the two points are in the scan's pixels; 0 before the second click.
    double distance() const;

    // Where the scan is shown, and a widget point's place on the scan and back.
    QRectF shownRect() const;
    QPointF toScan(const QPointF &widgetPoint) const;
    QPointF toWidget(const QPointF &scanPoint) const;

    QSize sizeHint() const override { return {420, 300}; }

signals:
    void pointsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_scan;
    QImage m_shown; // the scan at the size shown
    QList<QPointF> m_points;
    bool m_measuring = false;
};
