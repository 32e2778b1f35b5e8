#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

// A value as a one-line message echoes it back: at most `most` of its characters, control
// characters written as escapes (\n, \t, \r, \u001b ...), and an ellipsis where it was cut.
// A value pasted by mistake (a whole file, a terminal's escape sequences) then neither floods
// the message nor breaks it into lines nor acts on the terminal. Every refusal that echoes
// what the user typed goes through here.
inline QString shownValue(QStringView value, qsizetype most = 80)
{
    qsizetype kept = std::min(value.size(), most);
    // A character outside the basic plane is not split in two.
    if (kept < value.size() && kept > 0 && value.at(kept - 1).isHighSurrogate())
        --kept;
    QString shown;
    shown.reserve(kept + 8);
    for (const QChar c : value.first(kept)) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            shown += QLatin1String("\\n");
        else if (u == u'\t')
            shown += QLatin1String("\\t");
        else if (u == u'\r')
            shown += QLatin1String("\\r");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
            shown += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (kept < value.size())
        shown += QChar(0x2026);
    return shown;
}
