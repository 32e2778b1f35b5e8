#pragma once

#include "calibrationTable.h"

#include <QWidget>

// A small plot of a calibration table: its points, and the curve through them while the table
// can be drawn by; value across, the fraction of the sweep upwards.
class TCalibrationPlot : public QWidget
{
    Q_OBJECT

public:
    explicit TCalibrationPlot(QWidget *parent = nullptr);

    void setTable(const QList<TablePoint> &points, double fullScale);
    QSize sizeHint() const override { return {160, 90}; }
    QSize minimumSizeHint() const override { return {48, 28}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TablePoint> m_points;
    double m_fullScale = 1;
};
