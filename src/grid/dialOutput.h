#pragma once

#include "canvas.h"
#include "dialScene.h"
#include "gridTypes.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;
class TOutputBatch;

// Files a dial can be written to, told apart by the file name's extension.
enum class DialFileFormat { Raster, Svg, Pdf, Dxf };

DialFileFormat dialFileFormat(const QString &path);

// Checks, before anything is drawn, that the extension names a format that can be written.
// On failure sets *error to a sentence naming the file.
bool checkDialOutputPath(const QString &path, QString *error);

// The diameters vector output and printing accept, in millimetres.
inline constexpr double MinDiameterMm = 1;
inline constexpr double MaxDiameterMm = 5000;
inline constexpr double DefaultDiameterMm = 100;

// Vector output and prints lay the dial out on this many units a side and scale that onto the
// device: large enough that font metrics are as exact as at the PNG sizes.
inline constexpr qreal DialLayoutUnits = 1024;

// The one way a dial reaches any surface (screen, image, clipboard, SVG, PDF, printer): a copy
// of the model laid out for `layout` units, scaled into `target` (in the painter's
// coordinates), with the render hints every surface uses. Vector devices keep lines as lines
// and labels as text, unless `surface` asks for them as outlines or strokes. The model itself
// is left as it is.
void paintDial(const TDialScene &dial, QPainter &painter, const QRectF &target,
               const QSizeF &layout = QSizeF(DialLayoutUnits, DialLayoutUnits),
               const SurfaceOptions &surface = {});

// The square a dial of `diameterMm` takes in the middle of `page`, both in device pixels at
// `dpi` dots per inch.
QRectF centredDialRect(const QRectF &page, double diameterMm, int dpi);

// The dial at `diameterMm`: on a plate, the diameter it stands at there.
TDialScene dialAtDiameter(const TDialScene &dial, double diameterMm);
// What the dial takes on paper, in mm: its square at `diameterMm`, or its plate's page.
QSizeF dialPaperSize(const TDialScene &dial, double diameterMm);
// The units it is laid out on for vector output and prints: DialLayoutUnits a side, or its
// plate's page with the longer side that many.
QSizeF dialLayoutSize(const TDialScene &dial);

// Vector output at a physical diameter; the SVG measures exactly that, the PDF page is the
// dial's square rounded up to whole points with the dial in its middle, the DXF drawing is in
// millimetres about the dial's centre. A dial on a plate stands at its pivot at that diameter,
// and the file is the plate's page at its true size (the DXF about the pivot), with nothing
// beyond the plate's edge: clipped in SVG and PDF, cut off at the edge in the DXF, whose holes
// are circles. Written atomically, and made durable at once or, in a
// batch, when the batch finishes. `surface` says how labels and the outline are written; its
// diameter is `diameterMm`. An SVG names the font families labels are drawn in, those this
// machine stands in for missing ones included; with labels as outlines or strokes it names
// none.
bool writeDialSvg(const TDialScene &dial, const QString &path, double diameterMm, QString *error,
                  const SurfaceOptions &surface = {}, TOutputBatch *batch = nullptr);
bool writeDialPdf(const TDialScene &dial, const QString &path, double diameterMm, QString *error,
                  const SurfaceOptions &surface = {}, TOutputBatch *batch = nullptr);
bool writeDialDxf(const TDialScene &dial, const QString &path, double diameterMm, QString *error,
                  const SurfaceOptions &surface = {}, TOutputBatch *batch = nullptr);

// How the command line and the settings name the ways of writing labels: "text", "outlines",
// "stroke".
QString labelModeName(LabelMode mode);
std::optional<LabelMode> labelModeNamed(const QString &name);

// The dial's marks and labels are white, made for a dark face; paper, plotters and cutters
// want them in black.
inline constexpr TAlphaColor BlackInk = 0xFF000000u;
// A copy of the dial with every mark, label, arc line and outline in `ink` and no face disc;
// bands keep their colours. A ring alone: its marks, labels and arc line in `ink`.
TDialScene dialInInk(const TDialScene &dial, TAlphaColor ink);
TGridHelper dialInInk(const TGridHelper &ring, TAlphaColor ink);

// The largest side of a picture, in pixels.
inline constexpr int MaxImagePixels = 8192;
// The resolutions offered for pictures of a dial with a size on paper, in dots per inch.
inline constexpr int PictureDpis[] = {300, 600, 1200};

struct DialOutputOptions
{
    int pixels = 1024;                     // raster formats: the side, a plate's longer side
    double dpi = 0;                        // raster formats: above 0, at true size instead
    bool trueSize = false;                 // raster formats: record the size of diameterMm
    double diameterMm = DefaultDiameterMm; // vector formats, and strokes' widths in all
    bool blackInk = false;                 // black instead of the design's own colours
    // Labels as text, outlines or strokes. A picture shows text and outlines alike and draws
    // text; DXF drawings hold no text and take text as outlines.
    LabelMode labels = LabelMode::Text;
    bool cutOutline = false; // vector formats: the face's outline as a cut line
};

// The size of a picture of `dial` for `options` and, in *pixelsPerMetre, the resolution it
// records (0 for none): a square `pixels` a side, or a plate's page with its longer side
// `pixels`; at `dpi`, the plate's page or the dial's square at `diameterMm` at that
// resolution. A plate's picture always records its true size, a dial's when `dpi` or
// `trueSize` asks.
QSize dialImageSize(const TDialScene &dial, const DialOutputOptions &options,
                    double *pixelsPerMetre);
// Why a picture of that size can not be made ("" when it can).
QString dialImageSizeProblem(const QSize &pixels);

// What a file of `format` makes of the options.
SurfaceOptions surfaceOptions(const DialOutputOptions &options, DialFileFormat format);

// Why labels of `dial` cannot be drawn as `surface` asks (a single-stroke font is missing);
// "" when they can.
QString labelOutputProblem(const TDialScene &dial, const SurfaceOptions &surface);

// Any of the formats above, chosen by the extension.
bool writeDialFile(const TDialScene &dial, const QString &path, const DialOutputOptions &options,
                   QString *error, TOutputBatch *batch = nullptr);
