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
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __x86_64__
#include <immintrin.h>
#endif
#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

using Bytes = std::vector<unsigned char>;

// Rows are deflated in bands of about this many raw bytes, each band on its own and in
// parallel where there are cores for it. Run-length matching (distance one) loses nothing by
// starting afresh; the bands, and so the file, depend on the image's size alone.
constexpr size_t BandBytes = 2 * 1024 * 1024;
constexpr size_t OutputStep = 64 * 1024;
// A band that run-length deflate leaves at more than this share of its raw size is full of
// detail (labels and marks on a face, a small image): there, matches further back pay, and the
// band is deflated a second time with them. Dials at export sizes hardly ever need it; a meter's
// plate at 512 pixels lies between 1/48 and 1/32 and is up to a quarter smaller with them.
constexpr size_t DetailShare = 48;
constexpr int MatchLevel = 4;

enum PngFilter : unsigned char { FilterNone = 0, FilterSub = 1, FilterUp = 2 };
constexpr size_t PixelBytes = 4;

void appendBigEndian(Bytes &out, quint32 value)
{
    const quint32 be = qToBigEndian(value);
    const auto *p = reinterpret_cast<const unsigned char *>(&be);
    out.insert(out.end(), p, p + 4);
}

bool writeChunk(QIODevice &device, const char type[4], const unsigned char *data, size_t length)
{
    Bytes head;
    appendBigEndian(head, quint32(length));
    const auto *t = reinterpret_cast<const unsigned char *>(type);
    head.insert(head.end(), t, t + 4);
    uLong crc = crc32(0, t, 4);
    if (length)
        crc = crc32(crc, data, uInt(length));
    Bytes tail;
    appendBigEndian(tail, quint32(crc));
    auto put = [&](const unsigned char *bytes, size_t count) {
        return count == 0
            || device.write(reinterpret_cast<const char *>(bytes), qint64(count)) == qint64(count);
    };
    return put(head.data(), head.size()) && put(data, length) && put(tail.data(), tail.size());
}

// A premultiplied pixel's straight-alpha R, G, B, A bytes.
void straightPixel(QRgb pixel, unsigned char *rgba)
{
    // Rounded to the nearest straight colour, so that premultiplying it again gives back
    // exactly the pixel drawn (Qt's own converters differ from CPU to CPU in the last bit).
    const QRgb c = qUnpremultiply(pixel);
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        // A, R, G, B from the top byte down becomes R, G, B, A in memory: swap red and blue.
        const quint32 swapped = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
        std::memcpy(rgba, &swapped, 4);
    } else {
        rgba[0] = uchar(qRed(c));
        rgba[1] = uchar(qGreen(c));
        rgba[2] = uchar(qBlue(c));
        rgba[3] = uchar(qAlpha(c));
    }
}

#if defined(__x86_64__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// One channel of eight premultiplied pixels made straight as qUnpremultiply() does it:
// (channel * factor[alpha] + 0x8000) >> 16, kept to a byte as qRgba() keeps it.
template <int Shift>
__attribute__((target("avx2"))) __m256i straightChannel(__m256i pixels, __m256i factor)
{
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i v = _mm256_and_si256(_mm256_srli_epi32(pixels, Shift), low);
    const __m256i rounded = _mm256_add_epi32(_mm256_mullo_epi32(v, factor),
                                             _mm256_set1_epi32(0x8000));
    return _mm256_and_si256(_mm256_srli_epi32(rounded, 16), low);
}

// straightPixel() for eight pixels at a time, as many as there are whole eights in the row;
// returns how many it converted. Rows of a dial are mostly transparent or opaque; the rest
// take qUnpremultiply's own arithmetic, lane by lane.
__attribute__((target("avx2"))) int straightPixelsAvx2(const QRgb *source, int width,
                                                       unsigned char *row)
{
    // A, R, G, B from the top byte down becomes R, G, B, A in memory: red and blue swap.
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2,
                                          1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    const auto *factors = reinterpret_cast<const int *>(qt_inv_premul_factor);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(source + x));
        auto *out = reinterpret_cast<__m256i *>(row + 4 * size_t(x));
        if (_mm256_testz_si256(c, c)) {
            _mm256_storeu_si256(out, _mm256_setzero_si256());
            continue;
        }
        const __m256i alpha = _mm256_and_si256(c, alphaBits);
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, alphaBits);
        const __m256i swapped = _mm256_shuffle_epi8(c, swap);
        if (_mm256_movemask_epi8(opaque) == -1) {
            _mm256_storeu_si256(out, swapped);
            continue;
        }
        const __m256i factor = _mm256_i32gather_epi32(factors, _mm256_srli_epi32(c, 24), 4);
        __m256i straight = _mm256_or_si256(
            _mm256_or_si256(straightChannel<16>(c, factor),
                            _mm256_slli_epi32(straightChannel<8>(c, factor), 8)),
            _mm256_or_si256(_mm256_slli_epi32(straightChannel<0>(c, factor), 16), alpha));
        straight = _mm256_blendv_epi8(straight, swapped, opaque);
        // Alpha 0 is transparent black, whatever the other bytes hold.
        const __m256i clear = _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256());
        _mm256_storeu_si256(out, _mm256_andnot_si256(clear, straight));
    }
    return x;
}
#endif

