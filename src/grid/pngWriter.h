#pragma once

#include <QString>

class QImage;
class QIODevice;

// Encodes an image as an 8-bit RGBA PNG. Dial images are mostly empty space and long runs of
// one colour, so run-length deflate without row filters compresses them as well as the
// default encoder at a fraction of its time. Rows of a premultiplied image are converted as
// they are compressed (no second copy of it), in bands that run in parallel on machines with
// several cores; only the compressed file is held in memory.
// With `pixelsPerMetre` above zero the file records that resolution (a pHYs chunk), so that
// programs that print or place it know its true size.
bool writePng(const QImage &image, QIODevice &device, QString *error, double pixelsPerMetre = 0);
