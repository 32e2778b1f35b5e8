/*
 * Tests TSQLHelper and TSQLField by building helpers from field lists and checking each text
 * rendering against an exact expected string: URL query, field list, values list, assignment list,
 * INSERT and UPDATE. The paired slots renderings_data and renderings feed every row through all
 * six renderers, so one row fixes how a given set of fields appears everywhere. Other slots check
 * percent-encoding of single values, that the last setter decides a field's kind, and that reset
 * empties a helper before new fields are added.
 */
#include "unitSqlHelper.h"

#include <QtTest>

#include <type_traits>

// Lets TSQLHelper be a QTest data column, which renderings then fetches by value.
Q_DECLARE_METATYPE(TSQLHelper)

// Text must never slip into the boolean overloads through a pointer conversion.
static_assert(!std::is_constructible_v<TSQLField, QString, const char *>);

namespace {

// Assigns the brace list straight to fields, so each {name, value} pair goes through one of
// TSQLField's constructor overloads; QString, int and bool values each pick their own kind, as the
// rows below rely on.
TSQLHelper builder(std::initializer_list<TSQLField> fields)
{
    TSQLHelper helper;
    helper.fields = fields;
    return helper;
}

} // namespace

class TestSqlHelper : public QObject
{
    Q_OBJECT

private slots:
    void renderings_data()
    {
        QTest::addColumn<TSQLHelper>("helper");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("fieldList");
        QTest::addColumn<QString>("valuesList");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("update");

        // An empty helper still writes the surrounding syntax: the URL gets a bare "?", INSERT has
        // empty parentheses and UPDATE has an empty SET clause between two spaces.
        QTest::newRow("empty") << TSQLHelper() << "u?"
                               << ""
                               << ""
                               << ""
                               << "INSERT INTO t () VALUES ()"
                               << "UPDATE t SET  WHERE id=1";
        // A null QString is left out of the URL only; every SQL rendering still writes it as "".
        // In the URL a space becomes "+", and true renders as 1 everywhere.
        QTest::newRow("all kinds, empty text left out of the url")
            << builder({{"a", QStringLiteral("x y")}, {"b", 7}, {"c", QString()}, {"d", true}})
            << "u?a=x+y&b=7&d=1"
            << "a, b, c, d"
            << R"("x y", 7, "", 1)"
            << R"(a = "x y", b = 7, c = "", d = 1)"
            << R"(INSERT INTO t (a, b, c, d) VALUES ("x y", 7, "", 1))"
            << R"(UPDATE t SET a = "x y", b = 7, c = "", d = 1 WHERE id=1)";
        // With "a" left out, b is the first parameter written, so no "&" follows the "?":
        // "u?b=7&d=1".
        QTest::newRow("first field empty: no & after ?")
            << builder({{"a", QString()}, {"b", 7}, {"d", true}}) << "u?b=7&d=1"
            << "a, b, d"
            << R"("", 7, 1)"
            << R"(a = "", b = 7, d = 1)"
            << R"(INSERT INTO t (a, b, d) VALUES ("", 7, 1))"
            << R"(UPDATE t SET a = "", b = 7, d = 1 WHERE id=1)";
        // A double quote is doubled inside SQL text ("a""b") but percent-encoded as %22 in the
        // URL; false renders as 0 in both.
        QTest::newRow("quote doubled, negative, false")
            << builder({{"q", QStringLiteral("a\"b")}, {"n", -5}, {"f", false}})
            << "u?q=a%22b&n=-5&f=0"
            << "q, n, f"
            << R"("a""b", -5, 0)"
            << R"(q = "a""b", n = -5, f = 0)"
            << R"(INSERT INTO t (q, n, f) VALUES ("a""b", -5, 0))"
            << R"(UPDATE t SET q = "a""b", n = -5, f = 0 WHERE id=1)";
        // Fields are not deduplicated: both x fields appear, in the order they were added.
        QTest::newRow("duplicate names all rendered")
            << builder({{"x", 1}, {"x", 2}}) << "u?x=1&x=2"
            << "x, x"
            << "1, 2"
            << "x = 1, x = 2"
            << "INSERT INTO t (x, x) VALUES (1, 2)"
            << "UPDATE t SET x = 1, x = 2 WHERE id=1";
        // Names are neither encoded nor quoted in any rendering, so "a b&c" stays as is even in
        // the URL. The value of two spaces counts as non-empty, is kept, and encodes as "++".
        QTest::newRow("names verbatim, blanks are not empty")
            << builder({{"a b&c", QStringLiteral("  ")}}) << "u?a b&c=++"
            << "a b&c"
            << R"("  ")"
            << R"(a b&c = "  ")"
            << R"(INSERT INTO t (a b&c) VALUES ("  "))"
            << R"(UPDATE t SET a b&c = "  " WHERE id=1)";
    }

