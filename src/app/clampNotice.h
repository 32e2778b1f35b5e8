#pragma once

#include <QString>

#include <functional>

class QWidget;
struct DialParameter;

// What the status bar says when a number typed into a field was not taken as it is:
// "Grid count: 99999 is above the largest value, 50; set to 50". `typedValue` is the number the
// text reads as, `value` the one the field took.
QString clampNotice(const DialParameter &parameter, const QString &typed, double typedValue,
                    double value);

// Tells, through `show`, whenever a number typed into one of the number fields below `panel`
// was brought into its range, and shows the field's tooltip with that range beside it.
void reportClampedTyping(QWidget *panel, const std::function<void(const QString &)> &show);
