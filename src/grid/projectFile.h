#pragma once

#include "dialDesign.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

// Project files (".kvorn") keep a design as lines of name=value, one per parameter control.
// Plain ASCII without a byte-order mark is written while every value is ASCII; a value with
// any other character makes the whole file UTF-8 with a byte-order mark, so that every reader
// that honours the mark gets it right. Lines end in CR LF.

inline constexpr auto ProjectFileSuffix = "kvorn";

// The parameters in the order the lines are written: the sixteen every file holds, then the
// newer ones, each written only when it differs from its start value.
const std::vector<const DialParameter *> &projectFileOrder();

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

// A parameter's value as the file holds it: the classic numbers as whole numbers (a width in
// tenths as its nearest whole number, at least 1 above zero), other numbers in the C locale
// with the decimals they need, "true"/"false", choices in lower case, texts unchanged.
QString projectValueText(const DialParameter &parameter, const DialDesign &design, int index = 0);
// Reads a value back into item `index` the way the parameter's control takes it. A classic
// number that is not an integer counts as 0 and is then kept within the control's range; a
// newer one that does not parse gives its start value. A check is on exactly for "true" in
// any letter case.
void setProjectValue(const DialParameter &parameter, DialDesign &design, const QString &text,
                     int index = 0);

// Whether `value` is one the line of `key` takes as it is, rather than falling back: "true" or
// "false" in any letter case for a check, a whole number for a whole one (the classic widths
// included: their tenths go in their exact line), a finite C-locale number for a decimal one
// (nothing for an optional one), one of the values for a choice, any text without control
// characters. Numbers out of range pass; reading brings them in. A value beyond a limit that a
// file's reader would cut (ValueKind::loss) is refused. Reading files stays lenient; this is
// for values a user gives one by one. On refusal sets *error to "key: what is wrong: value".
bool checkProjectValue(const DialKey &key, const QString &value, QString *error);
// The kind of value a parameter's line takes, in a word: whole, tenths, decimal,
// optional-decimal, check, choice, text, text-list, font and so on.
QString projectValueKind(const DialParameter &parameter);

// Whether a file has a line for the parameter of item `index`: the sixteen classic ones
// always, the fine value of a width when it is not whole, the others when they are not at
// their start value. So a design that uses nothing newer saves to the classic sixteen lines.
bool writesProjectLine(const DialParameter &parameter, const DialDesign &design, int index = 0);
// The lines of a whole file for a design; a parameter with an empty value has no line. Ring 1
// and the dial-wide parameters keep their plain keys; rings 2 to 4 follow the line that counts
// them, each as a block of "ringN."-prefixed lines: the sixteen classic ones always (a blank
// font too), the newer ones as for ring 1. An older reader skips those names and reads ring 1
// alone.
QStringList projectLines(const DialDesign &design);

// The same for a design as it is drawn: where ring 1's font box is empty but its labels are
// drawn in a font carried over from before, other than the one an empty box gives a file read
// from the start, the file names that font, so that it draws what is drawn now.
QStringList projectLines(const DesignState &state);

// The line that says how many rings a dial has, written only for more than one.
inline constexpr auto RingCountKey = "edRingCount";

// Applies one line with a plain key (exact letter case): ring 1's values and the dial's own.
// Returns the parameter it set, or null for a line that sets none.
const DialParameter *applyProjectLine(const QString &line, DialDesign &design);
// The same over a design state: a font line is taken as the window's font box takes it, so a
// font name of blanks keeps the font drawn before it.
const DialParameter *applyProjectLine(const QString &line, DesignState &state);
// Sets every newer parameter to its start value and keeps ring 1 alone, then applies every line
// naming a parameter in file order; the rest is skipped. So a file draws the same whatever was
// shown before, while a classic control no line names keeps its value. The last count line of
// a list gives its items (rings: 1 to 4); rings 2 and on start as ring 1's classic values once
// every plain line is read, then take their own lines, so no line's place changes the result.
void applyProjectLines(const QStringList &lines, DialDesign &design);
// The same over a design state, each line as applyProjectLine over a state takes it.
void applyProjectLines(const QStringList &lines, DesignState &state);

// One KEY=VALUE a user gives on the command line, checked as checkProjectValue() checks it:
// an item count, a plain key or a prefixed one. checkSetting() sees only the text;
// applySetting() also refuses an item the design does not have, and a value that cannot hold
// in the design: a link a ring cannot follow, more bands than a ring draws.
// "logoN.edLogoFile=PATH" reads a file into logo N's image; *unreadable is set when the file
// is what failed.
bool checkSetting(const QString &setting, QString *error);
bool applySetting(const QString &setting, DesignState &state, QString *error,
                  bool *unreadable = nullptr);

// A line of a project file that says nothing a design takes as it is given: a key that
// names nothing (no "=", a misspelt or wrongly cased name), a value the strict check of
// checkProjectValue() refuses (a design still takes it, as the classic controls did), a count
// out of its range, or a prefixed key for an item the file does not hold. Blank lines are
// quiet. A line the design takes in part, a value cut at a limit or a text whose control
// characters are dropped, says what it lost in `cut`.
struct UnreadLine
{
    int number = 0; // from 1
    QString text;
    QString cut; // "17 characters, the first 16 kept"; empty: not understood at all
};
QList<UnreadLine> unreadProjectLines(const QStringList &lines);
// "2 lines not understood: edGridCount=abc (line 4), foo (line 7)", naming at most `most`
// lines and then "…"; long lines are cut. Lines taken in part follow by their keys:
// "; 1 line taken in part: edLabelPrefix (line 9): 17 characters, the first 16 kept". "" for
// none.
QString unreadLinesText(const QList<UnreadLine> &unread, int most);

// Reads an SVG, PNG or JPEG file of up to 512 KiB for a logo. On failure sets *error to a
// sentence naming the file.
bool readLogoFile(const QString &path, QByteArray *bytes, QString *error);

// Reads a whole project file and splits it into lines. Folders, pipes and devices, files far
// too large to be a project (over 1 MiB) and files without a single line a project can hold
// are refused. On failure sets *error to a sentence naming the file.
bool readProjectFile(const QString &path, QStringList *lines, QString *error);