// Straight-alpha R, G, B, A bytes of a row of premultiplied pixels.
void straightRow(const QRgb *source, int width, unsigned char *row)
{
    int x = 0;
#if defined(__x86_64__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        x = straightPixelsAvx2(source, width, row);
        row += 4 * size_t(x);
    }
#endif
#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Dials are mostly transparent, or opaque where a face lies: such pixels stay as they are
    // but for red and blue changing places, four at a time.
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    const __m128i greenAlpha = _mm_set1_epi32(int(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; x + 4 <= width; x += 4, row += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
        const __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(c, alpha), alpha);
        const __m128i clear = _mm_cmpeq_epi32(c, _mm_setzero_si128());
        if (_mm_movemask_epi8(_mm_or_si128(opaque, clear)) != 0xFFFF) {
            for (int i = 0; i < 4; ++i)
                straightPixel(source[x + i], row + 4 * i);
            continue;
        }
        const __m128i swapped = _mm_or_si128(
            _mm_and_si128(c, greenAlpha),
            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(c, 16), low),
                         _mm_slli_epi32(_mm_and_si128(c, low), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row), swapped);
    }
#endif
    for (; x < width; ++x, row += 4)
        straightPixel(source[x], row);
}

unsigned absoluteByte(unsigned char difference)
{
    return difference < 128 ? difference : 256u - difference;
}

#ifdef __SSE2__
// |x| of each byte taken as signed: the smaller of x and -x as unsigned bytes.
__m128i absoluteBytes(__m128i x)
{
    return _mm_min_epu8(x, _mm_sub_epi8(_mm_setzero_si128(), x));
}

quint64 laneSum(__m128i sums)
{
    quint64 lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), sums);
    return lanes[0] + lanes[1];
}
#endif

// Two rows of straight bytes, the row being filtered and the one above it, each with a
// transparent pixel before its first that "sub" takes as the first pixel's left neighbour.
// Above the first row of the image lies a row of zeros, as PNG has it.
class RowFilter
{
public:
    explicit RowFilter(int width)
        : m_bytes(size_t(width) * PixelBytes)
        , m_storage(2 * (Margin + m_bytes))
        , m_filtered(1 + m_bytes)
    {
        m_above = m_storage.data() + Margin;
        m_row = m_above + m_bytes + Margin;
    }

    unsigned char *above() { return m_above; }
    unsigned char *row() { return m_row; }
    void next() { std::swap(m_above, m_row); }

    // The row filtered, its filter's byte first: the filter with the least sum of absolute
    // differences (the usual rule), the first of them on a tie.
    const Bytes &filtered()
    {
        const unsigned char filter = choose();
        unsigned char *out = m_filtered.data();
        *out++ = filter;
        if (filter == FilterNone) {
            std::memcpy(out, m_row, m_bytes);
            return m_filtered;
        }
        const unsigned char *minus = filter == FilterSub ? m_row - PixelBytes : m_above;
        size_t i = 0;
#ifdef __SSE2__
        for (; i + 16 <= m_bytes; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_row + i));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(minus + i));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_sub_epi8(x, y));
        }
#endif
        for (; i < m_bytes; ++i)
            out[i] = static_cast<unsigned char>(m_row[i] - minus[i]);
        return m_filtered;
    }

