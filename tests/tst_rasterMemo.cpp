/*
 * Checks that a dial drawn through TDialFrame and its TRasterMemo matches, pixel for pixel, the
 * same dial painted directly onto an opaque image. It also checks that repeated frames take small
 * drawings from the memo and that an edit draws only what it changed. The memo tests call paint()
 * on a bare TRasterMemo between beginFrame() and endFrame(). They show that a drawing is noted in
 * one frame, kept in the next and reused in the third. They also show that it is drawn again when
 * the pixels under its area change, and forgotten after frames that do not paint it.
 */
#include "dialDesign.h"
#include "dialFrame.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "rasterMemo.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <functional>

namespace {

// Both paths fill with this one colour, so any difference in the compared images comes from the
// dial itself.
const QColor Background(0xF0, 0xF0, 0xF0);

// The dial drawn straight onto an opaque image, as a window is painted without a memo.
QImage straight(const DialDesign &design, const QSize &size, qreal pixelRatio)
{
    // The size is rounded up so a fractional ratio still covers the whole logical size: 401 × 1.25
    // = 501.25 gives 502 pixels, and 333 × 1.25 = 416.25 gives 417.
    QImage image(int(std::ceil(size.width() * pixelRatio)),
                 int(std::ceil(size.height() * pixelRatio)), QImage::Format_RGB32);
    // With the ratio set, the painter works in logical units, so paintDial gets the unscaled size.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Background);
    QPainter painter(&image);
    paintDial(dialScene(design), painter, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
    return image;
}

// Same scene and background as straight(), so each frame can be compared with that image directly.
QImage framed(TDialFrame &frame, const DialDesign &design, const QSize &size, qreal pixelRatio)
{
    return frame.render(dialScene(design), size, pixelRatio, Background);
}

// Paints one 32-bit pixel of `image`.
void setPixel(QImage &image, int x, int y, QRgb colour)
{
    // Writes the raw 32-bit value into the scan line, skipping QPainter. It relies on the 32-bit
    // formats used here and on coordinates inside the image.
    reinterpret_cast<QRgb *>(image.scanLine(y))[x] = colour;
}

} // namespace

class TestRasterMemo : public QObject
{
    Q_OBJECT

private slots:
    // A window's frames are the straight drawing, pixel for pixel, first drawn, then kept,
    // then taken from the memo.
    void framesAreTheStraightDrawing_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("pixelRatio");
        // Each preset is tried at a wide size and a tall one, with the preset's caption naming the
        // rows.
        for (int i = 0; i < DialPresetCount; ++i) {
            const QByteArray name = dialPresets()[std::size_t(i)].caption;
            QTest::newRow(name + " 900x550") << i << QSize(900, 550) << qreal(1);
            QTest::newRow(name + " 333x777") << i << QSize(333, 777) << qreal(1);
        }
        // Rows with pixel ratios 2 and 1.25 check the memo at sizes that do not divide evenly.
        QTest::newRow("Default at twice the pixels") << 0 << QSize(400, 300) << qreal(2);
        QTest::newRow("Grid 360 at 1.25") << 8 << QSize(401, 333) << qreal(1.25);
    }
    void framesAreTheStraightDrawing()
    {
        QFETCH(int, preset);
        QFETCH(QSize, size);
        QFETCH(qreal, pixelRatio);
        const DialDesign design = dialPresets()[std::size_t(preset)].design;
        const QImage expected = straight(design, size, pixelRatio);
        TDialFrame frame;
        // Three passes take the memo through noting, keeping and reusing; each pass must still
        // equal the straight drawing.
        for (int pass = 1; pass <= 3; ++pass)
            QCOMPARE(framed(frame, design, size, pixelRatio), expected);
        // By the third frame every small drawing came from the memo.
        QVERIFY(frame.memo().counts().reused > 0);
        // The counts describe the latest frame, so zero drawn means nothing was drawn afresh on
        // the third pass.
        QCOMPARE(frame.memo().counts().drawn, 0);
    }

    // Labels whose glyphs reach past the usual box: marks above and below, a wide ligature,
    // a glyph from another font.
    void unusualLabelsAreTheStraightDrawing_data()
    {
        QTest::addColumn<QString>("texts");
        QTest::addColumn<QString>("font");
        QTest::newRow("stacked marks") << QStringLiteral("A\u030A\u0308,g\u0327\u0328,W\u0303")
                                       << QStringLiteral("DejaVu Sans");
        QTest::newRow("wide ligature")
            << QStringLiteral("\uFDFA,\uFDFD") << QStringLiteral("DejaVu Sans");
        QTest::newRow("another font's glyphs")
            << QStringLiteral("\U0001D11E,\u2603,\u263A") << QStringLiteral("Liberation Serif");
        QTest::newRow("missing font") << QStringLiteral("Ij,Wq") << QStringLiteral("No Such Font");
    }
    void unusualLabelsAreTheStraightDrawing()
    {
        QFETCH(QString, texts);
        QFETCH(QString, font);
        DialDesign design = defaultDialPreset().design;
        // Switches to the text label style so labelTexts, a comma-separated list, supplies the
        // labels.
        design.labelStyle = dialParameter("cbLabelStyle").choiceIndex(QStringLiteral("texts"));
        design.labelTexts = texts;
        design.fontName = font;
        design.labelsSize = 14;
        const QSize size(500, 420);
        const QImage expected = straight(design, size, 1);
        TDialFrame frame;
        for (int pass = 1; pass <= 3; ++pass)
            QCOMPARE(framed(frame, design, size, 1), expected);
        QVERIFY(frame.memo().counts().reused > 0);
    }

