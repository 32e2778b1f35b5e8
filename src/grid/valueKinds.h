#pragma once

#include "dialValue.h"

#include <QString>

struct DialParameter;

// The kinds of value a parameter holds. Each has one entry in the registry below that says
// how a value of that kind is written to a file, read back from one, checked when a user types
// it on the command line and described; the panel has one control adapter for each.
enum class ValueKindId {
    Whole,           // a whole number with a track bar; the classic lines hold these
    Tenths,          // a number with a track bar, to a tenth
    Decimal,         // a C-locale number typed into a field
    OptionalDecimal, // the same, or nothing
    Check,           // "true" / "false"
    Choice,          // one of a few words, in lower case in files
    Font,            // a font family's name
    Text,            // a short text
    TextList,        // items separated by ","
    Colour,          // "#RRGGBB" or "#AARRGGBB"
    OptionalColour,  // the same, or nothing
    BandList,        // "from,to,#colour" items separated by ";"
    NumberList,      // numbers separated by ","
    ImageData,       // an image file's bytes in base64
    PointTable,      // "value:position" items separated by ","
    ScaleValue,      // a number on a ring's scale, picked along the sweep
};

struct ValueKind
{
    const char *name; // as --list-keys calls it: "whole", "band-list"
    bool numeric;     // a number between the parameter's minimum and maximum
    // The value as a file line holds it.
    QString (*format)(const DialParameter &parameter, const DialValue &value);
    // A file line's value as the parameter's control takes it: never refused; what does not
    // read gives what the control would show (0, the start value, nothing).
    DialValue (*read)(const DialParameter &parameter, const QString &text);
    // Why a value typed by a user for item `index` is no value of the parameter ("not a whole
    // number"), with a hint to add after the value where one helps; "" when it is one. Numbers
    // out of range pass: reading brings them in.
    QString (*problem)(const DialParameter &parameter, int index, const QString &text,
                       QString *hint);
    // The range or the choices, as --list-keys and tooltips tell them: "0..50", "a|b|c".
    QString (*range)(const DialParameter &parameter);
};

const ValueKind &valueKind(ValueKindId id);