private:
    static constexpr size_t Margin = 16;

    unsigned char choose() const
    {
        quint64 none = 0;
        quint64 sub = 0;
        quint64 up = 0;
        size_t i = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        __m128i sumNone = zero;
        __m128i sumSub = zero;
        __m128i sumUp = zero;
        for (; i + 16 <= m_bytes; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_row + i));
            const __m128i left = _mm_loadu_si128(
                reinterpret_cast<const __m128i *>(m_row + i - PixelBytes));
            const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_above + i));
            sumNone = _mm_add_epi64(sumNone, _mm_sad_epu8(absoluteBytes(x), zero));
            sumSub = _mm_add_epi64(sumSub,
                                   _mm_sad_epu8(absoluteBytes(_mm_sub_epi8(x, left)), zero));
            sumUp = _mm_add_epi64(sumUp, _mm_sad_epu8(absoluteBytes(_mm_sub_epi8(x, top)), zero));
        }
        none = laneSum(sumNone);
        sub = laneSum(sumSub);
        up = laneSum(sumUp);
#endif
        // The row's left neighbours start PixelBytes before it (zeros for the first pixel), so
        // the index is taken from the row's start pointer, never as an unsigned i - PixelBytes.
        const unsigned char *left = m_row - PixelBytes;
        for (; i < m_bytes; ++i) {
            none += absoluteByte(m_row[i]);
            sub += absoluteByte(static_cast<unsigned char>(m_row[i] - left[i]));
            up += absoluteByte(static_cast<unsigned char>(m_row[i] - m_above[i]));
        }
        if (none <= sub && none <= up)
            return FilterNone;
        return sub <= up ? FilterSub : FilterUp;
    }

    size_t m_bytes;
    Bytes m_storage;
    Bytes m_filtered;
    unsigned char *m_above = nullptr;
    unsigned char *m_row = nullptr;
};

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

// Deflates a band's filtered rows as raw deflate data that the next band can follow: a sync
// flush ends every band but the last, which ends the stream. With `adler`, their checksum too.
bool deflateRows(const PngRowReader &readRow, int width, const Band &band, int level, int strategy,
                 Bytes &out, uLong *adler)
{
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        return false;
    const std::unique_ptr<z_stream, int (*)(z_stream *)> end(&zs, deflateEnd);
    RowFilter rows(width);
    if (band.firstRow > 0)
        readRow(band.firstRow - 1, rows.above());
    unsigned char chunk[OutputStep];
    auto pump = [&](int flush) {
        do {
            zs.next_out = chunk;
            zs.avail_out = uInt(sizeof chunk);
            if (deflate(&zs, flush) == Z_STREAM_ERROR)
                return false;
            out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        } while (zs.avail_out == 0);
        return true;
    };
    for (int y = band.firstRow; y < band.firstRow + band.rows; ++y) {
        readRow(y, rows.row());
        const Bytes &filtered = rows.filtered();
        // The checksum from libdeflate, several times faster than zlib's own; the same sum.
        if (adler)
            *adler = libdeflate_adler32(uint32_t(*adler), filtered.data(), filtered.size());
        zs.next_in = const_cast<unsigned char *>(filtered.data());
        zs.avail_in = uInt(filtered.size());
        if (!pump(Z_NO_FLUSH))
            return false;
        rows.next();
    }
    return pump(band.last ? Z_FINISH : Z_SYNC_FLUSH);
}

void deflateBand(const PngRowReader &readRow, int width, Band &band)
{
    // Drawing leaves the vector registers in a state that slows zlib down three times; new
    // threads inherit that state from the one that drew.
    clearUpperVectorState();
    band.rawLength = size_t(band.rows) * (size_t(width) * PixelBytes + 1);
    band.ok = deflateRows(readRow, width, band, Z_DEFAULT_COMPRESSION, Z_RLE, band.deflated,
                          &band.adler);
    if (!band.ok || band.deflated.size() <= band.rawLength / DetailShare)
        return;
    Bytes matched;
    if (deflateRows(readRow, width, band, MatchLevel, Z_DEFAULT_STRATEGY, matched, nullptr)
        && matched.size() < band.deflated.size())
        band.deflated.swap(matched);
}

