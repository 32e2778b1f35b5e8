// The window's image export: "Export: PNG-512" to "Export: PNG-2048", "Export: SVG…",
// "Export: PDF…" and "Export: DXF…", and the view of labels as single strokes.

#include "main.h"

#include "paintBox.h"
#include "parameterPanel.h"

#include "dialDocument.h"
#include "dialImage.h"
#include "dialOutput.h"
#include "dialScene.h"
#include "diameterDialog.h"
#include "gridDrawHelper.h"
#include "pngExportDialog.h"
#include "rounding.h"
#include "unitOptions.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>

#include <iterator>

namespace {
// One fixed-size PNG item of the File menu: its action's object name, its size in pixels, and the
// digit of that size that becomes its keyboard accelerator.
struct ExportSize
{
    const char *action;
    int pixels;
    char mnemonic; // a digit of the size, the one no other size's item uses
};
// The fixed sizes in menu order. Each size's pixel count is stored on its action as the "tag"
// property, and actExportPNG512Execute() reads that back. The mnemonics differ so each item has
// its own accelerator: 1280 uses '8' because '1' and '2' are already taken.
constexpr ExportSize ExportSizes[] = {{"actExportPNG512", 512, '5'},
                                      {"actExportPng1024", 1024, '1'},
                                      {"actExportPng1280", 1280, '8'},
                                      {"actExportPng1600", 1600, '6'},
                                      {"actExportPng2048", 2048, '2'}};

// One vector export item. Its position in VectorFormats is the index that exportVectorFile()
// receives. caption and filter go through tr() when used. suffix is both the file dialog's default
// suffix and the extension of the suggested name.
struct VectorFormat
{
    const char *action;
    const char *caption;
    const char *hint;
    const char *suffix;
    const char *filter;
};
// Keep this order stable: each action's lambda captures its index here.
constexpr VectorFormat VectorFormats[] = {
    {"actExportSvg", "Export: S&VG\u2026", "Export as SVG vector graphics at a size in millimetres",
     "svg", "SVG images (*.svg)"},
    {"actExportPdf", "Export: P&DF\u2026", "Export as a PDF page at a size in millimetres", "pdf",
     "PDF documents (*.pdf)"},
    {"actExportDxf", "Export: D&XF\u2026",
     "Export as a DXF drawing in millimetres, for CAD, CAM and laser programs", "dxf",
     "DXF drawings (*.dxf)"}};

const QString DiameterKey = QStringLiteral("dial-diameter-mm");
const QString ImageKind = QStringLiteral("image");
// Canvases up to this size on their longer side reuse m_exportCanvas. This equals the largest menu
// size.
constexpr int KeptCanvasPixels = 2048;
const QString PngSizeKey = QStringLiteral("png-size");
const QString PngBlackInkKey = QStringLiteral("png-black-ink");
const QString PngDiameterKey = QStringLiteral("png-diameter-mm");
const QString PngDpiKey = QStringLiteral("png-dpi");
// The resolution offered the first time, only for a design with its own size on paper.
constexpr int DefaultPngDpi = 600;
const QString BlackInkKey = QStringLiteral("dial-black-ink");
const QString LabelsKey = QStringLiteral("dial-labels");
const QString CutOutlineKey = QStringLiteral("dial-cut-outline");
const QString SingleStrokeViewKey = QStringLiteral("single-stroke-labels");

// How large a file of the dial is on paper in millimetres, as names and messages give it:
// "90", or a plate's "65 x 55".
QString paperSizeText(const TDialScene &scene, double diameterMm)
{
    // The C locale keeps file names and messages alike everywhere: 65.5 is written "65.5", never
    // "65,5". When the scene has a plate, diameterMm is ignored and the result reads like "65 x
    // 55".
    const QLocale c = QLocale::c();
    if (const std::optional<DialPlate> &plate = scene.plate())
        return QStringLiteral("%1 x %2").arg(c.toString(plate->width), c.toString(plate->height));
    return c.toString(diameterMm);
}
} // namespace

