#pragma once

#include <QString>

// Removes blanks and control characters (code points up to 32) from both ends. Unlike
// QString::trimmed() it also strips NUL and the other C0 controls, and nothing beyond them.
inline QString trimControlAndBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}
