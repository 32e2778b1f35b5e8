#pragma once

#include "gridTypes.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// How numbers, colours and bands are written in project files and fields, and read back.
// Independent of the process locale.

// The shortest plain decimal that reads back as the same double: never "1e-05", never "-0".
QString plainNumberText(double value);
// A finite C-locale number, blanks around it allowed; none for anything else.
std::optional<double> readNumber(QStringView text);
// The items of `text` between `separator`s, at most `limit` of them; the rest is never read.
QList<QStringView> splitAt(QStringView text, QChar separator, qsizetype limit);

// A colour as files hold it: "#RRGGBB" or "#AARRGGBB", hex digits in either case. Anything
// else gives nullopt.
std::optional<TAlphaColor> parseColour(const QString &text);
// "#RRGGBB" when opaque, else "#AARRGGBB", upper-case hex.
QString formatColour(TAlphaColor colour);

// Limits that keep drawing bounded whatever a file holds; a file's longer input is cut.
inline constexpr int MaxBands = 16;

struct ScaleBand
{
    double from = 0;
    double to = 0;
    TAlphaColor colour = 0xFFE00000u;
    friend bool operator==(const ScaleBand &a, const ScaleBand &b)
    {
        return a.from == b.from && a.to == b.to && a.colour == b.colour;
    }
};

// Items "from,to,#colour" separated by ";", e.g. "180,220,#E00000;0,40,#00A000"; blanks around
// parts allowed; an item that does not have exactly these three valid parts is skipped. At most
// `most` bands are kept: a ring draws MaxBands.
QList<ScaleBand> parseBands(const QString &text, qsizetype most = MaxBands);
QString formatBands(const QList<ScaleBand> &bands);