// Builds each caption by putting '&' before the first occurrence of the mnemonic digit. For
// example, 1280 with '8' becomes "12&80", giving "Export: PNG-12&80". All five actions share one
// slot, which tells them apart by their tag.
void TFormMain::createExportActions()
{
    for (const ExportSize &size : ExportSizes) {
        QByteArray digits = QByteArray::number(size.pixels);
        digits.insert(digits.indexOf(size.mnemonic), '&');
        const QByteArray caption = "Export: PNG-" + digits;
        const QByteArray hint = "Export as PNG " + QByteArray::number(size.pixels) + 'x'
            + QByteArray::number(size.pixels) + " pix";
        QAction *action = addAction(menuFile, size.action, caption.constData(), hint.constData());
        action->setProperty("tag", size.pixels);
        connect(action, &QAction::triggered, this, &TFormMain::actExportPNG512Execute);
    }
    QAction *any = addAction(menuFile, "actExportPng", "&Export: PNG\u2026",
                             "Export as PNG of any size, in black or the design's colours");
    connect(any, &QAction::triggered, this, &TFormMain::actExportPngAnyExecute);
}

// Built on first use and kept as a child of the window, so later exports reuse it. A name typed
// without an extension gets ".png" added.
QFileDialog *TFormMain::imageSaveDialog()
{
    if (!SaveDialog1) {
        SaveDialog1 = new QFileDialog(this, tr("Export image"));
        SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setDefaultSuffix(QStringLiteral("png"));
    }
    return SaveDialog1;
}

// sender() is the menu action that fired. Its tag of 1024, for example, becomes exportPNG(1024,
// colours, no diameter). When no signal sent the call, nothing happens.
void TFormMain::actExportPNG512Execute()
{
    if (const QObject *action = sender())
        exportPNG(float(action->property("tag").toInt()), false, 0);
}

// Committing typing first makes the scene reflect the number in the field. When the design has its
// own size, the dialog is told the paper size and offered the stored dpi. A stored diameter that
// does not parse, or lies outside MinDiameterMm..MaxDiameterMm, is offered as 0, meaning none.
void TFormMain::actExportPngAnyExecute()
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    TPngExportDialog dialog(this);
    // A dial with a size on paper is drawn at that size, at a resolution.
    const std::optional<double> ownMm = m_scene->diameterMm();
    if (ownMm)
        dialog.setPaperSize(dialPaperSize(*m_scene, *ownMm));
    if (Options) {
        dialog.setPixels(Options->readInt(PngSizeKey, dialog.pixels()));
        dialog.setBlackInk(Options->readInt(PngBlackInkKey, 0) != 0);
        bool ok = false;
        const double mm = Options->readString(PngDiameterKey, QString()).toDouble(&ok);
        dialog.setDiameterMm(ok && mm >= MinDiameterMm && mm <= MaxDiameterMm ? mm : 0);
        if (ownMm)
            dialog.setDpi(Options->readInt(PngDpiKey, DefaultPngDpi));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Remembered for the next time; a settings file that can not be written only loses that.
    if (Options) {
        // Black ink is always stored. With the design's own size only the dpi matters, so pixels
        // and diameter are left as stored. Otherwise both are stored, and no diameter is stored as
        // empty text: it then fails to parse and comes back as 0.
        TIniFile::Entries chosen{
            {PngBlackInkKey, dialog.blackInk() ? QStringLiteral("1") : QStringLiteral("0")}};
        if (ownMm) {
            chosen.append({PngDpiKey, QString::number(dialog.dpi())});
        } else {
            chosen.append({PngSizeKey, QString::number(dialog.pixels())});
            chosen.append(
                {PngDiameterKey,
                 dialog.diameterMm() > 0 ? QLocale::c().toString(dialog.diameterMm()) : QString()});
        }
        Options->saveStrings(chosen);
    }
    exportPNG(float(dialog.pixels()), dialog.blackInk(), dialog.diameterMm(), dialog.dpi());
}

