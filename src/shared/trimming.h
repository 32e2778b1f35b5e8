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

// C0 and C1 control characters and DEL: they draw nothing a reader sees, and XML cannot hold
// most of them, so no text of a design keeps one.
inline bool isControlCharacter(QChar c)
{
    return c.category() == QChar::Other_Control;
}

inline bool holdsControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (isControlCharacter(c))
            return true;
    return false;
}

inline QString withoutControlCharacters(const QString &text)
{
    if (!holdsControlCharacter(text))
        return text;
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (!isControlCharacter(c))
            clean += c;
    return clean;
}

// A character as a message shows it where the raw character would be unreadable or would break
// the line: "\u0007".
inline QString escapedCharacter(QChar c)
{
    return QStringLiteral("\\u")
        + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
}
