/*
 * Tests how dial labels reach SVG, PDF and PNG output in each label mode: as text naming a font,
 * as filled outlines, or as single-stroke lines drawn with a pen. Helpers build either a preset's
 * scene or a dial holding one label, then either write a file through writeDialFile, writeDialSvg
 * or writeDialPdf, or paint straight onto a transparent image with paintDial. Files are read back
 * as bytes and searched for markup, or rasterised (SVG by renderSvg, PDF by rasterisePdf when a
 * rasteriser is found) and compared by inked bounds, coverage or pixels. Every written file goes
 * into one temporary directory owned by the test object.
 */
#include "dialImage.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "fileHelpers.h"
#include "gridDrawHelper.h"
#include "imageCompare.h"
#include "labelFont.h"
#include "singleStroke.h"
#include "svgImage.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Largest coverageDifference between two renderings that still counts as the same picture.
constexpr double SamePicture = 0.01;
// Side in pixels of the renders compared for sameness, and of the PNG and black-ink outputs.
constexpr int ComparePixels = 512;
constexpr double LabelSize = 20;   // percent of the dial's radius
constexpr double LabelRadius = 55; // the same
// Half the layout square: the dial's centre coordinate and its radius in layout units, used below
// to place the expected label point.
constexpr double Half = DialLayoutUnits / 2;

// Readable mode name, used for test row names and for the per-mode file names in
// outlineCoversTheText.
QString name(LabelMode mode)
{
    return labelModeName(mode);
}

TDialScene presetScene(const QString &caption)
{
    // The caption must name an existing preset, since the result of findDialPreset is dereferenced
    // as it is.
    return dialScene(findDialPreset(caption)->design);
}

// A dial of one label and no marks: what the label alone draws.
TGridHelper oneLabel(const QString &text, float angle, bool turned, LabelPlace place,
                     LabelTurn turn = LabelTurn::Tangent,
                     const QString &font = QStringLiteral("DejaVu Sans"))
{
    TGridHelper g(200, 200);
    g.setAngles(angle, 0);
    // One main item and no dividers, with zero mark widths below, so the only ink on the dial is
    // the one label.
    g.setCounters(1, 0);
    g.setWidthGridMain(0);
    g.setWidthGridDividers(0);
    g.setUseLabels(true);
    g.setLabelSize(float(LabelSize));
    g.setLabelRadius(float(LabelRadius));
    g.setLabelsFontName(font);
    // `turned` switches automatic rotation on; `turn` then chooses tangent or radial, as
    // strokePlacementHolds exercises.
    g.setAutoRotateLabels(turned);
    LabelFormat f;
    f.style = LabelStyle::Texts;
    // The label text is given explicitly rather than numbered, so each test controls the exact
    // glyphs drawn.
    f.texts = {text};
    f.place = place;
    f.turn = turn;
    g.setLabelFormat(f);
    return g;
}

// The dial drawn straight onto a picture of `pixels` a side, its labels as `surface` says.
QImage picture(const TDialScene &scene, int pixels, const SurfaceOptions &surface)
{
    // A transparent premultiplied image, so any pixel with alpha was drawn by the dial; inkBounds
    // and the alpha scan in strokePlacementHolds rely on that.
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The layout size is the square of DialLayoutUnits, so layout coordinates map onto the whole
    // image: at 2048 pixels, one layout unit is 2048 / DialLayoutUnits pixels.
    paintDial(scene, painter, QRectF(image.rect()), QSizeF(DialLayoutUnits, DialLayoutUnits),
              surface);
    return image;
}

QRectF inkBounds(const QImage &image)
{
    // Bounds of the covered pixels as a floating rectangle, ready for the centre and edge
    // comparisons.
    return QRectF(coveredBounds(image));
}

SurfaceOptions strokes(double diameterMm = DefaultDiameterMm)
{
    SurfaceOptions s;
    // Only labels and diameter are set; everything else keeps SurfaceOptions' defaults, which the
    // empty {} in strokesAreCentredLikeText also uses to draw ordinary text.
    s.labels = LabelMode::Stroke;
    s.diameterMm = diameterMm;
    return s;
}

