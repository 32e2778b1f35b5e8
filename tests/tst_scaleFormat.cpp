/*
 * Qt Test cases pin down how scale labels are written: Roman numerals, rounded number text, label
 * text by style, escaped text lists, label rotation and the radial extent of a rotated box. Most
 * checks are data-driven pairs, where a *_data slot adds named rows and its partner fetches them
 * with QFETCH and compares one call's result. Helpers in the anonymous namespace build LabelFormat
 * values with only a few fields set. normalised folds rotations into one turn so that angles can
 * be compared.
 */
#include "rounding.h"
#include "scaleFormat.h"

#include <QtTest>

#include <cmath>

// Registers the types with Qt's meta-type system so QTest::addColumn and QFETCH can carry them
// through the data table.
Q_DECLARE_METATYPE(LabelFormat)
Q_DECLARE_METATYPE(LabelTurn)

namespace {

// Folds any angle into 0 … 360: std::fmod keeps the sign of its argument, so -90 stays -90 and the
// correction adds 360 to give 270, while 630 gives 270 directly.
double normalised(double degrees)
{
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// A default LabelFormat with only the text before and after the number changed; labelText_data
// relies on the default style writing plain numbers, as "~45°" shows.
LabelFormat numbers(const QString &prefix, const QString &suffix)
{
    LabelFormat f;
    f.prefix = prefix;
    f.suffix = suffix;
    return f;
}

LabelFormat styled(LabelStyle style)
{
    LabelFormat f;
    f.style = style;
    return f;
}

// Texts style with its list parsed by parseTextList, so the same trim and escape rules apply and
// an empty list gives no items.
LabelFormat texts(const QString &list)
{
    LabelFormat f = styled(LabelStyle::Texts);
    f.texts = parseTextList(list);
    return f;
}

} // namespace

class TestScaleFormat : public QObject
{
    Q_OBJECT

private slots:
    // The comparison operators must see every field: changing only end or only direction of a
    // default LabelFormat, or only dividerShape of MarkLevels, makes the values unequal.
    void equality()
    {
        LabelFormat label;
        QCOMPARE(label, LabelFormat());
        label.end = 0; // an end at zero is not the classic end
        QVERIFY(label != LabelFormat());
        label = LabelFormat();
        label.direction = ScaleDirection::Anticlockwise;
        QVERIFY(label != LabelFormat());

        MarkLevels marks;
        QCOMPARE(marks, MarkLevels());
        marks.dividerShape = MarkShape::Dot;
        QVERIFY(marks != MarkLevels());
    }

    // With iiii set, 4 is written IIII and 14 XIIII, but 9 keeps its subtractive IX; values
    // outside 1 … 3999 give an empty string.
    void romanNumeral_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("iiii");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << false << "I";
        QTest::newRow("4") << 4 << false << "IV";
        QTest::newRow("4 iiii") << 4 << true << "IIII";
        QTest::newRow("9") << 9 << false << "IX";
        QTest::newRow("9 iiii") << 9 << true << "IX";
        QTest::newRow("14") << 14 << false << "XIV";
        QTest::newRow("14 iiii") << 14 << true << "XIIII";
        QTest::newRow("40") << 40 << false << "XL";
        QTest::newRow("90") << 90 << false << "XC";
        QTest::newRow("400") << 400 << false << "CD";
        QTest::newRow("1994") << 1994 << false << "MCMXCIV";
        QTest::newRow("3999") << 3999 << false << "MMMCMXCIX";
        QTest::newRow("0") << 0 << false << "";
        QTest::newRow("-1") << -1 << false << "";
        QTest::newRow("4000") << 4000 << false << "";
    }
    void romanNumeral()
    {
        QFETCH(int, value);
        QFETCH(bool, iiii);
        QFETCH(QString, text);
        QCOMPARE(::romanNumeral(value, iiii), text);
    }

