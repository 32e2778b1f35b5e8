// The plate a meter's scale is printed on: its shapes, where the dial stands on it, what it
// keeps off its edge and holes; and finding an old scale on a scan of its plate.

#include "dialOutput.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "recordingCanvas.h"
#include "scanFit.h"
#include "scannedPlate.h"

#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

class TestPlate : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QRectF>("bounds");
        QTest::newRow("rectangle") << int(PlateShape::Rectangle) << QRectF(0, 0, 65, 55);
        QTest::newRow("rounded") << int(PlateShape::Rounded) << QRectF(0, 0, 65, 55);
        QTest::newRow("circle") << int(PlateShape::Circle) << QRectF(0, 0, 65, 65);
        // An arched top about a pivot 8 mm below the middle of the bottom edge: the arc through
        // the top edge's middle is the highest point.
        QTest::newRow("arched top") << int(PlateShape::ArchedTop) << QRectF(0, 0, 65, 55);
    }

    void shapes()
    {
        QFETCH(int, shape);
        QFETCH(QRectF, bounds);
        DialPlate plate;
        plate.shape = PlateShape(shape);
        plate.width = 65;
        plate.height = shape == int(PlateShape::Circle) ? 65 : 55;
        plate.corner = 4;
        plate.pivot = {32.5, -8};
        const QRectF b = plate.bounds();
        QVERIFY(std::abs(b.left() - bounds.left()) < 1e-6
                && std::abs(b.top() - bounds.top()) < 1e-6);
        QVERIFY(std::abs(b.width() - bounds.width()) < 1e-3);
        QVERIFY(std::abs(b.height() - bounds.height()) < 0.005);
        // Inside near the middle, outside beyond each edge and in a rounded corner.
        QVERIFY(plate.contains({32.5, 20}));
        QVERIFY(!plate.contains({-0.5, 20}) && !plate.contains({32.5, bounds.height() + 0.5}));
        if (shape == int(PlateShape::Rounded))
            QVERIFY(!plate.contains({0.3, 0.3}));
        if (shape == int(PlateShape::ArchedTop)) {
            // The top corners lie on the arc about the pivot, below the middle.
            const QList<QPointF> edge = plate.edge();
            const double r = std::hypot(0.0, 55 + 8.0);
            for (const QPointF &p : edge)
                if (p.y() > 1)
                    QVERIFY(std::abs(std::hypot(p.x() - 32.5, p.y() + 8) - r) < 0.01);
        }
    }

    void pageHoldsBleedAndCropMarks()
    {
        DialPlate plate;
        plate.width = 65;
        plate.height = 55;
        plate.bleed = 2;
        QCOMPARE(plate.page(), QRectF(-2, -2, 69, 59));
        plate.cropMarks = true;
        const double margin = CropMarkGap + CropMarkLength;
        QCOMPARE(plate.page(), QRectF(-margin, -margin, 65 + 2 * margin, 55 + 2 * margin));
        // The page fitted into an area twice as large, y downward.
        plate.cropMarks = false;
        plate.bleed = 0;
        const PlateLayout layout = PlateLayout::of(plate, 130, 200);
        QCOMPARE(layout.scale, 2.0);
        QCOMPARE(layout.map({0, 55}), (TPointF{0, 45}));
        QCOMPARE(layout.map({65, 0}), (TPointF{130, 155}));
    }

    // On a plate the dial stands at the pivot at its true size, nothing is drawn beyond the
    // edge or in a hole, and the holes and the plate's cut line are red hairlines.
    void dialStandsAtThePivot()
    {
        const DialDesign &d = panelMeter();
        TDialScene scene = dialScene(d);
        const double mm = 10; // units per mm: 650 x 550 units for the plate
        scene.updateSize(650, 550);
        RecordingCanvas c;
        scene.draw(c);
        const TPointF pivot{325, 550 + 80};
        const double outer = (0.80 + 0.08) * 45 * mm; // grid radius and length of a 90 mm dial
        QCOMPARE(scene.ring(0).pointCenter(), pivot);
        QCOMPARE(scene.ring(0).circleSizePix(), 450.0f);
        int main = 0;
        for (const RecordingCanvas::Line &l : c.lines) {
            const double r = std::hypot(l.to.X - pivot.X, l.to.Y - pivot.Y);
            if (std::abs(r - outer) < 0.01)
                ++main;
        }
        QCOMPARE(main, 11);
        QCOMPARE(c.clips.size(), 3);       // the plate's fill, the dial on it, lifted
        QCOMPARE(c.clips.at(1).size(), 3); // the edge and two holes
        QVERIFY(c.clips.last().isEmpty());
        // The edge, and the two holes as circles, cut.
        QCOMPARE(c.polylines.size(), 1);
        QCOMPARE(c.polylines.first().stroke.color, 0xFFFF0000u);
        QCOMPARE(c.polylines.first().stroke.thickness, 0.1f); // 0.01 mm
        QList<RecordingCanvas::Arc> holes;
        for (const RecordingCanvas::Arc &a : c.arcs)
            if (a.color == 0xFFFF0000u)
                holes << a;
        QCOMPARE(holes.size(), 2);
        QCOMPARE(holes.first().thickness, 0.1f);
        QCOMPARE(holes.first().a1 - holes.first().a0, 360.0f);
        QVERIFY(std::abs(holes.first().centre.X - (325 - 270)) < 0.01);
        QVERIFY(std::abs(holes.first().centre.Y - (630 - 100)) < 0.01);
        QVERIFY(std::abs(holes.first().r1 - 15) < 0.01);
        QCOMPARE(scene.plateWarning(), QString());
    }

    void marksBeyondThePlateAreSaid()
    {
        DialDesign d = panelMeter();
        d.rings.front().gridRadius = 100;
        QCOMPARE(dialScene(d).plateWarning(),
                 QStringLiteral("marks beyond the plate's edge are cut off there"));
    }

    void circleThroughThreePoints()
    {
        const std::optional<ScanCircle> c = circleThrough({0, 10}, {10, 0}, {0, -10});
        QVERIFY(c);
        QVERIFY(std::abs(c->centre.x()) < 1e-9 && std::abs(c->centre.y()) < 1e-9);
        QCOMPARE(c->radius, 10.0);
        QVERIFY(!circleThrough({0, 0}, {1, 1}, {2, 2}));
        QCOMPARE(angleFrom({0, 0}, {0, -1}), 270.0);
    }

    // Clicked a few pixels off the line and off the marks, the old scale's circle and its
    // first and last main marks are found on a 300 dpi scan to within 0.1 % and 0.05 degrees.
    void fitsTheScaleOfAScan()
    {
        PlateLayout layout;
        const QImage scan = scannedPlate(panelMeter(), 300, &layout);
        const TPointF p = layout.map({32.5, -8});
        const QPointF pivot(p.X, p.Y);
        const double radius = 0.8 * 45 * layout.scale;
        const double markMiddle = (0.8 + 0.04) * 45 * layout.scale;
        const QList<QPointF> arc{pointAt(pivot, radius + 2, 232), pointAt(pivot, radius - 2, 268),
                                 pointAt(pivot, radius + 1.5, 307)};
        const std::optional<ScaleOnScan> fit = fitScale(
            scan, arc, pointAt(pivot, markMiddle, 225.3), pointAt(pivot, markMiddle - 3, 314.8));
        QVERIFY(fit);
        QVERIFY2(
            std::hypot(fit->circle.centre.x() - pivot.x(), fit->circle.centre.y() - pivot.y())
                < radius * 0.001,
            qPrintable(
                QStringLiteral("%1 %2").arg(fit->circle.centre.x()).arg(fit->circle.centre.y())));
        QVERIFY2(std::abs(fit->circle.radius - radius) < radius * 0.001,
                 qPrintable(QString::number(fit->circle.radius)));
        QVERIFY2(std::abs(fit->start - 225) < 0.05, qPrintable(QString::number(fit->start)));
        QVERIFY2(std::abs(fit->sweep - 90) < 0.05, qPrintable(QString::number(fit->sweep)));
        // Clicked the other way round, the scale runs anticlockwise.
        const std::optional<ScaleOnScan> back = fitScale(scan, {arc.at(2), arc.at(1), arc.at(0)},
                                                         pointAt(pivot, markMiddle, 315),
                                                         pointAt(pivot, markMiddle, 225));
        QVERIFY(back);
        QVERIFY(std::abs(back->start - 315) < 0.05);
        QVERIFY(std::abs(back->sweep + 90) < 0.05);
    }

    void noArcNoFit()
    {
        QImage blank(400, 400, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(!fitScale(blank, {{100, 200}, {200, 100}, {300, 200}}, {100, 200}, {300, 200}));
        QVERIFY(!fitScale(blank, {{100, 100}, {200, 200}, {300, 300}}, {100, 100}, {300, 300}));
    }
};

QTEST_MAIN(TestPlate)
#include "tst_plate.moc"
