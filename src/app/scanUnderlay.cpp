#include "scanUnderlay.h"

#include "dialDesign.h"
#include "pdfScan.h"
#include "underlayPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLibrary>

#include <algorithm>
#include <cmath>

namespace {

constexpr double InchesPerMetre = 100 / 2.54;
// Greys from the paper's up to here turn clear; from the ink's down they stay.
constexpr int PaperGrey = 224;
constexpr int InkGrey = 128;
// Drawn smaller than this, the window shows a copy brought to its size, not the whole scan.
constexpr double ScaleDownBelow = 0.75;

QString named(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isPdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Poppler's module, loaded with the first PDF scan; null when it cannot be, and `why` then
// says why.
ReadPdfPage pdfPageReader(QString *why)
{
    static const std::pair<ReadPdfPage, QString> module = [] {
        std::pair<ReadPdfPage, QString> found{nullptr, QString()};
        const QDir bin(QCoreApplication::applicationDirPath());
        for (const QString &folder :
             {bin.path(), bin.filePath(QStringLiteral(QUORVEL_MODULE_DIR))}) {
            // Loaded, it stays for the process's life.
            QLibrary library(QDir(folder).filePath(QStringLiteral("quorvel-pdf")));
            found.first = reinterpret_cast<ReadPdfPage>(library.resolve(ReadPdfPageSymbol));
            if (found.first)
                break;
            found.second = library.errorString();
        }
        return found;
    }();
    if (why)
        *why = module.second;
    return module.first;
}

void readPdfPage(const QString &path, int page, ScanFile &scan)
{
    QString why;
    const ReadPdfPage read = pdfPageReader(&why);
    if (!read) {
        scan.problem = unreadableScan(
            path, QStringLiteral("PDF pages can not be drawn here: %1").arg(why));
        return;
    }
    read(path, page, PdfPageDpi, scan.image, scan.pageCount, scan.problem);
    if (!scan.image.isNull())
        scan.dpi = PdfPageDpi;
}

// The most a picture scan may take once read: 150 million pixels of 4 bytes each, with room
// to spare; one with 16 bits a colour has fewer pixels.
constexpr qint64 MaxScanMiB = 600;

// Qt refuses any picture above a limit of its own (128 MiB at 4 bytes a pixel), which a page
// scanned at 600 dpi exceeds even in grey. That limit holds for the whole program, logos
// included, so it stays; a scan is instead read into pixels made for it here, which Qt takes
// as they are, once its size is known to be within the scan's own limits. A picture whose
// size or pixel format is not told before it is read is read under Qt's limit.
void readPicture(const QString &path, ScanFile &scan)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    QImage image;
    if (!size.isEmpty() && format != QImage::Format_Invalid) {
        const qint64 pixels = qint64(size.width()) * size.height();
        const int bits = QImage::toPixelFormat(format).bitsPerPixel();
        const qint64 bytes = (qint64(size.width()) * bits + 31) / 32 * 4 * size.height();
        if (pixels > MaxScanPixels) {
            scan.problem = unreadableScan(
                path,
                QStringLiteral("its %1 \u00d7 %2 pixels are more than the %3 million a "
                               "scan may have")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(MaxScanPixels / 1e6));
            return;
        }
        if (bytes > MaxScanMiB << 20) {
            scan.problem = unreadableScan(
                path,
                QStringLiteral("its %1 \u00d7 %2 pixels of %3 bits take %4 MiB, more "
                               "than the %5 MiB a scan may take")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(bits)
                    .arg((bytes + (1 << 20) - 1) >> 20)
                    .arg(MaxScanMiB));
            return;
        }
        image = QImage(size, format);
        if (image.isNull()) {
            scan.problem = unreadableScan(
                path,
                QStringLiteral("there is not enough memory for its %1 \u00d7 %2 pixels")
                    .arg(size.width())
                    .arg(size.height()));
            return;
        }
    }
    if (!reader.read(&image)) {
        scan.problem = unreadableScan(path, reader.errorString());
        return;
    }
    scan.image = image;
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