void TFormMain::exportPNG(float size, bool blackInk, double diameterMm, int dpi)
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    // Rounds half to even: 1024.5 gives 1024, and 1025.5 gives 1026.
    const int pix = roundHalfEvenToInt(size);
    double pixelsPerMetre = 0;
    const QSize picture = dialImageSize(*m_scene, pngOptions(size, diameterMm, dpi),
                                        &pixelsPerMetre);
    // With a dpi the picture size follows from paper size and resolution, so the signal carries
    // its longer side rather than the requested size.
    emit exportRequested(dpi > 0 ? std::max(picture.width(), picture.height()) : pix);

    // The part of the suggested name that gives the size, such as "600 dpi" or "512". An untitled
    // design gets "<time stamp> - 512 - grid.png"; a project named dial gets "dial - 512.png".
    const QString pixels = dpi > 0 ? QStringLiteral("%1 dpi").arg(dpi)
                                   : QString::number(double(size));
    QFileDialog *dialog = imageSaveDialog();
    dialog->setDirectory(dialogFolder(ImageKind));
    dialog->selectFile(m_document->filePath().isEmpty()
                           ? timeStamp() + QStringLiteral(" - %1 - grid.png").arg(pixels)
                           : exportBaseName() + QStringLiteral(" - %1.png").arg(pixels));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString path = dialog->selectedFiles().value(0);
    rememberDialogFolder(ImageKind, path);
    QString error;
    // exportImage() repeats the size calculation itself; its error sentence already names the
    // file.
    if (!exportImage(path, size, &error, blackInk, diameterMm, dpi)) {
        showError(error);
        return;
    }
    // The status gives the real pixel size: with a dpi, width, height and resolution; for a
    // non-square plate, both sides; otherwise the rounded size twice.
    if (dpi > 0)
        showStatus(tr("Exported %1 (%2 \u00d7 %3, %4 dpi)")
                       .arg(QFileInfo(path).fileName())
                       .arg(picture.width())
                       .arg(picture.height())
                       .arg(dpi));
    else if (picture.width() != picture.height())
        showStatus(tr("Exported %1 (%2 \u00d7 %3)")
                       .arg(QFileInfo(path).fileName())
                       .arg(picture.width())
                       .arg(picture.height()));
    else
        showStatus(tr("Exported %1 (%2 \u00d7 %2)").arg(QFileInfo(path).fileName()).arg(pix));
}

// The design's own diameter overrides the one typed at export. trueSize is false only when neither
// exists, so a typed 0 without an own size exports by pixels alone.
DialOutputOptions TFormMain::pngOptions(float size, double diameterMm, int dpi) const
{
    DialOutputOptions options;
    options.pixels = roundHalfEvenToInt(size);
    options.dpi = dpi;
    // The design's own size on paper comes first; the one typed at export else.
    const std::optional<double> ownMm = m_scene->diameterMm();
    options.diameterMm = ownMm ? *ownMm : diameterMm;
    options.trueSize = ownMm || diameterMm > 0;
    return options;
}

QString TFormMain::exportBaseName() const
{
    const QString path = m_document->filePath();
    return path.isEmpty() ? timeStamp() : QFileInfo(path).completeBaseName();
}

// As a side effect the scene keeps the export size until the next paint resizes it. The pixel size
// and pixels per metre come from pngOptions(). Drawing uses the black-ink copy from dialInInk()
// when asked for, and writeImageFile() records the resolution in the file.
bool TFormMain::exportImage(const QString &path, float size, QString *error, bool blackInk,
                            double diameterMm, int dpi)
{
    // The window's model takes the export size until the next paint sets the area's size
    // again, as it always has; the picture itself is drawn from a copy laid out for the size.
    m_scene->setSize(size, size);
    const DialOutputOptions options = pngOptions(size, diameterMm, dpi);
    double pixelsPerMetre = 0;
    const QSize pixels = dialImageSize(*m_scene, options, &pixelsPerMetre);
    // A size problem stops the export before anything is drawn or written. The message is phrased
    // around the path.
    if (const QString problem = dialImageSizeProblem(pixels); !problem.isEmpty()) {
        if (error)
            *error = imageWriteError(path, problem);
        return false;
    }
    // One canvas serves every export of a size: fresh memory costs more to map than the whole
    // encoding takes. Larger canvases than the menu's sizes are not worth keeping around.
    QImage *kept = std::max(pixels.width(), pixels.height()) <= KeptCanvasPixels ? &m_exportCanvas
                                                                                 : nullptr;
    // A picture shows the labels as the window does.
    const SurfaceOptions surface = viewSurface();
    const QImage image = blackInk
        ? renderDialImage(dialInInk(*m_scene, BlackInk), pixels, kept, surface)
        : renderDialImage(*m_scene, pixels, kept, surface);
    return writeImageFile(image, path, error, pixelsPerMetre);
}

