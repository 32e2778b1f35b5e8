/*
 * Writes dial scenes to DXF through writeDialFile and reads them back with readDxf, which returns
 * a JSON object with version, units, layers and entities; an empty object means the read failed.
 * The helpers at the top turn SVG polylines and DXF lines into dial angles, so the two outputs can
 * be compared mark by mark. LayerCanvas records which layer is in force at each drawing call, so
 * the layer split can be checked without writing any file. Tests that need ezdxf, LibreCAD or
 * pdftocairo skip when the tool is missing. Each test writes into the fixture's shared folder dir
 * or into a QTemporaryDir of its own.
 */
#include "dialOutput.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "dxfCanvas.h"
#include "dxfReader.h"
#include "fileHelpers.h"
#include "gridDrawHelper.h"
#include "imageCompare.h"
#include "recordingCanvas.h"
#include "tinyVolume.h"

#include <QPainter>
#include <QSet>
#include <QtTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// The diameter readsBackAsTheSvgDraws writes at, and the scale for millimetre checks: a length
// given in percent of the radius becomes p / 100 * DiameterMm / 2 mm, so 100 percent is 50 mm.
constexpr double DiameterMm = 100;
// Largest allowed gap between a DXF mark and its SVG twin, measured as the wrapped distance from
// angleBetween.
constexpr double AngleTolerance = 0.001; // degrees

// An unknown caption falls back to a default DialDesign rather than failing, so a misspelt preset
// name silently tests the default dial.
TDialScene presetScene(const QString &caption)
{
    const DialPreset *preset = findDialPreset(caption);
    return dialScene(preset ? preset->design : DialDesign());
}

// The angle of a mark from the dial's centre, in the dial's degrees (clockwise on the
// screen from 3 o'clock), within 0..360.
double dialAngle(double dx, double dyDown)
{
    // atan2 gives -180..180 with y taken downward, so a point straight below the centre (dx 0,
    // dyDown 1) is 90, and one straight above (dyDown -1) is -90, which becomes 270.
    const double a = std::atan2(dyDown, dx) * 180 / Pi;
    return a < 0 ? a + 360 : a;
}

double angleBetween(double a, double b)
{
    // This is the shortest way round the circle: 359.9 and 0.1 differ by 359.8, and min(359.8,
    // 0.2) gives 0.2.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

// The angles of the line marks drawn `width` layout units wide in an SVG, in file order.
QList<double> svgMarkAngles(const QByteArray &svg, double width)
{
    QList<double> angles;
    QXmlStreamReader xml(svg);
    // A stack of the stroke widths in force, one entry per open g element. The bottom 0 stands for
    // "no group", so a polyline outside every group only matches a width of 0.
    QList<double> widths{0};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("g")) {
            const auto w = xml.attributes().value(QLatin1String("stroke-width"));
            // A group without its own stroke-width inherits its parent's, so the top of the stack
            // is always the width that applies.
            widths << (w.isEmpty() ? widths.last() : w.toDouble());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            // Each closing g pops its own entry, so balanced groups never remove the bottom 0.
            widths.removeLast();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("polyline")
                   && std::abs(widths.last() - width) < 1e-3) {
            // The points attribute is read as space-separated "x,y" pairs.
            const QStringList points = xml.attributes()
                                           .value(QLatin1String("points"))
                                           .toString()
                                           .split(u' ', Qt::SkipEmptyParts);
            double x = 0, y = 0;
            for (const QString &p : points) {
                // Dividing each coordinate by the point count as it is added gives the centroid
                // with no separate sum. For a two-point mark this is the midpoint: "10,20 30,40"
                // gives (20, 30).
                x += p.section(u',', 0, 0).toDouble() / points.size();
                y += p.section(u',', 1, 1).toDouble() / points.size();
            }
            // The SVG coordinates are taken to span 0..DialLayoutUnits with the dial centred.
            // Subtracting the middle gives the offset from the centre with y still pointing down,
            // which is what dialAngle expects.
            const double middle = DialLayoutUnits / 2;
            angles << dialAngle(x - middle, y - middle);
        }
    }
    return angles;
}

