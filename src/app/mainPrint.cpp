// The window's "Print…" and "Copy image".

#include "main.h"

#include "parameterPanel.h"

#include "dialImage.h"
#include "dialOutput.h"
#include "dialScene.h"
#include "gridDrawHelper.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr int ClipboardPixels = 1024;
constexpr double MillimetresPerInch = 25.4;
} // namespace

void TFormMain::createPrintActions()
{
    QAction *print = addAction(menuFile, "actPrint", "&Print\u2026",
                               "Print the dial at its true size");
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &TFormMain::actPrintExecute);
    QAction *copy = addAction(menuFile, "actCopyImage", "&Copy image",
                              "Copy the dial as a 1024x1024 image with transparency");
    // Ctrl+C belongs to the number fields.
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copy, &QAction::triggered, this, &TFormMain::copyImage);
}

void TFormMain::actPrintExecute()
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    DialOutputOptions options;
    // A design with a size on paper of its own prints at it without asking.
    if (!askDiameter(tr("Print"), &options, false))
        return;
    const double mm = options.diameterMm;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!printDial(printer, mm, &error))
        showError(error);
}

bool TFormMain::printDial(QPrinter &printer, double diameterMm, QString *error)
{
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                              : printer.outputFileName();
    auto fail = [&](const QString &reason) {
        if (error)
            *error = tr("Can not print to \"%1\": %2").arg(target, reason);
        return false;
    };
    // Centred on the sheet, the dial must stay clear of the edges the printer can not reach.
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QRectF paperMm = layout.fullRect();
    const QMarginsF unreachable = layout.minimumMargins();
    const qreal edge = std::max({unreachable.left(), unreachable.right(), unreachable.top(),
                                 unreachable.bottom(), qreal(0)});
    // A plate printed on a sheet is cut out of it: along its crop marks.
    TDialScene sheet = dialInInk(dialAtDiameter(*m_scene, diameterMm), BlackInk);
    if (std::optional<DialPlate> plate = sheet.plate()) {
        plate->cropMarks = true;
        sheet.setPlate(plate);
    }
    const QSizeF printedMm = dialPaperSize(sheet, diameterMm);
    if (sheet.plate()) {
        if (printedMm.width() > paperMm.width() - 2 * edge
            || printedMm.height() > paperMm.height() - 2 * edge)
            return fail(tr("a plate of %1 x %2 mm with its crop marks (%3 x %4 mm) does not "
                           "fit on the paper (%5 x %6 mm).")
                            .arg(sheet.plate()->width)
                            .arg(sheet.plate()->height)
                            .arg(std::ceil(printedMm.width() * 10) / 10)
                            .arg(std::ceil(printedMm.height() * 10) / 10)
                            .arg(paperMm.width(), 0, 'f', 0)
                            .arg(paperMm.height(), 0, 'f', 0));
    } else {
        const qreal largest = std::min(paperMm.width(), paperMm.height()) - 2 * edge;
        if (diameterMm > largest)
            return fail(tr("a dial of %1 mm does not fit on the paper (%2 x %3 mm); at most "
                           "%4 mm can be printed on it.")
                            .arg(diameterMm)
                            .arg(paperMm.width(), 0, 'f', 0)
                            .arg(paperMm.height(), 0, 'f', 0)
                            .arg(std::floor(largest * 10) / 10));
    }

    // Coordinates from the paper's corner, so the dial sits in the middle of the sheet.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(tr("the printer could not be started."));
    const int dpi = printer.resolution();
    const QRectF page = printer.pageLayout().fullRectPixels(dpi);
    if (sheet.plate()) {
        const QSizeF printed = printedMm / MillimetresPerInch * dpi;
        paintDial(sheet, painter,
                  QRectF(page.center() - QPointF(printed.width(), printed.height()) / 2, printed),
                  dialLayoutSize(sheet));
    } else {
        paintDial(sheet, painter, centredDialRect(page, diameterMm, dpi));
    }
    if (!painter.end())
        return fail(tr("the page could not be finished."));
    return true;
}

void TFormMain::copyImage()
{
    // A number typed and not committed yet counts: the user sees it in the field.
    m_panel->commitTyping();
    // Drawn from a copy of the model, so the window's own keeps the size of the drawing area.
    // A plate's picture has the shape of its page.
    DialOutputOptions options;
    options.pixels = ClipboardPixels;
    double pixelsPerMetre = 0;
    const QSize pixels = dialImageSize(*m_scene, options, &pixelsPerMetre);
    QGuiApplication::clipboard()->setImage(
        renderDialImage(*m_scene, pixels, nullptr, viewSurface()));
    showStatus(tr("The dial is on the clipboard as a %1 x %2 image.")
                   .arg(pixels.width())
                   .arg(pixels.height()));
}
