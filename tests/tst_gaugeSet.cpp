// The pointer and the gauge set: where the pointer stands and when it is drawn, the angle table
// against the printed marks, the needle sprite and the files.

#include "dialOutput.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "fileHelpers.h"
#include "gaugeSet.h"
#include "projectFile.h"
#include "recordingCanvas.h"
#include "tinyVolume.h"

#include <QtTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

using Angles = QList<std::pair<double, double>>;
// Taken from the library's GaugeAngleTolerance, so every angle check below uses the library's own
// bound rather than a separate one.
constexpr double Tolerance = GaugeAngleTolerance;

DialDesign preset(const char *caption)
{
    return findDialPreset(QString::fromUtf8(caption))->design;
}

// Applies each "key=value" line in order to a state seeded from the design, so a later line
// overrides an earlier one. A rejected line stops the whole run with qFatal, because a row built
// from a half-applied design would test the wrong dial.
DialDesign withLines(DialDesign design, const QStringList &lines)
{
    DesignState state = initialDesignState(design);
    for (const QString &line : lines)
        if (!applySetting(line, state, nullptr))
            qFatal("bad setting %s", qPrintable(line));
    return state.design;
}

// Degrees within [0, 360).
double wrapped(double degrees)
{
    // std::fmod keeps the sign of its dividend, so -30 gives -30 here and the next line lifts it
    // to 330.
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360 : d;
}

double apart(double a, double b)
{
    // Shortest distance around the circle, in [0, 180]: for 350 and 10, wrapped gives 340 and the
    // minimum with 360 - 340 gives 20.
    const double d = wrapped(a - b);
    return std::min(d, 360 - d);
}

// The marks an SVG of the dial draws as lines `width` wide, in degrees clockwise from 12
// o'clock. The vector layout is DialLayoutUnits a side, centred.
QList<double> svgMarkAngles(const QString &path, double width)
{
    QList<double> angles;
    QXmlStreamReader xml(readFileBytes(path));
    // A stack of inherited stroke widths: 0 outside any group, one entry pushed per <g> and popped
    // at its end.
    QList<double> widths{0};
    const double centre = DialLayoutUnits / 2;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("g")) {
            widths.removeLast();
        } else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("g")) {
            const QStringView w = xml.attributes().value(QLatin1String("stroke-width"));
            // A group without its own stroke-width inherits the width of the group around it.
            widths << (w.isEmpty() ? widths.last() : w.toDouble());
        } else if (token == QXmlStreamReader::StartElement
                   && xml.name() == QLatin1String("polyline")
                   && std::abs(widths.last() - width) < 1e-3) {
            // Only the first point of each polyline is used; one point is enough to fix the mark's
            // direction from the centre.
            const QStringList xy = xml.attributes()
                                       .value(QLatin1String("points"))
                                       .toString()
                                       .split(u' ', Qt::SkipEmptyParts)
                                       .first()
                                       .split(u',');
            // SVG y grows downward, so atan2 runs clockwise from 3 o'clock, and adding 90 moves
            // zero to 12 o'clock: a point straight above the centre gives atan2(-r, 0) = -90, then
            // 0.
            const double a = std::atan2(xy.at(1).toDouble() - centre, xy.at(0).toDouble() - centre);
            angles << wrapped(a * 180 / Pi + 90);
        }
    }
    return angles;
}

// The table's angle at `value`: straight between entries, the end entry's beyond them.
double tableAngle(const Angles &angles, double value)
{
    // Written as !(value > first), so a NaN value also takes the first entry's angle, as does any
    // value at or below the first entry.
    if (!(value > angles.first().first))
        return angles.first().second;
    for (qsizetype i = 1; i < angles.size(); ++i) {
        const auto [v1, a1] = angles.at(i);
        if (value <= v1) {
            const auto [v0, a0] = angles.at(i - 1);
            // Straight-line interpolation: with entries (0, -135) and (220, 135), value 110 gives
            // -135 + 270 × 110 / 220 = 0.
            return a0 + (a1 - a0) * (value - v0) / (v1 - v0);
        }
    }
    return angles.last().second;
}

} // namespace

