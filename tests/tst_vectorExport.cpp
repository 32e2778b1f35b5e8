/*
 * Checks the SVG and PDF dial exports against the pixel renderer. Each test builds a dial, either
 * a preset's first ring in a 200 × 200 TGridHelper or a whole TDialScene, and writes it with
 * writeDialSvg, writeDialPdf or writeDialFile. It then reads the file back as bytes, parses it as
 * XML, renders it with QSvgRenderer or rasterises it with pdftocairo. Pictures are compared with
 * coverageDifference against renderDialImage at ComparePixels. All slots write into one temporary
 * folder, so each slot overwrites only files whose names it picks itself.
 */
#include "crossDial.h"
#include "dialImage.h"
#include "dialOutput.h"
#include "dialPlate.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "fileHelpers.h"
#include "gridDrawHelper.h"
#include "imageCompare.h"
#include "scaleFormat.h"
#include "svgImage.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Everything drawn inside the dial's square alike: each design checked is far further off.
constexpr double SamePicture = 0.01;
// Both sides of every picture comparison are drawn at this width in pixels, so they line up pixel
// for pixel.
constexpr int ComparePixels = 512;

// Builds a 200 × 200 grid helper and applies only the first ring of the named preset's design. An
// unknown caption is not an error: the helper comes back with its constructor's settings.
TGridHelper presetDial(const QString &caption)
{
    TGridHelper g(200, 200);
    const DialPreset *preset = findDialPreset(caption);
    if (preset)
        applyDesign(preset->design.rings.front(), g);
    return g;
}

// The outermost element's attributes.
QXmlStreamAttributes svgRootAttributes(const QString &path)
{
    // The loop body returns on the first start element, so only the root is read. A file with no
    // element, or one that is not XML, gives an empty attribute set.
    const QByteArray bytes = readFileBytes(path);
    QXmlStreamReader xml(bytes);
    while (xml.readNextStartElement())
        return xml.attributes();
    return {};
}

// Rows shared by the slots that compare a whole preset; each row's name is the preset caption it
// loads.
void addPresetRows()
{
    QTest::addColumn<QString>("preset");
    for (const char *caption : {"Default", "Grid 360", "Clock - 01", "Speedometer - 02"})
        QTest::newRow(caption) << QString::fromLatin1(caption);
}

} // namespace