// The cores this thread may run on (a process restricted to one core encodes on one).
unsigned usableCores()
{
#ifdef Q_OS_LINUX
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return unsigned(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// Bands finished by any thread, handed on in order by the one that writes.
class BandQueue
{
public:
    BandQueue(std::vector<Band> &bands, const PngRowReader &readRow, int width)
        : m_bands(bands)
        , m_done(bands.size(), false)
        , m_readRow(readRow)
        , m_width(width)
    {}

    // Deflates the next band nobody has taken; false when there is none left.
    bool work()
    {
        const size_t i = m_next++;
        if (i >= m_bands.size())
            return false;
        try {
            deflateBand(m_readRow, m_width, m_bands[i]);
        } catch (const std::bad_alloc &) {
            m_bands[i].ok = false; // reported as out of memory
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done[i] = true;
        }
        m_finished.notify_all();
        return true;
    }

    // Waits for band i, working on others meanwhile.
    Band &await(size_t i)
    {
        while (!isDone(i) && work()) {}
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [&] { return bool(m_done[i]); });
        return m_bands[i];
    }

    // Leaves the bands not started yet undone.
    void stop() { m_next = m_bands.size(); }

private:
    bool isDone(size_t i)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_done[i];
    }

    std::vector<Band> &m_bands;
    std::vector<bool> m_done;
    const PngRowReader &m_readRow;
    const int m_width;
    std::atomic<size_t> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_finished;
};

} // namespace

bool deflatePngRows(int width, int height, const PngRowReader &readRow,
                    const PngStreamWriter &write)
{
    if (width <= 0 || height <= 0)
        return false;
    const size_t rowBytes = size_t(width) * PixelBytes + 1;
    const int rowsPerBand = int(std::max<size_t>(1, BandBytes / rowBytes));
    std::vector<Band> bands;
    for (int y = 0; y < height; y += rowsPerBand) {
        Band band;
        band.firstRow = y;
        band.rows = std::min(rowsPerBand, height - y);
        bands.push_back(std::move(band));
    }
    bands.back().last = true;

    BandQueue queue(bands, readRow, width);
    // The calling thread works too; helpers are only a gain, so a system that refuses a
    // thread leaves the work to the ones there are.
    const size_t helpers = std::min<size_t>(bands.size(), usableCores()) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back([&queue] {
                while (queue.work()) {}
            });
        } catch (const std::system_error &) {
            break;
        }
    }

    // The zlib stream around the bands: its header, the bands, the Adler-32 of all rows.
    bool ok = true;
    uLong adler = 1;
    for (size_t i = 0; i < bands.size() && ok; ++i) {
        Band &band = queue.await(i);
        ok = band.ok;
        if (ok) {
            adler = i == 0 ? band.adler
                           : adler32_combine(adler, band.adler, z_off_t(band.rawLength));
            if (i == 0)
                band.deflated.insert(band.deflated.begin(), {0x78, 0x9C});
            if (band.last)
                appendBigEndian(band.deflated, quint32(adler));
            ok = write(band.deflated.data(), band.deflated.size());
        }
        Bytes().swap(band.deflated);
    }
    queue.stop();
    for (std::thread &t : threads)
        t.join();
    return ok;
}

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

    // Only the compressed bands are held in memory, each until it is written.
    try {
        const int width = image->width();
        const int height = image->height();
        const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        Bytes header;
        appendBigEndian(header, quint32(width));
        appendBigEndian(header, quint32(height));
        // 8 bits a channel, colour with alpha, deflate, adaptive filtering, no interlace.
        header.insert(header.end(), {8, 6, 0, 0, 0});
        bool written = device.write(reinterpret_cast<const char *>(signature), sizeof signature)
                == qint64(sizeof signature)
            && writeChunk(device, "IHDR", header.data(), header.size());
        if (written && pixelsPerMetre > 0) {
            const auto perMetre = quint32(std::clamp(std::lround(pixelsPerMetre), 1L, 0x7FFFFFFFL));
            Bytes physical;
            appendBigEndian(physical, perMetre);
            appendBigEndian(physical, perMetre);
            physical.push_back(1); // the unit is the metre
            written = writeChunk(device, "pHYs", physical.data(), physical.size());
        }
        if (!written)
            return fail(device.errorString());

        const bool deflated = deflatePngRows(
            width, height,
            [image, width](int y, unsigned char *rgba) {
                straightRow(reinterpret_cast<const QRgb *>(image->constScanLine(y)), width, rgba);
            },
            [&](const unsigned char *data, size_t length) {
                written = writeChunk(device, "IDAT", data, length);
                return written;
            });
        if (!written)
            return fail(device.errorString());
        if (!deflated)
            return fail(QStringLiteral("out of memory."));
        if (!writeChunk(device, "IEND", nullptr, 0))
            return fail(device.errorString());
        return true;
    } catch (const std::bad_alloc &) {
        return fail(QStringLiteral("out of memory."));
    }
}
