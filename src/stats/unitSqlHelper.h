#pragma once

#include <QList>
#include <QString>

// One named value: an integer, a boolean or a text. Writing a value through its setter
// switches the field to that kind; the last write decides.
class TSQLField
{
public:
    enum Kind { KindInt = 0, KindBool = 1, KindString = 2 };

    TSQLField(const QString &fName, int value);
    TSQLField(const QString &fName, const QString &value);
    TSQLField(const QString &fName, bool value);
    // A string literal or any other pointer would silently become a boolean.
    template <typename T> TSQLField(const QString &, const T *) = delete;

    QString FieldName() const { return FFieldName; }
    void setFieldName(const QString &name) { FFieldName = name; }

    int ValueInt() const { return FValueInt; }
    void setValueInt(int value);
    bool ValueBool() const { return FValueBool; }
    void setValueBool(bool value);
    QString ValueString() const { return FValueString; }
    void setValueString(const QString &value);

    int ValyeType() const { return FValyeType; }

    // The value as an SQL literal: text in double quotes, inner double quotes doubled.
    QString UniValue() const;
    // The value as a URL query value; an empty text stays empty.
    QString asUrlParameter() const;

    // URL encoding of a query value: letters, digits and !$'()*-._@ stay, a space becomes
    // "+", everything else becomes %XX per UTF-8 byte (upper-case hex).
    static QString urlEncode(const QString &text);

private:
    QString FFieldName;
    bool FValueBool = false;
    int FValueInt = 0;
    QString FValueString;
    int FValyeType = KindInt;
};

// Named values in the order they were added, rendered as a URL query string or as pieces
// of an SQL statement. Names are written as given: never quoted, escaped or encoded, and
// duplicates are all rendered.
class TSQLHelper
{
public:
    QList<TSQLField> fields;

    void add(const QString &fName, int fValue);
    void add(const QString &fName, const QString &fValue);
    void add(const QString &fName, bool fValue);
    template <typename T> void add(const QString &, const T *) = delete;

    void reset() { fields.clear(); }
    int fieldsCount() const { return int(fields.size()); }

    // `url` + "?" + name=value pairs joined by "&"; fields whose value renders empty are
    // left out. The "?" is always added, even when `url` already has a query.
    QString asUrlParams(const QString &url) const;

    QString getFieldList() const;
    QString getValuesList() const;
    QString getList() const;
    QString asInsert(const QString &sTable) const;
    QString asUpdate(const QString &sTable, const QString &sWhere) const;
};
