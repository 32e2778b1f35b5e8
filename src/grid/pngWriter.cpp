#include "pngWriter.h"

#include <QImage>
#include <QIODevice>

#include <spng.h>
#include <zlib.h>

#include <memory>

namespace {

struct SpngDeleter
{
    void operator()(spng_ctx *ctx) const { spng_ctx_free(ctx); }
};

int writeToDevice(spng_ctx *, void *user, void *data, size_t length)
{
    auto *device = static_cast<QIODevice *>(user);
    return device->write(static_cast<const char *>(data), qint64(length)) == qint64(length)
        ? 0
        : SPNG_IO_ERROR;
}

} // namespace

bool writePng(const QImage &image, QIODevice &device, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };

    // PNG keeps straight (not premultiplied) alpha, bytes in R, G, B, A order.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return fail(QStringLiteral("out of memory."));

    std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        return fail(QStringLiteral("out of memory."));

    spng_ihdr header{};
    header.width = quint32(rgba.width());
    header.height = quint32(rgba.height());
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;

    int rc = spng_set_png_stream(ctx.get(), writeToDevice, &device);
    if (!rc)
        rc = spng_set_ihdr(ctx.get(), &header);
    if (!rc)
        rc = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    if (!rc)
        rc = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE);
    if (rc)
        return fail(QString::fromUtf8(spng_strerror(rc)));

    // Four bytes a pixel keep every row 32-bit aligned, so the rows lie back to back.
    rc = spng_encode_image(ctx.get(), rgba.constBits(), size_t(rgba.sizeInBytes()), SPNG_FMT_PNG,
                           SPNG_ENCODE_FINALIZE);
    if (rc)
        return fail(device.errorString().isEmpty() ? QString::fromUtf8(spng_strerror(rc))
                                                   : device.errorString());
    return true;
}
