/*
 * Draws TGridHelper onto a RecordingCanvas and checks what is recorded: mark angles and radii,
 * divider spacing, label values, rounding and hiding, degenerate counts and sizes, label rotation
 * and the exact sequence of canvas calls. Helpers in the anonymous namespace recover the angle and
 * radius of recorded points about the centre. They also sort lines into main marks and dividers by
 * stroke thickness, which works because the two thicknesses differ.
 */
#include "gridDrawHelper.h"
#include "recordingCanvas.h"

#include <QtTest>

#include <cmath>

namespace {

using Line = RecordingCanvas::Line;

double angleOf(const TPointF &p, const TPointF &c)
{
    // Converts atan2 from radians to degrees, then maps the result to [0, 360). Tiny negative
    // noise, above -1e-6, snaps to 0 so a mark at 3 o'clock does not read as almost 360.
    double a = std::atan2(double(p.Y) - c.Y, double(p.X) - c.X) * 180 / M_PI;
    return a < -1e-6 ? a + 360 : (a < 0 ? 0 : a);
}

double radiusOf(const TPointF &p, const TPointF &c)
{
    return std::hypot(double(p.X) - c.X, double(p.Y) - c.Y);
}

QList<double> anglesOf(const QList<Line> &lines, const TPointF &c)
{
    QList<double> out;
    for (const Line &l : lines)
        out << std::round(angleOf(l.from, c) * 1000) / 1000;
    return out;
}

QList<Line> linesOfWidth(const QList<Line> &lines, float width)
{
    QList<Line> out;
    for (const Line &l : lines)
        if (l.stroke.thickness == width)
            out << l;
    return out;
}

bool allFinite(const RecordingCanvas &c)
{
    for (const Line &l : c.lines)
        if (!std::isfinite(l.from.X) || !std::isfinite(l.from.Y) || !std::isfinite(l.to.X)
            || !std::isfinite(l.to.Y))
            return false;
    for (const auto &t : c.texts)
        if (!std::isfinite(t.rect.Left) || !std::isfinite(t.matrix.m31))
            return false;
    return true;
}

// Labels are off by default, as the construction test shows, so this turns them on.
TGridHelper labelled(float w = 200, float h = 200)
{
    TGridHelper g(w, h);
    g.setUseLabels(true);
    return g;
}

} // namespace

class TestGridRenderer : public QObject
{
    Q_OBJECT

private slots:
    void defaultDial()
    {
        TGridHelper g = labelled();
        RecordingCanvas c;
        g.draw(c);

        const TPointF center{100, 100};
        const QList<Line> main = linesOfWidth(c.lines, 3);
        const QList<Line> dividers = linesOfWidth(c.lines, 1);
        QCOMPARE(main.size() + dividers.size(), c.lines.size());
        // Seven main marks 45 degrees apart, from 135 to 405; the last one wraps to 45.
        QCOMPARE(anglesOf(main, center), (QList<double>{135, 180, 225, 270, 315, 0, 45}));
        // Six divisions per gap put five divider lines in each of the six gaps: 30 in all.
        QCOMPARE(dividers.size(), 30);
        // The first divider lies 7.5 degrees past its main mark; none follow the last mark.
        QCOMPARE(anglesOf(dividers, center).mid(0, 5),
                 (QList<double>{142.5, 150, 157.5, 165, 172.5}));
        // The last divider sits at 405 - 7.5 = 397.5, which reads as 37.5 after wrapping.
        QCOMPARE(anglesOf(dividers, center).last(), 397.5 - 360);
        QCOMPARE(c.labels(), (QStringList{"0", "20", "40", "60", "80", "100", "120"}));
        // The outer radius is the start radius plus the mark length: 95 + 4 = 99.
        QCOMPARE(g.endRadiusGridMain, 99.0f);
        QCOMPARE(g.endRadiusGridDivider, 99.0f);
    }

    void geometryScalesWithArea()
    {
        TGridHelper g = labelled(400, 400);
        RecordingCanvas c;
        g.draw(c);

        const TPointF center{200, 200};
        QCOMPARE(g.circleSizePix(), 200.0f);
        for (const Line &l : c.lines) {
            // 95 and 99 percent of a 200-pixel circle are 190 and 198.
            QCOMPARE(qRound(radiusOf(l.from, center) * 1000), 190000);
            QCOMPARE(qRound(radiusOf(l.to, center) * 1000), 198000);
            QCOMPARE(l.stroke.color, 0xFFFFFFFFu);
            QCOMPARE(l.opacity, 1.0f);
        }
        // Widths are percent of the circle too: 3 and 1 percent of 200 give 6 and 2.
        QCOMPARE(linesOfWidth(c.lines, 6).size(), 7);
        QCOMPARE(linesOfWidth(c.lines, 2).size(), 30);
        for (const auto &t : c.texts) {
            QCOMPARE(t.font.size, 24.0f);
            QCOMPARE(t.font.family, QStringLiteral("Arial"));
            // The label's text box plus a margin of 5 on every side, centred on the label point.
            QCOMPARE(t.rect.width(), 0.5f * 24 * float(t.text.size()) + 10);
            QCOMPARE(t.rect.height(), 1.25f * 24 + 10);
            // Labels sit at 152, which is 76 percent of the circle, not the stored label radius of
            // 70.
            QCOMPARE(qRound(radiusOf(t.rect.center(), center) * 1000), 152000);
        }
    }