    // After an edit only what it touched is drawn again, and the frame is still the
    // straight drawing of the new design.
    void editsRedrawWhatChanged_data()
    {
        using Edit = std::function<void(DialDesign &)>;
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("keepsSome");
        QTest::newRow("label size") << Edit([](DialDesign &d) { d.labelsSize += 1; }) << true;
        QTest::newRow("label colour")
            << Edit([](DialDesign &d) { d.labelColor = 0xFF0000C0u; }) << true;
        QTest::newRow("grid length") << Edit([](DialDesign &d) { d.gridLength += 1; }) << true;
        QTest::newRow("every mark turned")
            << Edit([](DialDesign &d) { d.angleStart += 0.5; }) << false;
        QTest::newRow("face under everything")
            << Edit([](DialDesign &d) { d.faceColor = 0xFF202040u; }) << false;
    }
    void editsRedrawWhatChanged()
    {
        using Edit = std::function<void(DialDesign &)>;
        QFETCH(Edit, edit);
        QFETCH(bool, keepsSome);
        const QSize size(600, 500);
        DialDesign design = defaultDialPreset().design;
        design.dividersCount = 10;
        TDialFrame frame;
        // Three frames before the edit leave the memo holding its drawings, so the edited frame
        // shows what is kept and what is redrawn.
        for (int pass = 0; pass < 3; ++pass)
            framed(frame, design, size, 1);
        edit(design);
        const QImage after = framed(frame, design, size, 1);
        QCOMPARE(after, straight(design, size, 1));
        // Turning every mark or recolouring the face leaves nothing reusable; a face change alters
        // the pixels under every drawing, as drawsAgainOverOtherPixels shows.
        QCOMPARE(frame.memo().counts().reused > 0, keepsSome);
        QVERIFY(frame.memo().counts().drawn > 0);
    }

    // The memo itself: what it keeps, what it declines and what it forgets.
    void keepsOnlyWhatStaysInsideItsArea_data()
    {
        QTest::addColumn<QPoint>("drawnAt");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("reused");
        const QRect area(10, 10, 10, 10);
        QTest::newRow("inside") << QPoint(15, 15) << area << true;
        // Although (10, 15) lies inside the rectangle, a drawing on the area's border is expected
        // to be drawn every frame rather than kept.
        QTest::newRow("on the edge") << QPoint(10, 15) << area << false;
        // An area that meets the image's own edge is still kept.
        QTest::newRow("on the image's own edge") << QPoint(0, 5) << QRect(0, 0, 10, 10) << true;
        // An area this large is declined, so the dot is drawn in all three frames.
        QTest::newRow("too large") << QPoint(150, 150) << QRect(0, 0, 200, 200) << false;
    }
    void keepsOnlyWhatStaysInsideItsArea()
    {
        QFETCH(QPoint, drawnAt);
        QFETCH(QRect, area);
        QFETCH(bool, reused);
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        TRasterMemo memo;
        int draws = 0;
        // The image is refilled each frame, so the dot checked below must come from the draw call
        // or from the memo.
        for (int frame = 0; frame < 3; ++frame) {
            image.fill(Qt::white);
            memo.beginFrame();
            memo.paint(
                image, "dot", [&] { return area; },
                [&] {
                    ++draws;
                    setPixel(image, drawnAt.x(), drawnAt.y(), 0xFF000000u);
                });
            memo.endFrame();
            QCOMPARE(image.pixel(drawnAt), 0xFF000000u);
        }
        // Noted, then kept, then reused; or drawn every time.
        QCOMPARE(draws, reused ? 2 : 3);
    }

    void drawsAgainOverOtherPixels()
    {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        TRasterMemo memo;
        int draws = 0;
        auto frame = [&](QRgb under) {
            image.fill(Qt::white);
            // This pixel lies inside the dot's area but not under the dot, so it stands for what
            // was beneath when the drawing was kept.
            setPixel(image, 12, 12, under);
            memo.beginFrame();
            memo.paint(
                image, "dot", [] { return QRect(5, 5, 20, 20); },
                [&] {
                    ++draws;
                    setPixel(image, 15, 15, 0xFF000000u);
                });
            memo.endFrame();
        };
        frame(0xFFFF0000u);
        frame(0xFFFF0000u);
        frame(0xFFFF0000u);
        // The first three frames, with the same pixels beneath, draw twice and reuse once.
        QCOMPARE(draws, 2);
        // Changing the pixel beneath forces a fresh draw even though the dot itself is unchanged.
        frame(0xFF00FF00u);
        QCOMPARE(draws, 3);
        // What was beneath is kept as it now is, not as it was when the dot was kept.
        QCOMPARE(image.pixel(12, 12), 0xFF00FF00u);
    }

    void forgetsWhatIsNoLongerDrawn()
    {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        TRasterMemo memo;
        // Two frames painting the dot leave it kept, so the memo holds bytes.
        for (int frame = 0; frame < 2; ++frame) {
            memo.beginFrame();
            memo.paint(
                image, "dot", [] { return QRect(5, 5, 10, 10); }, [] {});
            memo.endFrame();
        }
        QVERIFY(memo.heldBytes() > 0);
        // Two frames that never paint the dot make the memo release everything it held.
        for (int frame = 0; frame < 2; ++frame) {
            memo.beginFrame();
            memo.endFrame();
        }
        QCOMPARE(memo.heldBytes(), std::size_t(0));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(TestRasterMemo)
#include "tst_rasterMemo.moc"
