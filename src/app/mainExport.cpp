// The window's image export: "Export: PNG-512" to "Export: PNG-2048", "Export: SVG…" and
// "Export: PDF…".

#include "main.h"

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

#include <iterator>

namespace {
struct ExportSize
{
    const char *action;
    int pixels;
};
constexpr ExportSize ExportSizes[] = {{"actExportPNG512", 512},
                                      {"actExportPng1024", 1024},
                                      {"actExportPng1280", 1280},
                                      {"actExportPng1600", 1600},
                                      {"actExportPng2048", 2048}};

struct VectorFormat
{
    const char *action;
    const char *caption;
    const char *hint;
    const char *suffix;
    const char *filter;
};
constexpr VectorFormat VectorFormats[] = {
    {"actExportSvg", "Export: SVG\u2026", "Export as SVG vector graphics at a size in millimetres",
     "svg", "SVG images (*.svg)"},
    {"actExportPdf", "Export: PDF\u2026", "Export as a PDF page at a size in millimetres", "pdf",
     "PDF documents (*.pdf)"}};

const QString DiameterKey = QStringLiteral("dial-diameter-mm");
const QString ImageKind = QStringLiteral("image");
constexpr int KeptCanvasPixels = 2048;
const QString PngSizeKey = QStringLiteral("png-size");
const QString PngBlackInkKey = QStringLiteral("png-black-ink");
const QString PngDiameterKey = QStringLiteral("png-diameter-mm");
const QString BlackInkKey = QStringLiteral("dial-black-ink");
} // namespace

void TFormMain::createExportActions()
{
    for (const ExportSize &size : ExportSizes) {
        const QByteArray caption = "Export: PNG-" + QByteArray::number(size.pixels);
        const QByteArray hint = "Export as PNG " + QByteArray::number(size.pixels) + 'x'
            + QByteArray::number(size.pixels) + " pix";
        QAction *action = addAction(menuFile, size.action, caption.constData(), hint.constData());
        action->setProperty("tag", size.pixels);
        connect(action, &QAction::triggered, this, &TFormMain::actExportPNG512Execute);
    }
    QAction *any = addAction(menuFile, "actExportPng", "Export: PNG\u2026",
                             "Export as PNG of any size, in black or the design's colours");
    connect(any, &QAction::triggered, this, &TFormMain::actExportPngAnyExecute);
}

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

void TFormMain::actExportPNG512Execute()
{
    if (const QObject *action = sender())
        exportPNG(float(action->property("tag").toInt()), false, 0);
}

void TFormMain::actExportPngAnyExecute()
{
    TPngExportDialog dialog(this);
    if (Options) {
        dialog.setPixels(Options->readInt(PngSizeKey, dialog.pixels()));
        dialog.setBlackInk(Options->readInt(PngBlackInkKey, 0) != 0);
        bool ok = false;
        const double mm = Options->readString(PngDiameterKey, QString()).toDouble(&ok);
        dialog.setDiameterMm(ok && mm >= MinDiameterMm && mm <= MaxDiameterMm ? mm : 0);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Remembered for the next time; a settings file that can not be written only loses that.
    if (Options) {
        Options->saveStrings(
            {{PngSizeKey, QString::number(dialog.pixels())},
             {PngBlackInkKey, dialog.blackInk() ? QStringLiteral("1") : QStringLiteral("0")},
             {PngDiameterKey,
              dialog.diameterMm() > 0 ? QLocale::c().toString(dialog.diameterMm()) : QString()}});
    }
    exportPNG(float(dialog.pixels()), dialog.blackInk(), dialog.diameterMm());
}

void TFormMain::exportPNG(float size, bool blackInk, double diameterMm)
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    const int pix = roundHalfEvenToInt(size);
    emit exportRequested(pix);

    const QString pixels = QString::number(double(size));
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
    if (!exportImage(path, size, &error, blackInk, diameterMm)) {
        showError(error);
        return;
    }
    showStatus(tr("Exported %1 (%2 \u00d7 %2)").arg(QFileInfo(path).fileName()).arg(pix));
}