// The font-family of every text element of an SVG.
QStringList textFamilies(const QByteArray &svg)
{
    // Collects in document order; a text element with no font-family attribute adds an empty
    // string, which then fails the family comparison.
    QStringList families;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            families << xml.attributes().value(QLatin1String("font-family")).toString();
    return families;
}

} // namespace

class TestLabelOutput : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Outlines and strokes need no font: no text element, no font named or embedded; and the
    // picture is the dial's.
    void outlinesAndStrokesNeedNoFont_data()
    {
        // Each row is a preset, a file suffix and a label mode passed through the data table as an
        // int.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("labels");
        for (const char *preset : {"Clock - Roman", "Compass rose"})
            for (const char *suffix : {"svg", "pdf"})
                for (LabelMode mode : {LabelMode::Outlines, LabelMode::Stroke})
                    QTest::addRow("%s, %s, %s", preset, suffix, qPrintable(name(mode)))
                        << QString::fromLatin1(preset) << QString::fromLatin1(suffix) << int(mode);
    }
    void outlinesAndStrokesNeedNoFont()
    {
        QFETCH(QString, preset);
        QFETCH(QString, suffix);
        QFETCH(int, labels);
        const TDialScene scene = presetScene(preset);
        const QString path = dir.filePath(QStringLiteral("labels.") + suffix);
        DialOutputOptions options;
        options.labels = LabelMode(labels);
        QString error;
        // error receives writeDialFile's message, so a failed write shows why.
        QVERIFY2(writeDialFile(scene, path, options, &error), qPrintable(error));
        const QByteArray bytes = readFileBytes(path);
        if (suffix == QLatin1String("svg")) {
            QVERIFY(!bytes.contains("<text"));
            // The search is for the bare substring, so a font-family attribute, a font size or any
            // embedded font all fail the row.
            QVERIFY(!bytes.contains("font"));
            // Some vector shape must be present: outline labels as path data, strokes as paths or
            // polylines.
            QVERIFY(bytes.contains("<path") || bytes.contains("<polyline"));
            QVERIFY(QSvgRenderer(path).isValid());
            // Only outlines are compared with the dial image; strokes are drawn as pen lines and
            // do not match the filled-text rendering, as picturesShowStrokes checks.
            if (LabelMode(labels) == LabelMode::Outlines) {
                const double difference = coverageDifference(renderSvg(path, ComparePixels),
                                                             renderDialImage(scene, ComparePixels));
                QVERIFY2(difference < SamePicture, qPrintable(QString::number(difference)));
            }
        } else {
            // With labels as shapes, the PDF holds no font dictionary, no base font name and no
            // embedded font stream.
            QVERIFY(!bytes.contains("/Type /Font"));
            QVERIFY(!bytes.contains("/BaseFont"));
            QVERIFY(!bytes.contains("/FontFile"));
        }
    }

    // Text names the family the labels are drawn in, the one the window and the PDF show:
    // the stand-in for a missing family, an installed one as it is.
    void textNamesTheFontDrawn_data()
    {
        QTest::addColumn<QString>("font");
        QTest::newRow("missing, serif") << "Times New Roman";
        QTest::newRow("missing, unknown") << "Zzq Nowhere Grotesk";
        QTest::newRow("installed") << "DejaVu Sans";
    }
    void textNamesTheFontDrawn()
    {
        QFETCH(QString, font);
        // resolveLabelFont reports whether the family is installed and, if not, the family
        // actually shown in its place.
        const LabelFont drawn = resolveLabelFont(font);
        // The two uninstalled rows only make sense where their family is missing, so they skip
        // otherwise; the third row never skips, and if its family is absent too, the substitute's
        // name is expected.
        if (font != QLatin1String("DejaVu Sans") && drawn.installed)
            QSKIP("the family is installed here");
        // For an uninstalled family the SVG must name drawn.shownFamily, not the name the design
        // asks for.
        const QString expected = drawn.installed ? font : drawn.shownFamily;
        TDialScene scene = presetScene(QStringLiteral("Clock - Roman"));
        scene.setLabelsFontName(font);
        const QString svgPath = dir.filePath(QStringLiteral("named.svg"));
        QVERIFY(writeDialSvg(scene, svgPath, 100, nullptr));
        const QStringList families = textFamilies(readFileBytes(svgPath));
        // The preset's output must hold 12 text elements, all naming the one expected family.
        QCOMPARE(families.size(), 12);
        QCOMPARE(QSet<QString>(families.begin(), families.end()), QSet<QString>{expected});
        // The PDF embeds that family.
        const QString pdfPath = dir.filePath(QStringLiteral("named.pdf"));
        QVERIFY(writeDialPdf(scene, pdfPath, 100, nullptr));
        // The family is searched in the raw PDF with its spaces removed, as Latin-1 bytes.
        QVERIFY2(readFileBytes(pdfPath).contains(QString(expected).remove(u' ').toLatin1()),
                 qPrintable(expected));
    }

    // An outlined label covers what its text covers, within half a percent of its size, in
    // both formats and however it is turned.
    void outlineCoversTheText_data()
    {
        // Three cases per format: upright numerals at 270°, a turned label at 30°, and a turned
        // label with a descender in a serif family that may be missing.
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("angle");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<QString>("font");
        for (const char *suffix : {"svg", "pdf"}) {
            QTest::addRow("%s, upright", suffix)
                << suffix << "XII" << 270.0f << false << "DejaVu Sans";
            QTest::addRow("%s, turned", suffix) << suffix << "47" << 30.0f << true << "DejaVu Sans";
            QTest::addRow("%s, serif stand-in", suffix)
                << suffix << "Wg" << 200.0f << true << "Times New Roman";
        }
    }
    void outlineCoversTheText()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, text);
        QFETCH(float, angle);
        QFETCH(bool, turned);
        QFETCH(QString, font);
        const bool pdf = suffix == QLatin1String("pdf");
        // PDF rows skip when no rasteriser is found; the SVG rows still run.
        if (pdf && pdfRasteriser().isEmpty())
            QSKIP("pdftocairo (poppler-utils) is not installed");
        const TDialScene scene = oneLabel(text, angle, turned, LabelPlace::Centred,
                                          LabelTurn::Tangent, font);
        // A large render keeps the half-percent tolerance above two pixels.
        constexpr int Pixels = 4096;
        constexpr double Mm = 100;
        // Writes the one-label scene in the given mode at 100 mm and returns the inked bounds of
        // its rendering, or an empty rectangle if the write fails, which the check on text0 then
        // catches.
        auto drawn = [&](LabelMode mode) {
            const QString path = dir.filePath(QStringLiteral("one-%1.%2").arg(name(mode), suffix));
            DialOutputOptions options;
            options.labels = mode;
            options.diameterMm = Mm;
            if (!writeDialFile(scene, path, options, nullptr))
                return QRectF();
            // Rasterising at Pixels / (Mm / 25.4) dots per inch puts 4096 pixels across the 100 mm
            // diameter, the same side as the SVG render, so both formats are measured on one
            // scale.
            return inkBounds(pdf ? middleSquare(rasterisePdf(path, Pixels / (Mm / 25.4)), Pixels)
                                 : renderSvg(path, Pixels));
        };
        const QRectF text0 = drawn(LabelMode::Text);
        const QRectF outline = drawn(LabelMode::Outlines);
        QVERIFY(!text0.isEmpty());
        // Half a percent of the label's size in pixels: 0.005 × 20 / 100 × 4096 / 2 = 2.048
        // pixels, since the label size is 20 % of the radius and the radius is half the image.
        const double tolerance = 0.005 * LabelSize / 100 * Pixels / 2;
        const auto box = [](const QRectF &r) {
            return QStringLiteral("(%1, %2)-(%3, %4)")
                .arg(r.left())
                .arg(r.top())
                .arg(r.right())
                .arg(r.bottom());
        };
        // Each edge of the outline's box is checked on its own against the text's, so both a shift
        // and a size change fail; the message prints both boxes and the tolerance.
        for (const auto &[a, b] : {std::pair{text0.left(), outline.left()},
                                   {text0.right(), outline.right()},
                                   {text0.top(), outline.top()},
                                   {text0.bottom(), outline.bottom()}})
            QVERIFY2(std::abs(a - b) <= tolerance,
                     qPrintable(QStringLiteral("text %1, outline %2, %3 allowed")
                                    .arg(box(text0), box(outline))
                                    .arg(tolerance)));
    }

    // Single-stroke labels stand where text stands: centred on the label point.
    void strokesAreCentredLikeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("angle");
        QTest::addColumn<bool>("turned");
        QTest::newRow("figures, upright") << "08" << 0.0f << false;
        QTest::newRow("numerals, turned") << "XII" << 300.0f << true;
        QTest::newRow("figure, turned below") << "6" << 100.0f << true;
    }
    void strokesAreCentredLikeText()
    {
        QFETCH(QString, text);
        QFETCH(float, angle);
        QFETCH(bool, turned);
        // One centred label, rotated as the row says, with the default tangent turn and family.
        const TDialScene scene = oneLabel(text, angle, turned, LabelPlace::Centred);
        constexpr int Pixels = 2048;
        // Pixels per layout unit; Half times scale is then half the image, 1024 pixels.
        const double scale = Pixels / DialLayoutUnits;
        const double a = angle * Pi / 180;
        // Expected label point: the centre plus 55 % of the radius along the angle, with y growing
        // downwards. At 0° it is (1024 + 0.55 × 1024, 1024) = (1587.2, 1024) pixels.
        const QPointF point = QPointF(Half + LabelRadius / 100 * Half * std::cos(a),
                                      Half + LabelRadius / 100 * Half * std::sin(a))
            * scale;
        // Label size in pixels, 0.2 × 1024 = 204.8, so the allowed offset below, 3 % of it, is
        // about 6.1 pixels.
        const double size = LabelSize / 100 * Half * scale;
        const QPointF stroked = inkBounds(picture(scene, Pixels, strokes())).center();
        // Empty options draw the same label as text, for comparison with the strokes.
        const QPointF written = inkBounds(picture(scene, Pixels, {})).center();
        // The box is centred exactly; glyphs stand in their advances a little aside.
        QVERIFY2(QLineF(stroked, point).length() <= 0.03 * size,
                 qPrintable(QStringLiteral("%1 px off").arg(QLineF(stroked, point).length())));
        // The strokes must also sit near the centre of the text's own ink, within the same 3 %.
        QVERIFY2(QLineF(stroked, written).length() <= 0.03 * size,
                 qPrintable(QStringLiteral("%1 px off").arg(QLineF(stroked, written).length())));
    }

    // "Wholly outside" and "wholly inside" hold for strokes at every angle and turn: the
    // measure is the glyph table's, the pen's width included.
    void strokePlacementHolds_data()
    {
        // Two places times six angles times three turns. A turn of -1 stands for upright: it sets
        // turned false and is clamped to 0 for the turn column.
        QTest::addColumn<int>("place");
        QTest::addColumn<float>("angle");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<int>("turn");
        for (LabelPlace place : {LabelPlace::Outside, LabelPlace::Inside})
            for (float angle : {0.0f, 37.0f, 90.0f, 160.0f, 250.0f, 315.0f})
                for (int turn : {-1, int(LabelTurn::Tangent), int(LabelTurn::Radial)})
                    QTest::addRow("%s, %g°, %s",
                                  place == LabelPlace::Outside ? "outside" : "inside",
                                  double(angle),
                                  turn < 0        ? "upright"
                                      : turn == 0 ? "tangent"
                                                  : "radial")
                        << int(place) << angle << (turn >= 0) << std::max(turn, 0);
    }
    void strokePlacementHolds()
    {
        QFETCH(int, place);
        QFETCH(float, angle);
        QFETCH(bool, turned);
        QFETCH(int, turn);
        TGridHelper ring = oneLabel(QStringLiteral("W27"), angle, turned, LabelPlace(place),
                                    LabelTurn(turn));
        // The pen's width is part of the glyph table's measure, so a wide pen tests that the label
        // still keeps wholly to its side of the circle.
        ring.setLabelStroke({int(StrokeFace::Script), 1.0f}); // a wide pen
        constexpr int Pixels = 1024;
        const QImage image = picture(ring, Pixels, strokes());
        // The label circle in pixels: 0.55 × 1024 / 2 = 281.6.
        const double radius = LabelRadius / 100 * Pixels / 2;
        // Nearest and farthest distance from the centre over all inked pixels; nearest starts far
        // above any distance the image can hold.
        double nearest = 1e9, farthest = 0;
        for (int y = 0; y < Pixels; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < Pixels; ++x)
                if (qAlpha(row[x]) > 0) {
                    // Distance is taken from the pixel's centre, hence the half-pixel offsets.
                    const double r = std::hypot(x + 0.5 - Pixels / 2.0, y + 0.5 - Pixels / 2.0);
                    nearest = std::min(nearest, r);
                    farthest = std::max(farthest, r);
                }
        }
        // At least one pixel must be inked, or the distances say nothing. Outside labels then need
        // every inked pixel at 281.6 - 1.5 = 280.1 pixels or more from the centre, inside labels
        // at 283.1 or less.
        QVERIFY(farthest > 0);
        // A pixel's antialiased edge may reach a pixel further.
        if (LabelPlace(place) == LabelPlace::Outside)
            QVERIFY2(nearest >= radius - 1.5, qPrintable(QString::number(nearest - radius)));
        else
            QVERIFY2(farthest <= radius + 1.5, qPrintable(QString::number(farthest - radius)));
    }

    // The single-stroke fonts: read, measured from their glyph tables, a pen's room kept.
    void strokeFacesMeasureWhatTheyDraw_data()
    {
        QTest::addColumn<int>("face");
        // One row per stroke face, by index from 0 to StrokeFaceCount - 1.
        for (int face = 0; face < StrokeFaceCount; ++face)
            QTest::addRow("face %d", face) << face;
    }
    void strokeFacesMeasureWhatTheyDraw()
    {
        QFETCH(int, face);
        QString problem;
        // The face's glyph table must load; problem carries the reason into the failure message.
        QVERIFY2(strokeFaceReadable(face, &problem), qPrintable(problem));
        // An em of 40 and a pen of 2, in the units strokeText returns its size and points in.
        constexpr qreal Em = 40, Pen = 2;
        const StrokeText one = strokeText(face, QStringLiteral("1"), Em, Pen);
        const StrokeText two = strokeText(face, QStringLiteral("11"), Em, Pen);
        QVERIFY(!one.strokes.isEmpty());
        // Advances add up; the pen's room is there once.
        QCOMPARE(two.size.width() - Pen, 2 * (one.size.width() - Pen));
        QCOMPARE(two.size.height(), one.size.height());
        // Capitals, a descender, a space, figures and a degree sign, so the box is tested in every
        // direction.
        const StrokeText text = strokeText(face, QStringLiteral("Wg 20\u00b0"), Em, Pen);
        // The box shrunk by half the pen on each side, by 1 unit with Pen 2, so every stroke point
        // must leave room for the pen's half-width inside text.size.
        const QRectF inner
            = QRectF(QPointF(0, 0), text.size).adjusted(Pen / 2, Pen / 2, -Pen / 2, -Pen / 2);
        for (const QPolygonF &stroke : text.strokes)
            for (const QPointF &p : stroke)
                QVERIFY(p.x() >= inner.left() && p.x() <= inner.right() && p.y() >= inner.top()
                        && p.y() <= inner.bottom());
        // A character the font lacks is a question mark, not a gap.
        QCOMPARE(strokeText(face, QStringLiteral("\u20ac"), Em, 0).size,
                 strokeText(face, QStringLiteral("?"), Em, 0).size);
        // The degree sign must have strokes of its own in every face; with pen 0 the sizes above
        // compare the glyphs alone.
        QVERIFY(!strokeText(face, QStringLiteral("\u00b0"), Em, 0).strokes.isEmpty());
    }

    // The pen is as wide as the ring says, in millimetres of the output, with round ends.
    void strokeWidthIsMillimetres_data()
    {
        // Diameter in millimetres, pen width in millimetres, and the exact number text expected in
        // the SVG.
        QTest::addColumn<double>("mm");
        QTest::addColumn<double>("width");
        QTest::addColumn<QByteArray>("units");
        // The expected number scales with width over diameter: halving the diameter doubles 3.072
        // to 6.144, and 0.5 mm in place of 0.3 mm gives 5/3 × 3.072 = 5.12.
        QTest::newRow("0.3 at 100 mm") << 100.0 << 0.3 << QByteArray("3.072");
        QTest::newRow("0.3 at 50 mm") << 50.0 << 0.3 << QByteArray("6.144");
        QTest::newRow("0.5 at 100 mm") << 100.0 << 0.5 << QByteArray("5.12");
    }
    void strokeWidthIsMillimetres()
    {
        QFETCH(double, mm);
        QFETCH(double, width);
        QFETCH(QByteArray, units);
        DialDesign d = findDialPreset(QStringLiteral("Clock - Roman"))->design;
        // Only the first ring's pen width changes; its labels are written as strokes at the row's
        // diameter.
        d.rings.front().strokeWidth = width;
        const QString path = dir.filePath(QStringLiteral("width.svg"));
        DialOutputOptions options;
        options.diameterMm = mm;
        options.labels = LabelMode::Stroke;
        QVERIFY(writeDialFile(dialScene(d), path, options, nullptr));
        const QByteArray svg = readFileBytes(path);
        // The width must be followed directly by round line caps in the same run of attributes.
        QVERIFY2(svg.contains("stroke-width=\"" + units + "\" stroke-linecap=\"round\""),
                 units.constData());
    }

    // The cut line: the face's outline, a red hairline drawn last, in black ink too.
    void cutOutlineIsARedHairline_data()
    {
        QTest::addColumn<bool>("black");
        QTest::newRow("colours") << false;
        QTest::newRow("black ink") << true;
    }
    void cutOutlineIsARedHairline()
    {
        QFETCH(bool, black);
        DialDesign d = findDialPreset(QStringLiteral("Speedometer 220 red band"))->design;
        d.faceOutline = 1.5; // engraved, unless cut
        const TDialScene scene = dialScene(d);
        DialOutputOptions options;
        options.blackInk = black;
        // With cutting on, the face outline must turn into the red hairline instead of its
        // engraved width.
        options.cutOutline = true;
        const QString svgPath = dir.filePath(QStringLiteral("cut.svg"));
        QVERIFY(writeDialFile(scene, svgPath, options, nullptr));
        const QByteArray svg = readFileBytes(svgPath);
        // The last red stroke attribute is taken, since the cut line must come after every other
        // drawing.
        const qsizetype red = svg.lastIndexOf("stroke=\"#ff0000\"");
        QVERIFY(red > 0);
        // A hairline width of 0.1024 must follow that red stroke.
        QVERIFY(svg.indexOf("stroke-width=\"0.1024\"", red) > red);
        // Nothing drawn after it, and no engraved outline 1 % wide.
        QVERIFY(svg.indexOf("<path", svg.indexOf("<path", red) + 1) < 0);
        QVERIFY(!svg.contains("stroke-width=\"7.68\""));
        // Without cutting, the engraved outline of width 7.68 returns, so its absence above comes
        // from the cut option.
        options.cutOutline = false;
        QVERIFY(writeDialFile(scene, svgPath, options, nullptr));
        QVERIFY(readFileBytes(svgPath).contains("stroke-width=\"7.68\""));

        // The PDF half needs a rasteriser; without one the test ends after the SVG checks and
        // reports no skip.
        if (pdfRasteriser().isEmpty())
            return;
        options.cutOutline = true;
        const QString pdfPath = dir.filePath(QStringLiteral("cut.pdf"));
        QVERIFY(writeDialFile(scene, pdfPath, options, nullptr));
        // 1024 / (100 / 25.4) dots per inch gives 1024 pixels across 100 mm; the conversion makes
        // pixel() return plain ARGB values.
        const QImage page = middleSquare(rasterisePdf(pdfPath, 1024 / (100 / 25.4)), 1024)
                                .convertToFormat(QImage::Format_ARGB32);
        // A red line at the face's edge, over the face where there is one.
        int redness = 0;
        // Rows 0 to 2 of the middle column, at the top of the face's edge, allowing the line a
        // little offset. Redness is red above the larger of green and blue; transparent pixels are
        // ignored, and at least 0x60 is required.
        for (int y = 0; y < 3; ++y) {
            const QRgb pixel = page.pixel(512, y);
            if (qAlpha(pixel) > 0)
                redness = std::max(redness, qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)));
        }
        QVERIFY2(redness >= 0x60, qPrintable(QString::number(redness)));
    }

    // Black ink holds whatever the labels are made of.
    void blackInkHolds_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("labels");
        // Three formats times two label modes; the PNG is written at options.pixels.
        for (const char *suffix : {"svg", "pdf", "png"})
            for (LabelMode mode : {LabelMode::Outlines, LabelMode::Stroke})
                QTest::addRow("%s, %s", suffix, qPrintable(name(mode)))
                    << QString::fromLatin1(suffix) << int(mode);
    }
    void blackInkHolds()
    {
        QFETCH(QString, suffix);
        QFETCH(int, labels);
        const QString path = dir.filePath(QStringLiteral("black.") + suffix);
        DialOutputOptions options;
        options.pixels = ComparePixels;
        options.blackInk = true;
        options.labels = LabelMode(labels);
        QVERIFY(
            writeDialFile(presetScene(QStringLiteral("Clock - Roman")), path, options, nullptr));
        QImage image;
        if (suffix == QLatin1String("svg")) {
            image = renderSvg(path, ComparePixels);
        } else if (suffix == QLatin1String("pdf")) {
            // Only the PDF row needs the rasteriser.
            if (pdfRasteriser().isEmpty())
                QSKIP("pdftocairo (poppler-utils) is not installed");
            // The resolution makes DefaultDiameterMm span ComparePixels, as in the other PDF
            // checks.
            image = middleSquare(rasterisePdf(path, ComparePixels / (DefaultDiameterMm / 25.4)),
                                 ComparePixels);
        } else {
            image = QImage(path);
        }
        QVERIFY(!image.isNull());
        // verifyBlackInk checks the decoded image, whatever format it came from.
        verifyBlackInk(image);
    }

    // A picture draws strokes as they will be cut, and outlines as text.
    void picturesShowStrokes()
    {
        const TDialScene scene = presetScene(QStringLiteral("Clock - Roman"));
        const QString path = dir.filePath(QStringLiteral("strokes.png"));
        DialOutputOptions options;
        options.pixels = ComparePixels;
        options.labels = LabelMode::Stroke;
        QVERIFY(writeDialFile(scene, path, options, nullptr));
        // Converted to the premultiplied format, so QImage equality compares like with like.
        const QImage stroked = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The stroke PNG must equal the direct render with stroke options and differ from the
        // plain render, so the strokes are visible in the picture.
        QCOMPARE(stroked, renderDialImage(scene, ComparePixels, nullptr, strokes()));
        QVERIFY(stroked != renderDialImage(scene, ComparePixels));
        options.labels = LabelMode::Outlines;
        QVERIFY(writeDialFile(scene, path, options, nullptr));
        // Outline mode must give the same PNG as the plain text render.
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 renderDialImage(scene, ComparePixels));
    }
};

QTEST_MAIN(TestLabelOutput)
#include "tst_labelOutput.moc"
