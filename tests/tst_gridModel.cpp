/*
 * Checks TGridHelper's stored state without drawing anything: the defaults for a 200 × 200 area,
 * how updateSize derives the circle size and centre, how the radius setters affect one another,
 * the percent conversions and the mapping of angles to points. The circle size is half the smaller
 * side, and radii and widths are given as percent of it. Angles are in degrees from 3 o'clock,
 * running clockwise on screen because y grows downward.
 */
#include "gridDrawHelper.h"

#include <QtTest>

// Lets TPointF serve as a QTest data column.
Q_DECLARE_METATYPE(TPointF)

class TestGridModel : public QObject
{
    Q_OBJECT

private slots:
    void construction()
    {
        const TGridHelper g(200, 200);
        QCOMPARE(g.sizeW(), 200.0f);
        QCOMPARE(g.sizeH(), 200.0f);
        // Half of the smaller side, 200.
        QCOMPARE(g.circleSizePix(), 100.0f);
        QCOMPARE(g.pointCenter(), (TPointF{100, 100}));
        // A start of 135 and a length of 270 put the sweep's end at 405, which is 45 degrees.
        QCOMPARE(g.angleLength(), 270.0f);
        QCOMPARE(g.angleStart(), 135.0f);
        QCOMPARE(g.gridItems(), 7);
        QCOMPARE(g.gridDividers(), 6);
        QCOMPARE(g.gridRadius(), 95.0f);
        QCOMPARE(g.startRadiusGridMain(), 95.0f);
        QCOMPARE(g.startRadiusGridDivider(), 95.0f);
        // Public fields that stay 0 until a draw fills them; after a default draw they read 99.
        QCOMPARE(g.endRadiusGridMain, 0.0f);
        QCOMPARE(g.endRadiusGridDivider, 0.0f);
        QCOMPARE(g.gridLength(), 4.0f);
        QCOMPARE(g.widthGridMain(), 3.0f);
        QCOMPARE(g.widthGridDividers(), 1.0f);
        QCOMPARE(g.labelRadius(), 70.0f);
        QCOMPARE(g.labelSize(), 12.0f);
        QCOMPARE(g.labelMinNumber(), 0.0f);
        QCOMPARE(g.labelMaxNumber(), 120.0f);
        QCOMPARE(g.labelsFontName(), QStringLiteral("Arial"));
        QCOMPARE(g.drawOpacity(), 1.0f);
        QCOMPARE(g.colorGridMain(), 0xFFFFFFFFu);
        QCOMPARE(g.colorGridDividers(), 0xFFFFFFFFu);
        QCOMPARE(g.colorLabels(), 0xFFFFFFFFu);
        QCOMPARE(g.borderColor(), 0u);
        QCOMPARE(g.offsetCenterX(), 0.0f);
        QVERIFY(!g.useLabels());
        QVERIFY(!g.AutoRotateLabels());
        QVERIFY(!g.HideFirstItem());
        QVERIFY(!g.HideLastItem());
        QVERIFY(!g.skipDrawFirstItem());
    }

    void updateSize_data()
    {
        QTest::addColumn<float>("w");
        QTest::addColumn<float>("h");
        QTest::addColumn<float>("circle");
        QTest::addColumn<TPointF>("center");
        // Half of the smaller side: min(400, 300) / 2 = 150. The centre is half of each side.
        QTest::newRow("landscape") << 400.0f << 300.0f << 150.0f << TPointF{200, 150};
        QTest::newRow("portrait") << 300.0f << 400.0f << 150.0f << TPointF{150, 200};
        // A zero area gives a zero circle, with its centre at the origin.
        QTest::newRow("empty") << 0.0f << 0.0f << 0.0f << TPointF{0, 0};
    }

    void updateSize()
    {
        QFETCH(float, w);
        QFETCH(float, h);
        QFETCH(float, circle);
        QFETCH(TPointF, center);
        TGridHelper g(200, 200);
        g.updateSize(w, h);
        QCOMPARE(g.sizeW(), w);
        QCOMPARE(g.sizeH(), h);
        QCOMPARE(g.circleSizePix(), circle);
        QCOMPARE(g.pointCenter(), center);
    }

