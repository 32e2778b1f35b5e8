// Dials of several rings: the file's ring lines, rings that follow another, the scene that
// draws them, and adding and removing rings.

#include "callLogCanvas.h"
#include "dialDesign.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "projectFile.h"
#include "recordingCanvas.h"
#include "ringDivision.h"

#include <QtTest>

#include <cmath>

namespace {

using Op = RecordingCanvas::Op;
// Side in pixels of the square area drawnOn gives the scene before it draws.
constexpr float Size = 1000;

// Ring 1 of a file: its sixteen classic lines.
const QStringList Ring1{
    "edAngleLength=270",       "edAngleStart=135",     "edDividersCount=4", "edGridCount=12",
    "edLabelRadius=76",        "cbLabels=true",        "edFontName=Impact", "edGridRadius=94",
    "edGridLength=4",          "edGridWidth=3",        "edDividerWidth=1",  "edLabelsSize=13",
    "cbAutorotateLabels=true", "cbLabelMaxNumber=220", "cbHideLast=false",  "cbHideFirst=false"};

// Starts from a default-constructed design, so any key the lines leave out keeps its default
// value.
DialDesign read(const QStringList &lines)
{
    DialDesign d;
    applyProjectLines(lines, d);
    return d;
}

// A ring's angle of `value` once the scene has linked its rings.
double angleOf(const DialDesign &design, int ring, double value)
{
    TDialScene scene = dialScene(design);
    // Relinked before the axis is read, so a ring that follows another answers with the angles it
    // takes from that ring; the links tests depend on this.
    scene.relink();
    return scene.ring(ring).scaleAxis().angleOf(value);
}

// The angle of each main mark a ring drew, from the lines of the recording canvas: main marks
// are the lines of the main width.
QList<double> mainMarkAngles(const RecordingCanvas &c, float width)
{
    QList<double> angles;
    for (const RecordingCanvas::Line &l : c.lines) {
        // Thickness is a float, so it is compared within 1e-3; lines of any other width, such as
        // dividers or another ring's marks, are skipped.
        if (std::abs(l.stroke.thickness - width) > 1e-3f)
            continue;
        double a = std::atan2(double(l.to.Y) - l.from.Y, double(l.to.X) - l.from.X) * 180 / Pi;
        angles << (a < 0 ? a + 360 : a);
    }
    return angles;
}

DialDesign fourRings()
{
    // The preset must exist, because the returned pointer is dereferenced without a check.
    DialDesign d = findDialPreset(QStringLiteral("Speedometer km/h + mph"))->design;
    d.texts.clear(); // rings alone
    addRing(d, 1);
    RingDesign &third = d.rings[2];
    // These values test the round trip: a band string, a choice index, the fractional width 1.5, a
    // six-place negative factor, a negative offset and a font name that is not ASCII.
    third.bands = QStringLiteral("0,40,#00A000");
    third.labelStyle = dialParameter("cbLabelStyle").choiceIndex(QStringLiteral("roman"));
    third.gridWidth = 1.5;
    addRing(d, 0);
    RingDesign &fourth = d.rings[3];
    // linkRing counts rings from 1 and 0 means no link, so this ring follows d.rings[2].
    fourth.linkRing = 3;
    fourth.linkFactor = -0.123457; // six places
    fourth.linkOffset = -2.5;
    fourth.fontName = QStringLiteral("Z\u00fcrich Sans");
    return d;
}

// The dial of `design` drawn at Size a side on `canvas`; the scene is returned laid out.
TDialScene drawnOn(RecordingCanvas &canvas, const DialDesign &design)
{
    TDialScene scene = dialScene(design);
    // The size is set before draw, so the scene is laid out when it draws.
    scene.updateSize(Size, Size);
    scene.draw(canvas);
    return scene;
}

} // namespace

