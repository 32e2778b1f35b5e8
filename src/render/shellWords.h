#pragma once

#include <QString>
#include <QStringList>

// Splits a line into words as a POSIX shell quotes them, with no expansion of any kind:
// blanks separate words; 'single quotes' keep everything; "double quotes" keep everything
// but a backslash before $ ` " \, which stands for that character; a backslash outside quotes
// stands for the next character; a # starting a word begins a comment to the end of the
// line. Words may be made of several quoted and unquoted parts; "" is an empty word.
// False, with *error saying why, for an unclosed quote or a backslash ending the line.
bool splitShellWords(const QString &line, QStringList *words, QString *error);
