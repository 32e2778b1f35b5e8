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

// What reading a value leaves out of it, beyond a limit that keeps drawing bounded or that
// no text may hold: in words for a user whose typed value is refused ("at most 16 characters,
// not 17") and for one whose file was read ("17 characters, the first 16 kept"). Both empty
// when the value is read whole.
struct ValueLoss
{
    QString refusal;
    QString note;
    bool any() const { return !refusal.isEmpty(); }
};

struct ValueKind
{
    const char *name; // as --list-keys calls it: "whole", "band-list"
    bool numeric;     // a number between the parameter's minimum and maximum
    // The value as a file line holds it.
    QString (*format)(const DialParameter &parameter, const DialValue &value);
    // A file line's value as the parameter's control takes it: never refused; what does not
    // read gives what the control would show (0, the start value, nothing). Texts lose their
    // control characters and what lies beyond their limit.
    DialValue (*read)(const DialParameter &parameter, const QString &text);
    // Why a value typed by a user for item `index` is no value of the parameter ("not a whole
    // number"), with a hint to add after the value where one helps; "" when it is one. Numbers
    // out of range pass: reading brings them in.
    QString (*problem)(const DialParameter &parameter, int index, const QString &text,
                       QString *hint);
    // The range or the choices, as --list-keys and tooltips tell them: "0..50", "a|b|c".
    QString (*range)(const DialParameter &parameter);
    // What a file's value loses as `read` takes it and the drawing reads it: control
    // characters dropped from a text, a text or a list cut at its limit.
    ValueLoss (*loss)(const DialParameter &parameter, const QString &text);
};

const ValueKind &valueKind(ValueKindId id);
