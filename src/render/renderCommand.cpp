/*
 * Turns one command line into a rendered dial, a gauge set, a listing or a batch run, and returns
 * its exit status. run declares the options and parses them. It answers help, version,
 * --list-presets and --list-keys before anything else is read, and hands --batch to
 * runRenderBatch, which calls back into runRenderLine once per line. Otherwise readRequest checks
 * every argument into a RenderRequest, stopping at the first bad one. render then builds the
 * design from the Default design, the preset, the project file and each --set, in that order, and
 * writes the output. The verbose flag is the one value that outlives a RenderCommand.
 */
#include "renderCommand.h"

#include "designCheck.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "gaugeSet.h"
#include "gridDrawHelper.h"
#include "projectFile.h"
#include "renderBatch.h"
#include "shownValue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <atomic>

namespace {

// Read by the message handler, from whichever thread Qt warns in.
std::atomic<bool> verbose{false};

// Limits for --size: the help text and the check in readRequest both read them, so changing one
// changes both. DefaultPixels is the side used when --size is absent, for dial files and gauge-set
// faces alike.
constexpr int MinPixels = 1;
constexpr int MaxPixels = MaxImagePixels;
constexpr int DefaultPixels = 1024;
// Limits for --dpi. Since MinDpi is 1, any accepted --dpi is above zero, which readRequest relies
// on to tell that --dpi was given when --sprites refuses it.
constexpr double MinDpi = 1;
constexpr double MaxDpi = 100000;

// What the command line asks for, once every argument has been checked.
struct RenderRequest
{
    QString project;
    // Never null once readRequest succeeds: it is replaced only by a preset that findDialPreset
    // found.
    const DialPreset *preset = &defaultDialPreset();
    // Each has already passed checkSetting; render applies them after the project file, so a --set
    // wins over the file's line for the same key.
    QStringList settings; // project lines given with --set, in order
    QString output;
    // After readRequest succeeds, exactly one of output and sprites is non-empty.
    QString sprites; // a folder for face.png, needle.png and gauge.json, instead of output
    DialOutputOptions options;
    // diameterGiven tells an explicit --diameter-mm apart from the default. Without it, render
    // uses the design's own diameter for a dial file and passes 0 for a gauge set. sizeGiven lets
    // readRequest refuse --dpi alongside --size.
    bool diameterGiven = false;
    bool sizeGiven = false;
};

// One object handles one command line. defineOptions adds the options to m_parser, so an object is
// not run twice; runRenderLine makes a new one for each call.
class RenderCommand
{
public:
    // The context is copied. Its where text prefixes every message, and its batch, when set, takes
    // the files written.
    RenderCommand(QTextStream &out, QTextStream &err, const RenderLineContext &context)
        : m_out(out)
        , m_err(err)
        , m_context(context)
    {}

    int run(const QStringList &arguments);

private:
    void defineOptions();
    bool readRequest(RenderRequest *request);
    bool readSettings(RenderRequest *request);
    void listKeys();
    int render(const RenderRequest &request);
    int runBatch();
    // Returns the code it is given, so callers can write return fail(...); the message carries the
    // application name and the context's line prefix.
    int fail(int code, const QString &message)
    {
        m_err << QCoreApplication::applicationName() << ": " << m_context.where << message
              << Qt::endl;
        return code;
    }
    // Uses the same prefix as fail, marked as a warning. It leaves the exit status alone, so the
    // output is still written.
    void warn(const QString &message)
    {
        m_err << QCoreApplication::applicationName() << ": " << m_context.where
              << "warning: " << message << Qt::endl;
    }