    // numberText rounds half to even on the stored binary value, caps decimals at 3 (7 asked gives
    // 1.235) and treats negative decimals as 0. A result that rounds to zero shows neither a minus
    // nor a plus sign, and non-finite values give an empty string.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("text");
        // The binary value decides: 0.125 and 0.375 are exact halves, 1.005 lies below one.
        QTest::newRow("0.125 half to even down") << 0.125 << 2 << false << false << "0.12";
        QTest::newRow("0.375 half to even up") << 0.375 << 2 << false << false << "0.38";
        QTest::newRow("1.005 below its half") << 1.005 << 2 << false << false << "1.00";
        QTest::newRow("2.5") << 2.5 << 0 << false << false << "2";
        QTest::newRow("3.5") << 3.5 << 0 << false << false << "4";
        // Half to even gives -2 here, where rounding away from zero would give -3.
        QTest::newRow("-2.5") << -2.5 << 0 << false << false << "-2";
        QTest::newRow("-0.4 no minus zero") << -0.4 << 0 << false << false << "0";
        QTest::newRow("-0.04 no minus zero") << -0.04 << 1 << false << false << "0.0";
        QTest::newRow("decimals above 3") << 1.23456 << 7 << false << false << "1.235";
        QTest::newRow("negative decimals") << 1.5 << -1 << false << false << "2";
        QTest::newRow("plus positive") << 1.0 << 0 << true << false << "+1";
        QTest::newRow("plus zero") << 0.0 << 0 << true << false << "0";
        QTest::newRow("plus rounded to zero") << 0.04 << 1 << true << false << "0.0";
        QTest::newRow("plus negative") << -1.0 << 0 << true << false << "-1";
        // The comma flag swaps the point for a comma in the written text.
        QTest::newRow("comma") << 1.5 << 1 << false << true << "1,5";
        QTest::newRow("infinity") << qInf() << 1 << false << false << "";
        QTest::newRow("not a number") << qQNaN() << 0 << false << false << "";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, plus);
        QFETCH(bool, comma);
        QFETCH(QString, text);
        QCOMPARE(::numberText(value, decimals, plus, comma), text);
    }

    // Whole numbers read exactly as the classic labels do.
    void wholeNumbersAsClassicLabels()
    {
        // Signed zero, ties, and values far past the int range such as 1e300 and -2147483648.5
        // must all agree with roundedIntegerText.
        const double values[] = {0.0,     -0.0,         0.5,          1.5,     -1.5,     -0.5,
                                 7.49,    399.5,        -399.5,       12345.6, -98765.4, 1e15,
                                 -1e15,   4.5e15,       1e22,         1e300,   -1e300,   1e-300,
                                 -1e-300, 2147483647.5, -2147483648.5};
        for (double v : values)
            QCOMPARE(::numberText(v, 0), roundedIntegerText(v));
        // Every half from -11.5 to 12.5 checks ties on both sides of zero.
        for (int k = -12; k <= 12; ++k)
            QCOMPARE(::numberText(k + 0.5, 0), roundedIntegerText(k + 0.5));
    }

    // The process locale may write "," for the point; the labels never follow it.
    void independentOfTheLocale()
    {
        // Passing nullptr only queries the locale; the name is copied at once because the next
        // setlocale call may overwrite the returned string.
        const char *previous = setlocale(LC_NUMERIC, nullptr);
        const QByteArray kept = previous ? QByteArray(previous) : QByteArray("C");
        // setlocale returns null when the locale is not installed, and the test is then skipped
        // rather than failed.
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            QSKIP("no German locale to switch to");
        const QString text = ::numberText(1.5, 1);
        // The old locale is restored before QCOMPARE, since a failing QCOMPARE returns from the
        // slot and would leave the changed locale to the tests after it.
        setlocale(LC_NUMERIC, kept.constData());
        QCOMPARE(text, QStringLiteral("1.5"));
    }

    // The Texts style picks an item by ordinal and ignores the value: ordinal 5 in the four-item
    // list gives E, as 5 mod 4 = 1 would in counting from 0, and an empty list gives empty text.
    // Roman styles round half to even first, so 2.5 becomes II.
    void labelText_data()
    {
        QTest::addColumn<LabelFormat>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("text");
        const QString tilde = QStringLiteral("~");
        const QString degree = QStringLiteral("°");
        QTest::newRow("number with affixes") << numbers(tilde, degree) << 45.0 << 3 << "~45°";
        QTest::newRow("number rounded") << numbers({}, {}) << 2.5 << 0 << "2";
        // A non-finite value gives empty text, with the affixes dropped as well.
        QTest::newRow("number not finite") << numbers(tilde, degree) << qQNaN() << 0 << "";
        QTest::newRow("roman") << styled(LabelStyle::Roman) << 4.0 << 0 << "IV";
        QTest::newRow("roman iiii") << styled(LabelStyle::RomanIiii) << 4.0 << 0 << "IIII";
        QTest::newRow("roman half to even") << styled(LabelStyle::Roman) << 2.5 << 0 << "II";
        QTest::newRow("roman 0") << styled(LabelStyle::Roman) << 0.0 << 0 << "";
        QTest::newRow("texts by ordinal") << texts(QStringLiteral("N,E,S,W")) << 0.0 << 5 << "E";
        QTest::newRow("texts empty list") << texts({}) << 0.0 << 5 << "";
    }
    void labelText()
    {
        QFETCH(LabelFormat, format);
        QFETCH(double, value);
        QFETCH(int, ordinal);
        QFETCH(QString, text);
        QCOMPARE(::labelText(format, value, ordinal), text);
    }

    // Items split on commas and are trimmed. A backslash escapes a comma or another backslash,
    // empty items between commas stay, and blank input gives no items. Lists are cut to
    // MaxTextItems items and each item to MaxTextItemLength characters.
    void parseTextList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        const QString longItem(100, u'x');
        QStringList many;
        for (int i = 0; i < MaxTextItems + 1; ++i)
            many.append(QString::number(i));
        QTest::newRow("trimmed items") << "N, E ,S,W" << QStringList{"N", "E", "S", "W"};
        QTest::newRow("escaped comma") << "a\\,b,c" << QStringList{"a,b", "c"};
        QTest::newRow("empty item kept") << "x,,y" << QStringList{"x", "", "y"};
        // The C++ literal holds two backslashes, which parse to one.
        QTest::newRow("escaped backslashes") << "a\\\\b" << QStringList{"a\\b"};
        QTest::newRow("too many items") << many.join(u',') << many.mid(0, MaxTextItems);
        QTest::newRow("long item") << longItem << QStringList{longItem.left(MaxTextItemLength)};
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("blank") << "  " << QStringList();
    }
    void parseTextList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(::parseTextList(text), items);
    }

    // formatTextList must escape commas and backslashes so that parseTextList gives the same items
    // back, with empty items at either end kept.
    void textListRoundTrip_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::newRow("commas") << QStringList{"1,5", ",", "x"};
        QTest::newRow("backslashes") << QStringList{"\\", "a\\,b", "c\\\\"};
        QTest::newRow("empty items") << QStringList{"", "N", ""};
    }
    void textListRoundTrip()
    {
        QFETCH(QStringList, items);
        QCOMPARE(::parseTextList(formatTextList(items)), items);
    }

    // Each row gives an angle and the expected rotation for all four turns. Tangent adds 90 and
    // Radial keeps theta. Each readable variant adds 180 when its plain rotation lies strictly
    // between 90 and 270: tangent 135 at 45 becomes 315, and radial 180 becomes 0, but tangent 270
    // at 180 is kept. The angle 630 folds to 270.
    void labelRotation_data()
    {
        QTest::addColumn<LabelTurn>("turn");
        QTest::addColumn<double>("theta");
        QTest::addColumn<double>("rho");
        const struct
        {
            double theta, tangent, tangentReadable, radial, radialReadable;
        } rows[] = {
            {0, 90, 90, 0, 0},       {45, 135, 315, 45, 45},
            {90, 180, 0, 90, 90},    {179.9, 269.9, 89.9, 179.9, 359.9},
            {180, 270, 270, 180, 0}, {180.1, 270.1, 270.1, 180.1, 0.1},
            {270, 0, 0, 270, 270},   {359.9, 89.9, 89.9, 359.9, 359.9},
            {630, 0, 0, 270, 270},
        };
        for (const auto &r : rows) {
            QTest::addRow("tangent %g", r.theta) << LabelTurn::Tangent << r.theta << r.tangent;
            QTest::addRow("tangent readable %g", r.theta)
                << LabelTurn::TangentReadable << r.theta << r.tangentReadable;
            QTest::addRow("radial %g", r.theta) << LabelTurn::Radial << r.theta << r.radial;
            QTest::addRow("radial readable %g", r.theta)
                << LabelTurn::RadialReadable << r.theta << r.radialReadable;
        }
    }
    void labelRotation()
    {
        QFETCH(LabelTurn, turn);
        QFETCH(double, theta);
        QFETCH(double, rho);
        // The result is normalised because labelRotation may return any angle that differs by a
        // whole turn.
        const double got = normalised(::labelRotation(turn, theta));
        // 359.99… and 0 are the same turn.
        const double difference = std::abs(got - rho);
        // The distance is taken the short way round the circle, so a result of 359.9999999999
        // against 0 differs by about 360 and 360 minus that is near 0.
        QVERIFY2(std::min(difference, 360 - difference) < 1e-9,
                 qPrintable(QStringLiteral("got %1, expected %2").arg(got).arg(rho)));
    }

    // The rows fit the projection of a w × h box turned by rho onto direction theta,
    // |w·cos(theta−rho)| + |h·sin(theta−rho)|; at 45 with rho 0 that gives (30 + 10)·√0.5.
    void radialExtent_data()
    {
        QTest::addColumn<double>("theta");
        QTest::addColumn<double>("rho");
        QTest::addColumn<double>("extent");
        // A 30 × 10 box.
        QTest::newRow("upright at 0") << 0.0 << 0.0 << 30.0;
        QTest::newRow("upright at 90") << 90.0 << 0.0 << 10.0;
        QTest::newRow("radial") << 120.0 << 120.0 << 30.0;
        QTest::newRow("tangent") << 120.0 << 210.0 << 10.0;
        QTest::newRow("upright at 45") << 45.0 << 0.0 << 40.0 * std::sqrt(0.5);
    }
    void radialExtent()
    {
        QFETCH(double, theta);
        QFETCH(double, rho);
        QFETCH(double, extent);
        QVERIFY(std::abs(::radialExtent(30, 10, theta, rho) - extent) < 1e-9);
    }
};

// QTEST_APPLESS_MAIN runs the slots without any application object, and the moc include supplies
// the meta-object for a Q_OBJECT class defined in a .cpp file.
QTEST_APPLESS_MAIN(TestScaleFormat)
#include "tst_scaleFormat.moc"