// Keeps file order. A missing "entities" key gives an empty array, so an unread file yields no
// entities rather than an error.
QJsonArray entitiesOn(const QJsonObject &dxf, const QString &layer)
{
    QJsonArray found;
    for (const QJsonValue &e : dxf.value(QLatin1String("entities")).toArray())
        if (e.toObject().value(QLatin1String("layer")).toString() == layer)
            found << e;
    return found;
}

// Starts with "0", the default layer every DXF drawing has, followed by the name of each layer the
// dial declares for that many rings.
QStringList expectedLayers(int rings)
{
    QStringList names{QStringLiteral("0")};
    for (const DialLayer &layer : dialLayers(rings))
        names << dialLayerName(layer);
    return names;
}

// Dark and opaque: ink on paper, whatever the page's background.
bool isInk(QRgb pixel)
{
    // Both thresholds must hold: transparent pixels and light pixels are ignored, so white paper
    // and an unpainted ARGB background both count as blank.
    return qAlpha(pixel) > 128 && qGray(pixel) < 128;
}

QRect inkedBounds(const QImage &image)
{
    // Starts as a null rect and grows by each ink pixel. An image without ink returns a null rect,
    // and QImage::copy of a null rect copies the whole image.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Records the layer in force at every drawing call.
class LayerCanvas : public RecordingCanvas
{
public:
    // Entries line up one to one with the drawing calls RecordingCanvas records, so the n-th
    // drawing op's layer is layerOfOp[n].
    QStringList layerOfOp; // one per drawing call, in order
    // Marks any drawing that happens before the first setLayer call.
    QString current = QStringLiteral("none");

    // The name stays in force for every later call until the next setLayer.
    void setLayer(const DialLayer &layer) override { current = dialLayerName(layer); }
    void drawLine(const TPointF &a, const TPointF &b, float o) override
    {
        // The layer is appended before delegating, so this list and the base recorder stay in the
        // same order.
        layerOfOp << current;
        RecordingCanvas::drawLine(a, b, o);
    }
    void fillPolygon(const QList<TPointF> &points, float o) override
    {
        layerOfOp << current;
        RecordingCanvas::fillPolygon(points, o);
    }
    void fillEllipse(const TRectF &r, float o) override
    {
        layerOfOp << current;
        RecordingCanvas::fillEllipse(r, o);
    }
    void fillRingSector(const TPointF &c, float r0, float r1, float a0, float a1, float o) override
    {
        layerOfOp << current;
        RecordingCanvas::fillRingSector(c, r0, r1, a0, a1, o);
    }
    void strokeArc(const TPointF &c, float r, float a0, float a1, float o) override
    {
        layerOfOp << current;
        RecordingCanvas::strokeArc(c, r, a0, a1, o);
    }
    void fillText(const TRectF &r, const QString &t, bool w, float o, TFillTextFlags f,
                  TTextAlign h, TTextAlign v) override
    {
        layerOfOp << current;
        RecordingCanvas::fillText(r, t, w, o, f, h, v);
    }
};

} // namespace

// dir is shared by every test in the fixture, so files with the same name overwrite each other
// between tests and data rows.
class TestDxfExport : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Writes the file and reads it back. Either failure prints its reason and returns an empty
    // object, so callers only need to check isEmpty.
    QJsonObject written(const TDialScene &scene, const QString &name,
                        const DialOutputOptions &options)
    {
        const QString path = dir.filePath(name);
        QString error;
        if (!writeDialFile(scene, path, options, &error)) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        const QJsonObject dxf = readDxf(path, &error);
        if (dxf.isEmpty())
            qWarning("%s", qPrintable(error));
        return dxf;
    }

