// What is wrong with a design that still draws: labels that read alike or rounded, laws
// outside their domain, a scale of one value, ink beyond the edge, links and bands that cannot
// hold.

#include "designCheck.h"
#include "dialDesign.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "inkReach.h"
#include "labelRounding.h"
#include "projectFile.h"
#include "ringDivision.h"

#include <QtTest>

namespace {

// The Default dial (a full circle of 13 labelled marks, 0 to 60, the first label hidden) with
// `lines` of a project file applied over it.
DialDesign designOf(const QStringList &lines)
{
    DialDesign d = defaultDialPreset().design;
    for (const QString &line : lines)
        applyProjectLine(line, d);
    return d;
}

// Builds a Default design with `rings` rings, then applies `lines` over it.
DialDesign designWithRings(int rings, const QStringList &lines)
{
    // setRingCount creates the rings first, so that lines such as ring2.cbLinkRing find their
    // ring. The edRingCount line leads the list, so it is read before the lines for each ring.
    DialDesign d = defaultDialPreset().design;
    setRingCount(d, rings);
    QStringList all{QStringLiteral("edRingCount=%1").arg(rings)};
    applyProjectLines(all + lines, d);
    return d;
}

// Warnings as "row key: text", the dial's own as ": text".
QStringList warningsOf(const DialDesign &design)
{
    QStringList shown;
    // The warnings come from checking the scene built from the same design, in the order
    // checkDesign gives them.
    for (const DesignWarning &w : checkDesign(dialScene(design), design).warnings)
        shown << (w.key.parameter ? dialKeyText(w.key) : QString()) + QStringLiteral(": ") + w.text;
    return shown;
}

// Lists the label texts of the main marks on the first division.
QStringList labelsOf(const DialDesign &design)
{
    QStringList labels;
    // Only marks with a label text are taken, so a hidden first label leaves no empty entry in the
    // list.
    for (const RingDivision::MainMark &mark : dialModel(design).division().mains)
        if (!mark.label.isEmpty())
            labels << mark.label;
    return labels;
}

} // namespace

