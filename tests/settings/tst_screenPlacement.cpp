/*
 * Data-driven test of placeOnScreens, which takes a saved window frame and the available screen
 * rectangles and returns a frame moved, and shrunk where needed, to lie on a screen. A frame
 * already on screen, even across two screens, comes back unchanged. A frame that hangs off an edge
 * is pushed back inside the screen it covers most, or the nearest one if it covers none. A frame
 * larger than the screen is clipped to it. With no screens known, the frame is returned as it is.
 */
#include "screenPlacement.h"

#include <QtTest>

class TestScreenPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placeOnScreens_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("placed");
        const QRect fullHd(0, 0, 1920, 1080);
        const QList<QRect> one{fullHd};
        // The second screen sits right of the first, top-aligned, and is only 1024 high.
        const QList<QRect> two{fullHd, QRect(1920, 0, 1280, 1024)};
        QTest::newRow("on screen stays")
            << one << QRect(100, 100, 600, 400) << QRect(100, 100, 600, 400);
        // The right edge 2400 passes 1920, so x = 1920 - 600 = 1320; the bottom edge 1300 passes
        // 1080, so y = 1080 - 400 = 680.
        QTest::newRow("partly off screen comes in")
            << one << QRect(1800, 900, 600, 400) << QRect(1320, 680, 600, 400);
        // Stored at scale 1, restored at QT_SCALE_FACTOR=2: the screen has half the room.
        QTest::newRow("twice the scale factor")
            << QList<QRect>{QRect(0, 0, 960, 540)} << QRect(600, 300, 942, 559)
            << QRect(18, 0, 942, 540);
        QTest::newRow("across two screens stays")
            << two << QRect(1700, 100, 600, 400) << QRect(1700, 100, 600, 400);
        // The overlap is 120 x 180 on the first screen and 480 x 124 on the second, so the frame
        // goes to the second screen: x moves to its left edge 1920, and y = 1024 - 400 = 624.
        QTest::newRow("over the edge of two screens goes onto the one it covers most")
            << two << QRect(1800, 900, 600, 400) << QRect(1920, 624, 600, 400);
        QTest::newRow("right monitor gone")
            << one << QRect(2500, 100, 600, 400) << QRect(1320, 100, 600, 400);
        QTest::newRow("left monitor gone")
            << one << QRect(-1500, 100, 600, 400) << QRect(0, 100, 600, 400);
        QTest::newRow("above every screen")
            << one << QRect(100, -900, 600, 400) << QRect(100, 0, 600, 400);
        QTest::newRow("larger than the screen")
            << one << QRect(3000, 0, 2500, 1200) << QRect(0, 0, 1920, 1080);
        QTest::newRow("larger than the screen it lies on")
            << one << QRect(-100, -50, 2500, 1200) << QRect(0, 0, 1920, 1080);
        // The frame touches neither screen; the second is nearer, so x = 3200 - 400 = 2800.
        QTest::newRow("nearest of two screens")
            << two << QRect(3500, 200, 400, 300) << QRect(2800, 200, 400, 300);
        QTest::newRow("second screen stays")
            << two << QRect(2000, 200, 400, 300) << QRect(2000, 200, 400, 300);
        QTest::newRow("no screens known")
            << QList<QRect>() << QRect(5000, 0, 10, 10) << QRect(5000, 0, 10, 10);
    }

    void placeOnScreens()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, frame);
        QFETCH(QRect, placed);
        QCOMPARE(::placeOnScreens(frame, screens), placed);
    }
};

QTEST_GUILESS_MAIN(TestScreenPlacement)
#include "tst_screenPlacement.moc"
