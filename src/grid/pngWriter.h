#pragma once

#include <QString>

#include <cstddef>
#include <functional>

class QImage;
class QIODevice;

// Encodes an image as an 8-bit RGBA PNG. Each row is converted from premultiplied to straight
// alpha exactly, filtered by whichever of "none", "sub" and "up" leaves the smallest sum of
// absolute differences, and deflated run-length, which on dials compresses as well as the
// default encoder at a fraction of its time; bands that turn out full of detail are deflated
// again with matches further back and keep the smaller result. Rows are converted as they are
// compressed (no second copy of the image), in fixed bands of rows that run in parallel on the
// cores the process may use; the file is the same on every machine and with any number of
// cores.
// With `pixelsPerMetre` above zero the file records that resolution (a pHYs chunk), so that
// programs that print or place it know its true size.
bool writePng(const QImage &image, QIODevice &device, QString *error, double pixelsPerMetre = 0);

// The image data of a PNG file as writePng makes it, for rows of `width` straight R, G, B, A
// bytes that `readRow(y, bytes)` provides, called from several threads at once: the zlib
// stream, handed to `write` in order, one piece per band. False when memory runs out or
// `write` returns false.
using PngRowReader = std::function<void(int y, unsigned char *rgba)>;
using PngStreamWriter = std::function<bool(const unsigned char *data, std::size_t length)>;
bool deflatePngRows(int width, int height, const PngRowReader &readRow,
                    const PngStreamWriter &write);
