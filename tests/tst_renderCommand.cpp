/*
 * Runs the quorvel-render command through runRender and checks its exit code, stdout, stderr and
 * written files against what the library draws or writes in-process for the same design. Each test
 * builds an argument list and calls render. It then rebuilds the expected result from a preset,
 * from a TFormMain that loads or exports the same project, or from applySetting on a DesignState,
 * and compares bytes or images. The tests fix a contract: a design that still draws gives exit 0
 * and one prefixed stderr line per problem. Refused arguments give exit 2, and files that cannot
 * be read or written give exit 1. A refusal leaves no output file behind.
 */
#include "designCheck.h"
#include "dialImage.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "fileHelpers.h"
#include "gaugeSet.h"
#include "gridDrawHelper.h"
#include "imageCompare.h"
#include "isolatedSettings.h"
#include "main.h"
#include "projectFile.h"
#include "renderRun.h"
#include "scaleLaw.h"
#include "tinyVolume.h"

#include <QSvgRenderer>
#include <QtTest>

#include <sys/stat.h>

namespace {

using Run = RenderRun;

// A thin alias over runRender so each test reads as a command line; the returned Run carries
// exitCode, out and err as the checks below use them.
Run render(const QStringList &arguments)
{
    return runRender(arguments);
}

QString fixture(const char *name)
{
    // QUORVEL_FIXTURES is a string macro joined to the literal by adjacent-literal concatenation,
    // so fixture("grid360.kvorn") becomes that folder plus /projects/grid360.kvorn; the name is
    // read as Latin-1.
    return QStringLiteral(QUORVEL_FIXTURES "/projects/") + QString::fromLatin1(name);
}

// What quorvel-render says on stderr of a design that still draws, one warning a line.
QString warningsOf(const DesignState &state)
{
    // The scene's scale and logo warnings come first, in that order, then checkDesign's sentences;
    // sets() compares the whole stderr text with this result, so the order must match the
    // command's.
    const TDialScene scene = dialScene(state);
    QStringList all{scene.scaleWarning(), scene.logoWarning()};
    all << checkDesign(scene, state.design).sentences();
    QString said;
    // An empty warning means nothing to say and is skipped; each kept one gets the tool's prefix
    // and its own newline, so a design with no warnings yields an empty string, equal to an empty
    // err.
    for (const QString &warning : all)
        if (!warning.isEmpty())
            said += QStringLiteral("quorvel-render: warning: ") + warning + u'\n';
    return said;
}

QImage presetImage(const char *caption, int pixels)
{
    // findDialPreset's result is dereferenced unchecked, so the caption must name an existing
    // preset.
    TGridHelper g = dialModel(findDialPreset(QString::fromLatin1(caption))->design);
    // The pixel count is the side of the square image, passed as float; the result is the
    // reference a command-line PNG is compared with.
    return renderDialImage(g, float(pixels));
}

} // namespace

// Each private slot is one QtTest case, and a slot with a _data twin runs once per row of that
// table; a failing check returns from the slot at once, which is why refuses() restores shared
// state before checking.
class TestRenderCommand : public QObject
{
    Q_OBJECT

    IsolatedSettings settings;
    // Holds most files the tests write; QTemporaryDir removes it with its contents when the object
    // is destroyed, and names such as clock.svg are reused and overwritten across slots.
    QTemporaryDir dir;

