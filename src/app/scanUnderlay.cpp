#include "scanUnderlay.h"

#include "dialDesign.h"
#include "underlayPlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double PointsPerInch = 72;
constexpr double InchesPerMetre = 100 / 2.54;
// A page larger than this many pixels at PdfPageDpi is refused: an A0 sheet is 140 million.
constexpr double MaxPagePixels = 150e6;
// Greys from the paper's up to here turn clear; from the ink's down they stay.
constexpr int PaperGrey = 224;
constexpr int InkGrey = 128;
// Drawn smaller than this, the window shows a copy brought to its size, not the whole scan.
constexpr double ScaleDownBelow = 0.75;

QString named(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString unreadable(const QString &path, const QString &reason)
{
    return QStringLiteral("Can not read the underlay scan %1: %2; the design is drawn without it")
        .arg(named(path), reason);
}

bool isPdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

void ignorePopplerMessage(const QString &, const QVariant &) {}

void readPdfPage(const QString &path, int page, ScanFile &scan)
{
    // A broken file is said once, in the window's words; poppler's own notes go nowhere.
    Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) {
        scan.problem = unreadable(path, QStringLiteral("not a PDF file that can be read"));
        return;
    }
    if (document->isLocked()) {
        scan.problem = unreadable(path, QStringLiteral("the PDF is locked with a password"));
        return;
    }
    scan.pageCount = document->numPages();
    if (page < 1 || page > scan.pageCount) {
        scan.problem = unreadable(
            path, QStringLiteral("it has no page %1, only %2").arg(page).arg(scan.pageCount));
        return;
    }
    const std::unique_ptr<Poppler::Page> pdfPage = document->page(page - 1);
    const QSizeF points = pdfPage ? pdfPage->pageSizeF() : QSizeF();
    const double perPoint = PdfPageDpi / PointsPerInch;
    const double pixels = points.width() * perPoint * points.height() * perPoint;
    if (!pdfPage || !(pixels > 0)) {
        scan.problem = unreadable(path, QStringLiteral("page %1 can not be drawn").arg(page));
        return;
    }
    if (pixels > MaxPagePixels) {
        scan.problem = unreadable(
            path,
            QStringLiteral("page %1 is too large to show at %2 dpi").arg(page).arg(PdfPageDpi));
        return;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    scan.image = pdfPage->renderToImage(PdfPageDpi, PdfPageDpi);
    if (scan.image.isNull())
        scan.problem = unreadable(path, QStringLiteral("page %1 can not be drawn").arg(page));
    scan.dpi = PdfPageDpi;
}

void readPicture(const QString &path, ScanFile &scan)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    scan.image = reader.read();
    if (scan.image.isNull()) {
        scan.problem = unreadable(path, reader.errorString());
        return;
    }
    // Scanners record their resolution; screen pictures record 72 or 96 dpi, or nothing.
    const double dpi = scan.image.dotsPerMeterX() / InchesPerMetre;
    if (dpi > 100 && std::abs(scan.image.dotsPerMeterX() - scan.image.dotsPerMeterY()) < 2)
        scan.dpi = std::round(dpi);
}

} // namespace

ScanFile readScanFile(const QString &path, int page)
{
    ScanFile scan;
    if (!QFileInfo(path).isFile()) {
        scan.problem = QStringLiteral("The underlay scan %1 is not there; the design is drawn "
                                      "without it")
                           .arg(named(path));
        return scan;
    }
    if (isPdf(path))
        readPdfPage(path, page, scan);
    else
        readPicture(path, scan);
    if (!scan.problem.isEmpty())
        scan.image = QImage();
    return scan;
}

QImage whiteCleared(const QImage &scan)
{
    QImage clear = scan.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x) {
            const QRgb p = line[x];
            const int cover = std::clamp((PaperGrey - qGray(p)) * 255 / (PaperGrey - InkGrey), 0,
                                         255);
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), qAlpha(p) * cover / 255);
        }
    }
    return clear;
}

void TScanUnderlay::take(const QString &path, int page)
{
    m_path = path;
    m_page = page;
    m_cleared = QImage();
    m_scaled = QImage();
}

QString TScanUnderlay::sync(const DialDesign &design, const QString &projectPath)
{
    QString path = design.underlayFile;
    if (!path.isEmpty() && QFileInfo(path).isRelative() && !projectPath.isEmpty())
        path = QFileInfo(projectPath).dir().filePath(path);
    const int page = int(design.underlayPage);
    if (path == m_path && page == m_page)
        return {};
    if (path.isEmpty()) {
        take(path, page);
        m_file = {};
        return {};
    }
    take(path, page);
    m_file = readScanFile(path, page);
    return m_file.problem;
}

ScanFile TScanUnderlay::load(const QString &path, int page)
{
    ScanFile scan = readScanFile(path, page);
    if (scan.problem.isEmpty()) {
        take(path, page);
        m_file = scan;
    }
    return scan;
}

FrameUnderlay TScanUnderlay::frameUnderlay(const DialDesign &design, const DialViewFrame &frame,
                                           qreal pixelRatio)
{
    FrameUnderlay underlay;
    if (!shown())
        return underlay;
    const bool clear = design.underlayWhiteClear;
    if (clear && m_cleared.isNull())
        m_cleared = whiteCleared(m_file.image);
    const QImage &whole = clear ? m_cleared : m_file.image;
    underlay.toArea = underlayTransform(UnderlayPlacement::of(design), frame);
    underlay.opacity = std::clamp(design.underlayOpacity / 100, 0.0, 1.0);
    const double shownScale = underlay.toArea.m11() * pixelRatio;
    if (shownScale >= ScaleDownBelow) {
        underlay.image = whole;
        return underlay;
    }
    // A large scan drawn small every paint costs more than the dial; a copy at the size shown
    // is kept until the size or the white changes.
    const QSize size(std::max(1, int(std::ceil(whole.width() * shownScale))),
                     std::max(1, int(std::ceil(whole.height() * shownScale))));
    if (m_scaled.size() != size || m_scaledCleared != clear) {
        m_scaled = whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledCleared = clear;
    }
    underlay.image = m_scaled;
    underlay.toArea = QTransform::fromScale(double(whole.width()) / size.width(),
                                            double(whole.height()) / size.height())
        * underlay.toArea;
    return underlay;
}
