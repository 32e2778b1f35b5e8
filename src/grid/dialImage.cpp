/*
 * Makes raster pictures of a dial and writes them to files. newDialCanvas hands out a transparent
 * premultiplied ARGB image; on Linux it is backed by huge-page-aligned anonymous memory from
 * mappedCanvas, and otherwise it is an ordinary QImage. renderDialImage draws the dial through
 * paintDial on such a canvas, or on the one kept in `reuse`. writeImageFile first checks the
 * extension with rasterFormatProblem. It then encodes through writePng or QImageWriter into a
 * TOutputFile, and the file only takes effect when that is committed.
 */
#include "dialImage.h"

#include "dialScene.h"

#include "dialOutput.h"
#include "gridDrawHelper.h"
#include "outputFile.h"
#include "pngWriter.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

constexpr size_t HugePage = 2 * 1024 * 1024;

// What unmapCanvas needs to hand the mapping back once the image data is released: the aligned
// start, and the length rounded up to whole huge pages.
struct MappedCanvas
{
    void *base;
    size_t length;
};

void unmapCanvas(void *info)
{
    auto *canvas = static_cast<MappedCanvas *>(info);
#ifdef Q_OS_LINUX
    ::munmap(canvas->base, canvas->length);
#endif
    delete canvas;
}

// Fresh anonymous memory, aligned to huge pages and advised to use them: a 16 MiB canvas then
// costs eight page faults instead of four thousand, which otherwise take longer than drawing
// and encoding together. The memory starts out zero, which is transparent. Null where the
// system refuses; the caller then takes an ordinary image.
QImage mappedCanvas(const QSize &pixels)
{
#ifdef Q_OS_LINUX
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(pixels.height());
    // Images smaller than one huge page get a null image here, and so take the ordinary QImage
    // path.
    if (bytes < HugePage)
        return {};
    // Rounded up to whole huge pages: 1000 × 1000 pixels is 4,000,000 bytes, which becomes
    // 4,194,304, two huge pages.
    const size_t length = (bytes + HugePage - 1) / HugePage * HugePage;
    // One extra huge page is mapped so that a huge-page-aligned start lies inside the mapping
    // wherever mmap places it.
    void *raw = ::mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return {};
    // Keep the aligned part only.
    const auto start = reinterpret_cast<quintptr>(raw);
    const quintptr aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start)
        ::munmap(raw, aligned - start);
    // The head trimmed above and this tail together make up exactly the one extra huge page.
    if (const size_t tail = (start + length + HugePage) - (aligned + length))
        ::munmap(reinterpret_cast<void *>(aligned + length), tail);
    void *base = reinterpret_cast<void *>(aligned);
    ::madvise(base, length, MADV_HUGEPAGE); // a refusal only costs speed
    auto *info = new MappedCanvas{base, length};
    QImage image(static_cast<uchar *>(base), pixels.width(), pixels.height(), bytesPerLine,
                 QImage::Format_ARGB32_Premultiplied, unmapCanvas, info);
    // A null image comes back with the mapping and its info already released.
    if (image.isNull())
        unmapCanvas(info);
    return image;
#else
    Q_UNUSED(pixels);
    return {};
#endif
}

} // namespace

QImage newDialCanvas(int pixels)
{
    return newDialCanvas(QSize(pixels, pixels));
}

QImage newDialCanvas(const QSize &pixels)
{
    // A zero or negative side gives a null image without touching memory.
    if (pixels.isEmpty())
        return {};
    QImage image = mappedCanvas(pixels);
    if (image.isNull()) {
        // Ordinary QImage memory starts uninitialised, so it is cleared to transparent.
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull())
            image.fill(Qt::transparent);
    }
    return image;
}

QImage renderDialImage(const TDialScene &dial, int pixels, QImage *reuse,
                       const SurfaceOptions &surface)
{
    // A negative size is clamped to zero, which newDialCanvas turns into a null image.
    pixels = std::max(pixels, 0);
    return renderDialImage(dial, QSize(pixels, pixels), reuse, surface);
}

QImage renderDialImage(const TDialScene &dial, QSize pixels, QImage *reuse,
                       const SurfaceOptions &surface)
{
    pixels = pixels.expandedTo(QSize(0, 0));
    QImage image;
    // The kept image is only taken when both its size and its format match. Otherwise a fresh
    // canvas is made, and it replaces the kept one at the end.
    if (reuse && reuse->size() == pixels
        && reuse->format() == QImage::Format_ARGB32_Premultiplied) {
        // Let go of the kept reference first, so that clearing does not copy the image.
        image = std::exchange(*reuse, QImage());
        // The previous dial's pixels are still there.
        image.fill(Qt::transparent);
    } else {
        image = newDialCanvas(pixels);
    }
    if (image.isNull())
        return image;
    {
        // The painter is scoped so that painting ends before the image is stored or returned.
        QPainter painter(&image);
        const QSizeF size(pixels);
        // Target and layout are both the pixel size, so one layout unit is one pixel.
        paintDial(dial, painter, QRectF(QPointF(0, 0), size), size, surface);
    }
    if (reuse)
        *reuse = image;
    return image;
}

namespace {
QByteArray imageFormatOf(const QString &path)
{
    // The lower-cased text after the last dot: "dial.PNG" gives "png", and "dial" gives an empty
    // format.
    return QFileInfo(path).suffix().toLower().toLatin1();
}
} // namespace

QString imageWriteError(const QString &path, const QString &reason)
{
    return QStringLiteral("Can not write the image \"%1\": %2").arg(path, reason);
}

QString rasterFormatProblem(const QString &path)
{
    const QByteArray format = imageFormatOf(path);
    if (format.isEmpty())
        return QStringLiteral("the file name has no extension to choose a format by.");
    // PNG passes even when QImageWriter does not list it, because writePng encodes it.
    if (format != "png" && !QImageWriter::supportedImageFormats().contains(format))
        return QStringLiteral("no image format is known for the extension \".%1\".")
            .arg(QString::fromLatin1(format));
    return {};
}

bool writeImageFile(const QImage &image, const QString &path, QString *error, double pixelsPerMetre,
                    TOutputBatch *batch)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = imageWriteError(path, reason);
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("there is no image to write."));
    if (const QString problem = rasterFormatProblem(path); !problem.isEmpty())
        return fail(problem);

    const QByteArray format = imageFormatOf(path);
    const bool png = format == "png";

    TOutputFile file(path, batch);
    QString reason;
    if (!file.open(&reason))
        return fail(reason);
    if (png) {
        if (!writePng(image, file.device(), &reason, pixelsPerMetre))
            return fail(reason);
    } else {
        QImageWriter writer(&file.device(), format);
        // A copy, so the caller's image keeps its own resolution.
        QImage placed = image;
        if (pixelsPerMetre > 0) {
            // 300 dpi is about 11811.02 pixels per metre, stored as 11811.
            placed.setDotsPerMeterX(int(std::lround(pixelsPerMetre)));
            placed.setDotsPerMeterY(int(std::lround(pixelsPerMetre)));
        }
        if (!writer.write(placed)) {
            const QString failure = file.failure();
            // A failure the device reports, such as a full disk, is told before the writer's own
            // message.
            return fail(failure.isEmpty() ? writer.errorString() : failure);
        }
    }
    // The target is only replaced here; a failed commit is still reported as a failed write.
    if (!file.commit(&reason))
        return fail(reason);
    return true;
}
