#pragma once

#include <QString>

// Qt names a family that several foundries ship as "Family [Foundry]"; people, menus and
// other programs know it as "Family".
inline QString withoutFoundry(const QString &family)
{
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    if (open <= 0 || !family.endsWith(QLatin1Char(']')))
        return family;
    return family.left(open);
}
