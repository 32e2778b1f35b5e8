#pragma once

#include "scaleFit.h"

#include <QDialog>

class QLabel;

// What "Fit arc…" found, shown before it is applied: the pivot, the dial's diameter and ring
// 1's angles as the fields will take them. Apply accepts the dialog; nothing changes before.
class TFitDialog : public QDialog
{
    Q_OBJECT

public:
    // `onPlate`: the pivot moves; otherwise the scan moves under the dial's centre.
    // `arcPercent`: where ring 1 lays the traced arc, in percent of the dial's radius.
    TFitDialog(const ScaleFit &fit, bool onPlate, double arcPercent, QWidget *parent = nullptr);

    // The text a row shows ("32.50 mm", "225°"), by its name: fitPivotX, fitPivotY,
    // fitDiameter, fitAngleStart, fitAngleLength, fitDirection.
    QString shown(const char *name) const;
};