QString TFormMain::exportBaseName() const
{
    const QString path = m_document->filePath();
    return path.isEmpty() ? timeStamp() : QFileInfo(path).completeBaseName();
}

bool TFormMain::exportImage(const QString &path, float size, QString *error, bool blackInk,
                            double diameterMm)
{
    // The window's model takes the export size until the next paint sets the area's size
    // again, as it always has; the picture itself is drawn from a copy laid out for the size.
    m_scene->setSize(size, size);
    // One canvas serves every export of a size: fresh memory costs more to map than the whole
    // encoding takes. Larger canvases than the menu's sizes are not worth keeping around.
    const int pixels = roundHalfEvenToInt(size);
    QImage *kept = pixels <= KeptCanvasPixels ? &m_exportCanvas : nullptr;
    const QImage image = blackInk ? renderDialImage(dialInInk(*m_scene, BlackInk), pixels, kept)
                                  : renderDialImage(*m_scene, pixels, kept);
    const double pixelsPerMetre = diameterMm > 0 ? pixels / (diameterMm / 1000) : 0;
    return writeImageFile(image, path, error, pixelsPerMetre);
}

void TFormMain::createVectorExportActions()
{
    for (int i = 0; i < int(std::size(VectorFormats)); ++i) {
        const VectorFormat &format = VectorFormats[i];
        QAction *action = addAction(menuFile, format.action, format.caption, format.hint);
        connect(action, &QAction::triggered, this, [this, i] { exportVectorFile(i); });
    }
}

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
    double mm = 0;
    bool black = false;
    if (!askDiameter(tr(format.caption).remove(QChar(0x2026)), &mm, &black))
        return;

    const QString suffix = QString::fromLatin1(format.suffix);
    QFileDialog *dialog = vectorSaveDialog();
    dialog->setNameFilters({tr(format.filter), QFileDialog::tr("All files (*)")});
    dialog->setDefaultSuffix(suffix);
    const QString millimetres = QLocale::c().toString(mm);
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
    if (!exportVector(path, mm, black, &error)) {
        showError(error);
        return;
    }
    showStatus(tr("Exported %1 (%2 mm)").arg(QFileInfo(path).fileName(), millimetres));
}

bool TFormMain::exportVector(const QString &path, double diameterMm, bool blackInk, QString *error)
{
    if (dialFileFormat(path) == DialFileFormat::Raster) {
        if (error)
            *error = imageWriteError(path, tr("vector images are written as .svg or .pdf."));
        return false;
    }
    DialOutputOptions options;
    options.diameterMm = diameterMm;
    options.blackInk = blackInk;
    return writeDialFile(*m_scene, path, options, error);
}

double TFormMain::dialDiameterMm() const
{
    bool ok = false;
    const double mm = Options ? Options->readString(DiameterKey, QString()).toDouble(&ok) : 0;
    return ok && mm >= MinDiameterMm && mm <= MaxDiameterMm ? mm : DefaultDiameterMm;
}

bool TFormMain::dialBlackInk() const
{
    return Options && Options->readInt(BlackInkKey, 0) != 0;
}

bool TFormMain::askDiameter(const QString &title, double *diameterMm, bool *blackInk)
{
    TDiameterDialog dialog(title, blackInk != nullptr, this);
    dialog.setDiameterMm(dialDiameterMm());
    dialog.setBlackInk(dialBlackInk());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *diameterMm = dialog.diameterMm();
    // Remembered for the next time; a settings file that can not be written only loses that.
    if (Options)
        Options->saveString(DiameterKey, QLocale::c().toString(*diameterMm));
    if (blackInk) {
        *blackInk = dialog.blackInk();
        if (Options)
            Options->saveInt(BlackInkKey, *blackInk ? 1 : 0);
    }
    return true;
}