void TFormMain::createVectorExportActions()
{
    // i is captured by value, so each action exports its own format.
    for (int i = 0; i < int(std::size(VectorFormats)); ++i) {
        const VectorFormat &format = VectorFormats[i];
        QAction *action = addAction(menuFile, format.action, format.caption, format.hint);
        connect(action, &QAction::triggered, this, [this, i] { exportVectorFile(i); });
    }
}

// No default suffix is set here: the one dialog serves three formats, and exportVectorFile() sets
// filters and suffix on each use.
QFileDialog *TFormMain::vectorSaveDialog()
{
    if (!m_vectorDialog) {
        m_vectorDialog = new QFileDialog(this, tr("Export vector image"));
        m_vectorDialog->setObjectName(QStringLiteral("VectorSaveDialog"));
        m_vectorDialog->setAcceptMode(QFileDialog::AcceptSave);
    }
    return m_vectorDialog;
}

void TFormMain::exportVectorFile(int formatIndex)
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    const VectorFormat &format = VectorFormats[formatIndex];
    DialOutputOptions options;
    // The dialog title is the caption without its ellipsis and accelerator: "Export: S&VG…"
    // becomes "Export: SVG". A cancelled dialog ends the export.
    if (!askDiameter(tr(format.caption).remove(QChar(0x2026)).remove(u'&'), &options, true))
        return;
    // askDiameter() put the design's own size here when it has one.
    const double mm = options.diameterMm;

    const QString suffix = QString::fromLatin1(format.suffix);
    QFileDialog *dialog = vectorSaveDialog();
    dialog->setNameFilters({tr(format.filter), QFileDialog::tr("All files (*)")});
    dialog->setDefaultSuffix(suffix);
    // With a plate the name gives the plate size, for example "dial - 65 x 55 mm.svg".
    const QString millimetres = paperSizeText(*m_scene, mm);
    dialog->setDirectory(dialogFolder(ImageKind));
    dialog->selectFile(
        m_document->filePath().isEmpty()
            ? QStringLiteral("%1 - %2 mm - grid.%3").arg(timeStamp(), millimetres, suffix)
            : QStringLiteral("%1 - %2 mm.%3").arg(exportBaseName(), millimetres, suffix));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString path = dialog->selectedFiles().value(0);
    rememberDialogFolder(ImageKind, path);
    QString error;
    if (!exportVector(path, options, &error)) {
        showError(error);
        return;
    }
    showStatus(tr("Exported %1 (%2 mm)").arg(QFileInfo(path).fileName(), millimetres));
}

// Every option other than diameter and ink keeps the default of DialOutputOptions.
bool TFormMain::exportVector(const QString &path, double diameterMm, bool blackInk, QString *error)
{
    DialOutputOptions options;
    options.diameterMm = diameterMm;
    options.blackInk = blackInk;
    return exportVector(path, options, error);
}

bool TFormMain::exportVector(const QString &path, const DialOutputOptions &options, QString *error)
{
    // A raster extension such as ".png" is refused. For any other path, writeDialFile() chooses
    // the format from the extension.
    if (dialFileFormat(path) == DialFileFormat::Raster) {
        if (error)
            *error = imageWriteError(path, tr("vector images are written as .svg, .pdf or .dxf."));
        return false;
    }
    return writeDialFile(*m_scene, path, options, error);
}

// A setting that is missing, does not parse, or is out of range gives DefaultDiameterMm, as does
// having no Options.
double TFormMain::dialDiameterMm() const
{
    bool ok = false;
    const double mm = Options ? Options->readString(DiameterKey, QString()).toDouble(&ok) : 0;
    return ok && mm >= MinDiameterMm && mm <= MaxDiameterMm ? mm : DefaultDiameterMm;
}

// False without Options or when the key was never stored.
bool TFormMain::dialBlackInk() const
{
    return Options && Options->readInt(BlackInkKey, 0) != 0;
}

