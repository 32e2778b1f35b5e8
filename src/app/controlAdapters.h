#pragma once

#include "dialDesign.h"

#include <functional>

class QObject;
class QWidget;

// How the panel shows and edits a value of each kind: one adapter per kind makes the control
// for a parameter's row, reads and writes it, and takes typing not yet committed. The control
// holds no value of its own beyond what it shows.
struct ControlAdapter
{
    QWidget *(*create)(const DialParameter &parameter, QWidget *parent);
    // Calls `changed` whenever the user changes the value (and, for some, code that sets one).
    void (*watch)(QWidget *control, QObject *context, const std::function<void()> &changed);
    DialValue (*read)(const QWidget *control);
    // Shows a value; reports no change for a value already shown.
    void (*write)(QWidget *control, const DialValue &value);
    // Takes what was typed and not yet committed; null where nothing is ever half-done.
    void (*commit)(QWidget *control);
};

const ControlAdapter &controlAdapter(ValueKindId kind);

// A value beyond a limit the drawing keeps, as its field warns of it: "At most 200 values, not
// 201."; "" within the limits.
QString limitProblem(const DialParameter &parameter, const QString &value);