    // Gives an absolute path inside dir, so outputs do not depend on the working directory, which
    // refuses() changes.
    QString out(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    void rendersPresets()
    {
        // The PNG is converted to ARGB32 premultiplied before comparing, because QImage equality
        // also depends on the format, and the reference from presetImage is compared in that
        // format.
        const Run png = render({QStringLiteral("--preset"), QStringLiteral("Grid 360"),
                                QStringLiteral("--size"), QStringLiteral("300"),
                                QStringLiteral("--output"), out("grid.png")});
        QCOMPARE(png.exitCode, 0);
        // A clean preset must leave stderr wholly empty, not merely free of errors.
        QCOMPARE(png.err, QString());
        QCOMPARE(QImage(out("grid.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 presetImage("Grid 360", 300));

        // Without a preset or project: the design the window opens with, 1024 pixels a side.
        QCOMPARE(render({QStringLiteral("-o"), out("default.bmp")}).exitCode, 0);
        // 1024 is the default side; matchesTheWindowsExport depends on it, since it exports the
        // window at 1024 and gives the command no --size.
        QCOMPARE(QImage(out("default.bmp")).size(), QSize(1024, 1024));

        // --diameter-mm sets the physical size written into the SVG's width; 42.5 checks that a
        // fraction passes through unrounded.
        const Run svg = render({QStringLiteral("--preset"), QStringLiteral("Clock - 01"),
                                QStringLiteral("--diameter-mm"), QStringLiteral("42.5"),
                                QStringLiteral("--output"), out("clock.svg")});
        QCOMPARE(svg.exitCode, 0);
        QVERIFY(readFileBytes(out("clock.svg")).contains("width=\"42.5mm\""));
        QVERIFY(QSvgRenderer(out("clock.svg")).isValid());

        QCOMPARE(render({QStringLiteral("--preset"), QStringLiteral("Clock - 03"),
                         QStringLiteral("--black"), QStringLiteral("--size"), QStringLiteral("200"),
                         QStringLiteral("-o"), out("black.png")})
                     .exitCode,
                 0);
        // The black reference is the same preset model recoloured by dialInInk, drawn at 200
        // pixels to match --size 200.
        TGridHelper clock = dialModel(findDialPreset(QStringLiteral("Clock - 03"))->design);
        TGridHelper black = dialInInk(clock, BlackInk);
        QCOMPARE(QImage(out("black.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 renderDialImage(black, 200));

        // With no preset and no size, the default dial becomes a PDF page of 284 x 284 points; at
        // 72 points to the inch that is about 100 mm a side.
        QCOMPARE(render({QStringLiteral("--output"), out("dial.pdf")}).exitCode, 0);
        QCOMPARE(pdfPageSize(readFileBytes(out("dial.pdf"))), QSizeF(284, 284));
    }

    // Labels as outlines or strokes, DXF from the extension, and the cut line.
    void writesFilesForCutters()
    {
        const QString clock = QStringLiteral("Clock - Roman");
        // --labels outlines turns label text into paths, so the SVG must hold neither text
        // elements nor any font reference, yet still parse.
        const Run svg = render({QStringLiteral("--preset"), clock, QStringLiteral("--labels"),
                                QStringLiteral("outlines"), QStringLiteral("-o"),
                                out("clock.svg")});
        QCOMPARE(svg.exitCode, 0);
        const QByteArray outlined = readFileBytes(out("clock.svg"));
        QVERIFY(!outlined.contains("<text") && !outlined.contains("font"));
        QVERIFY(QSvgRenderer(out("clock.svg")).isValid());

        // The format follows the .dxf extension, and --cut-outline adds the cut line that the test
        // sees as a CIRCLE entity.
        const Run dxf = render({QStringLiteral("--preset"), clock, QStringLiteral("--labels"),
                                QStringLiteral("outlines"), QStringLiteral("--cut-outline"),
                                QStringLiteral("-o"), out("clock.dxf")});
        QCOMPARE(dxf.exitCode, 0);
        QCOMPARE(dxf.err, QString());
        const QByteArray drawing = readFileBytes(out("clock.dxf"));
        // AC1009 is the version marker in the DXF header; RING1_LABELS names ring 1's outlined
        // labels in the drawing.
        QVERIFY(drawing.contains("AC1009") && drawing.contains("RING1_LABELS"));
        // The newline-bounded search matches only a line that is exactly TEXT, an entity of real
        // text, and not MTEXT or names that contain the word.
        QVERIFY(drawing.contains("CIRCLE") && !drawing.contains("\nTEXT\n"));

        // Text is the default, and a picture shows strokes.
        QCOMPARE(render({QStringLiteral("--preset"), clock, QStringLiteral("-o"), out("text.svg")})
                     .exitCode,
                 0);
        // Without --labels, the SVG keeps real text elements.
        QVERIFY(readFileBytes(out("text.svg")).contains("<text"));
        QCOMPARE(render({QStringLiteral("--preset"), clock, QStringLiteral("--labels"),
                         QStringLiteral("stroke"), QStringLiteral("--size"), QStringLiteral("200"),
                         QStringLiteral("-o"), out("stroke.png")})
                     .exitCode,
                 0);
        // The stroke reference goes through renderDialImage with LabelMode::Stroke and no third
        // argument, at the same 200 pixels as --size 200.
        SurfaceOptions strokes;
        strokes.labels = LabelMode::Stroke;
        QCOMPARE(QImage(out("stroke.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 renderDialImage(dialScene(findDialPreset(clock)->design), 200, nullptr, strokes));

        const Run wrong = render({QStringLiteral("--labels"), QStringLiteral("paths"),
                                  QStringLiteral("-o"), out("wrong.svg")});
        // An unknown label mode is an argument error, exit 2, caught before anything is written.
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY2(wrong.err.contains(QStringLiteral("--labels takes text, outlines or stroke")),
                 qPrintable(wrong.err));
        QVERIFY(!QFileInfo::exists(out("wrong.svg")));
    }

    // The same file gives the same picture in the window and on the command line.
    void matchesTheWindowsExport_data()
    {
        // Each row gives a project fixture, an optional preset applied before it, and the expected
        // warning fragments in stderr order.
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("warnings"); // one line on stderr each, what it holds
        QTest::newRow("grid 360") << fixture("grid360.kvorn") << QString() << QStringList{};
        // The two encoding fixtures check that files not in UTF-8 read alike in the window and the
        // command; both must draw without warnings.
        QTest::newRow("Windows-1252") << fixture("windows1252.kvorn") << QString() << QStringList{};
        QTest::newRow("UTF-16 BE") << fixture("utf16be-bom.kvorn") << QString() << QStringList{};
        // Labels of 60 % reach beyond the dial; 12 marks over 0-60 step by 5.4545.
        const QStringList mixed{
            "mixed-rules.kvorn: 3 lines not understood: edDividersCount=2.5 (line 2), "
            "EDGRIDWIDTH=9 (line 6), not a parameter line (line 8)",
            "ring 1: 5.454545 is written \"5\" at 0 decimals; Grid count 13 steps them evenly",
            "ring 1's labels to"};
        // The unknown-line warning lists a fractional count, a key spelt in the wrong case and a
        // line that is no parameter. Twelve marks over 0–60 leave 11 steps of 60 / 11 = 5.454545,
        // shown as "5", and 13 marks would make 12 steps of exactly 5. The third fragment only
        // needs to begin the label warning.
        QTest::newRow("ranges, rounding, fonts")
            << fixture("mixed-rules.kvorn") << QString() << mixed;
        // With Speedometer - 03 applied first, the project's lines land on the preset's values, so
        // the rounding warning changes while the other two stay as they are.
        QTest::newRow("over a preset")
            << fixture("mixed-rules.kvorn") << "Speedometer - 03"
            << QStringList{mixed.at(0), "ring 1: 14.545455 is written \"15\" at 0 decimals",
                           mixed.at(2)};
    }
    // The window applies the preset, loads the project and exports at 1024 pixels. The command
    // gets the same project and preset at its default size, so the two PNG files must be
    // identical.
    void matchesTheWindowsExport()
    {
        QFETCH(QString, project);
        QFETCH(QString, preset);
        QFETCH(QStringList, warnings);
        TFormMain w;
        if (!preset.isEmpty())
            w.applyPreset(*findDialPreset(preset));
        QString error;
        QVERIFY2(w.loadProject(project, &error), qPrintable(error));
        QVERIFY2(w.exportImage(out("window.png"), 1024, &error), qPrintable(error));

        QStringList arguments{project, QStringLiteral("-o"), out("command.png")};
        // --preset comes after the project on the command line, yet the images must match a window
        // that applied the preset first, so argument order does not decide which wins.
        if (!preset.isEmpty())
            arguments << QStringLiteral("--preset") << preset;
        const Run run = render(arguments);
        // Each stderr line must carry the tool's prefix and hold its row's fragment, in order; the
        // count check catches extra or missing warnings.
        const QStringList said = run.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(said.size(), warnings.size());
        for (qsizetype i = 0; i < said.size(); ++i)
            QVERIFY2(said.at(i).startsWith("quorvel-render: warning: ")
                         && said.at(i).contains(warnings.at(i)),
                     qPrintable(said.at(i)));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QImage(out("command.png")), QImage(out("window.png")));
    }

    // A font carried over into an empty font box is saved with the design, so that the file
    // draws in the window, read afresh, and on the command line what the window drew.
    void savesTheCarriedFont()
    {
        // Clock - 02 then Grid 360 in one window: the font name from the first preset carries into
        // the second, which the check expects to be Impact.
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - 02")));
        w.applyPreset(*findDialPreset(QStringLiteral("Grid 360")));
        QCOMPARE(w.gridModel().labelsFontName(), QStringLiteral("Impact"));
        QString error;
        // The saved file must spell the carried font out, with CRLF line endings, so a reader
        // starting from defaults gets the same font.
        QVERIFY2(w.saveProject(out("carried.kvorn"), &error), qPrintable(error));
        QVERIFY2(w.exportImage(out("drawn.png"), 1024, &error), qPrintable(error));
        QVERIFY(readFileBytes(out("carried.kvorn")).contains("edFontName=Impact\r\n"));

        // The command, a fresh window and the first window must all give the same image from this
        // one saved file.
        const Run run = render({out("carried.kvorn"), QStringLiteral("-o"), out("rendered.png")});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QImage(out("rendered.png")), QImage(out("drawn.png")));

        TFormMain fresh;
        QVERIFY2(fresh.loadProject(out("carried.kvorn"), &error), qPrintable(error));
        QVERIFY2(fresh.exportImage(out("reloaded.png"), 1024, &error), qPrintable(error));
        QCOMPARE(QImage(out("reloaded.png")), QImage(out("drawn.png")));
        // Grid 360 on its own draws and saves as it always did.
        TFormMain plain;
        // A lone Grid 360 has no carried font, so its saved bytes must equal the encoded lines of
        // the preset's own design.
        plain.applyPreset(*findDialPreset(QStringLiteral("Grid 360")));
        QVERIFY2(plain.saveProject(out("plain.kvorn"), &error), qPrintable(error));
        QCOMPARE(
            readFileBytes(out("plain.kvorn")),
            encodeProjectText(projectLines(findDialPreset(QStringLiteral("Grid 360"))->design)));
    }

    // What is wrong with a design that still draws is said on stderr, one line each.
    void warns_data()
    {
        // Each row gives --set pairs, then the exact warning texts expected after the tool's
        // prefix.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("warnings");
        const QString set = QStringLiteral("--set");
        // An end of 2 over 9 marks gives steps of 2 / 8 = 0.25, so 0 and 0.25 both round to "0",
        // while 2 decimals write 0.25 exactly.
        QTest::newRow("labels that read alike")
            << QStringList{set, "edLabelEnd=2", set, "edGridCount=9", set, "cbHideFirst=false"}
            << QStringList{"ring 1: labels 0 and 0.25 both read \"0\" at 0 decimals; 2 decimals "
                           "write every label as it is"};
        // Twelve marks up to 12 leave 11 steps of 12 / 11 = 1.090909; 13 marks would step by
        // exactly 1.
        QTest::newRow("a clock of 12 marks")
            << QStringList{set, "edGridCount=12", set, "cbLabelMaxNumber=12"}
            << QStringList{"ring 1: 1.090909 is written \"1\" at 0 decimals; Grid count 13 "
                           "steps them evenly"};
        // A radius of 94 and a mark length of 8 put the marks' outer end past 100 % of the dial;
        // the percentage shown is the tool's own measure.
        QTest::newRow("marks beyond the edge")
            << QStringList{set, "edGridRadius=94", set, "edGridLength=8"}
            << QStringList{"ink reaches beyond the dial's edge: ring 1's marks to 102.1 % of its "
                           "radius; images and pages end at 100 %"};
        // The Default scale starts at 0, which a dB law cannot place, so the ring is drawn linear
        // and only warned about.
        QTest::newRow("a dB scale from 0")
            << QStringList{set, "cbMapping=db-amplitude"}
            << QStringList{"ring 1: a dB scale needs a start below 0 dB; drawn linear"};
        // Start and end at 5 make a range of no width; the dial still draws, with exit 0.
        QTest::newRow("one value at both ends")
            << QStringList{set, "edLabelStart=5", set, "edLabelEnd=5"}
            << QStringList{"ring 1: the scale starts and ends at 5, so every label reads the "
                           "same"};
        // The Default dial itself must draw with no warnings at all.
        QTest::newRow("the Default dial") << QStringList{} << QStringList{};
    }
    void warns()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, warnings);
        // Every row draws: exit 0 and the file exists, so warnings never stop the output.
        const Run run = render(arguments + QStringList{QStringLiteral("-o"), out("warned.png")});
        QCOMPARE(run.exitCode, 0);
        QStringList expected;
        for (const QString &warning : warnings)
            expected << QStringLiteral("quorvel-render: warning: ") + warning;
        // Comparing whole lists checks the count, the order and the exact text at once.
        QCOMPARE(run.err.split(u'\n', Qt::SkipEmptyParts), expected);
        QVERIFY(QFileInfo::exists(out("warned.png")));
    }

    // A file is read as it always was, and says what it cannot hold.
    void warnsOfAFile()
    {
        // MaxBands + 1 bands, each a separate span 3 wide, one more than a ring draws; the warning
        // below expects 17 given and 16 drawn.
        QStringList bands;
        for (int i = 0; i <= MaxBands; ++i)
            bands << QStringLiteral("%1,%2,#E00000").arg(i * 3).arg(i * 3 + 2);
        const QString project = out("faults.kvorn");
        // The empty entry raises nothing. edRingCount=2 makes ring2 keys valid but leaves ring3
        // unknown, so only the first and fifth entries are not understood. The self-link on ring 2
        // is read and then warned about.
        writeFileBytes(
            project,
            encodeProjectText({"edGridCount=abc", "", "edRingCount=2", "ring2.cbLinkRing=2",
                               "ring3.edGridCount=5", "edBands=" + bands.join(u';')}));
        // Warnings about the file come first, prefixed with its path, then the ring warnings in
        // ring order; the image is still written with exit 0.
        const Run run = render({project, QStringLiteral("-o"), out("faults.png")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err.split(u'\n', Qt::SkipEmptyParts),
                 QStringList({"quorvel-render: warning: " + project
                                  + ": 2 lines not understood: edGridCount=abc (line 1), "
                                    "ring3.edGridCount=5 (line 5)",
                              "quorvel-render: warning: ring 1: 17 bands are given; a ring draws "
                              "the first 16",
                              "quorvel-render: warning: ring 2: a ring cannot follow itself; the "
                              "link is ignored"}));
    }

    // A file's values beyond a limit, or with control characters, are read in part and draw;
    // the warning names each line and what it lost.
    void warnsOfWhatAFileLoses()
    {
        const QString project = out("cut.kvorn");
        // A 17-character prefix is cut to 16, and the BEL control character in the suffix is
        // dropped; both are reported, but the file still loads.
        writeFileBytes(project,
                       encodeProjectText({"edLabelPrefix=" + QString(17, u'x'),
                                          "edLabelSuffix=k" + QString(QChar(7)) + "m"}));
        const Run run = render({project, QStringLiteral("-o"), out("cut.svg")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.startsWith("quorvel-render: warning: " + project
                                    + ": 2 lines taken in part: edLabelPrefix (line 1): 17 "
                                      "characters, the first 16 kept, edLabelSuffix (line 2): "
                                      "control character \\u0007 dropped\n"),
                 qPrintable(run.err));
        QVERIFY(!run.err.contains(QChar(7)));
        const QByteArray svg = readFileBytes(out("cut.svg"));
        // A label of value 5 draws as the kept 16-character prefix, the number, and the suffix
        // without its control character.
        QVERIFY(svg.contains(">" + QByteArray(16, 'x') + "5km<"));
        QVERIFY(!svg.contains(QByteArray(17, 'x')));
    }

    // Each --set draws as the same line applied after the preset and the project file.
    void sets_data()
    {
        // Each row gives an optional project fixture and the --set lines, which are applied in
        // order.
        QTest::addColumn<QString>("project");
        QTest::addColumn<QStringList>("settings");
        QTest::newRow("whole") << QString() << QStringList{"edGridCount=20"};
        // 999 lies outside the listed 0..50 range yet is not refused; the command must draw
        // whatever applySetting makes of it.
        QTest::newRow("whole out of range") << QString() << QStringList{"edGridCount=999"};
        QTest::newRow("choice") << QString() << QStringList{"cbDirection=anticlockwise"};
        QTest::newRow("decimal") << QString() << QStringList{"edLabelStart=-40"};
        QTest::newRow("exact width") << QString() << QStringList{"edGridWidthExact=0.5"};
        QTest::newRow("texts") << QString()
                               << QStringList{"cbLabelStyle=texts", "edLabelTexts=N,E,S,W"};
        // The same key twice: the later value is the one drawn, since settings apply in order.
        QTest::newRow("in order") << QString() << QStringList{"edGridCount=20", "edGridCount=7"};
        QTest::newRow("over a project file")
            << fixture("grid360.kvorn") << QStringList{"edGridCount=20"};
        // Ring 2's keys are accepted in the same command once edRingCount=2 comes before them.
        QTest::newRow("a second ring") << QString()
                                       << QStringList{"edRingCount=2", "ring2.edGridRadius=50",
                                                      "ring2.edLabelEnd=140", "ring2.cbLinkRing=1"};
    }
    void sets()
    {
        QFETCH(QString, project);
        QFETCH(QStringList, settings);
        constexpr int Pixels = 200;
        QStringList arguments{QStringLiteral("--size"), QString::number(Pixels),
                              QStringLiteral("-o"), out("set.png")};
        // The reference starts from the Default preset, takes the project lines if there are any,
        // then each setting, in the order the command applies them.
        DesignState state = initialDesignState(defaultDialPreset().design);
        if (!project.isEmpty()) {
            arguments << project;
            QStringList lines;
            QVERIFY(readProjectFile(project, &lines, nullptr));
            applyProjectLines(lines, state);
        }
        // The picture before the settings is kept so each row proves its settings changed the
        // drawing; a setting with no visible effect would fail.
        const QImage before = renderDialImage(dialScene(state), Pixels);
        for (const QString &setting : settings) {
            arguments << QStringLiteral("--set") << setting;
            // applySetting must accept every row's setting; nullptr is passed where an error text
            // could go.
            QVERIFY(applySetting(setting, state, nullptr));
        }
        const Run run = render(arguments);
        // Nothing but what the design says of itself (20 marks over 0-60 write 3.16 as 3).
        QCOMPARE(run.err, warningsOf(state));
        QCOMPARE(run.exitCode, 0);
        const QImage image
            = QImage(out("set.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(image != before);
        // The command's picture must equal the in-process render of the final state at the same
        // 200 pixels.
        QCOMPARE(image, renderDialImage(dialScene(state), Pixels));
    }

    // The Default scale starts at 0, so cbMapping=log cannot apply; the file is still written, and
    // trimmed() drops the single warning line's newline.
    void warnsWhenALawDrawsLinear()
    {
        // Still drawn, and said on stderr: a log scale from 0 cannot be drawn as asked.
        const Run run = render({QStringLiteral("--set"), QStringLiteral("cbMapping=log"),
                                QStringLiteral("-o"), out("linear.png")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err.trimmed(),
                 QStringLiteral("quorvel-render: warning: ring 1: a log scale "
                                "needs start and end above 0; drawn linear"));
        QVERIFY(QFileInfo::exists(out("linear.png")));
    }

    // A plated design is made at its own size without being told: the plate's page, its
    // picture at a resolution that it records, and marks beyond its edge said on stderr.
    void rendersAPlateAtItsTrueSize()
    {
        // The caption holds an en dash (U+2013), so the preset must be named with it, not with a
        // hyphen.
        const QString meter = QStringLiteral("Panel meter 0\u20131 mA");
        const Run png = render({QStringLiteral("--preset"), meter, QStringLiteral("--dpi"),
                                QStringLiteral("600"), QStringLiteral("-o"), out("plate.png")});
        QCOMPARE(png.exitCode, 0);
        QCOMPARE(png.err, QString());
        const QImage image(out("plate.png"));
        // At 600 dpi the 65 x 55 mm plate comes to 65 / 25.4 x 600 ≈ 1535.4 and 55 / 25.4 x 600 ≈
        // 1299.2, so 1535 x 1299 whole pixels.
        QCOMPARE(image.size(), QSize(1535, 1299));
        // 600 dots per inch over 0.0254 m per inch is about 23622 dots per metre, the unit QImage
        // records resolution in.
        QCOMPARE(image.dotsPerMeterX(), 23622);
        QCOMPARE(image.dotsPerMeterY(), 23622);

        // A grid radius of 100 puts the marks past the plate's edge; it draws, with exactly one
        // warning.
        const Run svg = render({QStringLiteral("--preset"), meter, QStringLiteral("--set"),
                                QStringLiteral("edGridRadius=100"), QStringLiteral("-o"),
                                out("plate.svg")});
        QCOMPARE(svg.exitCode, 0);
        QCOMPARE(svg.err.trimmed(),
                 QStringLiteral("quorvel-render: warning: marks beyond the "
                                "plate's edge are cut off there"));
        // The reference is the same design with the radius changed, written at the preset's own
        // diameter; diameterMm is dereferenced, so the preset must have one.
        DialDesign d = findDialPreset(meter)->design;
        d.rings.front().gridRadius = 100;
        DialOutputOptions options;
        options.diameterMm = *d.diameterMm;
        // A subfolder lets the reference share the output's file name, which ends up inside the
        // SVG and would otherwise spoil the byte comparison.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("expected")));
        const QString expected = out("expected/plate.svg"); // its name is its title
        QVERIFY(writeDialFile(dialScene(d), expected, options, nullptr));
        QCOMPARE(readFileBytes(out("plate.svg")), readFileBytes(expected));
        // 65 x 55 mm is the plate's page, not a square around the dial.
        QVERIFY(readFileBytes(expected).contains("width=\"65mm\" height=\"55mm\""));
    }

    void listsEveryKeyOnceInFileOrder()
    {
        // --list-keys writes one line per key with four tab-separated fields, key first, and
        // nothing on stderr.
        const Run run = render({QStringLiteral("--list-keys")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QStringList keys;
        for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
            QCOMPARE(line.count(u'\t'), 3);
            keys << line.section(u'\t', 0, 0);
        }
        // Ring 1's and the dial's keys, the ring count; then each further list's count and the
        // keys of its Nth item.
        QStringList order;
        // Dial and ring keys come first, in project-file order.
        for (const DialParameter *p : projectFileOrder())
            if (p->item == ItemType::Dial || p->item == ItemType::Ring)
                order << p->name();
        order << QString::fromLatin1(RingCountKey);
        for (const ItemList &list : itemLists()) {
            // Lists flagged firstPlain are skipped here; every other list adds its count key and
            // then its keys under an N placeholder prefix.
            if (list.firstPlain)
                continue;
            order << QString::fromLatin1(list.countKey);
            for (const DialParameter *p : projectFileOrder())
                if (p->item == list.type)
                    order << QString::fromLatin1(list.prefix) + QStringLiteral("N.") + p->name();
            // The logo list also lists logoN.edLogoFile after its parameters.
            if (list.type == ItemType::Logo)
                order << QStringLiteral("logoN.edLogoFile");
        }
        QCOMPARE(keys, order);
        // One line per dial parameter, plus one per item list, plus one.
        QCOMPARE(keys.size(), qsizetype(dialParameters().size() + itemLists().size()) + 1);
    }

    // Key, kind, the Default preset's value, range.
    void listsKeys_data()
    {
        QTest::addColumn<QString>("line");
        // Each row is one exact output line: key, kind, Default value and range, tab-separated; an
        // empty third field means the Default holds no value.
        QTest::newRow("whole") << "edGridCount\twhole\t13\t0..50";
        // edGridWidth is whole while its exact twin takes tenths, the split the --set refusal for
        // 2.5 points to.
        QTest::newRow("classic width") << "edGridWidth\twhole\t3\t0..10";
        QTest::newRow("tenths") << "edMediumWidth\ttenths\t2\t0..10";
        QTest::newRow("decimal") << "edLabelStart\tdecimal\t0\t-1000000..1000000";
        QTest::newRow("optional decimal") << "edLabelEnd\toptional-decimal\t\t-1000000..1000000";
        QTest::newRow("check") << "cbLabels\tcheck\ttrue\ttrue|false";
        QTest::newRow("choice") << "cbDirection\tchoice\tclockwise\tclockwise|anticlockwise";
        QTest::newRow("text") << "edLabelPrefix\ttext\t\tup to 16 characters";
        QTest::newRow("text list") << "edLabelTexts\ttext-list\t\ttext";
        QTest::newRow("single-stroke face")
            << "cbStrokeFace\tchoice\tsans\tsans|sans-bold|serif|serif-italic|script|gothic";
        QTest::newRow("single-stroke width") << "edStrokeWidth\tdecimal\t0.3\t0.01..5";
        QTest::newRow("font") << "edFontName\tfont\t\ttext";
        QTest::newRow("new law choices")
            << "cbMapping\tchoice\tlinear\tlinear|log|power|db-amplitude|db-power|table|"
               "ohm-series|ohm-shunt|vswr|s-meter";
        QTest::newRow("table") << "edTable\tpoint-table\t\tvalue:position,... up to 200";
        QTest::newRow("pointer") << "cbPointerShape\tchoice\tnone\tnone|line|lance|spade|arrow|bar";
        QTest::newRow("preview value") << "edPointerValue\tscale-value\t0\t-1000000..1000000";
    }
    void listsKeys()
    {
        QFETCH(QString, line);
        // A function-local static runs the command once for all rows; each row then only looks up
        // its own line.
        static const QStringList lines
            = render({QStringLiteral("--list-keys")}).out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(line), qPrintable(line));
    }

    void informs()
    {
        // --list-presets prints each caption, one per line, in the order dialPresets holds them.
        const Run list = render({QStringLiteral("--list-presets")});
        QCOMPARE(list.exitCode, 0);
        QStringList captions;
        for (const DialPreset &p : dialPresets())
            captions << QString::fromUtf8(p.caption);
        QCOMPARE(list.out.split(u'\n', Qt::SkipEmptyParts), captions);

        const Run help = render({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // Each option must at least be named in the help text.
        for (const char *option :
             {"--preset", "--set", "--size", "--dpi", "--diameter-mm", "--black", "--labels",
              "--cut-outline", "--output", "--sprites", "--batch", "--list-presets", "--list-keys"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);

        const Run version = render({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        // After trimming, the version output must be exactly this name and number.
        QCOMPARE(version.out.trimmed(), QStringLiteral("quorvel-render 1.0"));
    }

    void refuses_data()
    {
        // Each row gives the arguments, the expected exit code and a fragment of the one error
        // line; 2 means the arguments were refused, 1 that a file could not be read or written.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString o = QStringLiteral("-o");
        const QString png = QStringLiteral("dial.png");
        // Relative names resolve against the fresh working directory refuses() sets, so
        // nowhere.kvorn is absent and "." is that folder.
        QTest::newRow("missing project")
            << QStringList{QStringLiteral("nowhere.kvorn"), o, png} << 1
            << "Can not load the project \"nowhere.kvorn\": No such file";
        QTest::newRow("project is a folder") << QStringList{QStringLiteral("."), o, png} << 1
                                             << "Can not load the project \".\": it is a folder.";
        QTest::newRow("unwritable output")
            << QStringList{o, QStringLiteral("no/such/folder/dial.png")} << 1
            << "Can not write the image \"no/such/folder/dial.png\"";
        // Preset captions must match exactly: "grid 360" is not "Grid 360".
        QTest::newRow("unknown preset")
            << QStringList{QStringLiteral("--preset"), QStringLiteral("grid 360"), o, png} << 2
            << "there is no preset \"grid 360\"";
        QTest::newRow("unknown extension") << QStringList{o, QStringLiteral("dial.xyz")} << 2
                                           << "no image format is known for the extension \".xyz\"";
        QTest::newRow("no extension")
            << QStringList{o, QStringLiteral("dial")} << 2 << "no extension to choose a format by";
        // The size must be a whole number from 1 to 8192; 0, 8193 and 512px all fail with the
        // value quoted back.
        QTest::newRow("size 0") << QStringList{
            QStringLiteral("--size"), QStringLiteral("0"), o,
            png} << 2 << "the size must be a whole number of pixels from 1 to 8192, not \"0\"";
        QTest::newRow("size 8193")
            << QStringList{QStringLiteral("--size"), QStringLiteral("8193"), o, png} << 2
            << "not \"8193\"";
        QTest::newRow("size with unit")
            << QStringList{QStringLiteral("--size"), QStringLiteral("512px"), o, png} << 2
            << "not \"512px\"";
        QTest::newRow("size and dpi") << QStringList{QStringLiteral("--size"),
                                                     QStringLiteral("512"),
                                                     QStringLiteral("--dpi"),
                                                     QStringLiteral("300"),
                                                     o,
                                                     png}
                                      << 2 << "give either --size or --dpi, not both.";
        QTest::newRow("dpi 0")
            << QStringList{QStringLiteral("--dpi"), QStringLiteral("0"), o, png} << 2
            << "the resolution must be a number of dots per inch from 1 to 100000, not \"0\"";
        // With no size, 2400 dpi over a 100 mm dial comes to 100 / 25.4 x 2400 ≈ 9449 pixels a
        // side, past the 8192 limit.
        QTest::newRow("dpi too fine for the size")
            << QStringList{QStringLiteral("--dpi"), QStringLiteral("2400"), o, png} << 2
            << "a picture of 9449 x 9449 pixels is beyond 8192 pixels a side.";
        QTest::newRow("diameter 0")
            << QStringList{QStringLiteral("--diameter-mm"), QStringLiteral("0"), o,
                           QStringLiteral("dial.svg")}
            << 2 << "the diameter must be a number of millimetres from 1 to 5000";
        // With no arguments at all, the missing output file is refused rather than given a name.
        QTest::newRow("no output") << QStringList{} << 2 << "no output file";
        QTest::newRow("two projects")
            << QStringList{QStringLiteral("a.kvorn"), QStringLiteral("b.kvorn"), o, png} << 2
            << "give one project file, not 2";
        const QString set = QStringLiteral("--set");
        // A misspelt key is named back as typed.
        QTest::newRow("--set unknown key")
            << QStringList{set, QStringLiteral("edGridCont=3"), o, png} << 2
            << "unknown key edGridCont";
        QTest::newRow("--set bad whole number")
            << QStringList{set, QStringLiteral("edGridCount=abc"), o, png} << 2
            << "edGridCount: not a whole number: abc";
        // A classic width takes only whole numbers, and the message points to the Exact key,
        // keeping any ring prefix, as the ring 2 row shows.
        QTest::newRow("--set tenths of a classic width")
            << QStringList{set, QStringLiteral("edGridWidth=2.5"), o, png} << 2
            << "edGridWidth: not a whole number: 2.5 (for tenths use edGridWidthExact=2.5)";
        QTest::newRow("--set bad decimal")
            << QStringList{set, QStringLiteral("edLabelStart=1,5"), o, png} << 2
            << "edLabelStart: not a number: 1,5";
        QTest::newRow("--set bad choice")
            << QStringList{set, QStringLiteral("cbLabelStyle=greek"), o, png} << 2
            << "cbLabelStyle: not one of numbers|roman|roman-iiii|texts|si: greek";
        QTest::newRow("--set bad check") << QStringList{set, QStringLiteral("cbLabels=yes"), o, png}
                                         << 2 << "cbLabels: not one of true|false: yes";
        QTest::newRow("--set without =") << QStringList{set, QStringLiteral("edGridCount"), o, png}
                                         << 2 << "--set needs KEY=VALUE: edGridCount";
        // A good setting before a bad one does not save the run; the first bad value refuses it
        // all.
        QTest::newRow("--set after a good one") << QStringList{set, QStringLiteral("edGridCount=7"),
                                                               set, QStringLiteral("edGridCount=x"),
                                                               o,   png}
                                                << 2 << "edGridCount: not a whole number: x";
        // ring2 keys exist but need the ring count raised first, while ring5 lies beyond the most
        // rings a design can have (4) and is simply unknown.
        QTest::newRow("--set a ring the design lacks")
            << QStringList{set, QStringLiteral("ring2.edGridCount=5"), o, png} << 2
            << "ring2.edGridCount: the design has no ring 2; add rings with edRingCount=2";
        QTest::newRow("--set ring 5")
            << QStringList{set, QStringLiteral("ring5.edGridCount=5"), o, png} << 2
            << "unknown key ring5.edGridCount";
        // edFaceColor has no ring2 form even once ring 2 exists.
        QTest::newRow("--set the face of ring 2")
            << QStringList{set, QStringLiteral("edRingCount=2"),
                           set, QStringLiteral("ring2.edFaceColor=#000000"),
                           o,   png}
            << 2 << "unknown key ring2.edFaceColor";
        QTest::newRow("--set bad value on ring 2")
            << QStringList{set, QStringLiteral("ring2.edGridCount=x"), o, png} << 2
            << "ring2.edGridCount: not a whole number: x";
        QTest::newRow("--set a link factor of 0")
            << QStringList{set, QStringLiteral("edLinkFactor=0"), o, png} << 2
            << "edLinkFactor: not a number other than 0: 0";
        // 0.0000004 is refused as 0, so the factor is judged after rounding, not as typed.
        QTest::newRow("--set a link factor that rounds to 0")
            << QStringList{set, QStringLiteral("edLinkFactor=0.0000004"), o, png} << 2
            << "edLinkFactor: not a number other than 0: 0.0000004";
        QTest::newRow("--set tenths of a ring 2 width")
            << QStringList{set, QStringLiteral("ring2.edGridWidth=2.5"), o, png} << 2
            << "ring2.edGridWidth: not a whole number: 2.5 (for tenths use "
               "ring2.edGridWidthExact=2.5)";
        QTest::newRow("--set a ring to follow itself")
            << QStringList{set, QStringLiteral("edRingCount=2"),
                           set, QStringLiteral("ring2.cbLinkRing=2"),
                           o,   png}
            << 2 << "ring2.cbLinkRing: a ring cannot follow itself: 2";
        // Ring 3 follows 2, and then 2 would follow 3; the setting that closes the loop is the one
        // refused.
        QTest::newRow("--set a circle of links")
            << QStringList{set, QStringLiteral("edRingCount=3"),
                           set, QStringLiteral("ring3.cbLinkRing=2"),
                           set, QStringLiteral("ring2.cbLinkRing=3"),
                           o,   png}
            << 2 << "ring2.cbLinkRing: ring 3 leads back to ring 2: a circle of links: 3";
        QTest::newRow("--set a link to a ring the dial lacks")
            << QStringList{set, QStringLiteral("edRingCount=2"),
                           set, QStringLiteral("ring2.cbLinkRing=3"),
                           o,   png}
            << 2 << "ring2.cbLinkRing: the dial has no ring 3: 3";
        // Seventeen bands given through --set are refused outright, while the same count read from
        // a file only warns, as warnsOfAFile shows.
        QTest::newRow("--set 17 bands") << QStringList{
            set, QStringLiteral("edBands=") + QStringList(17, "0,1,#E00000").join(u';'), o,
            png} << 2 << "edBands: 17 bands are given; a ring draws the first 16";
        // MaxValueItems + 1 values, from 0 up to the limit, one too many; the message echoes only
        // the start of the list.
        QStringList values;
        for (int i = 0; i <= MaxValueItems; ++i)
            values << QString::number(i);
        QTest::newRow("--set the 201st mark value")
            << QStringList{set, "edMarkValues=" + values.join(u','), o, png} << 2
            << "edMarkValues: at most 200 values, not 201: 0,1,2";
        QTest::newRow("--set a 65-character text")
            << QStringList{set, QStringLiteral("edTextCount=1"),
                           set, "text1.edText=" + QString(65, u'x'),
                           o,   png}
            << 2 << "text1.edText: at most 64 characters, not 65: xxx";
        QTest::newRow("--set a 17-character prefix")
            << QStringList{set, "edLabelPrefix=" + QString(17, u'x'), o, png} << 2
            << "edLabelPrefix: at most 16 characters, not 17: xxx";
        QTest::newRow("--set a control character in a font")
            << QStringList{set, "edFontName=Sans" + QString(QChar(0x1B)) + "[31m", o, png} << 2
            << "edFontName: control character \\u001B not allowed: ";
        QTest::newRow("--set values with semicolons")
            << QStringList{set, QStringLiteral("edMarkValues=1;2;3"), o, png} << 2
            << "edMarkValues: not numbers separated by commas: 1;2;3";
        QTest::newRow("--set bad ring count")
            << QStringList{set, QStringLiteral("edRingCount=9"), o, png} << 2
            << "edRingCount: not a ring count from 1 to 4: 9";
        // 20 after 0 rises, then 10 after 20 falls, so the third row breaks the single direction
        // the table needs.
        QTest::newRow("--set a table that turns back")
            << QStringList{set, QStringLiteral("edTable=0:0,20:0.5,10:1"), o, png} << 2
            << "edTable: row 3: the values must only rise or only fall (10 after 20): "
               "0:0,20:0.5,10:1";
        // --sprites needs a pointer shape and cannot be combined with --output.
        QTest::newRow("sprites without a pointer")
            << QStringList{QStringLiteral("--sprites"), QStringLiteral("set")} << 2
            << "--sprites needs a pointer; give it a shape, as in --set cbPointerShape=lance.";
        QTest::newRow("sprites and an output")
            << QStringList{QStringLiteral("--sprites"), QStringLiteral("set"), o, png} << 2
            << "give either --output or --sprites, not both.";
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--colour"), QStringLiteral("red")} << 2
            << "Unknown option 'colour'";
        // A value is echoed on the one line, at most 80 characters of it, escaped.
        const QString eighty(80, u'7');
        // Echoed values are cut to 80 characters and end with an ellipsis (U+2026), so the error
        // stays one line however long the input is.
        QTest::newRow("a value of 100,000 characters")
            << QStringList{QStringLiteral("--set"),
                           QStringLiteral("edGridCount=") + QString(100000, u'7'), o, png}
            << 2 << QStringLiteral(": ") + eighty + QChar(0x2026);
        QTest::newRow("a value with a line break and an escape sequence")
            << QStringList{QStringLiteral("--set"), QStringLiteral("edGridCount=1\n\x1b[31m2\t"), o,
                           png}
            << 2 << QStringLiteral(": 1\\n\\u001b[31m2\\t");
        QTest::newRow("a key of 1,000 characters")
            << QStringList{QStringLiteral("--set"), QString(1000, u'k') + QStringLiteral("=1"), o,
                           png}
            << 2 << QStringLiteral("unknown key ") + QString(80, u'k') + QChar(0x2026);
        // The escaped ESC counts as one of the 80 characters, as do [31m: 5 + 75 x's = 80 before
        // the ellipsis.
        QTest::newRow("an unknown option with an escape sequence")
            << QStringList{QStringLiteral("--\x1b[31m") + QString(1000, u'x'), o, png} << 2
            << QStringLiteral("Unknown option '\\u001b[31m") + QString(75, u'x') + QChar(0x2026)
                + u'\'';
        // An overlong size is cut the same way, inside its quotes.
        QTest::newRow("a size of 100,000 characters")
            << QStringList{QStringLiteral("--size"), QString(100000, u'7'), o, png} << 2
            << QStringLiteral("not \"") + eighty + QChar(0x2026) + u'"';
    }
    void refuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // A fresh empty folder becomes the working directory, so relative outputs such as dial.png
        // land there and the last check can prove nothing was written.
        const QTemporaryDir here;
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(here.path());
        const Run run = render(arguments);
        // The old directory is restored before any check, since a failing QCOMPARE returns at once
        // and would leave the process inside a folder about to be removed.
        QDir::setCurrent(cwd);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.startsWith(QStringLiteral("quorvel-render: "))
                     && run.err.contains(message),
                 qPrintable(run.err));
        // Exactly one newline: a refusal writes one line on stderr and nothing on stdout.
        QCOMPARE(run.err.count(u'\n'), 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList());
    }

    // A gauge set for displays: the three files, the needle cropped around its pivot.
    void writesAGaugeSet()
    {
        // --sprites takes a folder, into which the run writes gauge.json, face.png and needle.png.
        const QString folder = out("sprites");
        const Run run = render({QStringLiteral("--preset"), QStringLiteral("S-meter"),
                                QStringLiteral("--sprites"), folder, QStringLiteral("--size"),
                                QStringLiteral("300"), QStringLiteral("--diameter-mm"),
                                QStringLiteral("60")});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // The reference set is made in-process with the same 300 pixels and 60 mm.
        GaugeSet set;
        GaugeSetOptions options;
        options.pixels = 300;
        options.diameterMm = 60;
        QVERIFY(makeGaugeSet(dialScene(findDialPreset(QStringLiteral("S-meter"))->design), options,
                             &set, nullptr));
        QCOMPARE(readFileBytes(folder + QStringLiteral("/gauge.json")), gaugeJson(set));
        QCOMPARE(QImage(folder + QStringLiteral("/face.png"))
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 set.face);
        QCOMPARE(QImage(folder + QStringLiteral("/needle.png"))
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 set.needle);
        // 300 pixels over 60 mm gives 5 pixels per millimetre in the JSON.
        QVERIFY(gaugeJson(set).contains("\"pxPerMm\": 5,"));
    }

    // A pipe would block the reader for ever; a picture is not a design.
    void refusesWhatIsNotAProject_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("message");
        // A named pipe must be refused by its file type; a file that opens as a PNG must be
        // refused by its content, whatever its .kvorn name.
        QTest::newRow("named pipe") << true << "it is not a regular file.";
        QTest::newRow("a picture") << false << "is not a Quorvel project.";
    }
    void refusesWhatIsNotAProject()
    {
        QFETCH(bool, pipe);
        QFETCH(QString, message);
        // The path is removed first, because mkfifo fails on an existing path and each row must
        // start from no file.
        const QString project = out("not-a-project.kvorn");
        QFile::remove(project);
        // A FIFO with no writer would block a reader opening it, so the command must refuse it
        // before reading; the other row writes the eight bytes that open a PNG file.
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(project).constData(), 0600), 0);
        else
            writeFileBytes(project, QByteArray("\x89PNG\r\n\x1a\n", 8));
        const Run run = render({project, QStringLiteral("-o"), out("never.png")});
        QCOMPARE(run.exitCode, 1);
        // The message names the path and ends with the row's reason, and no output is left behind.
        QVERIFY2(run.err.contains(project) && run.err.trimmed().endsWith(message),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(out("never.png")));
    }

    // A write that fails for want of space, at once or half-way, says the disk is full and
    // names the file; the file that was there stays.
    void keepsTheOldOutputOnAFullDisk_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("midway"); // the disk fills up while the file is written
        // Every output format is tried both ways: on a volume filled before the run, and on a
        // smaller one left to fill during the write.
        for (const char *name : {"dial.png", "dial.svg", "dial.pdf", "dial.dxf"}) {
            QTest::addRow("%s on a full disk", name) << QString::fromLatin1(name) << false;
            QTest::addRow("%s filling the disk", name) << QString::fromLatin1(name) << true;
        }
    }
    void keepsTheOldOutputOnAFullDisk()
    {
        QFETCH(QString, name);
        QFETCH(bool, midway);
        // The midway case gets the smaller volume and is left unfilled, so the write starts and
        // then runs out of space; the other case is filled at once.
        TinyVolume volume(midway ? 16 : 64);
        if (!volume.isMounted())
            QSKIP("cannot mount a small file system here");
        const QString path = volume.path(name);
        // The old bytes must be exactly what remains after the failed write.
        writeFileBytes(path, "old picture");
        if (!midway)
            volume.fill();
        // 50 marks and 50 dividers at 2048 pixels make an output large enough to overflow the
        // small volume.
        const Run run = render({QStringLiteral("--preset"), QStringLiteral("Grid 360"),
                                QStringLiteral("--set"), QStringLiteral("edGridCount=50"),
                                QStringLiteral("--set"), QStringLiteral("edDividersCount=50"),
                                QStringLiteral("--size"), QStringLiteral("2048"),
                                QStringLiteral("-o"), path});
        QCOMPARE(run.exitCode, 1);
        // After the warnings a design this dense earns, the one line of the error.
        const QString error = QStringLiteral("quorvel-render: Can not write the image \"%1\": "
                                             "the disk is full.\n")
                                  .arg(path);
        // Only the end of stderr is fixed, since the warnings before the error belong to the
        // design.
        QVERIFY2(run.err.endsWith(error), qPrintable(run.err));
        QCOMPARE(readFileBytes(path), QByteArray("old picture"));
    }

    // Qt's own warnings (here, of an SVG logo that names a paint it does not hold) are shown
    // only when asked for; the tool's own messages always are.
    void showsQtWarningsWhenAsked_data()
    {
        QTest::addColumn<bool>("verbose");
        QTest::newRow("quiet") << false;
        QTest::newRow("verbose") << true;
    }
    void showsQtWarningsWhenAsked()
    {
        QFETCH(bool, verbose);
        const QString logo = out("warns.svg");
        // The rect fills with url(#nowhere), a paint the SVG never defines, which makes Qt's SVG
        // code warn while the logo still loads.
        writeFileBytes(logo,
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                       "height=\"10\"><rect width=\"10\" height=\"10\" "
                       "fill=\"url(#nowhere)\"/></svg>");
        // One logo item, whose file is set through the logo1 prefix after the count is raised.
        QStringList arguments{QStringLiteral("--set"), QStringLiteral("edLogoCount=1"),
                              QStringLiteral("--set"), QStringLiteral("logo1.edLogoFile=") + logo,
                              QStringLiteral("-o"),    out("logo.png")};
        if (verbose)
            arguments << QStringLiteral("--verbose");
        const Run run = render(arguments);
        QCOMPARE(run.exitCode, 0);
        // Qt's warning text names nowhere, so its presence on stderr must follow --verbose
        // exactly; the exit stays 0 either way.
        QCOMPARE(run.err.contains(QStringLiteral("nowhere")), verbose);
    }
};

// QTEST_MAIN builds the Qt application object and runs every private slot; the .moc include
// supplies the Q_OBJECT code for the class defined here.
QTEST_MAIN(TestRenderCommand)
#include "tst_renderCommand.moc"