    QTextStream &m_out;
    QTextStream &m_err;
    const RenderLineContext m_context;
    QCommandLineParser m_parser;
    // The options are members so that isSet and value can ask about them after parsing. Their help
    // texts take their limits from the constants above, so --help states the same ranges that the
    // checks enforce.
    QCommandLineOption m_preset{QStringLiteral("preset"),
                                QStringLiteral("Start from this preset, named as the Preset "
                                               "menu shows it (see --list-presets). "
                                               "Default: \"Default\"."),
                                QStringLiteral("name")};
    QCommandLineOption m_size{QStringLiteral("size"),
                              QStringLiteral("Width and height of raster output in pixels, "
                                             "%1 to %2; on a plate, its page's longer side. "
                                             "Default: %3.")
                                  .arg(MinPixels)
                                  .arg(MaxPixels)
                                  .arg(DefaultPixels),
                              QStringLiteral("px")};
    QCommandLineOption m_dpi{QStringLiteral("dpi"),
                             QStringLiteral("Instead of --size: draw raster output at its size "
                                            "on paper (a plate's page, or the dial at its "
                                            "diameter) at this many dots per inch, %1 to %2, "
                                            "and record that resolution in the file.")
                                 .arg(MinDpi)
                                 .arg(MaxDpi),
                             QStringLiteral("dpi")};
    // readRequest checks the value against the same MinDiameterMm and MaxDiameterMm pair that this
    // help text shows.
    QCommandLineOption m_diameter{QStringLiteral("diameter-mm"),
                                  QStringLiteral("Diameter of SVG, PDF and DXF output in "
                                                 "millimetres, %1 to %2; single-stroke "
                                                 "labels take their width in millimetres "
                                                 "at it in every format. On a plate, the "
                                                 "dial's diameter there. Default: the "
                                                 "design's (edDialDiameterMm), else %3.")
                                      .arg(MinDiameterMm)
                                      .arg(MaxDiameterMm)
                                      .arg(DefaultDiameterMm),
                                  QStringLiteral("mm")};
    // Both -o and --output name this option. value gives an empty string when neither is given,
    // which readRequest reads as no output file.
    QCommandLineOption m_output{{QStringLiteral("o"), QStringLiteral("output")},
                                QStringLiteral("The file to write. Its extension chooses the "
                                               "format: .svg, .pdf, .dxf, or a raster format "
                                               "such as .png."),
                                QStringLiteral("file")};
    QCommandLineOption m_sprites{QStringLiteral("sprites"),
                                 QStringLiteral("Instead of --output, write a gauge set into "
                                                "this folder: face.png (the dial without its "
                                                "pointer), needle.png (the pointer pointing to "
                                                "12 o'clock) and gauge.json (the pivots and "
                                                "the pointer's angle for each value). --size "
                                                "sets the face's side; with --diameter-mm, "
                                                "gauge.json gives pixels per millimetre."),
                                 QStringLiteral("folder")};
    QCommandLineOption m_black{QStringLiteral("black"),
                               QStringLiteral("Draw the marks and labels in black instead of "
                                              "the design's white, for paper, plotters and "
                                              "cutters.")};
    QCommandLineOption m_labels{QStringLiteral("labels"),
                                QStringLiteral("How labels are written: text (in their font), "
                                               "outlines (filled glyph outlines: the file "
                                               "needs no font) or stroke (the lines of a "
                                               "single-stroke font, for engravers and pen "
                                               "plotters; pictures show them too). DXF holds "
                                               "no text: text there is outlines. "
                                               "Default: text."),
                                QStringLiteral("mode")};
    QCommandLineOption m_cutOutline{QStringLiteral("cut-outline"),
                                    QStringLiteral("In SVG, PDF and DXF, draw the face's "
                                                   "outline as a hairline in pure red, which "
                                                   "laser programs cut, after and apart from "
                                                   "everything engraved.")};
    // Given several times, the values are collected in the order given; readSettings and render
    // keep that order.
    QCommandLineOption m_set{QStringLiteral("set"),
                             QStringLiteral("Set one parameter as a project file line does, "
                                            "after the preset and the project file; give it "
                                            "again for more, applied in order. Unlike a "
                                            "file, an unknown key or a value the parameter "
                                            "does not take is refused (see --list-keys). "
                                            "Rings 2 to 4 take their keys prefixed, as in "
                                            "ring2.edGridCount=14, once edRingCount gives "
                                            "them; texts and logos likewise "
                                            "(edTextCount=1, text1.edText=VU); "
                                            "logo1.edLogoFile=PATH reads an SVG, PNG or "
                                            "JPEG file into logo 1."),
                             QStringLiteral("key=value")};
    QCommandLineOption m_batch{QStringLiteral("batch"),
                               QStringLiteral("Run every line of this file (- for standard "
                                              "input) as a command line of its own, with "
                                              "the options above, in order, in this one "
                                              "process. Quoting is a shell's; blank lines "
                                              "and lines starting with # are skipped. A line "
                                              "that fails says so with its number, and the "
                                              "others still run; the exit status is the "
                                              "worst of the lines'. The files written are "
                                              "synced and put in place together at the end."),
                               QStringLiteral("file")};
    QCommandLineOption m_verbose{QStringLiteral("verbose"),
                                 QStringLiteral("Also print Qt's own warnings, such as an "
                                                "SVG logo's parts it cannot draw; without "
                                                "it only the tool's own messages are shown.")};
    QCommandLineOption m_listPresets{QStringLiteral("list-presets"),
                                     QStringLiteral("Print the presets' names and exit.")};
    QCommandLineOption m_listKeys{QStringLiteral("list-keys"),
                                  QStringLiteral("Print the keys --set takes, one a line in "
                                                 "project file order, with their kind, the "
                                                 "Default preset's value and their range, "
                                                 "separated by tabs, and exit.")};
};

// Must run before parse. The project argument is optional: with none, render draws the preset and
// the --set lines alone.
void RenderCommand::defineOptions()
{
    m_parser.setApplicationDescription(
        QStringLiteral("Renders a Quorvel dial to an image, SVG, PDF or DXF file, or a gauge set "
                       "of face, needle and angle table.\n"
                       "The project file, if given, is applied over the preset just as the "
                       "window applies it, then every --set.\n"
                       "Exit status: 0 done, 1 a file could not be read or written, "
                       "2 a wrong command line."));
    m_parser.addPositionalArgument(QStringLiteral("project"),
                                   QStringLiteral("The project file (.kvorn) to render."),
                                   QStringLiteral("[project]"));
    m_parser.addOptions({m_preset, m_set, m_size, m_dpi, m_diameter, m_black, m_labels,
                         m_cutOutline, m_output, m_sprites, m_batch, m_verbose, m_listPresets,
                         m_listKeys});
}

// Fills request from the parsed options one after another and stops at the first bad one, whose
// message is already printed; run then exits with RenderBadUsage. The order matters where checks
// depend on each other. --size is read before --dpi so the clash can be seen, and --output and
// --sprites come last because the sprites path skips the output file's check.
bool RenderCommand::readRequest(RenderRequest *request)
{
    const QStringList positional = m_parser.positionalArguments();
    // Two projects, as in a.kvorn b.kvorn, fail with "give one project file, not 2."
    if (positional.size() > 1) {
        fail(RenderBadUsage,
             QStringLiteral("give one project file, not %1.").arg(positional.size()));
        return false;
    }
    // value(0) gives an empty string when there is no positional argument, and render then skips
    // the project file.
    request->project = positional.value(0);

    if (m_parser.isSet(m_preset)) {
        const QString name = m_parser.value(m_preset);
        request->preset = findDialPreset(name);
        if (!request->preset) {
            fail(RenderBadUsage,
                 QStringLiteral("there is no preset \"%1\"; --list-presets "
                                "shows their names.")
                     .arg(shownValue(name)));
            return false;
        }
    }

    // A bad --set is reported before any bad size, resolution or diameter.
    if (!readSettings(request))
        return false;

    if (m_parser.isSet(m_size)) {
        bool ok = false;
        const QString text = m_parser.value(m_size);
        // toInt leaves ok false for text such as 512px or an empty value. A 0 reads but falls
        // below MinPixels, and both cases give the same message.
        request->options.pixels = text.toInt(&ok);
        if (!ok || request->options.pixels < MinPixels || request->options.pixels > MaxPixels) {
            fail(RenderBadUsage,
                 QStringLiteral("the size must be a whole number of pixels "
                                "from %1 to %2, not \"%3\".")
                     .arg(MinPixels)
                     .arg(MaxPixels)
                     .arg(shownValue(text)));
            return false;
        }
        request->sizeGiven = true;
    } else {
        // Without --size the default side is used and sizeGiven stays false, which is what lets
        // --dpi through below.
        request->options.pixels = DefaultPixels;
    }

    if (m_parser.isSet(m_dpi)) {
        bool ok = false;
        const QString text = m_parser.value(m_dpi);
        const double dpi = text.toDouble(&ok);
        // This is tested before the number itself, so --size 800 --dpi 300 is refused as a clash
        // whatever the dpi text says.
        if (request->sizeGiven) {
            fail(RenderBadUsage, QStringLiteral("give either --size or --dpi, not both."));
            return false;
        }
        // Written so that NaN fails too.
        if (!ok || !(dpi >= MinDpi && dpi <= MaxDpi)) {
            fail(RenderBadUsage,
                 QStringLiteral("the resolution must be a number of dots per inch "
                                "from %1 to %2, not \"%3\".")
                     .arg(MinDpi)
                     .arg(MaxDpi)
                     .arg(shownValue(text)));
            return false;
        }
        // options.pixels still holds DefaultPixels here; the option's help says the raster is then
        // sized from its size on paper instead.
        request->options.dpi = dpi;
    }

    if (m_parser.isSet(m_diameter)) {
        bool ok = false;
        const QString text = m_parser.value(m_diameter);
        const double mm = text.toDouble(&ok);
        // Written so that NaN fails too.
        if (!ok || !(mm >= MinDiameterMm && mm <= MaxDiameterMm)) {
            fail(RenderBadUsage,
                 QStringLiteral("the diameter must be a number of millimetres "
                                "from %1 to %2, not \"%3\".")
                     .arg(MinDiameterMm)
                     .arg(MaxDiameterMm)
                     .arg(shownValue(text)));
            return false;
        }
        // Marks the value as the user's, so render will not replace it with the design's own
        // diameter.
        request->options.diameterMm = mm;
        request->diameterGiven = true;
    }

    // Plain switches: true only when given.
    request->options.blackInk = m_parser.isSet(m_black);
    request->options.cutOutline = m_parser.isSet(m_cutOutline);
    if (m_parser.isSet(m_labels)) {
        const QString text = m_parser.value(m_labels);
        // labelModeNamed gives no value for a word it does not know. When --labels is absent,
        // options.labels keeps its default.
        const std::optional<LabelMode> mode = labelModeNamed(text);
        if (!mode) {
            fail(RenderBadUsage,
                 QStringLiteral("--labels takes text, outlines or stroke, not \"%1\".")
                     .arg(shownValue(text)));
            return false;
        }
        request->options.labels = *mode;
    }

    // Either may be empty, since value returns an empty string for an option that was not given.
    request->output = m_parser.value(m_output);
    request->sprites = m_parser.value(m_sprites);
    if (!request->output.isEmpty() && !request->sprites.isEmpty()) {
        fail(RenderBadUsage, QStringLiteral("give either --output or --sprites, not both."));
        return false;
    }
    // A gauge set returns here, before checkDialOutputPath, because its target is a folder, not a
    // file with a format extension. Its face is sized in pixels, so --dpi is refused.
    if (!request->sprites.isEmpty()) {
        if (request->options.dpi > 0) {
            fail(RenderBadUsage, QStringLiteral("a gauge set's face takes --size, not --dpi."));
            return false;
        }
        return true;
    }
    // Neither --output nor --sprites: there is nothing to write to.
    if (request->output.isEmpty()) {
        fail(RenderBadUsage, QStringLiteral("no output file; give one with --output FILE."));
        return false;
    }
    QString error;
    // The path is checked before any drawing, so a bad output name fails as a usage error rather
    // than after the dial is made.
    if (!checkDialOutputPath(request->output, &error)) {
        fail(RenderBadUsage, error);
        return false;
    }
    return true;
}

// Files are read leniently, but a value typed on the command line is checked: a typo would
// otherwise draw a dial that merely looks wrong.
bool RenderCommand::readSettings(RenderRequest *request)
{
    // Takes each --set in the order given. The first one refused stops the loop, and readRequest
    // then drops the whole request.
    for (const QString &setting : m_parser.values(m_set)) {
        QString error;
        if (!checkSetting(setting, &error)) {
            fail(RenderBadUsage, error);
            return false;
        }
        // Kept as text; render applies it later, against the state built from the preset and the
        // project.
        request->settings << setting;
    }
    return true;
}

// Writes one tab-separated line per key: the key, its kind, the Default preset's value and its
// range, in project-file order. Lists of items give their count key as a whole number, and their
// keys with N in place of the item's number.
void RenderCommand::listKeys()
{
    // Ring 1 and the dial's own values, with plain keys; then each list of items, its count
    // line first and its keys as those of its Nth item. Values of items that are not there
    // are their start values.
    const DialDesign &design = defaultDialPreset().design;
    // Copies the design for each key, so growing an item list for one key leaves the next key's
    // value untouched. When the Default design lacks the item, the list is grown to index + 1 so
    // that projectValueText reads an item at its start values.
    auto list = [&](const DialParameter &p, const QString &key, int index) {
        DialDesign shown = design;
        if (p.item != ItemType::Dial && index >= itemCount(shown, p.item))
            itemList(p.item).setCount(shown, index + 1);
        m_out << key << '\t' << projectValueKind(p) << '\t' << projectValueText(p, shown, index)
              << '\t' << p.rangeText() << Qt::endl;
    };
    // First pass: the dial's own keys and those of any list whose first item takes plain keys, all
    // read at item 0.
    for (const DialParameter *p : projectFileOrder())
        if (p->item == ItemType::Dial || itemList(p->item).firstPlain)
            list(*p, p->name(), 0);
    for (const ItemList &items : itemLists()) {
        // Each list's count line: its kind is always whole, its value is the Default design's
        // count, and its range is minCount..maxCount.
        m_out << items.countKey << "\twhole\t" << items.count(design) << '\t' << items.minCount
              << ".." << items.maxCount << Qt::endl;
        // This list's keys were already printed plain in the first pass.
        if (items.firstPlain)
            continue;
        // The list's prefix followed by a literal N, standing where --set's help writes the 1 of
        // text1.edText.
        const QString prefix = QString::fromLatin1(items.prefix) + QStringLiteral("N.");
        for (const DialParameter *p : projectFileOrder())
            if (p->item == items.type)
                list(*p, prefix + p->name(), 0);
        // Logos also take edLogoFile, which names a file to read rather than a stored value, so
        // its value column is empty.
        if (items.type == ItemType::Logo)
            m_out << prefix << "edLogoFile\tfile\t\tan SVG, PNG or JPEG file of up to 512 KiB, "
                  << "read into edLogoData" << Qt::endl;
    }
}

// Builds the design state in the window's order and warns about whatever the dial will show
// wrongly. It then writes either a gauge set or one dial file. It returns RenderSucceeded,
// RenderFailed for a file that could not be read or written, or RenderBadUsage for a request the
// design can not meet.
int RenderCommand::render(const RenderRequest &request)
{
    // The window's path: the Default design it starts with, the chosen preset, then the file.
    DesignState state = designStateAfter(initialDesignState(defaultDialPreset().design),
                                         request.preset->design);
    if (!request.project.isEmpty()) {
        QStringList lines;
        QString error;
        if (!readProjectFile(request.project, &lines, &error))
            return fail(RenderFailed, error);
        // Project lines are applied leniently: lines that did not read are only warned about, with
        // their count, and the render goes on.
        applyProjectLines(lines, state);
        const QList<UnreadLine> unread = unreadProjectLines(lines);
        if (!unread.isEmpty())
            warn(request.project + QStringLiteral(": ")
                 + unreadLinesText(unread, int(unread.size())));
    }
    for (const QString &line : request.settings) {
        QString error;
        bool unreadable = false;
        // applySetting can still fail after checkSetting has passed. When it flags the failure as
        // unreadable, the status is the file-failure one; otherwise it is a usage error.
        if (!applySetting(line, state, &error, &unreadable))
            return fail(unreadable ? RenderFailed : RenderBadUsage, error);
    }

    // The scene is built once and serves the warnings, the design check and whichever output is
    // written.
    const TDialScene grid = dialScene(state);
    // The dial is still drawn as the window draws it; the user should know what is wrong.
    for (const QString &warning : {grid.scaleWarning(), grid.logoWarning(), grid.plateWarning()})
        if (!warning.isEmpty())
            warn(warning);
    // checkDesign's findings are warnings too, one per sentence, and stop nothing.
    for (const QString &warning : checkDesign(grid, state.design).sentences())
        warn(warning);
    QString error;
    if (!request.sprites.isEmpty()) {
        // Without a pointer there is no needle.png to draw, so nothing is written.
        if (grid.pointer().shape == PointerShape::None)
            return fail(RenderBadUsage,
                        QStringLiteral("--sprites needs a pointer; give it a shape, as in --set "
                                       "cbPointerShape=lance."));
        GaugeSetOptions options;
        options.pixels = request.options.pixels;
        // This is 0 when --diameter-mm is absent: unlike a dial file, a gauge set does not take
        // the design's own diameter.
        options.diameterMm = request.diameterGiven ? request.options.diameterMm : 0;
        options.blackInk = request.options.blackInk;
        // No batch is passed here, so inside a batch a gauge set is written at once rather than at
        // the batch's end.
        if (!writeGaugeSet(grid, request.sprites, options, &error))
            return fail(RenderFailed, error);
        return RenderSucceeded;
    }
    // A design with a size on paper of its own is made at it, unless the line asks for
    // another; its pictures record it.
    DialOutputOptions options = request.options;
    // For example, a design with its own 80 mm and no --diameter-mm is drawn at 80 mm. With
    // --diameter-mm 100 it is drawn at 100 mm. trueSize is set in both cases, because the design
    // has a size of its own.
    const std::optional<double> ownMm = grid.diameterMm();
    if (!request.diameterGiven && ownMm)
        options.diameterMm = *ownMm;
    options.trueSize = ownMm.has_value();
    // Raster only: the pixel size is worked out from the dial at the chosen diameter and the
    // options. A size that dialImageSizeProblem rejects fails as a usage error before anything is
    // written.
    if (dialFileFormat(request.output) == DialFileFormat::Raster) {
        double pixelsPerMetre = 0;
        const QSize pixels = dialImageSize(dialAtDiameter(grid, options.diameterMm), options,
                                           &pixelsPerMetre);
        if (const QString problem = dialImageSizeProblem(pixels); !problem.isEmpty())
            return fail(RenderBadUsage, problem);
    }
    // m_context.batch is passed along with the write, so within a batch the file joins those the
    // batch finishes at its end.
    if (!writeDialFile(grid, request.output, options, &error, m_context.batch))
        return fail(RenderFailed, error);
    return RenderSucceeded;
}

// Refuses a batch inside a batch, and any option or project beside --batch other than --verbose.
// For example, --batch jobs.txt --verbose runs, while --batch jobs.txt --size 512 is refused,
// since each line gives its own options.
int RenderCommand::runBatch()
{
    if (m_context.batch)
        return fail(RenderBadUsage, QStringLiteral("a line of a batch can not run a batch."));
    QStringList given = m_parser.optionNames();
    given.removeAll(QStringLiteral("verbose")); // applies to every line alike
    // optionNames lists an option once for each time it appears, so giving --batch twice also
    // counts as more than one.
    if (given.size() > 1 || !m_parser.positionalArguments().isEmpty())
        return fail(RenderBadUsage,
                    QStringLiteral("--batch takes nothing else; each line of the batch gives "
                                   "its own options."));
    return runRenderBatch(m_parser.value(m_batch), m_out, m_err);
}

// Answers the requests that need no design first, in a fixed order: help, version, the preset
// list, the key list, then batch. Only after these does readRequest check the rest, so --help with
// a broken --size value still prints the help.
int RenderCommand::run(const QStringList &arguments)
{
    defineOptions();
    const QCommandLineOption help = m_parser.addHelpOption();
    const QCommandLineOption version = m_parser.addVersionOption();
    // parse, unlike process, reports an error by returning false instead of ending the program.
    // The error therefore goes through fail and carries a batch line's prefix.
    if (!m_parser.parse(arguments)) {
        // Qt's own text would echo an unknown option raw, escape sequences and all.
        const QStringList unknown = m_parser.unknownOptionNames();
        // Only the first unknown option is named, passed through shownValue like every other
        // echoed value.
        if (!unknown.isEmpty())
            return fail(RenderBadUsage,
                        QStringLiteral("Unknown option '%1'.").arg(shownValue(unknown.first())));
        return fail(RenderBadUsage, m_parser.errorText());
    }
    // Set for the whole process and never cleared, so a batch line with --verbose lets Qt's
    // warnings through for the lines after it too.
    if (m_parser.isSet(m_verbose))
        verbose = true;
    if (m_parser.isSet(help)) {
        m_out << m_parser.helpText();
        return RenderSucceeded;
    }
    if (m_parser.isSet(version)) {
        m_out << QCoreApplication::applicationName() << ' '
              << QCoreApplication::applicationVersion() << Qt::endl;
        return RenderSucceeded;
    }
    if (m_parser.isSet(m_listPresets)) {
        for (const DialPreset &preset : dialPresets())
            m_out << QString::fromUtf8(preset.caption) << Qt::endl;
        return RenderSucceeded;
    }
    if (m_parser.isSet(m_listKeys)) {
        listKeys();
        return RenderSucceeded;
    }
    // Checked before readRequest, so a batch's own command line is not asked for an output file.
    if (m_parser.isSet(m_batch))
        return runBatch();
    RenderRequest request;
    // readRequest has already printed its reason.
    if (!readRequest(&request))
        return RenderBadUsage;
    return render(request);
}

} // namespace

// Read by the message handler, which may run on any thread; hence the atomic.
bool renderVerbose()
{
    return verbose;
}

// A top-level command gets a default-constructed context rather than a batch line's.
int runRenderCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return runRenderLine(arguments, out, err, RenderLineContext());
}

// A new RenderCommand per call, so each batch line starts from a fresh parser and fresh options;
// only the verbose flag carries from one line to the next.
int runRenderLine(const QStringList &arguments, QTextStream &out, QTextStream &err,
                  const RenderLineContext &context)
{
    RenderCommand command(out, err, context);
    return command.run(arguments);
}