    void renderings()
    {
        QFETCH(TSQLHelper, helper);
        QFETCH(QString, url);
        QFETCH(QString, fieldList);
        QFETCH(QString, valuesList);
        QFETCH(QString, list);
        QFETCH(QString, insert);
        QFETCH(QString, update);
        // Each renderer runs on the same helper; "u" is the base URL, "t" the table and "id=1" the
        // WHERE condition, which is written as given.
        QCOMPARE(helper.asUrlParams(QStringLiteral("u")), url);
        QCOMPARE(helper.getFieldList(), fieldList);
        QCOMPARE(helper.getValuesList(), valuesList);
        QCOMPARE(helper.getList(), list);
        QCOMPARE(helper.asInsert(QStringLiteral("t")), insert);
        QCOMPARE(helper.asUpdate(QStringLiteral("t"), QStringLiteral("id=1")), update);
    }

    // A "?" is appended even when the base already holds one, which gives "u?q=1?b=7".
    void questionMarkAddedToAnExistingQuery()
    {
        QCOMPARE(builder({{"b", 7}}).asUrlParams(QStringLiteral("u?q=1")),
                 QStringLiteral("u?q=1?b=7"));
    }

    // The rows fix which characters pass unchanged: letters, digits and !$'()*-._@; "~" is
    // encoded. Non-ASCII text is encoded as its UTF-8 bytes in uppercase hex, e.g. é is bytes C3
    // A9, giving "%C3%A9".
    void urlEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("version") << "1.0"
                                 << "1.0";
        QTest::newRow("event name") << "show-help"
                                    << "show-help";
        QTest::newRow("letters and digits") << "azAZ09"
                                            << "azAZ09";
        QTest::newRow("kept marks") << "!$'()*-._@"
                                    << "!$'()*-._@";
        QTest::newRow("query delimiters") << "a&b=c"
                                          << "a%26b%3Dc";
        QTest::newRow("percent") << "50%"
                                 << "50%25";
        QTest::newRow("tilde") << "~"
                               << "%7E";
        QTest::newRow("lone space") << " "
                                    << "+";
        QTest::newRow("plus, slash, question, hash") << "+/?#"
                                                     << "%2B%2F%3F%23";
        QTest::newRow("other punctuation") << "\",:;<>[\\]^`{|}"
                                           << "%22%2C%3A%3B%3C%3E%5B%5C%5D%5E%60%7B%7C%7D";
        QTest::newRow("control characters") << QStringLiteral("\t\n\x01\x7f") << "%09%0A%01%7F";
        QTest::newRow("two-byte utf-8") << QStringLiteral("\u00e9") << "%C3%A9";
        QTest::newRow("three-byte utf-8") << QStringLiteral("\u4e2d") << "%E4%B8%AD";
        // One character outside the BMP takes two UTF-16 units but must come out as one four-byte
        // UTF-8 sequence, not as two separately encoded surrogates.
        QTest::newRow("surrogate pair as one character")
            << QString::fromUtf16(u"\U0001F600") << "%F0%9F%98%80";
    }

    void urlEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        // The field name "v" is absent from the expected text: asUrlParameter yields the encoded
        // value alone.
        QCOMPARE(TSQLField(QStringLiteral("v"), text).asUrlParameter(), encoded);
    }

    // Each setter replaces both the value and the kind: int 3 overwritten by string "3" becomes
    // KindString and renders quoted, and the bool and int setters then change the rendering again.
    void lastWriteDecidesTheKind()
    {
        TSQLField field(QStringLiteral("f"), 3);
        field.setValueString(QStringLiteral("3"));
        QCOMPARE(field.ValyeType(), int(TSQLField::KindString));
        QCOMPARE(field.UniValue(), QStringLiteral("\"3\""));
        field.setValueBool(true);
        QCOMPARE(field.UniValue(), QStringLiteral("1"));
        field.setValueInt(-5);
        QCOMPARE(field.asUrlParameter(), QStringLiteral("-5"));
    }

    // After reset the count is 0, and a later add starts a fresh list, so the URL shows only c.
    void resetEmptiesTheBuilder()
    {
        TSQLHelper helper = builder({{"a", 1}, {"b", QStringLiteral("x")}});
        helper.reset();
        QCOMPARE(helper.fieldsCount(), 0);
        helper.add(QStringLiteral("c"), QStringLiteral("y"));
        QCOMPARE(helper.asUrlParams(QStringLiteral("u")), QStringLiteral("u?c=y"));
        QCOMPARE(helper.fieldsCount(), 1);
    }
};

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSqlHelper)
#include "tst_sqlHelper.moc"