    void centerFollowsSizeAndOffsets()
    {
        TGridHelper g(200, 200);
        g.setSizeW(1600);
        g.setSizeH(1600);
        g.setOffsetCenterX(10);
        RecordingCanvas c;
        g.draw(c);
        QCOMPARE(g.circleSizePix(), 800.0f);
        // Set directly through setSizeW and setSizeH, the size is turned into a circle and centre
        // by draw, which adds the x offset: 800 + 10.
        QCOMPARE(g.pointCenter(), (TPointF{810, 800}));
    }

    void labelValues_data()
    {
        QTest::addColumn<float>("minimum");
        QTest::addColumn<float>("maximum");
        QTest::addColumn<int>("items");
        QTest::addColumn<QStringList>("labels");
        // A step of 2.5 gives 0, 2.5, 5, 7.5 and 10; halves round to even, so 2.5 shows as 2 and
        // 7.5 as 8.
        QTest::newRow("halves go to even")
            << 0.0f << 10.0f << 5 << QStringList{"0", "2", "5", "8", "10"};
        QTest::newRow("descending") << 10.0f << 0.0f << 5 << QStringList{"10", "8", "5", "2", "0"};
        QTest::newRow("negative half") << -5.0f << 0.0f << 3 << QStringList{"-5", "-2", "0"};
        // -0.4 rounds to a negative zero, which must still print as "0".
        QTest::newRow("no negative zero") << -0.4f << 0.4f << 2 << QStringList{"0", "0"};
        // 3e9 is beyond 32-bit int range, yet it prints in full.
        QTest::newRow("large") << 0.0f << 3e9f << 2 << QStringList{"0", "3000000000"};
        // With a single mark there is no step, so only the minimum shows.
        QTest::newRow("one mark shows the minimum") << 7.0f << 99.0f << 1 << QStringList{"7"};
    }

    void labelValues()
    {
        QFETCH(float, minimum);
        QFETCH(float, maximum);
        QFETCH(int, items);
        QFETCH(QStringList, labels);
        TGridHelper g = labelled();
        g.setLabelMinNumber(minimum);
        g.setLabelMaxNumber(maximum);
        g.setCounters(items, 6);
        RecordingCanvas c;
        g.draw(c);
        QCOMPARE(c.labels(), labels);
    }

    void hiddenLabels_data()
    {
        QTest::addColumn<bool>("useLabels");
        QTest::addColumn<bool>("hideFirst");
        QTest::addColumn<bool>("hideLast");
        QTest::addColumn<QStringList>("labels");
        const QStringList all{"0", "20", "40", "60", "80", "100", "120"};
        QTest::newRow("none hidden") << true << false << false << all;
        QTest::newRow("first") << true << true << false << all.mid(1);
        QTest::newRow("last") << true << false << true << all.mid(0, 6);
        QTest::newRow("both") << true << true << true << all.mid(1, 5);
        // With labels off, the hide flags have nothing to act on.
        QTest::newRow("labels off") << false << true << true << QStringList();
    }

    void hiddenLabels()
    {
        QFETCH(bool, useLabels);
        QFETCH(bool, hideFirst);
        QFETCH(bool, hideLast);
        QFETCH(QStringList, labels);
        TGridHelper g(200, 200);
        g.setUseLabels(useLabels);
        g.setHideFirstItem(hideFirst);
        g.setHideLastItem(hideLast);
        RecordingCanvas c;
        g.draw(c);
        QCOMPARE(c.labels(), labels);
        QCOMPARE(linesOfWidth(c.lines, 3).size(), 7); // marks are never hidden
    }

    void fullCircleHidesTheFirstOfTwoCoincidingLabels()
    {
        TGridHelper g = labelled();
        g.setAngles(270, 360);
        // A 360-degree sweep with 37 marks gives a 10-degree step, so the first and last marks
        // both land at 270 and their labels 0 and 360 would overlap.
        g.setCounters(37, 5);
        g.setLabelMaxNumber(360);
        g.setHideFirstItem(true);
        RecordingCanvas c;
        g.draw(c);
        const QList<Line> main = linesOfWidth(c.lines, 3);
        QCOMPARE(main.size(), 37);
        QCOMPARE(anglesOf({main.first()}, {100, 100}), QList<double>{270});
        QCOMPARE(anglesOf({main.last()}, {100, 100}), QList<double>{270});
        QCOMPARE(c.labels().size(), 36);
        QCOMPARE(c.labels().first(), QStringLiteral("10"));
        QCOMPARE(c.labels().last(), QStringLiteral("360"));
        // Five divisions give four lines in each of the 36 gaps.
        QCOMPARE(linesOfWidth(c.lines, 1).size(), 36 * 4);
    }