    // updateSize leaves the offset out of pointCenter; the renderer tests show draw adding it.
    void offsetsApplyOnlyAtDraw()
    {
        TGridHelper g(200, 200);
        g.setOffsetCenterX(10);
        g.updateSize(400, 300);
        QCOMPARE(g.pointCenter(), (TPointF{200, 150}));
    }

    void gridRadiusMovesBothStartRadii()
    {
        TGridHelper g(200, 200);
        // setGridRadius moves both start radii and leaves the mark length at 4.
        g.setGridRadius(80);
        QCOMPARE(g.startRadiusGridMain(), 80.0f);
        QCOMPARE(g.startRadiusGridDivider(), 80.0f);
        QCOMPARE(g.gridLength(), 4.0f);
        // Setting the main start radius alone changes neither gridRadius nor the divider's start.
        g.setStartRadiusGridMain(50);
        QCOMPARE(g.gridRadius(), 80.0f);
        QCOMPARE(g.startRadiusGridDivider(), 80.0f);
    }

    void counters()
    {
        TGridHelper g(200, 200);
        g.setCounters(0, 0);
        QCOMPARE(g.gridItems(), 0);
        QCOMPARE(g.gridDividers(), 0);
        // Angles are stored as given, negative and beyond a full turn alike, with no clamping.
        g.setAngles(-30, -400);
        QCOMPARE(g.angleStart(), -30.0f);
        QCOMPARE(g.angleLength(), -400.0f);
    }

    void percentConversions()
    {
        TGridHelper g(200, 200);
        // 95 percent of the 100-pixel circle is 95.
        QCOMPARE(g.calcPercentToRadius(95), 95.0);
        g.updateSize(300, 400);
        // After resizing to 300 × 400 the circle is 150, so 3 percent is 4.5.
        QCOMPARE(g.calcSizePercentToPix(3), 4.5f);
        // getPointOnCircle2 takes its radius in percent: 50 percent of 150 is 75, placed at angle
        // 0 from the origin.
        QCOMPARE(g.getPointOnCircle2(50, 0, {0, 0}), (TPointF{75, 0}));
    }

    void pointOnCircle_data()
    {
        QTest::addColumn<float>("angle");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::newRow("0 is 3 o'clock") << 0.0f << 110.0f << 100.0f;
        // 90 is down because screen y grows downward.
        QTest::newRow("90 is down") << 90.0f << 100.0f << 110.0f;
        QTest::newRow("180 is left") << 180.0f << 90.0f << 100.0f;
        QTest::newRow("270 is up") << 270.0f << 100.0f << 90.0f;
        QTest::newRow("-90 is up") << -90.0f << 100.0f << 90.0f;
    }

    void pointOnCircle()
    {
        QFETCH(float, angle);
        QFETCH(float, x);
        QFETCH(float, y);
        // The static getPointOnCircle takes its radius in pixels, unlike getPointOnCircle2.
        const TPointF p = TGridHelper::getPointOnCircle(10, angle, {100, 100});
        QVERIFY2(qAbs(p.X - x) < 1e-4f && qAbs(p.Y - y) < 1e-4f,
                 qPrintable(QStringLiteral("(%1, %2)").arg(p.X).arg(p.Y)));
    }

    void anglesAreNotNormalised()
    {
        // 405 lands where 45 does through the trigonometry alone, with no normalising step.
        const TPointF a = TGridHelper::getPointOnCircle(10, 405, {100, 100});
        const TPointF b = TGridHelper::getPointOnCircle(10, 45, {100, 100});
        QVERIFY(qAbs(a.X - b.X) < 1e-4f && qAbs(a.Y - b.Y) < 1e-4f);
    }
};

// No application object; these tests need no GUI.
QTEST_APPLESS_MAIN(TestGridModel)
#include "tst_gridModel.moc"
