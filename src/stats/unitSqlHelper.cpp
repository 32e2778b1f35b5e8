/*
 * Renders named, typed values as URL query strings and as SQL text. A TSQLField holds one value
 * whose kind follows the last setter called. UniValue gives that value as an SQL literal, and
 * asUrlParameter gives its query form, running text through urlEncode. TSQLHelper keeps its fields
 * in the order they were added and builds its strings by joining each field's rendering.
 */
#include "unitSqlHelper.h"

#include <QStringList>

namespace {

// Works on single UTF-8 bytes. A byte of 128 or more matches none of the ranges or listed marks,
// so it is escaped.
bool keptAsIs(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || QByteArrayView("!$'()*-._@").contains(c);
}

} // namespace

TSQLField::TSQLField(const QString &fName, int value)
{
    setValueInt(value);
    FFieldName = fName;
}

TSQLField::TSQLField(const QString &fName, const QString &value)
{
    setValueString(value);
    FFieldName = fName;
}

TSQLField::TSQLField(const QString &fName, bool value)
{
    setValueBool(value);
    FFieldName = fName;
}

void TSQLField::setValueInt(int value)
{
    FValueInt = value;
    FValyeType = KindInt;
}

void TSQLField::setValueBool(bool value)
{
    FValueBool = value;
    FValyeType = KindBool;
}

void TSQLField::setValueString(const QString &value)
{
    FValueString = value;
    FValyeType = KindString;
}

QString TSQLField::UniValue() const
{
    switch (FValyeType) {
    case KindBool:
        return FValueBool ? QStringLiteral("1") : QStringLiteral("0");
    case KindString: {
        // Example: He said "hi" becomes "He said ""hi""", with the inner quotes doubled and then
        // the whole text wrapped.
        QString quoted = FValueString;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    default:
        return QString::number(FValueInt);
    }
}

QString TSQLField::asUrlParameter() const
{
    // An empty text encodes to an empty string, which asUrlParams then leaves out; integers and
    // booleans never render empty.
    if (FValyeType == KindString)
        return urlEncode(FValueString);
    return UniValue();
}

QString TSQLField::urlEncode(const QString &text)
{
    // Working on the UTF-8 bytes turns a surrogate pair into one four-byte character, and
    // every byte of a character beyond ASCII is 128 or more, so it is always escaped.
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Three output bytes per input byte is the most an escape needs, so the buffer never grows
    // inside the loop.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(c)) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            // Example: "&" (0x26) gives %26, and "é", whose UTF-8 bytes are C3 A9, gives %C3%A9.
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    // Every byte written is ASCII, so Latin-1 decoding yields the same characters.
    return QString::fromLatin1(out);
}

void TSQLHelper::add(const QString &fName, int fValue)
{
    fields.append(TSQLField(fName, fValue));
}

void TSQLHelper::add(const QString &fName, const QString &fValue)
{
    fields.append(TSQLField(fName, fValue));
}

void TSQLHelper::add(const QString &fName, bool fValue)
{
    fields.append(TSQLField(fName, fValue));
}

QString TSQLHelper::asUrlParams(const QString &url) const
{
    QString result = url + QLatin1Char('?');
    // Tracks whether a pair has been written yet. Skipped fields leave it unchanged, so no leading
    // or doubled "&" appears. Example: a=1, b="" and c="x" give url?a=1&c=x, and with every field
    // skipped the result is just url?.
    bool first = true;
    for (const TSQLField &field : fields) {
        const QString value = field.asUrlParameter();
        if (value.isEmpty())
            continue;
        if (!first)
            result += QLatin1Char('&');
        result += field.FieldName() + QLatin1Char('=') + value;
        first = false;
    }
    return result;
}

QString TSQLHelper::getFieldList() const
{
    QStringList names;
    for (const TSQLField &field : fields)
        names << field.FieldName();
    return names.join(QLatin1String(", "));
}

QString TSQLHelper::getValuesList() const
{
    QStringList values;
    for (const TSQLField &field : fields)
        values << field.UniValue();
    return values.join(QLatin1String(", "));
}

QString TSQLHelper::getList() const
{
    QStringList pairs;
    for (const TSQLField &field : fields)
        pairs << field.FieldName() + QLatin1String(" = ") + field.UniValue();
    return pairs.join(QLatin1String(", "));
}

QString TSQLHelper::asInsert(const QString &sTable) const
{
    // Example: fields id=3 and name "x" on table T give INSERT INTO T (id, name) VALUES (3, "x").
    return QLatin1String("INSERT INTO ") + sTable + QLatin1String(" (") + getFieldList()
        + QLatin1String(") VALUES (") + getValuesList() + QLatin1Char(')');
}

QString TSQLHelper::asUpdate(const QString &sTable, const QString &sWhere) const
{
    // sWhere is appended verbatim, after a SET list that reads like id = 3, name = "x".
    return QLatin1String("UPDATE ") + sTable + QLatin1String(" SET ") + getList()
        + QLatin1String(" WHERE ") + sWhere;
}
