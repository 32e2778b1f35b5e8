// The module that draws PDF scans with poppler, loaded with the first PDF scan (pdfScan.h).

#include "pdfScan.h"

#include <poppler-qt6.h>

#include <memory>

namespace {

// PDF page sizes are in points, 72 to the inch, so dpi / 72 is pixels per point.
constexpr double PointsPerInch = 72;

void ignorePopplerMessage(const QString &, const QVariant &) {}

} // namespace

// C linkage keeps the exported name equal to ReadPdfPageSymbol's text, so the loader can find it
// by that string.
extern "C" Q_DECL_EXPORT void quorvelReadPdfPage(const QString &path, int page, double dpi,
                                                 QImage &image, int &pageCount, QString &problem)
{
    // A broken file is said once, in the window's words; poppler's own notes go nowhere.
    Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) {
        problem = unreadableScan(path, QStringLiteral("not a PDF file that can be read"));
        return;
    }
    if (document->isLocked()) {
        problem = unreadableScan(path, QStringLiteral("the PDF is locked with a password"));
        return;
    }
    // The page count is set as soon as the document opens, so the caller gets it even when the
    // page asked for does not exist.
    pageCount = document->numPages();
    if (page < 1 || page > pageCount) {
        problem = unreadableScan(
            path, QStringLiteral("it has no page %1, only %2").arg(page).arg(pageCount));
        return;
    }
    const std::unique_ptr<Poppler::Page> pdfPage = document->page(page - 1);
    const QSizeF points = pdfPage ? pdfPage->pageSizeF() : QSizeF();
    const double perPoint = dpi / PointsPerInch;
    const double pixels = points.width() * perPoint * points.height() * perPoint;
    // `!(pixels > 0)` rejects a zero or NaN area as well as a negative one. An A4 page, 595 × 842
    // points, at 300 dpi is about 2479 × 3508 pixels, some 8.7 million.
    if (!pdfPage || !(pixels > 0)) {
        problem = unreadableScan(path, QStringLiteral("page %1 can not be drawn").arg(page));
        return;
    }
    // Checked before rendering, so a page that is too large is refused before its image is drawn.
    if (pixels > MaxScanPixels) {
        problem = unreadableScan(
            path, QStringLiteral("page %1 is too large to show at %2 dpi").arg(page).arg(dpi));
        return;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    image = pdfPage->renderToImage(dpi, dpi);
    if (image.isNull())
        problem = unreadableScan(path, QStringLiteral("page %1 can not be drawn").arg(page));
}