// For a print of a design with its own size, no dialog appears. For an export, the dialog shows
// that size, and the diameter typed there is ignored. The diameter is stored only when the user
// typed it; ink, labels and cut line are stored after each export.
bool TFormMain::askDiameter(const QString &title, DialOutputOptions *options, bool forExport)
{
    // A design with a size on paper is made at that size: only how is asked, and a print
    // asks nothing.
    const std::optional<double> ownMm = m_scene->diameterMm();
    if (ownMm && !forExport) {
        options->diameterMm = *ownMm;
        return true;
    }
    TDiameterDialog dialog(title, forExport, this);
    if (ownMm)
        dialog.showDesignSize(
            m_scene->plate()
                ? tr("the plate, %1 mm, its dial %2 mm across")
                      .arg(paperSizeText(*m_scene, *ownMm))
                      .arg(QLocale::c().toString(*ownMm))
                : tr("%1 mm across, as the design gives it").arg(paperSizeText(*m_scene, *ownMm)));
    dialog.setDiameterMm(dialDiameterMm());
    dialog.setBlackInk(dialBlackInk());
    if (Options) {
        dialog.setLabelMode(
            labelModeNamed(Options->readString(LabelsKey, QString())).value_or(LabelMode::Text));
        dialog.setCutOutline(Options->readInt(CutOutlineKey, 0) != 0);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // An own size wins even though the dialog still holds a diameter field.
    options->diameterMm = ownMm ? *ownMm : dialog.diameterMm();
    // Remembered for the next time; a settings file that can not be written only loses that.
    if (Options && !ownMm)
        Options->saveString(DiameterKey, QLocale::c().toString(options->diameterMm));
    if (forExport) {
        options->blackInk = dialog.blackInk();
        options->labels = dialog.labelMode();
        options->cutOutline = dialog.cutOutline();
        if (Options)
            Options->saveStrings(
                {{BlackInkKey, options->blackInk ? QStringLiteral("1") : QStringLiteral("0")},
                 {LabelsKey, labelModeName(options->labels)},
                 {CutOutlineKey, options->cutOutline ? QStringLiteral("1") : QStringLiteral("0")}});
    }
    return true;
}

// Checkable; each toggle runs showSingleStrokeLabels().
void TFormMain::createViewActions()
{
    actSingleStrokeLabels = addAction(menuView, "actSingleStrokeLabels", "Single-stroke labels",
                                      "Show labels as single-stroke exports draw them, at the "
                                      "last export's diameter");
    actSingleStrokeLabels->setCheckable(true);
    connect(actSingleStrokeLabels, &QAction::toggled, this, &TFormMain::showSingleStrokeLabels);
}

void TFormMain::loadViewOptions()
{
    // Blocking signals stops restoring the saved state from calling showSingleStrokeLabels(),
    // which would write the setting back and report a label problem at startup.
    const QSignalBlocker blocker(actSingleStrokeLabels);
    actSingleStrokeLabels->setChecked(Options && Options->readInt(SingleStrokeViewKey, 0) != 0);
}

// A failed save is reported, but the view changes anyway. A label problem with the new surface is
// shown in the status bar, and the dial repaints either way.
void TFormMain::showSingleStrokeLabels(bool on)
{
    if (Options && !Options->saveInt(SingleStrokeViewKey, on ? 1 : 0))
        showError(Options->lastError());
    // Without the font the labels stay as they were; the user should know why.
    if (const QString problem = labelOutputProblem(*m_scene, viewSurface()); !problem.isEmpty())
        showStatus(problem);
    PaintBox1->requestRepaint();
}

// Returns default options while the toggle is off or not yet created. When it is on and the design
// has no size of its own, a stored diameter of 90, for example, draws the labels at 90 mm.
SurfaceOptions TFormMain::viewSurface() const
{
    SurfaceOptions surface;
    if (actSingleStrokeLabels && actSingleStrokeLabels->isChecked()) {
        surface.labels = LabelMode::Stroke;
        // Without a size of the design's own, the last export's stands in.
        surface.diameterMm = m_scene->diameterMm().value_or(dialDiameterMm());
    }
    return surface;
}
