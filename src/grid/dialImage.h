#pragma once

#include "canvas.h"
#include "dialScene.h"

#include <QImage>
#include <QString>

class TOutputBatch;

// Draws the dial at full resolution on a transparent square image of `pixels` a side, laid
// out for that size, so the dial fills the square. With `reuse`, the image kept there is
// drawn on again when it has the size (no fresh memory to map), and the new image is kept
// there for the next call. `surface` may ask for labels in strokes.
QImage renderDialImage(const TDialScene &dial, int pixels, QImage *reuse = nullptr,
                       const SurfaceOptions &surface = {});
// The same on an image of any shape: a dial on a plate fills its page.
QImage renderDialImage(const TDialScene &dial, QSize pixels, QImage *reuse = nullptr,
                       const SurfaceOptions &surface = {});

// A transparent premultiplied ARGB square of `pixels` a side, in memory that is quick to
// touch for the first time; null when there is no memory for it.
QImage newDialCanvas(int pixels);
QImage newDialCanvas(const QSize &pixels);

// Writes an image atomically: an existing file is replaced only once the new one is complete,
// and synced, or, in a batch, when the batch finishes. The format follows the file name's
// extension; ".png" uses a fast lossless encoder. On failure returns false and sets *error to
// a sentence naming the file.
// With `pixelsPerMetre` above zero the file records that resolution where its format can.
bool writeImageFile(const QImage &image, const QString &path, QString *error,
                    double pixelsPerMetre = 0, TOutputBatch *batch = nullptr);

// Why no raster image can be written under this name (no extension, or one no image format
// is known for); empty when one can.
QString rasterFormatProblem(const QString &path);
// The sentence every image-writing error is told in.
QString imageWriteError(const QString &path, const QString &reason);