class TestRings : public QObject
{
    Q_OBJECT

private slots:
    void fileLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("rings");
        QTest::addColumn<int>("ring1Marks");
        QTest::addColumn<int>("ring2Marks"); // -1: no ring 2
        QTest::addColumn<QString>("ring2Font");
        const QStringList two{"edRingCount=2", "ring2.edGridCount=14", "ring2.edFontName=Arial"};
        QTest::newRow("two rings") << Ring1 + two << 2 << 12 << 14 << "Arial";
        // Ring lines placed before the count still reach ring 2, so the order of the count and the
        // ring lines does not matter.
        QTest::newRow("count after the ring lines") << Ring1
                + QStringList{"ring2.edGridCount=14", "ring2.edFontName=Arial", "edRingCount=2"}
                                                    << 2 << 12 << 14 << "Arial";
        // Ring 2 has no font line of its own and takes Impact from ring 1, although ring 1's lines
        // come after the count.
        QTest::newRow("count before ring 1") << QStringList{"edRingCount=2", "ring2.edGridCount=14"}
                + Ring1 << 2 << 12 << 14 << "Impact";
        // The count stays 2, and the ring3 line is dropped.
        QTest::newRow("ring 3 beyond the count")
            << Ring1 + two + QStringList{"ring3.edGridCount=7"} << 2 << 12 << 14 << "Arial";
        // No prefix here makes a second ring. ring1.edGridCount=3 does not touch ring 1 either,
        // which keeps its 12 marks.
        QTest::newRow("ring1. and ring5. prefixes") << Ring1
                + QStringList{"ring1.edGridCount=3", "ring5.edGridCount=3", "ring02.edGridCount=3",
                              "ringx.edGridCount=3"} << 1
                                                    << 12 << -1 << "";
        // The count is held to at most 4, and each added ring copies ring 1's 12 marks.
        QTest::newRow("count 5 is 4")
            << Ring1 + QStringList{"edRingCount=5"} << 4 << 12 << 12 << "Impact";
        QTest::newRow("the last count holds")
            << Ring1 + QStringList{"edRingCount=3", "edRingCount=2"} << 2 << 12 << 12 << "Impact";
        QTest::newRow("a count that is no number")
            << Ring1 + QStringList{"edRingCount=two"} << 1 << 12 << -1 << "";
        QTest::newRow("ring 2 without a font line inherits ring 1's")
            << Ring1 + QStringList{"edRingCount=2", "ring2.edGridCount=14"} << 2 << 12 << 14
            << "Impact";
        QTest::newRow("a dial-wide key of ring 2 is ignored")
            << Ring1 + QStringList{"edRingCount=2", "ring2.edFaceColor=#FF0000"} << 2 << 12 << 12
            << "Impact";
    }

    void fileLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, rings);
        QFETCH(int, ring1Marks);
        QFETCH(int, ring2Marks);
        QFETCH(QString, ring2Font);
        const DialDesign d = read(lines);
        QCOMPARE(ringCount(d), rings);
        QCOMPARE(d.rings[0].gridCount, ring1Marks);
        QVERIFY(!d.faceColor);
        // -1 marks rows that have no second ring to check.
        if (ring2Marks < 0)
            return;
        const RingDesign second = d.rings[1];
        QCOMPARE(second.gridCount, ring2Marks);
        QCOMPARE(second.fontName, ring2Font);
        // A further ring starts as ring 1's classic values and nothing newer.
        QCOMPARE(second.angleStart, 135);
        QCOMPARE(second.labelMaxNumber, 220);
        QCOMPARE(second.linkRing, 0);
    }

    void roundTrip()
    {
        const DialDesign d = fourRings();
        QCOMPARE(ringCount(d), 4);
        // Lines are written, encoded, decoded and read again; the design must come back equal to
        // d.
        const QByteArray bytes = encodeProjectText(projectLines(d));
        const DialDesign again = read(decodeProjectText(bytes));
        QCOMPARE(again, d);
        // Encoding the reread design gives the same bytes, so writing a design is stable.
        QCOMPARE(encodeProjectText(projectLines(again)), bytes);
        // Over a design of other rings, the file still gives exactly its own.
        DialDesign over = fourRings();
        // over starts from three rings that differ from d; applying the file must give back all
        // four rings of d, so the file replaces the rings and does not merge with them.
        removeRing(over, 0);
        applyProjectLines(decodeProjectText(bytes), over);
        QCOMPARE(over, d);
        // A file of one ring gives one ring, whatever was shown before.
        applyProjectLines(Ring1, over);
        QCOMPARE(ringCount(over), 1);
        QCOMPARE(over.faceColor, std::optional<TAlphaColor>());
    }

    void olderReadersSeeRingOne()
    {
        const DialDesign d = fourRings();
        const QStringList lines = projectLines(d);
        // Ring 1's sixteen classic lines open the file; every further ring's lines are prefixed
        // and follow the ring count.
        QStringList classic;
        for (const QString &line : lines) {
            const QString key = splitProjectLine(line).name;
            // Only keys whose parameter is flagged legacy are collected, in their order within the
            // file.
            if (const DialParameter *p = findDialParameter(key); p && p->legacy)
                classic << line;
        }
        // The legacy lines must be the first LegacyParameterCount lines, in the same order.
        QCOMPARE(lines.mid(0, LegacyParameterCount), classic);
        // The count line has this exact text. Every line after it must start with "ring", so no
        // key without a prefix follows the ring lines.
        const int count = int(lines.indexOf(QStringLiteral("edRingCount=4")));
        QVERIFY(count > LegacyParameterCount);
        for (int i = count + 1; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(QLatin1String("ring")), qPrintable(lines.at(i)));
        // Ring 2 writes at least as many prefixed lines as there are legacy keys.
        QCOMPARE(lines.filter(QStringLiteral("ring2.")).size() >= LegacyParameterCount, true);
        // What a reader of the sixteen classic keys alone gets is ring 1.
        DialDesign old;
        // Only the classic lines are applied to a default design, as a reader of those keys alone
        // would apply them.
        for (const QString &line : classic)
            applyProjectLine(line, old);
        RingDesign ring1 = d.rings[0];
        // Ring 1 with every newer parameter at its default is what such a reader can get back.
        resetNewerParameters(ring1);
        ring1.gridWidth = 2; // the classic line holds the nearest whole width, half to even
        QCOMPARE(ringCount(old), 1);
        QVERIFY(old.rings[0] == ring1);
    }

    void links_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("ring");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("angle");
        const QStringList mph{"edRingCount=2", "ring2.edGridCount=14", "ring2.cbLabelMaxNumber=130",
                              "ring2.cbLinkRing=1", "ring2.edLinkFactor=1.609344"};
        // 100 mph times 1.609344 is 160.9344 on ring 1, which sweeps 270 degrees from 135 over 0
        // to 220: 135 + 270 × 160.9344 / 220 = 332.5104.
        QTest::newRow("100 mph on km/h") << Ring1 + mph << 1 << 100.0 << 332.5104;
        QTest::newRow("km/h itself") << Ring1 + mph << 0 << 160.9344 << 332.5104;
        const QStringList celsius{"edAngleStart=135",
                                  "edAngleLength=270",
                                  "edLabelStart=-40",
                                  "edLabelEnd=50",
                                  "edRingCount=2",
                                  "ring2.edLabelStart=-40",
                                  "ring2.edLabelEnd=120",
                                  "ring2.cbLinkRing=1",
                                  "ring2.edLinkFactor=0.555556",
                                  "ring2.edLinkOffset=-17.777778"};
        // -40 × 0.555556 - 17.777778 = -40.000018, which is ring 1's start at 135 to within 1e-4.
        QTest::newRow("-40 F on -40 C") << Ring1 + celsius << 1 << -40.0 << 135.0;
        // 212 maps to about 100.0001, which is 140.0001 past -40 on a span of 90, so the angle is
        // about 555.0. Angles are neither wrapped nor clamped to the sweep.
        QTest::newRow("212 F on 100 C, past the end")
            << Ring1 + celsius << 1 << 212.0 << 135 + 270 * (212 * 0.555556 - 17.777778 + 40) / 90;
        // The self-link is dropped, and ring 2 uses its own start: 0 + 270 × 110 / 220 = 135.
        QTest::newRow("following itself is ignored")
            << Ring1 + QStringList{"edRingCount=2", "ring2.cbLinkRing=2", "ring2.edAngleStart=0"}
            << 1 << 110.0 << 135.0;
        // Ring 1's link to ring 2 is dropped, so ring 1 is plain: 135 + 135 = 270.
        QTest::newRow("following a higher ring is ignored")
            << Ring1 + QStringList{"edRingCount=2", "cbLinkRing=2", "ring2.edAngleStart=0"} << 0
            << 110.0 << 270.0;
        // 100 × 0.5 + 5 = 55 on ring 2, then 55 × 2 = 110 on ring 1, which gives 270.
        QTest::newRow("a chain of two links")
            << Ring1 + QStringList{"edRingCount=3",          "ring2.cbLinkRing=1",
                                   "ring2.edLinkFactor=2",   "ring3.cbLinkRing=2",
                                   "ring3.edLinkFactor=0.5", "ring3.edLinkOffset=5"}
            << 2 << 100.0 << 135 + 270 * 110.0 / 220;
        // Ring 2's own anticlockwise setting is ignored, so 110 stands at 270, as it does on ring
        // 1.
        QTest::newRow("the own direction is the followed ring's") << Ring1
                + QStringList{"edRingCount=2", "ring2.cbLinkRing=1",
                              "ring2.cbDirection=anticlockwise"} << 1
                                                                  << 110.0 << 270.0;
        // Ring 1 runs anticlockwise from 135, so 135 - 270 × 110 / 220 = 0.
        QTest::newRow("an anticlockwise ring is followed anticlockwise") << Ring1
                + QStringList{"cbDirection=anticlockwise", "edRingCount=2", "ring2.cbLinkRing=1"}
                                                                         << 1 << 110.0 << 0.0;
    }

    void links()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, ring);
        QFETCH(double, value);
        QFETCH(double, angle);
        const double drawn = angleOf(read(lines), ring, value);
        // On failure the message shows the drawn angle to six places.
        QVERIFY2(std::abs(drawn - angle) < 1e-4, qPrintable(QString::number(drawn, 'f', 6)));
    }

    void linkedMarksStandWhereTheOtherRingPutsThem()
    {
        DialDesign d = read(Ring1
                            + QStringList{"edRingCount=2", "ring2.edGridCount=14",
                                          "ring2.cbLabelMaxNumber=130", "ring2.cbLinkRing=1",
                                          "ring2.edLinkFactor=1.609344", "ring2.edGridWidth=2",
                                          "ring2.edDividersCount=0"});
        RecordingCanvas c;
        const TDialScene scene = drawnOn(c, d);
        // Ring 2's width of 2 percent, turned into pixels, picks out its main marks; ring 1's
        // marks, at 3 percent, are left out.
        const QList<double> angles = mainMarkAngles(c, scene.ring(1).calcSizePercentToPix(2));
        // 130 over 14 marks puts marks at 0, 10, … 130, so index 10 is 100 mph and stands at
        // 332.5104, as in the links rows.
        QCOMPARE(angles.size(), 14);
        QVERIFY2(std::abs(angles.at(10) - 332.5104) < 1e-4,
                 qPrintable(QString::number(angles.at(10), 'f', 6)));
        // Its labels read its own values.
        QStringList texts;
        for (const RecordingCanvas::Text &t : c.texts)
            texts << t.text;
        // 130 is ring 2's top label and 220 is ring 1's, so each ring labels its own values.
        QVERIFY(texts.contains(QStringLiteral("130")) && texts.contains(QStringLiteral("220")));
    }

    void aLinkedMarkOutsideALogScaleIsNotDrawn()
    {
        // Ring 1 runs from 1 to 1000 by decades; ring 2's 0 would stand at log(0).
        const DialDesign d = read(
            {"edAngleStart=0", "edAngleLength=270", "edGridCount=4", "edDividersCount=0",
             "edLabelStart=1", "edLabelEnd=1000", "cbMapping=log", "edGridWidth=2",
             "edGridRadius=80", "edGridLength=10", "edRingCount=2", "ring2.edGridCount=11",
             "ring2.edLabelStart=0", "ring2.edLabelEnd=100", "ring2.cbLinkRing=1",
             "ring2.edLinkFactor=10", "ring2.edGridWidth=1", "ring2.edDividersCount=0"});
        RecordingCanvas c;
        const TDialScene scene = drawnOn(c, d);
        // Ring 2's 11 marks are 0 to 100 by 10, and ten times that is 0 to 1000 on ring 1. The
        // mark at 0 has no place on a log scale, so 10 are drawn.
        QCOMPARE(mainMarkAngles(c, scene.ring(1).calcSizePercentToPix(1)).size(), 10);
        // Leaving out that mark raises no scale warning.
        QCOMPARE(scene.scaleWarning(), QString());
    }

    void bandsFarOffTheDialAreLeftOut()
    {
        // Ring 1's scale spans almost nothing, so ring 2's band ends lie at absurd angles.
        const DialDesign d = read(Ring1
                                  + QStringList{"edMarkValues=0,1e-290", "edRingCount=2",
                                                "ring2.cbLinkRing=1", "ring2.cbBaseline=outer",
                                                "ring2.edBands=0,100,#FF0000"});
        RecordingCanvas c;
        drawnOn(c, d);
        // No arc is drawn at all, neither ring 2's band nor anything from ring 1 in this file.
        QCOMPARE(c.arcs.size(), 0);
    }

    void sceneOfOneRingDrawsAsTheRingAlone()
    {
        for (const DialPreset &preset : dialPresets()) {
            // Only presets of one ring, with no face colour and no texts, are compared; a scene of
            // any other preset may draw more than the ring.
            if (ringCount(preset.design) > 1 || preset.design.faceColor
                || !preset.design.texts.empty())
                continue;
            TGridHelper ring = dialModel(preset.design);
            TDialScene scene = dialScene(preset.design);
            // Both get the same size, 900 by 550, so their call logs can match call for call.
            ring.updateSize(900, 550);
            scene.updateSize(900, 550);
            CallLogCanvas alone;
            CallLogCanvas drawn;
            ring.draw(alone);
            scene.draw(drawn);
            QVERIFY2(alone.calls == drawn.calls, preset.caption);
        }
    }

    void faceFirstThenTheRingsInOrder()
    {
        RecordingCanvas c;
        drawnOn(c, findDialPreset(QStringLiteral("Speedometer km/h + mph"))->design);
        // The face ellipse is filled before any ring sector.
        QCOMPARE(c.ops.indexOf(Op::FillEllipse) < c.ops.indexOf(Op::FillRingSector), true);
        QCOMPARE(c.shapes.first().color, 0xFF202020u);
        // White km/h labels first, then the amber mph ones.
        QCOMPARE(c.texts.first().color, 0xFFFFFFFFu);
        QCOMPARE(c.texts.last().color, 0xFFFF9900u);
        QCOMPARE(c.texts.last().text, QStringLiteral("130"));
    }

    // A further ring's list stands on its Start and End value, as its other values do; ring 1's
    // spreads from its own first to last value, as it always has.
    void furtherRingListsStandOnTheirRange_data()
    {
        QTest::addColumn<int>("ring");
        QTest::addColumn<QStringList>("lines");       // the ring's own, without prefix
        QTest::addColumn<QList<double>>("fractions"); // of the sweep, of its main marks
        QTest::addColumn<QString>("warning");
        QTest::newRow("inside the range")
            << 2 << QStringList{"edMarkValues=20,40,60", "edLabelEnd=100"}
            << QList<double>{0.2, 0.4, 0.6} << QString();
        QTest::newRow("spanning it exactly, as before")
            << 2 << QStringList{"edMarkValues=0,25,100", "edLabelEnd=100"}
            << QList<double>{0, 0.25, 1} << QString();
        QTest::newRow("ring 1 spreads its own")
            << 1 << QStringList{"edMarkValues=20,40,60", "edLabelEnd=100"}
            << QList<double>{0, 0.5, 1} << QString();
        QTest::newRow("on a log law") << 2
                                      << QStringList{"cbMapping=log", "edLabelStart=1",
                                                     "edLabelEnd=1000", "edMarkValues=10,100"}
                                      << QList<double>{1.0 / 3, 2.0 / 3} << QString();
        QTest::newRow("past the range")
            << 2 << QStringList{"edMarkValues=0,50,120", "edLabelEnd=100", "edGridCount=3"}
            << QList<double>{0, 0.5, 1}
            << "ring 2: the main mark values must lie from Start value 0 to End value 100; "
               "drawn without them";
        QTest::newRow("an ohm law places them itself")
            << 2 << QStringList{"cbMapping=ohm-series", "edMarkValues=500,50,5"}
            << QList<double>{50.0 / 550, 0.5, 50.0 / 55} << QString();
    }
    void furtherRingListsStandOnTheirRange()
    {
        QFETCH(int, ring);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, fractions);
        QFETCH(QString, warning);
        // The line that sets the count at 2 goes in for every row. A ring-1 row then gets its
        // lines unprefixed, which overrides Ring1's values.
        QStringList file = Ring1 + QStringList{"edRingCount=2"};
        for (const QString &line : lines)
            file << (ring == 1 ? line : QStringLiteral("ring2.") + line);
        TDialScene scene = dialScene(read(file));
        scene.relink();
        const RingDivision division = scene.ring(ring - 1).division();
        QCOMPARE(qsizetype(division.mains.size()), fractions.size());
        for (qsizetype i = 0; i < fractions.size(); ++i) {
            // Ring1 sweeps 270 degrees from 135, so this is the mark's fraction of the sweep. On
            // the log row, 10 within 1 to 1000 gives log10(10) / 3 = 1/3.
            const double at = (division.mains.at(size_t(i)).angle - 135) / 270;
            QVERIFY2(std::abs(at - fractions.at(i)) < 1e-6, qPrintable(QString::number(at)));
        }
        // In the row past the range, 120 lies outside 0 to 100. The list is dropped, with this
        // warning, and the 3 marks spread evenly at 0, 0.5 and 1.
        QCOMPARE(scene.scaleWarning(), warning);
    }

    // A copy of ring 1 whose list spreads over the sweep takes the list's ends as its range.
    void aCopiedListDrawsAsRingOne()
    {
        DialDesign d = findDialPreset(QStringLiteral("VU meter"))->design;
        QVERIFY(addRing(d, 0));
        TDialScene scene = dialScene(d);
        scene.relink();
        // A copy of ring 1 raises no warning, and its mark angles compare exactly equal to ring
        // 1's.
        QCOMPARE(scene.scaleWarning(), QString());
        const RingDivision first = scene.ring(0).division();
        const RingDivision copy = scene.ring(1).division();
        QCOMPARE(copy.mains.size(), first.mains.size());
        for (size_t i = 0; i < first.mains.size(); ++i)
            QCOMPARE(copy.mains.at(i).angle, first.mains.at(i).angle);
    }

    void addAndRemoveRings()
    {
        DialDesign d = findDialPreset(QStringLiteral("Speedometer 220 red band"))->design;
        QVERIFY(addRing(d, 0));
        const RingDesign added = d.rings[1];
        QCOMPARE(added.gridRadius, 80); // 94 less 15 %, to the whole percent
        QCOMPARE(added.labelRadius, 65);
        // The added ring gets no bands.
        QCOMPARE(added.bands, QString());
        QCOMPARE(added.gridCount, d.rings[0].gridCount);
        QVERIFY(addRing(d, 1));
        RingDesign &third = d.rings[2];
        third.linkRing = 2;
        QVERIFY(addRing(d, 0));
        RingDesign &fourth = d.rings[3];
        fourth.linkRing = 3;
        // A fifth ring is refused, as is a count of 5 read from a file.
        QVERIFY(!addRing(d, 0));
        // Ring 3 followed ring 2: it stands on its own now; ring 4 follows ring 3 as ring 3.
        QVERIFY(removeRing(d, 1));
        QCOMPARE(ringCount(d), 3);
        QCOMPARE(d.rings[1].linkRing, 0);
        QCOMPARE(d.rings[2].linkRing, 2);
        QCOMPARE(d.rings[0].bands, QStringLiteral("180,220,#E00000"));
        // A ring moving up to ring 1 names the font it was drawn in: ring 1's blank box would
        // mean the font drawn before.
        RingDesign &second = d.rings[1];
        // This whitespace-only font must not pass to ring 1; the next removal must leave Impact
        // there.
        second.fontName = QStringLiteral("  ");
        QVERIFY(removeRing(d, 0));
        QCOMPARE(d.rings[0].fontName, QStringLiteral("Impact"));
        QVERIFY(removeRing(d, 0));
        // The last ring can't be removed; the call returns false and the count stays 1.
        QVERIFY(!removeRing(d, 0));
        QCOMPARE(ringCount(d), 1);
        // The face colour stays through every removal.
        QCOMPARE(d.faceColor, std::optional<TAlphaColor>(0xFF202020u));
    }
};

QTEST_GUILESS_MAIN(TestRings)
#include "tst_rings.moc"
