#pragma once

#include <QLocale>
#include <QString>

#include <cmath>
#include <optional>

// A number typed into one of the panel's fields: in the user's locale, or with a plain decimal
// point. Where a comma could be a decimal sign, group separators are refused, so "0,5" never
// becomes 5. Not-a-number is none; infinities are left to the field's range.
inline std::optional<double> typedNumber(const QString &text, bool refuseGroupSeparators)
{
    const QString t = text.trimmed();
    for (QLocale locale : {QLocale(), QLocale::c()}) {
        if (refuseGroupSeparators)
            locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
        bool ok = false;
        const double value = locale.toDouble(t, &ok);
        if (ok && !std::isnan(value))
            return value;
    }
    return std::nullopt;
}