// dir lives as long as the test object, so files from one slot stay in place until the run ends.
class TestVectorExport : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void svgLooksLikeThePng_data() { addPresetRows(); }
    void svgLooksLikeThePng()
    {
        QFETCH(QString, preset);
        TGridHelper g = presetDial(preset);
        const QString path = dir.filePath(QStringLiteral("dial.svg"));
        QString error;
        // The error text filled in by the writer becomes the failure message, so a refused write
        // says why.
        QVERIFY2(writeDialSvg(g, path, 100, &error), qPrintable(error));

        const QImage png = renderDialImage(g, ComparePixels);
        const QImage svg = renderSvg(path, ComparePixels);
        QVERIFY(!svg.isNull());
        const double difference = coverageDifference(svg, png);
        QVERIFY2(difference < SamePicture, qPrintable(QString::number(difference)));

        // The measure tells designs apart: the same SVG against a design one mark richer.
        TGridHelper other = presetDial(preset);
        // The design gets one more grid item with the same dividers. For example, 37 items become
        // 38, so the picture gains exactly one mark.
        other.setCounters(g.gridItems() + 1, g.gridDividers());
        // Requiring more than twice the threshold shows the measure separates designs, so the
        // earlier pass is not just a lenient comparison.
        QVERIFY(coverageDifference(svg, renderDialImage(other, ComparePixels)) > 2 * SamePicture);
    }

    void keepsLinesAndText()
    {
        TGridHelper g = presetDial(QStringLiteral("Grid 360"));
        // Labels far above the size at which pixel output draws them from outlines.
        g.setLabelSize(20);
        const QString svgPath = dir.filePath(QStringLiteral("lines.svg"));
        QVERIFY(writeDialSvg(g, svgPath, 100, nullptr));
        const QByteArray svg = readFileBytes(svgPath);
        // Each item is one mark, and every gap between neighbouring items holds dividers − 1
        // further marks. With 5 items and 4 dividers that is 5 + 4 × 3 = 17 polylines.
        const int marks = g.gridItems() + (g.gridItems() - 1) * (g.gridDividers() - 1);
        QCOMPARE(int(svg.count("<polyline")), marks);
        QVERIFY(svg.contains(">360</text>"));
        // Marks are polylines and labels are text, so no embedded bitmap or outline path should
        // appear.
        QVERIFY(!svg.contains("<image") && !svg.contains("<path"));

        const QString pdfPath = dir.filePath(QStringLiteral("lines.pdf"));
        QVERIFY(writeDialPdf(g, pdfPath, 100, nullptr));
        const QByteArray pdf = readFileBytes(pdfPath);
        // A font object in the PDF shows that the labels were written as text; no image object
        // means nothing was rasterised.
        QVERIFY(pdf.contains("/Type /Font"));
        QVERIFY(!pdf.contains("/Subtype /Image"));
    }

    void shapesArePathsAndNumeralsText()
    {
        // Bars and dots are closed outlines a cutter follows at their true width.
        const TGridHelper watch = presetDial(QStringLiteral("Watch minute track"));
        const QString watchPath = dir.filePath(QStringLiteral("watch.svg"));
        QVERIFY(writeDialSvg(watch, watchPath, 40, nullptr));
        const QByteArray svg = readFileBytes(watchPath);
        QCOMPARE(int(svg.count("<path")), 12 + 12 * 4); // the joined seam has one bar
        QVERIFY(!svg.contains("<polyline"));
        // The bars drawn as paths still have to cover the same pixels as the raster renderer does.
        const double difference = coverageDifference(renderSvg(watchPath, ComparePixels),
                                                     renderDialImage(watch, ComparePixels));
        QVERIFY2(difference < SamePicture, qPrintable(QString::number(difference)));
        // Roman numerals stay text, searchable in the file.
        TGridHelper roman = presetDial(QStringLiteral("Clock - Roman"));
        roman.setLabelSize(20);
        const QString romanPath = dir.filePath(QStringLiteral("roman.svg"));
        QVERIFY(writeDialSvg(roman, romanPath, 100, nullptr));
        const QByteArray romanSvg = readFileBytes(romanPath);
        // Both the usual twelve and the four-stroke four must appear as text elements.
        QVERIFY(romanSvg.contains(">XII</text>") && romanSvg.contains(">IIII</text>"));
    }

    void bandsAndFaceArePaths()
    {
        // The whole preset design goes into a scene here, not just its first ring, so the coloured
        // band and the face both reach the export.
        TDialScene g = dialScene(
            findDialPreset(QStringLiteral("Speedometer 220 red band"))->design);
        g.ring(0).setLabelSize(20);
        const QString path = dir.filePath(QStringLiteral("band.svg"));
        QVERIFY(writeDialSvg(g, path, 100, nullptr));
        const QByteArray svg = readFileBytes(path);
        // The hex case of the colour depends on the writer, so either case is accepted.
        QVERIFY(svg.contains("fill=\"#e00000\"") || svg.contains("fill=\"#E00000\""));
        QVERIFY(svg.contains("fill=\"#202020\""));
        QVERIFY(svg.contains(">220</text>"));
        // Black ink leaves the face out and keeps the band.
        const QString black = dir.filePath(QStringLiteral("band-black.svg"));
        // dialInInk produces the drawing in black ink; g itself is passed unchanged to the first
        // export.
        QVERIFY(writeDialSvg(dialInInk(g, BlackInk), black, 100, nullptr));
        const QByteArray blackSvg = readFileBytes(black);
        QVERIFY(!blackSvg.contains("fill=\"#202020\""));
        QVERIFY(blackSvg.contains("fill=\"#e00000\"") || blackSvg.contains("fill=\"#E00000\""));
    }

    // File and font names reach the SVG as text, never as markup.
    void svgStaysWellFormed_data()
    {
        QTest::addColumn<QString>("font");
        // Each font name holds quotes, angle brackets or an ampersand that would end an attribute
        // or open an element if written without escaping.
        QTest::newRow("attribute") << "Foo\" onload=\"alert(1)";
        QTest::newRow("element") << "x\"/><script>alert(1)</script><g a=\"";
        QTest::newRow("ampersand") << "Black & White";
    }
    void svgStaysWellFormed()
    {
        QFETCH(QString, font);
        TGridHelper g = presetDial(QStringLiteral("Grid 360"));
        g.setLabelsFontName(font);
        // The file name holds an ampersand, quotes and angle brackets too, because the writer
        // takes the title from it.
        const QString path = dir.filePath(QStringLiteral("R&D \"dial\" <1>.svg"));
        QString error;
        QVERIFY2(writeDialSvg(g, path, 100, &error), qPrintable(error));

        QXmlStreamReader xml(readFileBytes(path));
        QString title;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                // The check runs for every start element, so markup smuggled in anywhere in the
                // file would be caught.
                QVERIFY2(xml.name() != QLatin1String("script"), "script element");
                QVERIFY(!xml.attributes().hasAttribute(QLatin1String("onload")));
                if (xml.name() == QLatin1String("title"))
                    title = xml.readElementText();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // The reader unescapes the title, so it must give back the file's base name exactly,
        // without .svg.
        QCOMPARE(title, QStringLiteral("R&D \"dial\" <1>"));
        QVERIFY(QSvgRenderer(path).isValid());
        // Export must not change the design's font name while escaping it.
        QCOMPARE(g.labelsFontName(), font); // the design keeps its own
    }

    // Control characters a design holds, in every text the parameter table has and in what
    // reaches the drawing past it, never make an SVG that is no XML.
    void svgHoldsOnlyXmlCharacters_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<bool>("plate");
        QTest::newRow("text") << int(LabelMode::Text) << false;
        QTest::newRow("outlines") << int(LabelMode::Outlines) << false;
        QTest::newRow("text on a plate") << int(LabelMode::Text) << true;
        QTest::newRow("outlines on a plate") << int(LabelMode::Outlines) << true;
    }
    void svgHoldsOnlyXmlCharacters()
    {
        QFETCH(int, labels);
        QFETCH(bool, plate);
        // Mixes control characters and a noncharacter with a tab, which XML does allow, between
        // two plain letters.
        const QString controls = QStringLiteral("a\u0001\u0007\t\u001B\u007F\u0085\uFFFEb");
        DialDesign d = defaultDialPreset().design;
        // Two rings, one face text, and text labels on the second ring make sure that every kind
        // of text reaches the drawing.
        setRingCount(d, 2);
        d.texts.resize(1);
        d.texts.front().size = 20;
        d.rings.at(1).labelStyle = int(LabelStyle::Texts);
        if (plate)
            d.plateShape = int(PlateShape::Rectangle);
        // Only parameters holding text, text lists or font names are filled. Each is set for every
        // item it has, from 0 up to itemCount.
        for (const DialParameter &p : dialParameters()) {
            if (p.kind != ValueKindId::Text && p.kind != ValueKindId::TextList
                && p.kind != ValueKindId::Font)
                continue;
            for (int i = 0; i < itemCount(d, p.item); ++i)
                setValueAt(d, {&p, i}, controls + u'&' + u'<');
        }
        TDialScene scene = dialScene(d);
        // Past the design too, as code could set them on the drawing.
        scene.ring(0).setLabelsFontName(controls);
        std::vector<FaceText> texts = scene.texts();
        texts.front().lines = QStringList{controls, controls};
        texts.front().family = controls + QStringLiteral("\"/>");
        scene.setTexts(texts);

        SurfaceOptions surface;
        surface.labels = LabelMode(labels);
        // A control character in the file name reaches the title element.
        const QString path = dir.filePath(QStringLiteral("x\u0001y.svg"));
        QString error;
        QVERIFY2(writeDialSvg(scene, path, 100, &error, surface), qPrintable(error));
        const QByteArray bytes = readFileBytes(path);
        QXmlStreamReader xml(bytes);
        // The whole document is read, so an error anywhere in the file ends up in hasError.
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Bytes of UTF-8 multibyte characters are all 0x80 or above, so this check finds only raw
        // control bytes other than tab, newline and carriage return.
        for (const char c : bytes)
            QVERIFY(uchar(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r');
        QVERIFY(QSvgRenderer(bytes).isValid());
    }

    void svgMeasuresItsDiameter_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("width");
        QTest::newRow("100 mm") << 100.0 << "100mm";
        QTest::newRow("fraction") << 37.5 << "37.5mm";
        // The limits give whole numbers, so the width is written without a fraction.
        QTest::newRow("smallest") << MinDiameterMm << "1mm";
        QTest::newRow("largest") << MaxDiameterMm << "5000mm";
    }
    void svgMeasuresItsDiameter()
    {
        QFETCH(double, mm);
        QFETCH(QString, width);
        TGridHelper g = presetDial(QStringLiteral("Default"));
        const QString path = dir.filePath(QStringLiteral("size.svg"));
        // No error pointer is passed; the return value alone tells whether the write worked.
        QVERIFY(writeDialSvg(g, path, mm, nullptr));
        const QXmlStreamAttributes root = svgRootAttributes(path);
        QCOMPARE(root.value(QLatin1String("width")).toString(), width);
        QCOMPARE(root.value(QLatin1String("height")).toString(), width);
        // The whole drawing is the dial's square.
        QCOMPARE(QSvgRenderer(path).viewBoxF(), QRectF(0, 0, 1024, 1024));
    }

    void pdfIsTheDialAtTrueSize_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<double>("mm");
        QTest::newRow("Default at 100 mm") << "Default" << 100.0;
        QTest::newRow("Grid 360 at 37.5 mm") << "Grid 360" << 37.5;
        QTest::newRow("Clock - 01 at 300 mm") << "Clock - 01" << 300.0;
    }
    void pdfIsTheDialAtTrueSize()
    {
        QFETCH(QString, preset);
        QFETCH(double, mm);
        // Rasterising needs the external program, so without it the slot is skipped rather than
        // failed.
        if (pdfRasteriser().isEmpty())
            QSKIP("pdftocairo (poppler-utils) is not installed");
        TGridHelper g = presetDial(preset);
        const QString path = dir.filePath(QStringLiteral("dial.pdf"));
        QString error;
        QVERIFY2(writeDialPdf(g, path, mm, &error), qPrintable(error));

        // The page is the dial's square, rounded up to whole points.
        const QSizeF page = pdfPageSize(readFileBytes(path));
        // For example, 100 mm / 25.4 × 72 = 283.46 points, so the page width must lie in [283.46,
        // 284.46).
        const double points = mm / 25.4 * 72;
        QVERIFY2(page.width() >= points && page.width() < points + 1,
                 qPrintable(QString::number(page.width())));
        QCOMPARE(page.height(), page.width());

        // At this resolution a dial of the right size is ComparePixels wide, in the middle.
        const QImage rendered = rasterisePdf(path, ComparePixels / (mm / 25.4));
        QVERIFY(!rendered.isNull());
        const double difference = coverageDifference(middleSquare(rendered, ComparePixels),
                                                     renderDialImage(g, ComparePixels));
        QVERIFY2(difference < SamePicture, qPrintable(QString::number(difference)));

        // Measured to a thousandth of the diameter.
        TGridHelper cross = crossDial();
        QVERIFY(writeDialPdf(cross, path, mm, nullptr));
        verifyCrossAtTrueSize(path, mm);
    }

    void blackInkKeepsThePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("svg") << "black.svg";
        QTest::newRow("pdf") << "black.pdf";
        QTest::newRow("png") << "black.png";
    }
    void blackInkKeepsThePicture()
    {
        QFETCH(QString, name);
        const QString path = dir.filePath(name);
        TGridHelper g = presetDial(QStringLiteral("Clock - 02"));
        DialOutputOptions options;
        // pixels sets the PNG width here; the SVG and PDF rows use their own size.
        options.pixels = ComparePixels;
        options.blackInk = true;
        QString error;
        QVERIFY2(writeDialFile(g, path, options, &error), qPrintable(error));
        // Black ink is applied to the output only: the design's white labels stay white.
        QCOMPARE(g.colorLabels(), TAlphaColor(0xFFFFFFFFu)); // the design keeps its own

        QImage image;
        if (name.endsWith(QLatin1String(".svg"))) {
            image = renderSvg(path, ComparePixels);
        } else if (name.endsWith(QLatin1String(".pdf"))) {
            if (pdfRasteriser().isEmpty())
                QSKIP("pdftocairo (poppler-utils) is not installed");
            // No diameter is set in the options, so the PDF comes out at DefaultDiameterMm, and
            // the resolution is worked out from that.
            image = middleSquare(rasterisePdf(path, ComparePixels / (DefaultDiameterMm / 25.4)),
                                 ComparePixels);
        } else {
            image = QImage(path);
        }
        QVERIFY(!image.isNull());
        // Black ink keeps the same covered area; only the colours change, which verifyBlackInk
        // then checks.
        QVERIFY(coverageDifference(image, renderDialImage(g, ComparePixels)) < SamePicture);
        verifyBlackInk(image);
    }

    void refusesWhatCanNotBeWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("reason");
        QTest::newRow("svg, no folder") << "missing/dial.svg" << 100.0 << "No such file";
        QTest::newRow("pdf, no folder") << "missing/dial.pdf" << 100.0 << "No such file";
        QTest::newRow("zero") << "dial.svg" << 0.0 << "between 1 and 5000 mm";
        QTest::newRow("too large") << "dial.pdf" << 5001.0 << "between 1 and 5000 mm";
        // Zero, a value above the limit, and NaN are all refused by the same range check.
        QTest::newRow("not a number") << "dial.svg" << std::nan("") << "between 1 and 5000 mm";
    }
    void refusesWhatCanNotBeWritten()
    {
        QFETCH(QString, name);
        QFETCH(double, mm);
        QFETCH(QString, reason);
        TGridHelper g = presetDial(QStringLiteral("Default"));
        // A new empty folder makes sure "missing" does not exist, so the folder rows fail when the
        // file is opened.
        const QTemporaryDir here;
        const QString path = here.filePath(name);
        DialOutputOptions options;
        options.diameterMm = mm;
        QString error;
        QVERIFY(!writeDialFile(g, path, options, &error));
        // The message names the path and the reason, so the user can tell which file failed and
        // why.
        QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
        // A refused write must leave no partial file behind.
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_MAIN(TestVectorExport)
#include "tst_vectorExport.moc"