    void stepsAccumulateBySingleAdditions()
    {
        // A step that float cannot hold exactly shows whether angles are summed step by step.
        TGridHelper g(200, 200);
        g.setAngles(0.1f, 100);
        // A single division draws no dividers, so every recorded line is a main mark.
        g.setCounters(7, 1);
        RecordingCanvas c;
        g.draw(c);
        // 100 / 6 is not exact in float. The test adds it step by step and compares exactly, so
        // the check only passes if the renderer sums its angles the same way.
        const float step = 100.0f / 6;
        float angle = 0.1f;
        for (const Line &l : c.lines) {
            QCOMPARE(l.from, TGridHelper::getPointOnCircle(95, angle, {100, 100}));
            angle += step;
        }
    }

    void negativeSweepRunsAnticlockwise()
    {
        TGridHelper g(200, 200);
        g.setAngles(90, -180);
        g.setCounters(3, 1);
        RecordingCanvas c;
        g.draw(c);
        // A negative sweep goes 90, 0, then -90, which reads as 270.
        QCOMPARE(anglesOf(c.lines, {100, 100}), (QList<double>{90, 0, 270}));
    }

    void dividerCounts_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("dividers");
        QTest::addColumn<int>("mainMarks");
        QTest::addColumn<int>("dividerMarks");
        // A division count of 1 or less leaves no dividers between the marks.
        QTest::newRow("one divider draws none") << 7 << 1 << 7 << 0;
        QTest::newRow("zero dividers: main marks alone") << 7 << 0 << 7 << 0;
        QTest::newRow("negative dividers") << 7 << -4 << 7 << 0;
        // One main mark leaves no gap to divide.
        QTest::newRow("one main mark") << 1 << 6 << 1 << 0;
        // Two marks make one gap, and three divisions put two lines in it.
        QTest::newRow("two marks") << 2 << 3 << 2 << 2;
    }

    void dividerCounts()
    {
        QFETCH(int, items);
        QFETCH(int, dividers);
        QFETCH(int, mainMarks);
        QFETCH(int, dividerMarks);
        TGridHelper g = labelled();
        g.setCounters(items, dividers);
        RecordingCanvas c;
        g.draw(c);
        QVERIFY(allFinite(c));
        QCOMPARE(linesOfWidth(c.lines, 3).size(), mainMarks);
        QCOMPARE(linesOfWidth(c.lines, 1).size(), dividerMarks);
    }

    void oneMainMarkSitsAtTheStart()
    {
        TGridHelper g = labelled();
        g.setCounters(1, 0);
        // The sweep is ignored when there is a single mark; it sits at the start angle.
        g.setAngles(200, 90);
        RecordingCanvas c;
        g.draw(c);
        QCOMPARE(anglesOf(c.lines, {100, 100}), QList<double>{200});
        QCOMPARE(c.labels(), QStringList{"0"});
    }

    void noMainMarksDrawsNothing_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("dividers");
        QTest::newRow("zero, six dividers") << 0 << 6;
        QTest::newRow("zero, zero dividers") << 0 << 0;
        QTest::newRow("negative") << -3 << 6;
    }

    void noMainMarksDrawsNothing()
    {
        QFETCH(int, items);
        QFETCH(int, dividers);
        TGridHelper g = labelled();
        g.setCounters(items, dividers);
        RecordingCanvas c;
        g.draw(c);
        using Op = RecordingCanvas::Op;
        // Without main marks, only the scene bracket and the stroke kind are recorded.
        QCOMPARE(c.ops, (QList<Op>{Op::BeginScene, Op::StrokeKind, Op::EndScene}));
        // The begin and end calls balance.
        QCOMPARE(c.sceneDepth(), 0);
    }

    void zeroSizeCollapsesOntoTheCentre()
    {
        TGridHelper g = labelled(0, 0);
        RecordingCanvas c;
        g.draw(c);
        QVERIFY(allFinite(c));
        for (const Line &l : c.lines) {
            QCOMPARE(l.from, (TPointF{0, 0}));
            QCOMPARE(l.to, (TPointF{0, 0}));
            QCOMPARE(l.stroke.thickness, 0.0f);
        }
        for (const auto &t : c.texts)
            QCOMPARE(t.font.size, 1.0f);
    }

    void extremeValuesStayFinite()
    {
        TGridHelper g = labelled(1e6f, 1e6f);
        g.setGridRadius(-1e6f);
        g.setGridLength(1e7f);
        g.setWidthGridMain(-5);
        g.setLabelSize(1e5f);
        g.setAngles(-1e5f, 1e6f);
        g.setCounters(50, 50);
        RecordingCanvas c;
        g.draw(c);
        QVERIFY(allFinite(c));
        // The negative main width comes out as thickness 0 on all 50 main marks.
        QCOMPARE(linesOfWidth(c.lines, 0).size(), 50); // negative width: thickness 0
        // Together with the zero-size case, this pins the font size to the range 1 to 512.
        QCOMPARE(c.texts.first().font.size, 512.0f);
    }

    void callOrderPerMark()
    {
        TGridHelper g = labelled();
        // Two main marks with two divisions leave one divider between them: three lines and two
        // labels.
        g.setCounters(2, 2);
        RecordingCanvas c;
        g.draw(c);
        using Op = RecordingCanvas::Op;
        const QList<Op> mark{Op::StrokeColor, Op::StrokeThickness, Op::DrawLine};
        // Each label sets its font size, family and fill colour, measures the text's width and
        // height, then fills it.
        const QList<Op> label{Op::FontSize,  Op::FontFamily, Op::FillColor,
                              Op::TextWidth, Op::TextHeight, Op::FillText};
        QList<Op> expected{Op::BeginScene, Op::StrokeKind};
        // The stroke kind is set once, right after the scene begins.
        expected << mark << mark << label << mark << label << Op::EndScene;
        QCOMPARE(c.ops, expected);
    }

    void uprightLabelsAreCentredOnTheirPoint()
    {
        TGridHelper g = labelled();
        g.setDrawOpacity(0.5f);
        RecordingCanvas c;
        g.draw(c);
        for (const auto &t : c.texts) {
            // Upright labels use the identity matrix and the helper's opacity; no matrix is
            // multiplied in.
            QCOMPARE(t.matrix, TMatrix::identity());
            QCOMPARE(t.opacity, 0.5f);
            QCOMPARE(t.color, 0xFFFFFFFFu);
        }
        QVERIFY(!c.ops.contains(RecordingCanvas::Op::MultiplyMatrix));
    }

    void turnedLabelsFaceAwayFromTheCentre_data()
    {
        QTest::addColumn<float>("angle");
        QTest::addColumn<float>("m11");
        QTest::addColumn<float>("m12");
        // m11 and m12 are the cosine and sine of the angle plus 90: at 0 they give 0 and 1, and at
        // 90 they give -1 and 0.
        QTest::newRow("top: upright") << 270.0f << 1.0f << 0.0f;
        QTest::newRow("right: quarter turn clockwise") << 0.0f << 0.0f << 1.0f;
        QTest::newRow("bottom: upside down") << 90.0f << -1.0f << 0.0f;
        QTest::newRow("left: quarter turn anticlockwise") << 180.0f << 0.0f << -1.0f;
    }

    void turnedLabelsFaceAwayFromTheCentre()
    {
        QFETCH(float, angle);
        QFETCH(float, m11);
        QFETCH(float, m12);
        TGridHelper g = labelled();
        g.setAutoRotateLabels(true);
        g.setDrawOpacity(0.5f);
        g.setCounters(1, 0);
        g.setAngles(angle, 0);
        RecordingCanvas c;
        g.draw(c);
        QCOMPARE(c.texts.size(), 1);
        const auto &t = c.texts.first();
        QVERIFY(qAbs(t.matrix.m11 - m11) < 1e-6f && qAbs(t.matrix.m12 - m12) < 1e-6f);
        // The text box is centred on the origin, which the matrix moves to the label point.
        QCOMPARE(t.rect.center(), (TPointF{0, 0}));
        // The label point lies at 76 percent of the circle, the same radius as in
        // geometryScalesWithArea.
        const TPointF point = g.getPointOnCircle2(76, angle, {100, 100});
        QCOMPARE(t.matrix.map({0, 0}), point);
        QCOMPARE(t.opacity, 1.0f);
        QCOMPARE(c.matrix(), TMatrix::identity()); // restored afterwards
        // A single SetMatrix call per label.
        QCOMPARE(c.ops.count(RecordingCanvas::Op::SetMatrix), 1);
    }

    void drawingTwiceDrawsTwice()
    {
        TGridHelper g = labelled();
        RecordingCanvas c;
        g.draw(c);
        g.draw(c);
        // draw does not clear the canvas, so each draw adds its 37 lines and 7 labels.
        QCOMPARE(c.lines.size(), 2 * 37);
        QCOMPARE(c.texts.size(), 14);
    }
};

// No application object; the renderer draws only to a recording canvas.
QTEST_APPLESS_MAIN(TestGridRenderer)
#include "tst_gridRenderer.moc"
