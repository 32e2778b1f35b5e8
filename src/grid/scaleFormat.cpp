// TEMPORARY stub until the helper's version lands
#include "scaleFormat.h"
#include "rounding.h"
#include <charconv>
#include <cmath>
#include <QRegularExpression>
bool operator==(const LabelFormat &a, const LabelFormat &b)
{
    return a.start == b.start && a.end == b.end && a.decimals == b.decimals && a.style == b.style
        && a.texts == b.texts && a.prefix == b.prefix && a.suffix == b.suffix && a.plus == b.plus
        && a.decimalComma == b.decimalComma && a.every == b.every && a.turn == b.turn
        && a.place == b.place && a.joinEnds == b.joinEnds && a.direction == b.direction;
}
bool operator==(const MarkLevels &a, const MarkLevels &b)
{
    return a.align == b.align && a.dividerLength == b.dividerLength && a.mediumEvery == b.mediumEvery
        && a.mediumLength == b.mediumLength && a.mediumWidth == b.mediumWidth
        && a.mainShape == b.mainShape && a.mediumShape == b.mediumShape
        && a.dividerShape == b.dividerShape;
}
QString numberText(double value, int decimals, bool plus, bool decimalComma)
{
    if (!std::isfinite(value)) return {};
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    QString t = QString::fromLatin1(buf, r.ptr - buf);
    if (t.startsWith(u'-') && t.count(u'0') == t.size() - 1 - (decimals > 0 ? 1 : 0)) t.remove(0, 1);
    if (plus && value > 0 && t.contains(QRegularExpression(QStringLiteral("[1-9]")))) t.prepend(u'+');
    if (decimalComma) t.replace(u'.', u',');
    return t;
}
QString romanNumeral(int value, bool iiii)
{
    if (value <= 0 || value >= 4000) return {};
    static const int v[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char *s[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
    QString out;
    for (int i = 0; i < 13; ++i) {
        if (iiii && v[i] == 4) { if (value >= 4) { out += QLatin1String("IIII"); value -= 4; } continue; }
        while (value >= v[i]) { out += QLatin1String(s[i]); value -= v[i]; }
    }
    return out;
}
QString labelText(const LabelFormat &f, double value, int ordinal)
{
    switch (f.style) {
    case LabelStyle::Numbers: return f.prefix + numberText(value, f.decimals, f.plus, f.decimalComma) + f.suffix;
    case LabelStyle::Roman: return romanNumeral(roundHalfEvenToInt(value), false);
    case LabelStyle::RomanIiii: return romanNumeral(roundHalfEvenToInt(value), true);
    case LabelStyle::Texts: return f.texts.isEmpty() ? QString() : f.texts.at(ordinal % f.texts.size());
    }
    return {};
}
QStringList parseTextList(const QString &text)
{
    if (text.trimmed().isEmpty()) return {};
    QStringList items; QString cur;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) { cur += text[++i]; continue; }
        if (c == u',') { items << cur.trimmed().left(MaxTextItemLength); cur.clear(); continue; }
        cur += c;
    }
    items << cur.trimmed().left(MaxTextItemLength);
    return items.mid(0, MaxTextItems);
}
QString formatTextList(const QStringList &items)
{
    QStringList out;
    for (QString s : items) { s.replace(QLatin1String("\\"), QLatin1String("\\\\")); s.replace(QLatin1String(","), QLatin1String("\\,")); out << s; }
    return out.join(u',');
}
double labelRotation(LabelTurn turn, double theta)
{
    double t = std::fmod(theta, 360.0); if (t < 0) t += 360;
    switch (turn) {
    case LabelTurn::Tangent: return theta + 90;
    case LabelTurn::TangentReadable: return (t > 0 && t < 180) ? theta - 90 : theta + 90;
    case LabelTurn::Radial: return theta;
    case LabelTurn::RadialReadable: return (t > 90 && t < 270) ? theta + 180 : theta;
    }
    return theta;
}
double radialExtent(double w, double h, double theta, double rho)
{
    const double d = (theta - rho) * M_PI / 180;
    return std::abs(w * std::cos(d)) + std::abs(h * std::sin(d));
}
