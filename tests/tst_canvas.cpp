/*
 * Checks the setters of RecordingCanvas against out-of-range input, and also its scene nesting and
 * the order of its matrix product, each on a fresh canvas. The data tables pair a given value with
 * the one the canvas must store. A thickness stays at zero or above, and NaN or a negative value
 * becomes 0. A font size is held between 1 and 512, so NaN and zero go to 1, and infinity goes to
 * 512.
 */
#include "recordingCanvas.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    void thicknessNeverNegative_data()
    {
        QTest::addColumn<float>("given");
        QTest::addColumn<float>("stored");
        QTest::newRow("positive") << 2.5f << 2.5f;
        QTest::newRow("zero") << 0.0f << 0.0f;
        QTest::newRow("negative") << -3.0f << 0.0f;
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
    }

    void thicknessNeverNegative()
    {
        QFETCH(float, given);
        QFETCH(float, stored);
        RecordingCanvas c;
        c.setStrokeThickness(given);
        QCOMPARE(c.stroke().thickness, stored);
    }

    void fontSizeKeptInRange_data()
    {
        QTest::addColumn<float>("given");
        QTest::addColumn<float>("stored");
        QTest::newRow("inside") << 24.0f << 24.0f;
        QTest::newRow("zero") << 0.0f << 1.0f;
        QTest::newRow("negative") << -5.0f << 1.0f;
        QTest::newRow("huge") << 614.4f << 512.0f;
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 512.0f;
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << 1.0f;
    }

    void fontSizeKeptInRange()
    {
        QFETCH(float, given);
        QFETCH(float, stored);
        RecordingCanvas c;
        c.setFontSize(given);
        QCOMPARE(c.font().size, stored);
    }

    void scenesNest()
    {
        RecordingCanvas c;
        c.beginScene();
        c.beginScene();
        QCOMPARE(c.sceneDepth(), 2);
        c.endScene();
        QCOMPARE(c.sceneDepth(), 1);
        c.endScene();
        c.endScene(); // an unmatched end is harmless
        QCOMPARE(c.sceneDepth(), 0);
    }

    void multiplyMatrixActsFirst()
    {
        RecordingCanvas c;
        TMatrix shift;
        // The shift is set first and the rotation multiplied in after it, yet the point must land
        // at x 10. That shows multiplyMatrix puts the new matrix before the one already set.
        shift.m31 = 10;
        c.setMatrix(shift);
        // A quarter turn applied before the shift: (1, 0) -> (0, 1) -> (10, 1).
        c.multiplyMatrix(TMatrix::createRotation(float(M_PI / 2)));
        const TPointF p = c.matrix().map({1, 0});
        // The check allows a tolerance of 1e-5 because float(M_PI / 2) is not exactly a quarter
        // turn, so the rotation leaves a tiny remainder in each coordinate.
        QVERIFY(qAbs(p.X - 10) < 1e-5f && qAbs(p.Y - 1) < 1e-5f);
    }
};

// No QApplication is made here, since none of these checks creates a widget.
QTEST_APPLESS_MAIN(TestCanvas)
#include "tst_canvas.moc"
