#pragma once

#include "dialDesign.h"

#include <QByteArray>
#include <QStringList>

#include <array>

// Project files (".kvorn") keep a design as lines of name=value, one per parameter control.
// Plain ASCII without a byte-order mark is written while every value is ASCII; a value with
// any other character makes the whole file UTF-8 with a byte-order mark, so that every reader
// that honours the mark gets it right. Lines end in CR LF.

inline constexpr auto ProjectFileSuffix = "kvorn";

// The parameters in the order the lines are written.
const std::array<const DialParameter *, DialParameterCount> &projectFileOrder();

QByteArray encodeProjectText(const QStringList &lines);
// A UTF-8, UTF-16 LE or UTF-16 BE byte-order mark selects that encoding; without one, valid
// UTF-8 is read as UTF-8 and anything else as Windows-1252. CR LF, LF and CR all end a line.
QStringList decodeProjectText(const QByteArray &bytes);

struct ProjectLine
{
    QString name;  // everything before the first "="; empty when there is none
    QString value; // everything after it
};
ProjectLine splitProjectLine(const QString &line);

// A parameter's value as the file holds it: whole numbers in decimal, "true"/"false",
// the font name unchanged.
QString projectValueText(const DialParameter &parameter, const DialDesign &design);
// Reads a value back the way the parameter's control takes it: a number that is not an
// integer counts as 0 and is then kept within the control's range; a check is on exactly
// for "true" in any letter case.
void setProjectValue(const DialParameter &parameter, DialDesign &design, const QString &text);

// The lines of a whole file for a design; a parameter with an empty value has no line.
QStringList projectLines(const DialDesign &design);
// Applies one line naming a parameter (exact letter case) and returns that parameter, or null
// for a line that names none.
const DialParameter *applyProjectLine(const QString &line, DialDesign &design);
// Applies every line naming a parameter in file order; the rest is skipped.
void applyProjectLines(const QStringList &lines, DialDesign &design);
// The same over a design state: each font line is taken as the window's font box takes it, so
// a font name of blanks keeps the font drawn before it.
void applyProjectLines(const QStringList &lines, DesignState &state);

// Reads a whole project file and splits it into lines. Folders, pipes and devices, files far
// too large to be a project (over 1 MiB) and files without a single line a project can hold
// are refused. On failure sets *error to a sentence naming the file.
bool readProjectFile(const QString &path, QStringList *lines, QString *error);
