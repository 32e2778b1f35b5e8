#include "gridDrawHelper.h"
#include "imageCompare.h"
#include "painterCanvas.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

QImage transparentImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void drawDial(TGridHelper &g, QImage &image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    TPainterCanvas canvas(painter);
    g.draw(canvas);
}

int alphaAt(const QImage &image, double x, double y)
{
    return qAlpha(image.pixel(int(std::floor(x)), int(std::floor(y))));
}

} // namespace

class TestPainterCanvas : public QObject
{
    Q_OBJECT

private slots:
    void marksLandWhereTheyBelong()
    {
        // Four thick marks at 3, 6, 9 and 12 o'clock, from radius 180 to 196 of 400 x 400.
        TGridHelper g(400, 400);
        g.setAngles(0, 270);
        g.setCounters(4, 0);
        g.setGridRadius(90);
        g.setGridLength(8);
        g.setWidthGridMain(3); // 6 pixels
        QImage image = transparentImage(400);
        drawDial(g, image);

        for (int k = 0; k < 4; ++k) {
            const double a = k * M_PI / 2;
            auto at = [&](double r, double across) {
                return alphaAt(image, 200 + r * std::cos(a) - across * std::sin(a),
                               200 + r * std::sin(a) + across * std::cos(a));
            };
            QCOMPARE(at(188, 0), 255);   // inside the mark
            QCOMPARE(at(188, 2.5), 255); // still within its width
            QCOMPARE(at(188, 5), 0);     // beside it
            QCOMPARE(at(176, 0), 0);     // short of the grid radius
            QCOMPARE(at(198, 0), 0);     // flat caps: nothing past the outer radius
        }
        QCOMPARE(alphaAt(image, 200 + 188 * M_SQRT1_2, 200 + 188 * M_SQRT1_2), 0);
        QCOMPARE(alphaAt(image, 200, 200), 0);      // the background is never filled
        QCOMPARE(qRed(image.pixel(388, 200)), 255); // marks are white
    }

    void zeroWidthDrawsNothing()
    {
        TGridHelper g(200, 200);
        g.setWidthGridMain(0);
        g.setWidthGridDividers(0);
        QImage image = transparentImage(200);
        drawDial(g, image);
        QVERIFY(coveredBounds(image).isNull());
    }

    void uprightAndTurnedLabels()
    {
        // One label at 3 o'clock: upright it is wider than high, turned it reads downward.
        TGridHelper g(400, 400);
        g.setUseLabels(true);
        g.setCounters(1, 0);
        g.setAngles(0, 0);
        g.setLabelMinNumber(1000);
        g.setWidthGridMain(0);
        g.setLabelRadius(50);
        g.setLabelSize(15);
        g.setLabelsFontName(QStringLiteral("DejaVu Sans"));

        QImage upright = transparentImage(400);
        drawDial(g, upright);
        const QRect u = coveredBounds(upright);
        QVERIFY2(u.width() > 2 * u.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(u.width()).arg(u.height())));

        g.setAutoRotateLabels(true);
        QImage turned = transparentImage(400);
        drawDial(g, turned);
        const QRect t = coveredBounds(turned);
        QVERIFY(t.height() > 2 * t.width());

        // Both stay centred on the label point, 57.5% of 200 to the right of the centre.
        const QPointF point(200 + 115, 200);
        QVERIFY(qAbs(QRectF(u).center().x() - point.x()) < 3);
        QVERIFY(qAbs(QRectF(u).center().y() - point.y()) < 4);
        QVERIFY(qAbs(QRectF(t).center().x() - point.x()) < 4);
        QVERIFY(qAbs(QRectF(t).center().y() - point.y()) < 3);
    }

    void textMetricsFollowTheFontSize()
    {
        QImage image = transparentImage(64);
        QPainter painter(&image);
        TPainterCanvas canvas(painter);
        canvas.setFontFamily(QStringLiteral("DejaVu Sans"));
        canvas.setFontSize(20);
        const float small = canvas.textHeight(QStringLiteral("8"));
        canvas.setFontSize(40);
        const float large = canvas.textHeight(QStringLiteral("8"));
        QVERIFY(qAbs(large / small - 2) < 0.15);
        QVERIFY(canvas.textWidth(QStringLiteral("888")) > canvas.textWidth(QStringLiteral("8")));
    }

    void painterStateIsRestored()
    {
        QImage image = transparentImage(100);
        QPainter painter(&image);
        painter.translate(7, 3);
        painter.setOpacity(0.8);
        const QTransform before = painter.worldTransform();
        {
            TGridHelper g(100, 100);
            g.setUseLabels(true);
            g.setAutoRotateLabels(true);
            g.setDrawOpacity(0.5);
            TPainterCanvas canvas(painter);
            g.draw(canvas);
        }
        QCOMPARE(painter.worldTransform(), before);
        QCOMPARE(painter.opacity(), 0.8);
    }

    void hugeValuesDoNotHang_data()
    {
        QTest::addColumn<float>("gridRadius");
        QTest::addColumn<float>("gridLength");
        QTest::addColumn<bool>("covered"); // every pixel, or none
        // Marks from 2.56 to 5.12 million pixels out, labels some 2.5 million the other way.
        QTest::newRow("all beyond the picture") << 1e6f << 1e6f << false;
        // Marks a quarter of a million pixels thick from one side through the centre to the
        // other.
        QTest::newRow("marks across the picture") << -1e6f << 2e6f << true;
    }

    void hugeValuesDoNotHang()
    {
        QFETCH(float, gridRadius);
        QFETCH(float, gridLength);
        QFETCH(bool, covered);
        TGridHelper g(512, 512);
        g.setUseLabels(true);
        g.setCounters(50, 50);
        g.setGridRadius(gridRadius);
        g.setGridLength(gridLength);
        g.setWidthGridMain(1e5f);
        g.setLabelSize(1e4f);
        g.setLabelRadius(-1e6f);
        QImage image = transparentImage(512);
        drawDial(g, image);
        // Drawing returned, and the picture shows just what the geometry puts into it: a
        // coordinate that overflowed would leave stray pixels or drop the marks.
        QImage expected = transparentImage(512);
        if (covered)
            expected.fill(Qt::white);
        QCOMPARE(image, expected);
    }
};

QTEST_MAIN(TestPainterCanvas)
#include "tst_painterCanvas.moc"