private slots:
    void initTestCase()
    {
        // This only warns: each test that reads files back skips itself on the same check.
        if (dxfReaderPython().isEmpty())
            qWarning("ezdxf (python3-ezdxf) is not installed: the files are not read back");
    }

    // Every part is drawn on its own layer, and only the surfaces that keep layers listen.
    void partsLieOnTheirLayers()
    {
        // The preset's first ring gets three mark levels of different widths (main 3, medium 2,
        // dividers 1), so the line checks below can tell ring 1's levels apart by thickness alone.
        DialDesign d = findDialPreset(QStringLiteral("Speedometer km/h + mph"))->design;
        d.faceColor = 0xFF202020u;
        d.rings[0].gridWidth = 3;
        d.rings[0].dividerWidth = 1;
        d.rings[0].mediumEvery = 2;
        d.rings[0].mediumWidth = 2;
        d.rings[0].baseline = 1;
        TDialScene scene = dialScene(d);
        LayerCanvas canvas;
        SurfaceOptions surface;
        // With the cut outline on, the last drawing call must be the cut circle on CUT.
        surface.cutOutline = true;
        canvas.setSurfaceOptions(surface);
        scene.draw(canvas);

        QCOMPARE(canvas.layerOfOp.first(), QStringLiteral("FACE"));
        QCOMPARE(canvas.layerOfOp.last(), QStringLiteral("CUT"));
        QCOMPARE(canvas.arcs.last().color, CutLineColour);
        int line = 0, text = 0, other = 0;
        QSet<QString> seen;
        // ops also holds calls that are not drawing, such as layer changes, which the filter
        // skips. Only drawing calls have an entry in layerOfOp.
        for (int i = 0; i < canvas.ops.size(); ++i) {
            const RecordingCanvas::Op op = canvas.ops[i];
            const bool drawing = op == RecordingCanvas::Op::DrawLine
                || op == RecordingCanvas::Op::FillText || op == RecordingCanvas::Op::FillRingSector
                || op == RecordingCanvas::Op::StrokeArc || op == RecordingCanvas::Op::FillEllipse
                || op == RecordingCanvas::Op::FillPolygon;
            if (!drawing)
                continue;
            // line, text and other count the drawing calls seen so far, so their sum is this
            // call's index in layerOfOp.
            const QString layer = canvas.layerOfOp.at(line + text + other);
            seen << layer;
            if (op == RecordingCanvas::Op::FillText) {
                // A ring's labels, or the dial's own texts (the legends).
                QVERIFY2(layer.endsWith(QLatin1String("_LABELS"))
                             || layer == QLatin1String("TEXTS"),
                         qPrintable(layer));
                ++text;
            } else if (op == RecordingCanvas::Op::DrawLine) {
                // Ring 1's levels by their widths; ring 2's by their colour.
                const RecordingCanvas::Line &l = canvas.lines.at(line++);
                const TGridHelper &r1 = scene.ring(0);
                // Ring 2 lines are matched by colour first. Ring 1 lines are then matched by
                // thickness in pixels: the main width, then the medium width of 2 percent set
                // above, and anything else is a divider.
                if (l.stroke.color == scene.ring(1).colorGridMain()
                    || l.stroke.color == scene.ring(1).colorGridDividers())
                    QVERIFY2(layer.startsWith(QLatin1String("RING2_")), qPrintable(layer));
                else if (l.stroke.thickness == r1.calcSizePercentToPix(r1.widthGridMain()))
                    QCOMPARE(layer, QStringLiteral("RING1_MAIN"));
                else if (l.stroke.thickness == r1.calcSizePercentToPix(2))
                    QCOMPARE(layer, QStringLiteral("RING1_MEDIUM"));
                else
                    QCOMPARE(layer, QStringLiteral("RING1_DIVIDERS"));
            } else {
                ++other;
                // Ring sectors are the coloured bands, so they must land on BANDS.
                if (op == RecordingCanvas::Op::FillRingSector)
                    QCOMPARE(layer, QStringLiteral("BANDS"));
            }
        }
        // Every entry in layerOfOp was matched to a drawing op, so no drawing call slipped past
        // the filter.
        QCOMPARE(canvas.layerOfOp.size(), line + text + other);
        // Each listed layer must be used at least once by this design.
        for (const char *layer : {"FACE", "BANDS", "RING1_MAIN", "RING1_MEDIUM", "RING1_DIVIDERS",
                                  "RING1_LABELS", "RING2_MAIN", "RING2_LABELS", "CUT"})
            QVERIFY2(seen.contains(QLatin1String(layer)), layer);
    }

    // Read back by ezdxf: R12, millimetres, the layers and their own colours, no text, the
    // origin at the dial's centre, and every main mark where the SVG has it.
    void readsBackAsTheSvgDraws_data()
    {
        // The label mode is carried as an int and cast back with LabelMode(labels).
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("labels");
        QTest::addColumn<bool>("cut");
        QTest::newRow("Default") << "Default" << int(LabelMode::Text) << false;
        QTest::newRow("Clock - Roman, outlines")
            << "Clock - Roman" << int(LabelMode::Outlines) << false;
        QTest::newRow("Clock - Roman, strokes, cut")
            << "Clock - Roman" << int(LabelMode::Stroke) << true;
        QTest::newRow("Grid 360") << "Grid 360" << int(LabelMode::Text) << false;
        QTest::newRow("Speedometer 220 red band, cut")
            << "Speedometer 220 red band" << int(LabelMode::Text) << true;
        QTest::newRow("two rings") << "Speedometer km/h + mph" << int(LabelMode::Stroke) << false;
    }
    void readsBackAsTheSvgDraws()
    {
        QFETCH(QString, preset);
        QFETCH(int, labels);
        QFETCH(bool, cut);
        if (dxfReaderPython().isEmpty())
            QSKIP("ezdxf (python3-ezdxf) is not installed");
        const TDialScene scene = presetScene(preset);
        DialOutputOptions options;
        options.diameterMm = DiameterMm;
        options.labels = LabelMode(labels);
        options.cutOutline = cut;
        const QJsonObject dxf = written(scene, QStringLiteral("dial.dxf"), options);
        QVERIFY(!dxf.isEmpty());
        // AC1009 is the DXF version code for R12.
        QCOMPARE(dxf.value(QLatin1String("version")).toString(), QStringLiteral("AC1009"));
        QCOMPARE(dxf.value(QLatin1String("units")).toInt(), 4); // millimetres

        // Every layer of the dial, each with a colour of its own.
        const QJsonObject layers = dxf.value(QLatin1String("layers")).toObject();
        const QStringList expected = expectedLayers(scene.ringCount());
        // Duplicate colours collapse in the set, so its size equals the number of non-"0" layers
        // only if every layer has a distinct colour.
        QSet<int> colours;
        for (const QString &name : expected) {
            QVERIFY2(layers.contains(name), qPrintable(name));
            if (name != QLatin1String("0"))
                colours << layers.value(name).toInt();
        }
        QCOMPARE(colours.size(), expected.size() - 1);
        QCOMPARE(layers.value(QLatin1String("CUT")).toInt(), 1); // red

        // Lines, polylines, circles and arcs only, within the dial about the origin.
        const QSet<QString> kinds{QStringLiteral("LINE"), QStringLiteral("POLYLINE"),
                                  QStringLiteral("CIRCLE"), QStringLiteral("ARC")};
        const QJsonArray entities = dxf.value(QLatin1String("entities")).toArray();
        QVERIFY(!entities.isEmpty());
        // Each entity must be one of the four kinds (so no TEXT), lie on a declared layer, and
        // keep every point within 50 mm of the origin. The 1e-3 slack allows for rounding, and the
        // bound also shows the origin is at the dial's centre.
        for (const QJsonValue &v : entities) {
            const QJsonObject e = v.toObject();
            QVERIFY2(kinds.contains(e.value(QLatin1String("type")).toString()),
                     qPrintable(e.value(QLatin1String("type")).toString()));
            QVERIFY(expected.contains(e.value(QLatin1String("layer")).toString()));
            for (const QJsonValue &p : e.value(QLatin1String("points")).toArray()) {
                const QJsonArray xy = p.toArray();
                QVERIFY(std::hypot(xy[0].toDouble(), xy[1].toDouble()) <= DiameterMm / 2 + 1e-3);
            }
        }

        // Labels: closed outlines, or open single strokes.
        const QJsonArray labelled = entitiesOn(dxf, QStringLiteral("RING1_LABELS"));
        // Every row draws ring 1 labels. Even in Text mode they must appear as geometry, because
        // TEXT entities are rejected above.
        QVERIFY(!labelled.isEmpty());
        for (const QJsonValue &v : labelled)
            QCOMPARE(v.toObject().value(QLatin1String("closed")).toBool(),
                     LabelMode(labels) != LabelMode::Stroke);

        // The cut line: one circle at the face's radius.
        const QJsonArray cutLine = entitiesOn(dxf, QStringLiteral("CUT"));
        QCOMPARE(cutLine.size(), cut ? 1 : 0);
        if (cut) {
            QCOMPARE(cutLine[0].toObject().value(QLatin1String("type")).toString(),
                     QStringLiteral("CIRCLE"));
            // QCOMPARE on doubles is a fuzzy compare. A face radius of 100 percent gives 100 / 100
            // * 100 / 2 = 50 mm.
            QCOMPARE(cutLine[0].toObject().value(QLatin1String("radius")).toDouble(),
                     scene.face().radius / 100 * DiameterMm / 2);
        }

        // Main marks at the SVG's angles: y upward in the drawing, downward in the SVG.
        const QString svgPath = dir.filePath(QStringLiteral("dial.svg"));
        // The SVG of the same scene at the same diameter is the reference the DXF marks are
        // checked against.
        QVERIFY(writeDialSvg(scene, svgPath, DiameterMm, nullptr));
        const TGridHelper &ring = scene.ring(0);
        // The main mark width is a percent of the radius, and the radius is DialLayoutUnits / 2,
        // so a width of 2 percent is 1 percent of DialLayoutUnits.
        const QList<double> svgAngles = svgMarkAngles(
            readFileBytes(svgPath), ring.widthGridMain() * DialLayoutUnits / 2 / 100);
        QList<double> dxfAngles;
        for (const QJsonValue &v : entitiesOn(dxf, QStringLiteral("RING1_MAIN"))) {
            const QJsonObject e = v.toObject();
            if (e.value(QLatin1String("type")).toString() != QLatin1String("LINE"))
                continue;
            // The angle is taken from the midpoint of the LINE's two ends. Only LINE entities
            // count, so a main mark drawn in another shape is left out.
            const QJsonArray a = e.value(QLatin1String("points")).toArray()[0].toArray();
            const QJsonArray b = e.value(QLatin1String("points")).toArray()[1].toArray();
            // The y sum is negated because DXF y points up. A midpoint at (0, 10) mm, above the
            // centre, becomes dyDown -10, giving -90 and then 270, the same angle the SVG gives a
            // mark at 12 o'clock.
            dxfAngles << dialAngle((a[0].toDouble() + b[0].toDouble()) / 2,
                                   -(a[1].toDouble() + b[1].toDouble()) / 2);
        }
        QVERIFY(!svgAngles.isEmpty());
        // Equal counts plus the index-by-index check below require both files to list the main
        // marks in the same order.
        QCOMPARE(dxfAngles.size(), svgAngles.size());
        for (int i = 0; i < svgAngles.size(); ++i)
            QVERIFY2(
                angleBetween(dxfAngles[i], svgAngles[i]) <= AngleTolerance,
                qPrintable(QStringLiteral("%1 against %2").arg(dxfAngles[i]).arg(svgAngles[i])));
    }

    // Dots are two half circles, bands closed outlines with arcs as bulges, bars four corners.
    void shapesAreClosedPolylines()
    {
        if (dxfReaderPython().isEmpty())
            QSKIP("ezdxf (python3-ezdxf) is not installed");
        DialDesign d = findDialPreset(QStringLiteral("Speedometer 220 red band"))->design;
        RingDesign &r = d.rings.front();
        // Dot main marks and rectangle dividers are chosen by their choice names. Labels are off
        // so that ring 1's layers hold marks only.
        r.mainShape = dialParameter("cbMainShape").choiceIndex(QStringLiteral("dot"));
        r.dividerShape = dialParameter("cbDividerShape").choiceIndex(QStringLiteral("rectangle"));
        r.labels = false;
        const QJsonObject dxf = written(dialScene(d), QStringLiteral("shapes.dxf"), {});
        QVERIFY(!dxf.isEmpty());
        const QJsonArray dots = entitiesOn(dxf, QStringLiteral("RING1_MAIN"));
        // Exactly one dot per grid mark on the main layer.
        QCOMPARE(dots.size(), int(r.gridCount));
        for (const QJsonValue &v : dots) {
            const QJsonObject dot = v.toObject();
            QVERIFY(dot.value(QLatin1String("closed")).toBool());
            // A bulge of 1 is a half circle, so two vertices joined by two bulges of 1 make a full
            // circle.
            QCOMPARE(dot.value(QLatin1String("bulges")).toArray(), QJsonArray({1.0, 1.0}));
            const QJsonArray p = dot.value(QLatin1String("points")).toArray();
            // The two vertices lie opposite each other, so their distance is the dot's diameter. A
            // gridWidth of 2 percent must give 2 / 100 * 50 = 1 mm.
            const double across = std::hypot(p[0][0].toDouble() - p[1][0].toDouble(),
                                             p[0][1].toDouble() - p[1][1].toDouble());
            QVERIFY(std::abs(across - r.gridWidth / 100 * DiameterMm / 2) < 1e-4);
        }
        // Each divider rectangle must be four corners with no extra vertices.
        for (const QJsonValue &v : entitiesOn(dxf, QStringLiteral("RING1_DIVIDERS")))
            QCOMPARE(v.toObject().value(QLatin1String("points")).toArray().size(), 4);
        const QJsonArray bands = entitiesOn(dxf, QStringLiteral("BANDS"));
        QVERIFY(!bands.isEmpty());
        for (const QJsonValue &v : bands) {
            const QJsonObject band = v.toObject();
            QVERIFY(band.value(QLatin1String("closed")).toBool());
            // The outer edge turns clockwise, the inner one back.
            const QJsonArray bulges = band.value(QLatin1String("bulges")).toArray();
            // In DXF a negative bulge turns clockwise and a positive one turns counterclockwise.
            QVERIFY(bulges.first().toDouble() < 0 && bulges[bulges.size() - 2].toDouble() > 0);
        }
    }

    // A dial with nothing on it still makes a file of every format that reads.
    void emptyDesign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("labels");
        // Three formats times three label modes gives nine rows.
        for (const char *name : {"empty.dxf", "empty.svg", "empty.pdf"})
            for (LabelMode mode : {LabelMode::Text, LabelMode::Outlines, LabelMode::Stroke})
                QTest::addRow("%s, %s", name, qPrintable(labelModeName(mode)))
                    << QString::fromLatin1(name) << int(mode);
    }
    void emptyDesign()
    {
        QFETCH(QString, name);
        QFETCH(int, labels);
        DialDesign d;
        d.rings.front().labels = true; // but no mark to label
        DialOutputOptions options;
        options.labels = LabelMode(labels);
        const QString path = dir.filePath(name);
        QString error;
        QVERIFY2(writeDialFile(dialScene(d), path, options, &error), qPrintable(error));
        // Every format must produce a non-empty file. Only DXF is read back, and only when ezdxf
        // is present.
        QVERIFY(QFileInfo(path).size() > 0);
        if (!name.endsWith(QLatin1String(".dxf")) || dxfReaderPython().isEmpty())
            return;
        const QJsonObject dxf = readDxf(path, &error);
        QVERIFY2(!dxf.isEmpty(), qPrintable(error));
        // There is nothing to draw, but the layer table is still written in full.
        QVERIFY(dxf.value(QLatin1String("entities")).toArray().isEmpty());
        QVERIFY(
            dxf.value(QLatin1String("layers")).toObject().contains(QLatin1String("RING1_MAIN")));
    }

    // Black ink leaves the face out, as on paper; the layers keep their colours.
    void blackInkLeavesTheFaceOut()
    {
        if (dxfReaderPython().isEmpty())
            QSKIP("ezdxf (python3-ezdxf) is not installed");
        DialDesign d = findDialPreset(QStringLiteral("Speedometer 220 red band"))->design;
        // A dark, opaque face, so the coloured file has something on FACE that black ink must
        // drop.
        d.faceColor = 0xFF202020u;
        const TDialScene scene = dialScene(d);
        DialOutputOptions options;
        const QJsonObject coloured = written(scene, QStringLiteral("face.dxf"), options);
        options.blackInk = true;
        const QJsonObject black = written(scene, QStringLiteral("face-black.dxf"), options);
        QVERIFY(!coloured.isEmpty() && !black.isEmpty());
        QVERIFY(!entitiesOn(coloured, QStringLiteral("FACE")).isEmpty());
        QVERIFY(entitiesOn(black, QStringLiteral("FACE")).isEmpty());
        // Apart from the face, black ink must change no geometry and no layer colour.
        QCOMPARE(entitiesOn(black, QStringLiteral("BANDS")),
                 entitiesOn(coloured, QStringLiteral("BANDS")));
        QCOMPARE(entitiesOn(black, QStringLiteral("RING1_MAIN")),
                 entitiesOn(coloured, QStringLiteral("RING1_MAIN")));
        QCOMPARE(black.value(QLatin1String("layers")), coloured.value(QLatin1String("layers")));
    }

    void refusesWhatCanNotBeWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("reason");
        // A row's reason must appear in the error message along with the path. The empty reason of
        // "below a file" matches any message, so only the path is required there.
        QTest::newRow("no folder") << "missing/dial.dxf" << 100.0 << "No such file";
        QTest::newRow("below a file") << "file/dial.dxf" << 100.0 << "";
        QTest::newRow("zero") << "dial.dxf" << 0.0 << "between 1 and 5000 mm";
    }
    void refusesWhatCanNotBeWritten()
    {
        QFETCH(QString, name);
        QFETCH(double, mm);
        QFETCH(QString, reason);
        // A fresh folder per row. The "below a file" row writes beneath the path held by
        // FileInTheWay, and verifyKept checks that path afterwards.
        const QTemporaryDir here;
        const FileInTheWay file(here.filePath(QStringLiteral("file")));
        const QString path = here.filePath(name);
        DialOutputOptions options;
        options.diameterMm = mm;
        options.labels = LabelMode::Outlines;
        QString error;
        QVERIFY(
            !writeDialFile(presetScene(QStringLiteral("Clock - Roman")), path, options, &error));
        QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
        // A refused write must leave nothing at the target path.
        QVERIFY(!QFileInfo::exists(path));
        file.verifyKept();
    }

    // The drawing is written beside its file alone: a system temporary folder that cannot be
    // written (a read-only mount, a path that cannot exist) changes nothing.
    void writesWithoutTheTemporaryFolder_data()
    {
        QTest::addColumn<bool>("mounted");
        QTest::newRow("below a regular file") << false;
        QTest::newRow("read-only volume") << true;
    }
    void writesWithoutTheTemporaryFolder()
    {
        QFETCH(bool, mounted);
        const QTemporaryDir here;
        const FileInTheWay file(here.filePath(QStringLiteral("file")));
        TinyVolume volume(64);
        // A folder beneath a regular file cannot exist, so this temporary path cannot be written.
        QString temp = file.below(QStringLiteral("tmp"));
        if (mounted) {
            if (!volume.isMounted() || !volume.makeReadOnly())
                QSKIP("cannot mount a small file system here");
            temp = volume.path(QString());
        }
        const QString path = here.filePath(QStringLiteral("dial.dxf"));
        // TMPDIR is saved and then restored before any QVERIFY, because a failing check returns
        // early and would otherwise leak the setting into later tests.
        const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        QString error;
        const bool written = writeDialFile(presetScene(QStringLiteral("Clock - Roman")), path,
                                           DialOutputOptions(), &error);
        if (wasSet)
            qputenv("TMPDIR", before);
        else
            qunsetenv("TMPDIR");
        QVERIFY2(written, qPrintable(error));
        // A DXF ends with an EOF line; trimming drops the trailing newline before the check.
        QVERIFY(readFileBytes(path).trimmed().endsWith("\nEOF"));
        // Hidden entries are listed too, so any temporary file left beside the drawing fails the
        // comparison.
        QCOMPARE(QDir(here.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{QStringLiteral("dial.dxf"), QStringLiteral("file")}));
    }

    // LibreCAD opens the drawing and prints it with every label in place: the printed page
    // shows what the picture of the same dial shows.
    void opensInLibreCad_data()
    {
        QTest::addColumn<int>("labels");
        QTest::newRow("outlines") << int(LabelMode::Outlines);
        QTest::newRow("strokes") << int(LabelMode::Stroke);
    }
    void opensInLibreCad()
    {
        QFETCH(int, labels);
        const QString librecad = QStandardPaths::findExecutable(QStringLiteral("librecad"));
        if (librecad.isEmpty())
            QSKIP("LibreCAD (librecad) is not installed");
        if (pdfRasteriser().isEmpty())
            QSKIP("pdftocairo (poppler-utils) is not installed");
        // Labels only, inside the cut line that gives the drawing its extent.
        DialDesign d = findDialPreset(QStringLiteral("Clock - Roman"))->design;
        // With zero grid and divider widths, only the labels and the cut circle are drawn.
        d.rings.front().gridWidth = 0;
        d.rings.front().dividerWidth = 0;
        TDialScene scene = dialInInk(dialScene(d), BlackInk);
        DialOutputOptions options;
        options.labels = LabelMode(labels);
        options.cutOutline = true;
        const QTemporaryDir here;
        const QString dxf = here.filePath(QStringLiteral("clock.dxf"));
        QVERIFY(writeDialFile(scene, dxf, options, nullptr));

        QProcess p;
        p.setWorkingDirectory(here.path());
        // LibreCAD keeps settings of its own; they go to the test's folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), here.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), here.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        // Fitted to the page, in black and white.
        p.start(librecad,
                {QStringLiteral("dxf2pdf"), QStringLiteral("-a"), QStringLiteral("-m"),
                 QStringLiteral("-t"), here.path(), dxf});
        // Allows LibreCAD up to two minutes to convert. The check fails if it takes longer.
        QVERIFY(p.waitForFinished(120000));
        const QString pdf = here.filePath(QStringLiteral("clock.pdf"));
        // When no PDF appears, LibreCAD's error output becomes the failure message.
        QVERIFY2(QFileInfo::exists(pdf), p.readAllStandardError().constData());
        const QImage page = rasterisePdf(pdf, 150);
        QVERIFY(!page.isNull());

        // The cut line's square in both; labels compared on a coarse grid of cells.
        const QImage printed = page.copy(inkedBounds(page));
        SurfaceOptions surface;
        surface.labels = options.labels;
        surface.diameterMm = options.diameterMm;
        scene.setFace({std::nullopt, 100, 0.1f});
        QImage drawn(printed.size(), QImage::Format_ARGB32_Premultiplied);
        // A transparent start, so isInk counts only what paintDial draws.
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            paintDial(scene, painter, QRectF(drawn.rect()),
                      QSizeF(DialLayoutUnits, DialLayoutUnits), surface);
        }
        // The comparison is made on a coarse 48 by 48 grid, so small offsets between the printed
        // and painted strokes fall into the same cell.
        constexpr int Cells = 48;
        auto inked = [&](const QImage &image) {
            QList<bool> cells(Cells * Cells);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (isInk(image.pixel(x, y)))
                        cells[y * Cells / image.height() * Cells + x * Cells / image.width()]
                            = true;
            return cells;
        };
        const QList<bool> a = inked(printed);
        const QList<bool> b = inked(drawn);
        int both = 0, either = 0;
        // Cells that are blank in both images are not counted, so empty paper cannot raise the
        // score. Passing needs 85 percent overlap: 170 shared cells out of 200 inked ones passes.
        for (int i = 0; i < a.size(); ++i) {
            both += a[i] && b[i];
            either += a[i] || b[i];
        }
        QVERIFY2(both >= 0.85 * either,
                 qPrintable(QStringLiteral("%1 of %2").arg(both).arg(either)));
    }
};

// Runs every private slot in order, once per row for slots that have a _data function.
QTEST_MAIN(TestDxfExport)
#include "tst_dxfExport.moc"
