#pragma once

#include <QString>

class QWidget;

// The warning sign a row of the panel shows while its value cannot do what it says: in the
// field, beside the current choice of a box, or on a row's button; the reason comes first in
// the control's tooltip, its own tooltip after it. An empty reason takes the sign away and
// gives the control back its own tooltip.
void setRowWarning(QWidget *control, const QString &why, const QString &toolTip);
// The reason a row shows; "" for none.
QString rowWarning(const QWidget *control);
