/*
 * Checks the dial parameter table and the code around it. The tests cover the uniqueness of
 * parameter names, how "ringN." keys are parsed and written back, and the format/read round trip
 * of every parameter's value. They also cover which parameters are in effect after given changes
 * to a second ring, how numbers are clamped and rounded, whether the presets stay within the
 * clamped ranges, and how applyDesign hands a RingDesign over to a TGridHelper, font names
 * included. Most tests are data driven: a _data slot fills a table of rows and the matching slot
 * runs once per row.
 */
#include "dialDesign.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "gridDrawHelper.h"

#include <QtTest>

#include <QSet>

class TestDialDesign : public QObject
{
    Q_OBJECT

private slots:
    void parameterNamesAreUnique()
    {
        // Within one item type; plain keys name the dial's values and ring 1's alike.
        QSet<QString> names;
        QSet<QString> plain;
        qsizetype plainRows = 0;
        for (const DialParameter &p : dialParameters()) {
            names.insert(QString::number(int(p.item)) + p.name());
            if (p.item == ItemType::Dial || p.item == ItemType::Ring) {
                plain.insert(p.name());
                ++plainRows;
            }
        }
        QCOMPARE(names.size(), qsizetype(dialParameters().size()));
        QCOMPARE(plain.size(), plainRows);
        // Lookup by name is case sensitive, as the second check shows.
        QVERIFY(findDialParameter(QStringLiteral("edGridCount")));
        QVERIFY(!findDialParameter(QStringLiteral("edgridcount")));
    }

    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("parameter"); // "" for none
        QTest::addColumn<int>("index");         // -1: a prefix that names no item
        QTest::addColumn<bool>("prefixed");
        // Rows give the key, the parameter name expected (empty for none), the index (ring number
        // minus one, 0 when there is no prefix) and whether a prefix was seen. For example,
        // "ring4.edLinkFactor" gives index 3.
        QTest::newRow("ring 1, plain") << "edGridCount"
                                       << "edGridCount" << 0 << false;
        QTest::newRow("ring 2") << "ring2.edGridCount"
                                << "edGridCount" << 1 << true;
        QTest::newRow("ring 4") << "ring4.edLinkFactor"
                                << "edLinkFactor" << 3 << true;
        QTest::newRow("the dial's own") << "edFaceColor"
                                        << "edFaceColor" << 0 << false;
        // Ring 1 is written without a prefix, so "ring1." is rejected with index -1 even though
        // the name is known.
        QTest::newRow("ring 1 has no prefix") << "ring1.edGridCount"
                                              << "edGridCount" << -1 << true;
        QTest::newRow("no ring 5") << "ring5.edGridCount"
                                   << "edGridCount" << -1 << true;
        QTest::newRow("no number") << "ringx.edGridCount"
                                   << "edGridCount" << -1 << true;
        // A dial-wide name under a ring prefix keeps the index 1 but finds no parameter.
        QTest::newRow("dial-wide with a prefix") << "ring2.edFaceColor"
                                                 << "" << 1 << true;
        QTest::newRow("unknown") << "edNothing"
                                 << "" << 0 << false;
        QTest::newRow("letter case counts") << "edgridcount"
                                            << "" << 0 << false;
    }

    void keys()
    {
        QFETCH(QString, key);
        QFETCH(QString, parameter);
        QFETCH(int, index);
        QFETCH(bool, prefixed);
        const ParsedKey parsed = parseDialKey(key);
        QCOMPARE(parsed.parameter ? parsed.parameter->name() : QString(), parameter);
        QCOMPARE(parsed.index, index);
        QCOMPARE(parsed.prefixed, prefixed);
        // A key that names a value is written back exactly so.
        if (parsed.parameter && index >= 0)
            QCOMPARE(dialKeyText({parsed.parameter, parsed.index}), key);
    }

    void everyKindReadsWhatItWrites()
    {
        // Each parameter's start value and a value away from it survive the file's text.
        DialDesign odd;
        odd.rings.front().labelEnd = 1.5;
        odd.rings.front().labelStyle = 2;
        odd.rings.front().mainColor = 0x80102030u;
        odd.faceColor = 0xFF202020u;
        odd.rings.front().bands = QStringLiteral("1,2,#E00000");
        odd.rings.front().markValues = QStringLiteral("0,5,10");
        odd.rings.front().gridWidth = 2.5;
        odd.texts.resize(1);
        odd.texts.front().text = QStringLiteral("VU");
        odd.texts.front().path = 1;
        odd.logos.resize(1);
        odd.logos.front().opacity = 55;
        odd.holes.resize(1);
        odd.holes.front().y = -8.25;
        DialDesign start;
        start.texts.resize(1);
        start.logos.resize(1);
        start.holes.resize(1);
        // Both states are run through every parameter, each read at index 0. Its value is
        // formatted and read back, and the result must be equal.
        for (const DesignState &state : {initialDesignState(start), initialDesignState(odd)})
            for (const DialParameter &p : dialParameters()) {
                if (p.legacy && p.decimals > 0)
                    continue; // a classic width's line holds whole numbers; its tenths have a line
                const DialValue value = p.get(state.design, 0);
                const QString text = p.valueKind().format(p, value);
                QVERIFY2(p.valueKind().read(p, text) == value, p.objectName);
                QString hint;
                // An empty optional number and a logo without an image are no values to type.
                const bool none = text.isEmpty()
                    && (p.kind == ValueKindId::OptionalDecimal || p.kind == ValueKindId::ImageData);
                // Text produced by `format` must also pass `problem`, except for the empty values
                // that the `none` case allows.
                QVERIFY2(p.valueKind().problem(p, 0, text, &hint).isEmpty() || none, p.objectName);
            }
    }

    void effectiveValues_data()
    {
        // Rows give a key, the file lines applied to ring 2 separated by ';', and whether the
        // key's value is in effect afterwards.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("change"); // a file line applied to ring 2, or none
        QTest::addColumn<bool>("effective");
        QTest::newRow("texts need the texts style") << "ring2.edLabelTexts"
                                                    << "" << false;
        QTest::newRow("texts with it") << "ring2.edLabelTexts"
                                       << "cbLabelStyle=texts" << true;
        QTest::newRow("Roman numerals take no prefix") << "ring2.edLabelPrefix"
                                                       << "cbLabelStyle=roman" << false;
        QTest::newRow("turn needs turned labels") << "ring2.cbLabelTurn"
                                                  << "cbAutorotateLabels=false" << false;
        QTest::newRow("ring 1 follows none") << "cbLinkRing"
                                             << "" << false;
        QTest::newRow("ring 2 may follow") << "ring2.cbLinkRing"
                                           << "" << true;
        QTest::newRow("factor without a link") << "ring2.edLinkFactor"
                                               << "" << false;
        QTest::newRow("factor with one") << "ring2.edLinkFactor"
                                         << "cbLinkRing=1" << true;
        QTest::newRow("a link upwards is none") << "ring2.edLinkFactor"
                                                << "cbLinkRing=2" << false;
        QTest::newRow("a follower's own law") << "ring2.cbMapping"
                                              << "cbLinkRing=1" << false;
        // A mark list of three values sets the count itself, so the grid count is out of effect.
        // The list "1,1" is refused, so the count stays in effect.
        QTest::newRow("a list sets the count") << "ring2.edGridCount"
                                               << "edMarkValues=1,2,3" << false;
        QTest::newRow("a refused list does not") << "ring2.edGridCount"
                                                 << "edMarkValues=1,1" << true;
        QTest::newRow("Label Max with an end value") << "ring2.cbLabelMaxNumber"
                                                     << "edLabelEnd=5" << false;
        QTest::newRow("face radius without a face") << "edFaceRadius"
                                                    << "" << false;
        QTest::newRow("no ring 3") << "ring3.edGridCount"
                                   << "" << false;
        QTest::newRow("a further ring's list stands on it") << "ring2.edLabelStart"
                                                            << "edMarkValues=1,2,3" << true;
        QTest::newRow("unless its law places values itself")
            << "ring2.edLabelEnd"
            << "cbMapping=vswr;edMarkValues=1,2,3" << false;
        QTest::newRow("a table spans the scale") << "ring2.edLabelStart"
                                                 << "cbMapping=table;edTable=0:0,1:1" << false;
        QTest::newRow("a refused table does not") << "ring2.edLabelStart"
                                                  << "cbMapping=table;edTable=0:0,0:1" << true;
        QTest::newRow("the table needs its law") << "ring2.edTable"
                                                 << "" << false;
        QTest::newRow("the centre resistance needs an ohm law") << "ring2.edOhmCentre"
                                                                << "cbMapping=ohm-shunt" << true;
        QTest::newRow("S units need the S-meter") << "ring2.edSUnitDb"
                                                  << "cbMapping=vswr" << false;
        QTest::newRow("pointer rows need a shape") << "edPointerLength"
                                                   << "" << false;
    }

    void effectiveValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, change);
        QFETCH(bool, effective);
        // The rows assume exactly two rings, with label autorotation on for ring 1. That is why
        // "ring3." keys are never in effect.
        DialDesign d;
        d.rings.front().autorotateLabels = true;
        addRing(d, 0);
        for (const QString &line : change.split(u';', Qt::SkipEmptyParts)) {
            // Each change is split at its first '='. The name must be a known parameter, because
            // the pointer from findDialParameter is used unchecked.
            const int eq = int(line.indexOf(u'='));
            const DialParameter *p = findDialParameter(line.left(eq));
            // Every change goes to index 1, which is ring 2.
            p->set(d, 1, p->valueKind().read(*p, line.mid(eq + 1)));
        }
        const ParsedKey parsed = parseDialKey(key);
        QCOMPARE(parameterEffective(d, {parsed.parameter, parsed.index}), effective);
    }

    void clampedValues_data()
    {
        // Rows give a parameter, the value given to clampParameterValue and the value it must
        // return.
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("held");
        // Counts round half to even: 12.5 gives 12 and 13.5 gives 14, while 7.6 rounds to 8.
        QTest::newRow("rounds up") << "edGridCount" << 7.6 << 8.0;
        QTest::newRow("half to even down") << "edGridCount" << 12.5 << 12.0;
        QTest::newRow("half to even up") << "edGridCount" << 13.5 << 14.0;
        QTest::newRow("above maximum") << "edGridWidth" << 11.0 << 10.0;
        QTest::newRow("below zero") << "edAngleStart" << -1.0 << 0.0;
        // Infinity is held at the upper bound, here 400, and NaN comes back as 0.
        QTest::newRow("infinite") << "cbLabelMaxNumber" << qInf() << 400.0;
        QTest::newRow("not a number") << "edAngleLength" << qQNaN() << 0.0;
    }

    void clampedValues()
    {
        QFETCH(QString, parameter);
        QFETCH(double, given);
        QFETCH(double, held);
        QCOMPARE(clampParameterValue(*findDialParameter(parameter), given), held);
    }

    void presetsStayWithinTheirControls()
    {
        // Every numeric ring parameter of every ring in each preset must already lie within its
        // range, so clamping changes nothing.
        for (const DialPreset &preset : dialPresets()) {
            for (const DialParameter &p : dialParameters()) {
                if (!p.isNumber() || p.item != ItemType::Ring)
                    continue;
                for (int i = 0; i < ringCount(preset.design); ++i) {
                    const double v = p.numberIn(preset.design, i);
                    QVERIFY2(clampParameterValue(p, v) == v, preset.caption);
                }
            }
        }
        // Presets are found by caption, and the lookup is case sensitive.
        QCOMPARE(defaultDialPreset().caption, "Default");
        QCOMPARE(findDialPreset(QStringLiteral("Grid 360"))->design.rings.front().gridCount, 37.0);
        QVERIFY(!findDialPreset(QStringLiteral("grid 360")));
    }

    void applyReachesEveryModelProperty()
    {
        // Every field gets a distinct value, so a field wired to the wrong property shows up as a
        // mismatch.
        RingDesign d;
        d.angleStart = 10;
        d.angleLength = 20;
        // Half to even: 12.5 gives 12 grid items and 3.5 gives 4 dividers.
        d.gridCount = 12.5; // counts round half to even
        d.dividersCount = 3.5;
        d.labels = true;
        d.labelRadius = 30;
        d.labelsSize = 40;
        d.labelMaxNumber = 50;
        d.fontName = QStringLiteral("Verdana");
        d.gridRadius = 60;
        d.gridLength = 70;
        d.gridWidth = 8;
        d.dividerWidth = 9;
        d.autorotateLabels = true;
        d.hideFirst = true;
        d.hideLast = true;
        TGridHelper g(200, 200);
        applyDesign(d, g);
        QCOMPARE(g.angleStart(), 10.0f);
        QCOMPARE(g.angleLength(), 20.0f);
        QCOMPARE(g.gridItems(), 12);
        QCOMPARE(g.gridDividers(), 4);
        QVERIFY(g.useLabels());
        QCOMPARE(g.labelRadius(), 30.0f);
        QCOMPARE(g.labelSize(), 40.0f);
        QCOMPARE(g.labelMaxNumber(), 50.0f);
        // The minimum number is not set here and must come out as 0.
        QCOMPARE(g.labelMinNumber(), 0.0f);
        QCOMPARE(g.labelsFontName(), QStringLiteral("Verdana"));
        QCOMPARE(g.gridRadius(), 60.0f);
        // The dividers start at the same radius as the grid, 60.
        QCOMPARE(g.startRadiusGridDivider(), 60.0f);
        QCOMPARE(g.gridLength(), 70.0f);
        QCOMPARE(g.widthGridMain(), 8.0f);
        QCOMPARE(g.widthGridDividers(), 9.0f);
        QVERIFY(g.AutoRotateLabels());
        QVERIFY(g.HideFirstItem());
        QVERIFY(g.HideLastItem());
    }

    void fontNames_data()
    {
        // Rows give the typed font name and the name the helper must end up with.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("model");
        QTest::newRow("plain") << "Impact"
                               << "Impact";
        // Leading and trailing blanks and control characters are trimmed, while inner blanks are
        // kept.
        QTest::newRow("blanks trimmed") << " Verdana  "
                                        << "Verdana";
        QTest::newRow("control characters trimmed") << "\tTahoma\r\n"
                                                    << "Tahoma";
        QTest::newRow("inner blanks kept") << "Trebuchet MS"
                                           << "Trebuchet MS";
        // A name that is blank or empty after trimming leaves the helper's font at "Arial".
        QTest::newRow("blanks only keep the font") << "   "
                                                   << "Arial";
        QTest::newRow("empty keeps the font") << ""
                                              << "Arial";
        // The name is passed on without checking whether the font is installed.
        QTest::newRow("not installed still handed on") << "No Such Font"
                                                       << "No Such Font";
    }

    void fontNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, model);
        RingDesign d;
        d.fontName = typed;
        TGridHelper g(200, 200);
        applyDesign(d, g);
        QCOMPARE(g.labelsFontName(), model);
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestDialDesign)
#include "tst_dialDesign.moc"