class TestDesignCheck : public QObject
{
    Q_OBJECT

private slots:
    // Neighbouring labels that read alike, or values written rounded, over counts, decimals
    // and ranges; what mends it.
    void labelRounding_data()
    {
        // text is the whole message labelRoundingText gives, and it is empty when the labels are
        // fine. evenCount is the Grid count offered to step the labels evenly, or 0 when none is
        // offered.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("evenCount");
        // arc sets a 270° scale and shown turns off the hidden first label. Most rows add them so
        // that every mark is labelled.
        const QString d0 = QStringLiteral("edLabelDecimals=0");
        const QString arc = QStringLiteral("edAngleLength=270");
        const QString shown = QStringLiteral("cbHideFirst=false");
        // 0 to 2 over 9 marks steps by 0.25, so 0 and 0.25 are neighbours that both read "0".
        QTest::newRow("0-2 over 9 marks, 0 decimals")
            << QStringList{arc, shown, "edLabelEnd=2", "edGridCount=9", d0}
            << "labels 0 and 0.25 both read \"0\" at 0 decimals; 2 decimals write every label "
               "as it is"
            << 0;
        QTest::newRow("0-2 over 9 marks, 1 decimal")
            << QStringList{arc, shown, "edLabelEnd=2", "edGridCount=9", "edLabelDecimals=1"}
            << "0.25 is written \"0.2\" at 1 decimal; 2 decimals write every label as it is" << 0;
        QTest::newRow("0-2 over 9 marks, 2 decimals")
            << QStringList{arc, shown, "edLabelEnd=2", "edGridCount=9", "edLabelDecimals=2"}
            << QString() << 0;
        QTest::newRow("0-2 over 5 marks")
            << QStringList{arc, shown, "edLabelEnd=2", "edGridCount=5"}
            << "labels 0 and 0.5 both read \"0\" at 0 decimals; 1 "
               "decimal writes every label as it is"
            << 0;
        QTest::newRow("0-1 over 11 marks")
            << QStringList{arc, shown, "cbLabelMaxNumber=1", "edGridCount=11"}
            << "labels 0 and 0.1 both read \"0\" at 0 decimals; 1 decimal writes every label as "
               "it is"
            << 0;
        QTest::newRow("falling 10-0 over 21 marks")
            << QStringList{arc, shown, "edLabelStart=10", "edLabelEnd=0", "edGridCount=21"}
            << "labels 10 and 9.5 both read \"10\" at 0 decimals; 1 decimal writes every label "
               "as it is"
            << 0;
        // 100 / 7 is 14.285714. No two labels collide at 0 decimals, so the message names a
        // rounded value rather than a pair that reads alike.
        QTest::newRow("0-100 over 8 marks on an arc")
            << QStringList{arc, "cbLabelMaxNumber=100", "edGridCount=8"}
            << "14.285714 is written \"14\" at 0 decimals; no decimals up to 3 write them as they "
               "are"
            << 0;
        // 0.001 / 49 is about 0.00002, below what 3 decimals can show, so no decimals are offered
        // as the mend.
        QTest::newRow("0-0.001 over 50 marks")
            << QStringList{arc, shown, "edLabelEnd=0.001", "edGridCount=50"}
            << "labels 0 and 0.00002 both read \"0\" at 0 decimals; even 3 decimals do not tell "
               "them apart"
            << 0;
        QTest::newRow("every second label")
            << QStringList{arc, shown, "edLabelEnd=2", "edGridCount=9", "edLabelEvery=2"}
            << "labels 0 and 0.5 both read \"0\" at 0 decimals; 1 decimal writes every label as "
               "it is"
            << 0;
        // On a full circle, 12 marks over 0 to 12 step by 12 / 11, or 1.090909. Grid count 13
        // gives a step of exactly 1. In every row here that offers a count, the count is one away
        // from the count given.
        QTest::newRow("a 12-hour clock of 12 marks")
            << QStringList{"cbLabelMaxNumber=12", "edGridCount=12"}
            << "1.090909 is written \"1\" at 0 decimals; Grid count 13 steps them evenly" << 13;
        QTest::newRow("0-10 over 12 marks on a full circle")
            << QStringList{"cbLabelMaxNumber=10", "edGridCount=12"}
            << "labels 4.545455 and 5.454545 both read \"5\" at 0 decimals; 1 decimal tells them "
               "apart, or Grid count 11 steps them evenly"
            << 11;
        // 10 / 8 is 1.25. The labels read 0, 1, 2, 4, 5, 6, 8, 9 and 10, and no two match, so only
        // a rounding is named. No count is offered for this row.
        QTest::newRow("0-10 over 9 marks on a full circle")
            << QStringList{"cbLabelMaxNumber=10", "edGridCount=9"}
            << "1.25 is written \"1\" at 0 decimals; 2 decimals write every label as it is" << 0;
        // 6 / 4 is 1.5, which is written "2" under half to even. Grid count 4 gives a step of 2.
        QTest::newRow("0-6 over 5 marks on a full circle")
            << QStringList{"cbLabelMaxNumber=6", "edGridCount=5"}
            << "1.5 is written \"2\" at 0 decimals; 1 decimal writes every label as it is, or "
               "Grid count 4 steps them evenly"
            << 4;
        QTest::newRow("the same count on an arc offers no count")
            << QStringList{arc, "cbLabelMaxNumber=12", "edGridCount=12"}
            << "1.090909 is written \"1\" at 0 decimals; no decimals up to 3 write them as they "
               "are"
            << 0;
        QTest::newRow("a 12-hour clock") << QStringList{"cbLabelMaxNumber=12"} << QString() << 0;
        QTest::newRow("0-100 over 11 marks")
            << QStringList{arc, "cbLabelMaxNumber=100", "edGridCount=11"} << QString() << 0;
        QTest::newRow("a log scale by decades")
            << QStringList{arc, "cbMapping=log", "edLabelStart=1", "edLabelEnd=100000",
                           "edGridCount=6"}
            << QString() << 0;
        // Values listed in edMarkValues are checked the same way as evenly counted marks.
        QTest::newRow("a listed value between two others")
            << QStringList{arc, "edMarkValues=0,0.4,1,2"}
            << "0.4 is written \"0\" at 0 decimals; 1 decimal writes every label as it is" << 0;
        // Both ends at one value draw no rounding message here; that case warns as a scale of one
        // value.
        QTest::newRow("one value at both ends")
            << QStringList{"edLabelStart=5", "edLabelEnd=5"} << QString() << 0;
        QTest::newRow("Roman numerals")
            << QStringList{arc, shown, "edLabelEnd=2", "edGridCount=9", "cbLabelStyle=roman"}
            << QString() << 0;
        QTest::newRow("no labels")
            << QStringList{arc, shown, "edLabelEnd=2", "edGridCount=9", "cbLabels=false"}
            << QString() << 0;
    }
    void labelRounding()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QFETCH(int, evenCount);
        const DialDesign design = designOf(lines);
        const LabelRounding rounding = checkLabelRounding(dialModel(design));
        QCOMPARE(labelRoundingText(rounding), text);
        // fine() must be true exactly when the message is empty.
        QCOMPARE(rounding.fine(), text.isEmpty());
        QCOMPARE(rounding.evenCount, evenCount);
        // The count offered steps the labels evenly indeed.
        if (evenCount > 0) {
            DialDesign mended = design;
            // Only the first ring's count changes; everything else stays as the row built it.
            mended.rings.front().gridCount = evenCount;
            QVERIFY(checkLabelRounding(dialModel(mended)).fine());
        }
    }

    // The check reads the labels; it changes none of them.
    void labelsAsBefore()
    {
        // Steps of 0.25 at 0 decimals round half to even, so 0.5 reads 0 and 1.5 reads 2. Each
        // whole number then appears three times.
        const DialDesign design = designOf(
            {"edAngleLength=270", "cbHideFirst=false", "edLabelEnd=2", "edGridCount=9"});
        QCOMPARE(labelsOf(design), QStringList({"0", "0", "0", "1", "1", "1", "2", "2", "2"}));
        // Twelve marks over 0 to 12 step by 12 / 11. So 5.45 reads 5 and 6.55 reads 7, and no
        // label reads 6. The hidden first label drops 0, which leaves 11 labels.
        const DialDesign clock = designOf({"cbLabelMaxNumber=12", "edGridCount=12"});
        QCOMPARE(labelsOf(clock),
                 QStringList({"1", "2", "3", "4", "5", "7", "8", "9", "10", "11", "12"}));
    }

    // Every law checks its range the same way: the row says why, the scene says it once for
    // the status bar and stderr, and the ring is drawn linear.
    void lawsOutsideTheirDomain_data()
    {
        QTest::addColumn<QStringList>("lines");
        // row is the key the warning is listed under, and it is empty when the design must warn of
        // nothing.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        const QString law = QStringLiteral("cbMapping");
        QTest::newRow("log from 0") << QStringList{"cbMapping=log"} << law
                                    << "a log scale needs start and end above 0; drawn linear";
        QTest::newRow("power from -10")
            << QStringList{"cbMapping=power", "edLabelStart=-10", "edLabelEnd=50"} << law
            << "a power scale needs values of 0 and above; drawn linear";
        QTest::newRow("dB amplitude from 0") << QStringList{"cbMapping=db-amplitude"} << law
                                             << "a dB scale needs a start below 0 dB; drawn linear";
        QTest::newRow("dB power from 0") << QStringList{"cbMapping=db-power"} << law
                                         << "a dB scale needs a start below 0 dB; drawn linear";
        QTest::newRow("dB falling")
            << QStringList{"cbMapping=db-amplitude", "edLabelStart=4", "edLabelEnd=-20"} << law
            << "a dB scale needs an end above its start; drawn linear";
        QTest::newRow("log of one value")
            << QStringList{"cbMapping=log", "edLabelStart=10", "edLabelEnd=10"} << law
            << "a log scale needs different start and end; drawn linear";
        // A linear scale of one value is warned on the row that set its end, not on cbMapping. The
        // scene's scale warning stays empty for it, and the test returns before comparing angles.
        QTest::newRow("linear of one value, Label Max")
            << QStringList{"cbLabelMaxNumber=0"} << "cbLabelMaxNumber"
            << "the scale starts and ends at 0, so every label reads the same";
        QTest::newRow("linear of one value, End value")
            << QStringList{"edLabelStart=5", "edLabelEnd=5"} << "edLabelEnd"
            << "the scale starts and ends at 5, so every label reads the same";
        QTest::newRow("dB from -20 to 3")
            << QStringList{"cbMapping=db-amplitude", "edLabelStart=-20", "edLabelEnd=3",
                           "edGridCount=24"}
            << QString() << QString();
        QTest::newRow("log from 1")
            << QStringList{"cbMapping=log", "edLabelStart=1", "edLabelEnd=1000000", "edGridCount=7"}
            << QString() << QString();
    }
    void lawsOutsideTheirDomain()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, row);
        QFETCH(QString, text);
        const DialDesign design = designOf(lines);
        const TDialScene scene = dialScene(design);
        const QStringList expected = row.isEmpty() ? QStringList() : QStringList{row + ": " + text};
        QCOMPARE(warningsOf(design), expected);
        const bool lawFails = row == QLatin1String("cbMapping");
        // The scene repeats only a law's warning, with the ring's name in front, for the status
        // bar and stderr.
        QCOMPARE(scene.scaleWarning(), lawFails ? "ring 1: " + text : QString());
        if (!lawFails)
            return;
        // Drawn as the same ring on a linear scale is.
        DialDesign linear = design;
        // Only the first ring's law changes, so any difference in angles would come from the
        // failed law alone.
        linear.rings.front().mapping = int(ScaleLaw::Linear);
        std::vector<float> drawn;
        std::vector<float> straight;
        for (const RingDivision::MainMark &m : dialModel(design).division().mains)
            drawn.push_back(m.angle);
        for (const RingDivision::MainMark &m : dialModel(linear).division().mains)
            straight.push_back(m.angle);
        QCOMPARE(drawn, straight);
    }

    // Ink past 100 % of the radius, part by part; a dial within it says nothing.
    void inkBeyondTheEdge_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("parts");
        // A 94 % radius plus an 8 % length ends past 100 %, so the report names the marks.
        QTest::newRow("marks to 102 %")
            << QStringList{"edGridRadius=94", "edGridLength=8"} << QStringList{"ring 1's marks"};
        // 96 plus 4 ends at exactly 100 %. The row expects nothing, so corners that poke out only
        // by a hair must not count.
        QTest::newRow("marks to 100 %, their corners within a hair")
            << QStringList{"edGridRadius=96", "edGridLength=4"} << QStringList{};
        QTest::newRow("large labels outside the marks")
            << QStringList{"edLabelRadius=92", "edLabelsSize=20"} << QStringList{"ring 1's labels"};
        QTest::newRow("bands") << QStringList{"edBands=0,30,#FF0000", "edBandRadius=98"}
                               << QStringList{"ring 1's bands"};
        QTest::newRow("arc line") << QStringList{"cbBaseline=outer", "edBaselineWidth=6"}
                                  << QStringList{"ring 1's arc line"};
        QTest::newRow("face outline")
            << QStringList{"edFaceColor=#202020", "edFaceOutline=2"} << QStringList{"the face"};
        QTest::newRow("a text") << QStringList{"edTextCount=1", "text1.edText=VU",
                                               "text1.edTextRadius=98", "text1.edTextSize=12"}
                                << QStringList{"the texts"};
        // As the row's name says, this logo cannot be read, yet its reach is still expected to be
        // reported.
        QTest::newRow("a logo that cannot be read")
            << QStringList{"edLogoCount=1", "logo1.edLogoData=AAAA", "logo1.edLogoRadius=90",
                           "logo1.edLogoWidth=40"}
            << QStringList{"the logos"};
        QTest::newRow("a second ring") << QStringList{"edRingCount=2", "ring2.edGridRadius=99"}
                                       << QStringList{"ring 2's marks"};
        // The Default design alone stays within 100 %.
        QTest::newRow("within") << QStringList{} << QStringList{};
    }
    void inkBeyondTheEdge()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, parts);
        DialDesign design = defaultDialPreset().design;
        // The Default design's own lines come first and the row's lines after, all applied in one
        // call.
        applyProjectLines(projectLines(design) + lines, design);
        QStringList beyond;
        for (const InkReach &reach : inkBeyondEdge(dialScene(design))) {
            // Each reported part must exceed 100 %, and the parts must come in the order the row
            // lists them.
            QVERIFY(reach.percent > 100);
            beyond << reach.part;
        }
        QCOMPARE(beyond, parts);
        const DesignCheck check = checkDesign(dialScene(design), design);
        // However many parts reach beyond, the check gives them a single sentence together.
        QCOMPARE(check.beyondEdge, !parts.isEmpty());
        QCOMPARE(check.sentences().filter("beyond the dial's edge").size(),
                 parts.isEmpty() ? 0 : 1);
    }

    void inkBeyondTheEdgeSays()
    {
        const DialDesign design = designOf({"edGridRadius=94", "edGridLength=8"});
        // The sentence names each part with its reach to one decimal, then says where images and
        // pages end.
        QCOMPARE(checkDesign(dialScene(design), design).sentences(),
                 QStringList{"ink reaches beyond the dial's edge: ring 1's marks to 102.1 % of its "
                             "radius; images and pages end at 100 %"});
    }

    // The presets stay within the dial and write what their values are.
    void presetsSayNothing()
    {
        // Every preset is checked, not only the classic ones, and the failure message is the
        // preset's caption.
        for (const DialPreset &preset : dialPresets()) {
            const TDialScene scene = dialScene(preset.design);
            const DesignCheck check = checkDesign(scene, preset.design);
            QVERIFY2(check.warnings.empty(), preset.caption);
            QVERIFY2(check.actions.empty(), preset.caption);
            QVERIFY2(scene.scaleWarning().isEmpty(), preset.caption);
        }
    }

    // A ring follows only a ring below it; anything else is ignored, and says why.
    void links_data()
    {
        QTest::addColumn<int>("rings");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("warnings");
        const QString ignored = QStringLiteral("; the link is ignored");
        // A link to a lower-numbered ring is the only kind kept without a warning.
        QTest::newRow("ring 2 follows ring 1")
            << 2 << QStringList{"ring2.cbLinkRing=1"} << QStringList{};
        QTest::newRow("ring 3 follows ring 2 follows ring 1")
            << 3 << QStringList{"ring2.cbLinkRing=1", "ring3.cbLinkRing=2"} << QStringList{};
        QTest::newRow("itself") << 2 << QStringList{"ring2.cbLinkRing=2"}
                                << QStringList{"ring2.cbLinkRing: a ring cannot follow itself"
                                               + ignored};
        QTest::newRow("ring 1 itself")
            << 2 << QStringList{"cbLinkRing=1"}
            << QStringList{"cbLinkRing: a ring cannot follow itself" + ignored};
        // Each circle gives one warning, on the lowest-numbered ring in it. The other link in the
        // circle brings no second warning.
        QTest::newRow("a circle of two")
            << 3 << QStringList{"ring2.cbLinkRing=3", "ring3.cbLinkRing=2"}
            << QStringList{"ring2.cbLinkRing: ring 3 leads back to ring 2: a circle of links"
                           + ignored};
        QTest::newRow("a circle of three")
            << 3 << QStringList{"cbLinkRing=3", "ring3.cbLinkRing=2", "ring2.cbLinkRing=1"}
            << QStringList{"cbLinkRing: ring 3 leads back to ring 1: a circle of links" + ignored};
        QTest::newRow("a ring above") << 3 << QStringList{"ring2.cbLinkRing=3"}
                                      << QStringList{"ring2.cbLinkRing: a ring can follow only a "
                                                     "ring below it"
                                                     + ignored};
        // With two rings, a link to ring 3 reports the missing ring and not that it lies above.
        QTest::newRow("a ring the dial lacks")
            << 2 << QStringList{"ring2.cbLinkRing=3"}
            << QStringList{"ring2.cbLinkRing: the dial has no ring 3" + ignored};
    }
    void links()
    {
        QFETCH(int, rings);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, warnings);
        QCOMPARE(warningsOf(designWithRings(rings, lines)), warnings);
    }

    void bands_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // MaxBands bands pass silently. One more names the count given and says only the first 16
        // are drawn.
        QTest::newRow("16") << MaxBands << QString();
        QTest::newRow("17") << MaxBands + 1
                            << "edBands: 17 bands are given; a ring draws the first 16";
    }
    void bands()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QStringList items;
        // Each band spans 2 units and starts every 3: 0 to 2, 3 to 5 and so on, so no two overlap.
        // The items are joined with ';' into a single edBands line.
        for (int i = 0; i < count; ++i)
            items << QStringLiteral("%1,%2,#E00000").arg(i * 3).arg(i * 3 + 2);
        const DialDesign design = designOf({"edBands=" + items.join(u';')});
        QCOMPARE(warningsOf(design), text.isEmpty() ? QStringList() : QStringList{text});
    }

    // Each warning at its row and, but for the law's, once as a sentence; the mend of a
    // clock's count on its row.
    void rowsAndSentences()
    {
        // Ring 1 is the 12-hour clock of 12 marks, which warns of rounding. Ring 2 follows itself
        // and uses a log law. Its 13 marks over 0 to 60 step by exactly 5.
        const DialDesign design = designWithRings(
            2,
            {"cbLabelMaxNumber=12", "edGridCount=12", "ring2.cbLinkRing=2",
             "ring2.cbLabelMaxNumber=60", "ring2.edGridCount=13", "ring2.cbMapping=log"});
        const DesignCheck check = checkDesign(dialScene(design), design);
        // The second member of DialKey is the ring's index from 0, so 1 means ring 2. Only ring 2
        // warns on cbLinkRing.
        const DialKey decimals{findDialParameter("edLabelDecimals"), 0};
        QVERIFY(check.warningAt(decimals));
        QVERIFY(check.warningAt({findDialParameter("cbLinkRing"), 1}));
        QVERIFY(!check.warningAt({findDialParameter("cbLinkRing"), 0}));
        QVERIFY(check.warningAt({findDialParameter("cbMapping"), 1}));
        // There are two sentences only, ring 1's rounding and ring 2's link. Ring 2's law warns on
        // its row alone.
        QCOMPARE(check.sentences(),
                 QStringList({"ring 1: 1.090909 is written \"1\" at 0 decimals; Grid count 13 "
                              "steps them evenly",
                              "ring 2: a ring cannot follow itself; the link is ignored"}));
        // The rounding's mend appears as an action on ring 1's Grid count row, offering 13 as the
        // value to set.
        const RowAction *use = check.actionAt({findDialParameter("edGridCount"), 0});
        QVERIFY(use);
        QCOMPARE(use->text, QStringLiteral("Use 13"));
        QCOMPARE(use->value, DialValue(13.0));
        // Ring 2's Grid count row carries no action.
        QVERIFY(!check.actionAt({findDialParameter("edGridCount"), 1}));
    }
};

QTEST_MAIN(TestDesignCheck)
#include "tst_designCheck.moc"