// Lets DialDesign travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(DialDesign)

class TestGaugeSet : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void pointerAngles_data()
    {
        QTest::addColumn<DialDesign>("design");
        QTest::addColumn<double>("angle"); // 0 at 3 o'clock, clockwise; NaN: none
        const DialDesign ohm = preset("Ohmmeter 50 \u03a9");
        // In this column's convention, 270 is 12 o'clock.
        QTest::newRow("Rc at 12 o'clock") << ohm << 270.0;
        // 630 is 270 plus a full turn. The test compares without wrapping, so the scene is
        // expected to report the pegged angle unreduced, outside [0, 360).
        QTest::newRow("past the end pegs there")
            << withLines(preset("Default"), {"cbPointerShape=line", "edPointerValue=80"}) << 630.0;
        // -5 Ω has no place on the ohmmeter's law, so the scene reports no angle at all.
        QTest::newRow("no place on the law") << withLines(ohm, {"edPointerValue=-5"}) << qQNaN();
        // 100 mph stands on 160.9344 km/h.
        QTest::newRow("a ring that follows another")
            << withLines(preset("Speedometer km/h + mph"),
                         {"cbPointerShape=arrow", "cbPointerRing=2", "edPointerValue=100"})
            << 332.5104;
        // Ring 3 does not exist on the ohmmeter, so the angle is the same as ring 1's in the first
        // row.
        QTest::newRow("a ring the dial lacks reads ring 1")
            << withLines(ohm, {"cbPointerRing=3"}) << 270.0;
    }
    void pointerAngles()
    {
        QFETCH(DialDesign, design);
        QFETCH(double, angle);
        TDialScene scene = dialScene(design);
        const double at = scene.pointerAngle();
        // NaN compares unequal to everything, including itself, so the "no angle" rows need their
        // own branch.
        if (std::isnan(angle))
            QVERIFY2(std::isnan(at), qPrintable(QString::number(at)));
        else
            QVERIFY2(std::abs(at - angle) < 1e-6, qPrintable(QString::number(at, 'g', 12)));
    }

    // The window previews the pointer; exports draw it only when asked, and are otherwise
    // the same, byte for byte.
    void pointerDrawnOnlyWhereAsked()
    {
        const DialDesign plain = preset("Default");
        const DialDesign pointed = withLines(plain, {"cbPointerShape=spade", "edPointerValue=30"});
        // Draws the scene at a fixed 1000 × 1000 onto a recording canvas and returns only the
        // sequence of drawing calls, so designs are compared by what they draw.
        auto drawn = [](const DialDesign &d, bool preview) {
            TDialScene scene = dialScene(d);
            scene.updateSize(1000, 1000);
            scene.setPointerPreview(preview);
            RecordingCanvas canvas;
            scene.draw(canvas);
            return canvas.ops;
        };
        // Without preview, a design with a pointer draws exactly the same calls as one without.
        QCOMPARE(drawn(pointed, false), drawn(plain, false));
        QList<RecordingCanvas::Op> shown = drawn(pointed, true);
        QVERIFY(shown.size() > drawn(plain, false).size());
        // The pointer is drawn last, just before the scene ends: a fill colour, a polygon, then an
        // ellipse.
        QCOMPARE(shown.mid(shown.size() - 4),
                 (QList<RecordingCanvas::Op>{
                     RecordingCanvas::Op::FillColor, RecordingCanvas::Op::FillPolygon,
                     RecordingCanvas::Op::FillEllipse, RecordingCanvas::Op::EndScene}));
        // With cbPointerInExports set, a non-preview draw matches the preview draw call for call.
        QCOMPARE(drawn(withLines(pointed, {"cbPointerInExports=true"}), false), shown);

        // The same name in two folders: the file's name is the SVG's title.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("plain"))
                && QDir(dir.path()).mkpath(QStringLiteral("pointed")));
        const QString plainSvg = dir.filePath(QStringLiteral("plain/dial.svg"));
        const QString pointedSvg = dir.filePath(QStringLiteral("pointed/dial.svg"));
        // Both files are named dial.svg, so the titles match and any byte difference could only
        // come from the pointer.
        QVERIFY(writeDialSvg(dialScene(plain), plainSvg, 80, nullptr));
        QVERIFY(writeDialSvg(dialScene(pointed), pointedSvg, 80, nullptr));
        QCOMPARE(readFileBytes(pointedSvg), readFileBytes(plainSvg));
    }

    // gauge.json gives each main mark the angle the SVG draws it at, and straight lines
    // between its entries stay within the tolerance of the law.
    void anglesMatchThePrintedMarks_data()
    {
        QTest::addColumn<DialDesign>("design");
        QTest::addColumn<double>("mainWidth"); // SVG units: percent of the radius × 5.12
        QTest::addColumn<QList<double>>("values");
        // 7.68 is 1.5 percent × 5.12. The ohmmeter's values are listed from infinity down to 0, in
        // the order they run along the scale.
        QTest::newRow("ohmmeter") << preset("Ohmmeter 50 \u03a9") << 7.68
                                  << QList<double>{qInf(), 1000, 500, 200, 100, 50, 20, 10, 5, 0};
        QTest::newRow("S-meter") << preset("S-meter") << 7.68
                                 << QList<double>{-48, -36, -24, -12, 0, 20, 40, 60};
        QTest::newRow("VSWR on a power scale")
            << withLines(preset("S-meter"),
                         {"cbMapping=vswr", "cbVswrScale=power", "edMarkValues=1,1.5,2,3,5,10"})
            << 7.68 << QList<double>{1, 1.5, 2, 3, 5, 10};
        // The table's entries fall between most mark values, so marks such as 10 and 40 are
        // reached by interpolation. 12.8 is edGridWidthExact 2.5 × 5.12.
        QTest::newRow("calibration table")
            << withLines(preset("Default"),
                         {"cbPointerShape=line", "cbMapping=table", "edGridCount=6",
                          "edTable=0:0,8:0.05,20:0.4,30:0.45,45:0.9,50:1", "edGridWidthExact=2.5"})
            << 12.8 << QList<double>{0, 10, 20, 30, 40, 50};
        // 15.36 is 3 × 5.12. The anticlockwise direction checks that the angles follow the sweep's
        // direction.
        QTest::newRow("anticlockwise square root")
            << withLines(preset("Speedometer - 01"),
                         {"cbPointerShape=bar", "cbMapping=power", "cbDirection=anticlockwise",
                          "edGridCount=5", "edLabelEnd=100"})
            << 15.36 << QList<double>{0, 25, 50, 75, 100};
        // 6.144 is ring 2's width 1.2 × 5.12, so only the mph ring's main marks are picked from
        // the SVG.
        QTest::newRow("mph following km/h")
            << withLines(preset("Speedometer km/h + mph"),
                         {"cbPointerShape=lance", "cbPointerRing=2", "ring2.edGridWidthExact=1.2"})
            << 6.144 << QList<double>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130};
    }
    void anglesMatchThePrintedMarks()
    {
        QFETCH(DialDesign, design);
        QFETCH(double, mainWidth);
        QFETCH(QList<double>, values);
        TDialScene scene = dialScene(design);
        const Angles angles = gaugeAngles(scene);
        // tableAngle needs at least two entries in strictly ascending value order; the loop checks
        // the order.
        QVERIFY(angles.size() >= 2);
        for (qsizetype i = 1; i < angles.size(); ++i)
            QVERIFY(angles.at(i).first > angles.at(i - 1).first);

        const QString svg = dir.filePath(QStringLiteral("marks.svg"));
        QVERIFY(writeDialSvg(scene, svg, 100, nullptr));
        const QList<double> marks = svgMarkAngles(svg, mainWidth);
        // The width filter must pick out exactly the main marks, one per expected value.
        QCOMPARE(marks.size(), values.size());
        for (double v : values) {
            const double expected = tableAngle(angles, v);
            // The start value of 360 is above any possible distance from apart, which never
            // exceeds 180.
            double nearest = 360;
            for (double m : marks)
                nearest = std::min(nearest, apart(m, expected));
            QVERIFY2(nearest <= Tolerance,
                     qPrintable(QStringLiteral("%1: %2 off").arg(v).arg(nearest)));
        }

        // Between entries, straight lines stay with the law.
        const ScaleAxis axis = scene.pointerAxis();
        // Whatever constant offset separates the axis's angles from the table's at the first entry
        // is applied to every value, so only the shape of the law is compared, not its zero
        // direction.
        const double shift = angles.first().second - axis.angleOf(angles.first().first);
        for (qsizetype i = 1; i < angles.size(); ++i) {
            const auto [v0, a0] = angles.at(i - 1);
            const auto [v1, a1] = angles.at(i);
            // Seven interior points per segment, at eighths; the segment ends are the entries
            // themselves and need no check.
            for (int k = 1; k < 8; ++k) {
                const double v = v0 + (v1 - v0) * k / 8;
                const double law = axis.angleOf(v) + shift;
                QVERIFY2(std::abs(a0 + (a1 - a0) * k / 8 - law) <= Tolerance,
                         qPrintable(QString::number(v, 'g', 12)));
            }
        }
    }

    // The start of the sweep lies in (−180°, 180°] from 12 o'clock, the rest follows on.
    void anglesFromTwelveOClock()
    {
        TDialScene speedometer = dialScene(
            withLines(preset("Speedometer - 01"), {"cbPointerShape=line"}));
        const Angles angles = gaugeAngles(speedometer);
        // The start lies at -135, inside (-180, 180], rather than at 225. The end follows on at
        // 135 after a 270-degree sweep over the values 0 to 220.
        QCOMPARE(angles.first(), std::make_pair(0.0, -135.0));
        QCOMPARE(angles.last(), std::make_pair(220.0, 135.0));
    }

    void needleAndFiles()
    {
        const DialDesign ohm = preset("Ohmmeter 50 \u03a9");
        GaugeSet set;
        QString error;
        GaugeSetOptions options;
        options.pixels = 400;
        options.diameterMm = 50;
        QVERIFY2(makeGaugeSet(dialScene(ohm), options, &set, &error), qPrintable(error));
        QCOMPARE(set.face.size(), QSize(400, 400));
        QCOMPARE(set.pivot, QPointF(200, 200));
        // 400 pixels over a 50 mm diameter gives 8 pixels per millimetre.
        QCOMPARE(set.pxPerMm, std::optional<double>(8));
        // Upright and narrow, the pivot on the needle, the tip in the top row above it.
        const QImage &needle = set.needle;
        // Upright and narrow: taller than four times its width.
        QVERIFY(needle.height() > 4 * needle.width());
        const QPoint pivot = set.needlePivot.toPoint();
        QVERIFY(needle.rect().contains(pivot));
        QVERIFY(qAlpha(needle.pixel(pivot)) > 0);
        // The tip may fall in the column just left of the pivot when the centre lies between two
        // pixel columns.
        QVERIFY(qAlpha(needle.pixel(pivot.x(), 0)) > 0
                || qAlpha(needle.pixel(pivot.x() - 1, 0)) > 0);
        // The face leaves the pointer out, whatever the design exports.
        const QImage withoutPointer = set.face;
        QVERIFY(makeGaugeSet(dialScene(withLines(ohm, {"cbPointerInExports=true"})), options, &set,
                             &error));
        QCOMPARE(set.face, withoutPointer);

        const QString folder = dir.filePath(QStringLiteral("gauge/set"));
        // A diameter of 0 leaves pxPerMm unknown, which the JSON writes as null.
        options.diameterMm = 0;
        QVERIFY2(writeGaugeSet(dialScene(ohm), folder, options, &error), qPrintable(error));
        // Exactly these three files, in this order, and nothing else.
        QCOMPARE(existingGaugeFiles(folder), (QStringList{"face.png", "needle.png", "gauge.json"}));
        const QByteArray json = readFileBytes(folder + QStringLiteral("/gauge.json"));
        // The JSON's layout is fixed, down to indentation and the key order at its start.
        QVERIFY(json.startsWith("{\n  \"pivot\": [200, 200],\n  \"needlePivot\": ["));
        QVERIFY(json.contains("\"pxPerMm\": null,"));
        // The ohmmeter's first entry puts value 0 at 70 degrees.
        QVERIFY(json.contains("\"angles\": [\n    [0, 70],"));
    }

    // A set the disk cannot hold leaves the old set whole, and nothing beside it: no new face
    // with the old needle.
    void fullDiskKeepsTheOldSet()
    {
        TinyVolume volume(64);
        if (!volume.isMounted())
            QSKIP("cannot mount a small file system here");
        const QString folder = volume.path(QStringLiteral("set"));
        const TDialScene scene = dialScene(preset("S-meter"));
        GaugeSetOptions options;
        // Small enough for the first write to fit on the volume.
        options.pixels = 32;
        QString error;
        QVERIFY2(writeGaugeSet(scene, folder, options, &error), qPrintable(error));
        const QStringList names{"face.png", "needle.png", "gauge.json"};
        QList<QByteArray> before;
        for (const QString &name : names)
            before << readFileBytes(folder + u'/' + name);

        // Too large for the volume, so this write fails partway.
        options.pixels = 2048;
        QVERIFY(!writeGaugeSet(scene, folder, options, &error));
        // The message names both the folder and the cause.
        QVERIFY2(error.contains(folder) && error.contains(QStringLiteral("the disk is full.")),
                 qPrintable(error));
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(readFileBytes(folder + u'/' + names.at(i)), before.at(i));
        // Hidden entries are counted too, so any temporary file left beside the set would fail
        // this check.
        QCOMPARE(
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
            3);
    }

    void refusals_data()
    {
        QTest::addColumn<DialDesign>("design");
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<QString>("message");
        // The Default preset has no pointer shape set.
        QTest::newRow("no pointer")
            << preset("Default") << false << "the design has no pointer; choose its shape";
        // The folder's path runs below a regular file, so it cannot be created.
        QTest::newRow("no folder can be made")
            << preset("S-meter") << true << "Can not create the folder";
        // edLabelEnd=0 gives the pointer's scale no width, so there are no values to map to
        // angles.
        QTest::newRow("a scale of no width")
            << withLines(preset("Default"), {"cbPointerShape=line", "edLabelEnd=0"}) << false
            << "the pointer's scale has no values to give angles for.";
    }
    void refusals()
    {
        QFETCH(DialDesign, design);
        QFETCH(bool, folderInTheWay);
        QFETCH(QString, message);
        // Made for every row, so each row can check the file after the refusal.
        const FileInTheWay file(dir.filePath(QStringLiteral("in-the-way")));
        const QString folder = folderInTheWay ? file.below(QStringLiteral("set"))
                                              : dir.filePath(QStringLiteral("refused"));
        QString error;
        QVERIFY(!writeGaugeSet(dialScene(design), folder, GaugeSetOptions(), &error));
        // Every refusal names the folder it was writing to.
        QVERIFY2(error.contains(message) && error.contains(folder), qPrintable(error));
        // A refused write leaves no gauge files behind.
        QCOMPARE(existingGaugeFiles(folder), QStringList());
        file.verifyKept();
    }
};

// QTEST_MAIN, unlike the APPLESS main of the grid tests, builds an application object before the
// tests run.
QTEST_MAIN(TestGaugeSet)
#include "tst_gaugeSet.moc"
