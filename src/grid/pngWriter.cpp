#include "pngWriter.h"

#include "vectorState.h"

#include <QImage>
#include <QIODevice>
#include <QtEndian>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Rows are deflated in bands of about this many raw bytes, each band on its own and in
// parallel where there are cores for it. With run-length matching (distance one) a band
// loses nothing by starting afresh; the bands, and so the file, are the same on every machine.
constexpr size_t BandBytes = 2 * 1024 * 1024;
constexpr size_t OutputStep = 64 * 1024;

void appendBigEndian(Bytes &out, quint32 value)
{
    const quint32 be = qToBigEndian(value);
    const auto *p = reinterpret_cast<const unsigned char *>(&be);
    out.insert(out.end(), p, p + 4);
}

void appendChunk(Bytes &out, const char type[4], const unsigned char *data, size_t length)
{
    appendBigEndian(out, quint32(length));
    const auto *t = reinterpret_cast<const unsigned char *>(type);
    out.insert(out.end(), t, t + 4);
    if (length)
        out.insert(out.end(), data, data + length);
    uLong crc = crc32(0, t, 4);
    if (length)
        crc = crc32(crc, data, uInt(length));
    appendBigEndian(out, quint32(crc));
}

// One PNG row of straight-alpha R, G, B, A bytes after a filter byte of 0 ("none").
void convertRow(const QRgb *source, int width, unsigned char *row)
{
    *row++ = 0;
    for (int x = 0; x < width; ++x) {
        // Rounded to the nearest straight colour, so that premultiplying it again gives back
        // exactly the pixel drawn (Qt's own converters differ from CPU to CPU in the last bit).
        const QRgb c = qUnpremultiply(source[x]);
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            // A, R, G, B from the top byte down becomes R, G, B, A in memory: swap red and blue.
            const quint32 rgba = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
            std::memcpy(row, &rgba, 4);
            row += 4;
        } else {
            *row++ = uchar(qRed(c));
            *row++ = uchar(qGreen(c));
            *row++ = uchar(qBlue(c));
            *row++ = uchar(qAlpha(c));
        }
    }
}

struct Band
{
    int firstRow = 0;
    int rows = 0;
    bool last = false;
    Bytes deflated;
    uLong adler = 1;
    size_t rawLength = 0;
    bool ok = false;
};

// Deflates a band of rows as raw deflate data that the next band can follow: a sync flush
// ends every band but the last, which ends the stream.
void deflateBand(const QImage &image, Band &band)
{
    // Drawing leaves the vector registers in a state that slows zlib down three times; new
    // threads inherit that state from the one that drew.
    clearUpperVectorState();
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
        return;
    const int width = image.width();
    Bytes row(size_t(width) * 4 + 1);
    unsigned char chunk[OutputStep];
    bool failed = false;
    auto pump = [&](int flush) {
        do {
            zs.next_out = chunk;
            zs.avail_out = uInt(sizeof chunk);
            const int rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) {
                failed = true;
                return;
            }
            band.deflated.insert(band.deflated.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        } while (zs.avail_out == 0);
    };
    for (int y = band.firstRow; y < band.firstRow + band.rows && !failed; ++y) {
        convertRow(reinterpret_cast<const QRgb *>(image.constScanLine(y)), width, row.data());
        // The checksum from libdeflate, several times faster than zlib's own; the same sum.
        band.adler = libdeflate_adler32(uint32_t(band.adler), row.data(), row.size());
        band.rawLength += row.size();
        zs.next_in = row.data();
        zs.avail_in = uInt(row.size());
        pump(Z_NO_FLUSH);
    }
    if (!failed)
        pump(band.last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&zs);
    band.ok = !failed;
}

void deflateBands(const QImage &image, std::vector<Band> &bands)
{
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < bands.size(); i = next++) {
            try {
                deflateBand(image, bands[i]);
            } catch (const std::bad_alloc &) {
                bands[i].ok = false; // reported as out of memory
            }
        }
    };
    // The calling thread works too; helpers are only a gain, so a system that refuses a
    // thread leaves the work to the ones there are.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>(bands.size(), cores) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error &) {
            break;
        }
    }
    work();
    for (std::thread &t : threads)
        t.join();
}

} // namespace

bool writePng(const QImage &source, QIODevice &device, QString *error, double pixelsPerMetre)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };

    // Dial images are drawn premultiplied; anything else is brought there first.
    QImage converted;
    const QImage *image = &source;
    if (source.format() != QImage::Format_ARGB32_Premultiplied) {
        converted = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image = &converted;
    }
    if (image->isNull())
        return fail(QStringLiteral("out of memory."));

    // The bands and the file are built in memory, a small part of the image's size.
    try {
        const int width = image->width();
        const int height = image->height();
        const size_t rowBytes = size_t(width) * 4 + 1;
        const int rowsPerBand = int(std::max<size_t>(1, BandBytes / rowBytes));
        std::vector<Band> bands;
        for (int y = 0; y < height; y += rowsPerBand) {
            Band band;
            band.firstRow = y;
            band.rows = std::min(rowsPerBand, height - y);
            bands.push_back(std::move(band));
        }
        bands.back().last = true;
        deflateBands(*image, bands);

        Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        Bytes header;
        appendBigEndian(header, quint32(width));
        appendBigEndian(header, quint32(height));
        // 8 bits a channel, colour with alpha, deflate, adaptive filtering (all "none"), no
        // interlace.
        header.insert(header.end(), {8, 6, 0, 0, 0});
        appendChunk(png, "IHDR", header.data(), header.size());
        if (pixelsPerMetre > 0) {
            const auto perMetre = quint32(std::clamp(std::lround(pixelsPerMetre), 1L, 0x7FFFFFFFL));
            Bytes physical;
            appendBigEndian(physical, perMetre);
            appendBigEndian(physical, perMetre);
            physical.push_back(1); // the unit is the metre
            appendChunk(png, "pHYs", physical.data(), physical.size());
        }

        // The zlib stream around the bands: its header, the bands, the Adler-32 of all rows.
        uLong adler = 1;
        for (size_t i = 0; i < bands.size(); ++i) {
            Band &band = bands[i];
            if (!band.ok)
                return fail(QStringLiteral("out of memory."));
            adler = i == 0 ? band.adler
                           : adler32_combine(adler, band.adler, z_off_t(band.rawLength));
            if (i == 0)
                band.deflated.insert(band.deflated.begin(), {0x78, 0x9C});
            if (band.last)
                appendBigEndian(band.deflated, quint32(adler));
            appendChunk(png, "IDAT", band.deflated.data(), band.deflated.size());
            Bytes().swap(band.deflated);
        }
        appendChunk(png, "IEND", nullptr, 0);

        if (device.write(reinterpret_cast<const char *>(png.data()), qint64(png.size()))
            != qint64(png.size()))
            return fail(device.errorString());
        return true;
    } catch (const std::bad_alloc &) {
        return fail(QStringLiteral("out of memory."));
    }
}
