/*
 * Checks TextShapes, the store of text measurements kept between draws. Dials drawn with it
 * enabled must match dials measured afresh, its keys must tell fonts and device resolutions apart,
 * and fontsChanged must empty it. Dials are drawn through dialModel and TPainterCanvas into
 * transparent premultiplied images, so two draws can be compared pixel for pixel. cleanup switches
 * the store back on after each test, since keptMeasurementsDrawTheSame turns it off for one draw.
 */
#include "dialPresets.h"
#include "gridDrawHelper.h"
#include "labelFont.h"
#include "painterCanvas.h"
#include "textShapes.h"

#include <QPainter>
#include <QtTest>

// Lets DialDesign serve as a column in data-driven tests.
Q_DECLARE_METATYPE(DialDesign)

namespace {

// Fifty grid lines and fifty dividers with labels on the first ring give many labels, and so many
// text measurements.
DialDesign denseDesign()
{
    DialDesign d = defaultDialPreset().design;
    d.rings.front().gridCount = 50;
    d.rings.front().dividersCount = 50;
    d.rings.front().labels = true;
    return d;
}

QImage drawn(const DialDesign &design, const QSize &size)
{
    TGridHelper grid = dialModel(design);
    // The grid is sized to the image before drawing. The image is cleared to transparent, so only
    // drawn pixels can differ.
    grid.updateSize(float(size.width()), float(size.height()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    TPainterCanvas canvas(painter);
    grid.draw(canvas);
    return image;
}

} // namespace

class TestTextShapes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { TextShapes::setEnabled(true); }

    // Measurements kept between draws change nothing in the picture, at window and export
    // sizes alike.
    void keptMeasurementsDrawTheSame_data()
    {
        QTest::addColumn<DialDesign>("design");
        QTest::addColumn<QSize>("size");
        for (const DialPreset &preset : dialPresets()) {
            QTest::addRow("%s 640x480", preset.caption) << preset.design << QSize(640, 480);
            QTest::addRow("%s 1024", preset.caption) << preset.design << QSize(1024, 1024);
        }
        QTest::newRow("dense 900x550") << denseDesign() << QSize(900, 550);
    }
    void keptMeasurementsDrawTheSame()
    {
        QFETCH(DialDesign, design);
        QFETCH(QSize, size);
        TextShapes::setEnabled(false);
        const QImage measuredAfresh = drawn(design, size);
        TextShapes::setEnabled(true);
        // The first draw with the store on fills it; the second reads from it, and only that one
        // is compared.
        drawn(design, size); // fills the caches
        QVERIFY(drawn(design, size) == measuredAfresh);
    }

    // Fonts and devices of another resolution are kept apart.
    void keysTellFontsAndDevicesApart()
    {
        QImage screen(10, 10, QImage::Format_ARGB32_Premultiplied);
        QImage print = screen;
        print.setDotsPerMeterX(11811); // 300 dpi
        print.setDotsPerMeterY(11811);
        QFont a(QStringLiteral("DejaVu Sans"));
        a.setPointSizeF(12);
        QFont b = a;
        b.setPointSizeF(13);
        // Equal fonts give equal keys; 13 points instead of 12, or the 300 dpi image, each give
        // another key.
        QCOMPARE(TextShapes::keyOf(a, &screen), TextShapes::keyOf(QFont(a), &screen));
        QVERIFY(TextShapes::keyOf(a, &screen) != TextShapes::keyOf(b, &screen));
        QVERIFY(TextShapes::keyOf(a, &screen) != TextShapes::keyOf(a, &print));
        TextShapes &shapes = TextShapes::local();
        const QString key = TextShapes::keyOf(a, &print);
        // Values taken through the store equal fresh QFontMetricsF values for the same font and
        // device.
        QCOMPARE(shapes.advance(key, QStringLiteral("120"), a, &print),
                 QFontMetricsF(a, &print).horizontalAdvance(QStringLiteral("120")));
        QCOMPARE(shapes.face(key, a, &print).height, QFontMetricsF(a, &print).height());
    }

    // Once fonts change, a measurement kept under a key is taken afresh.
    void fontsChangedEmptiesTheCaches()
    {
        QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPointSizeF(10);
        QFont large = small;
        large.setPointSizeF(40);
        const QString key = QStringLiteral("one key for both");
        const QString text = QStringLiteral("120");
        const qreal kept = TextShapes::local().advance(key, text, small, &device);
        // Under one key the 40-point font still gets the 10-point font's kept advance, so the key
        // alone decides what is returned.
        QCOMPARE(TextShapes::local().advance(key, text, large, &device), kept);
        const unsigned epoch = fontEpoch();
        // fontsChanged raises fontEpoch by one, and the next call under the same key measures the
        // large font afresh.
        fontsChanged();
        QCOMPARE(fontEpoch(), epoch + 1);
        QCOMPARE(TextShapes::local().advance(key, text, large, &device),
                 QFontMetricsF(large, &device).horizontalAdvance(text));
    }
};

QTEST_MAIN(TestTextShapes)
#include "tst_textShapes.moc"
