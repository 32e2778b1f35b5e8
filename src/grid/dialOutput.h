#pragma once

#include "gridTypes.h"

#include <QRectF>
#include <QString>

class QPainter;
class TGridHelper;

// Files a dial can be written to, told apart by the file name's extension.
enum class DialFileFormat { Raster, Svg, Pdf };

DialFileFormat dialFileFormat(const QString &path);

// Checks, before anything is drawn, that the extension names a format that can be written.
// On failure sets *error to a sentence naming the file.
bool checkDialOutputPath(const QString &path, QString *error);

// The diameters vector output and printing accept, in millimetres.
inline constexpr double MinDiameterMm = 1;
inline constexpr double MaxDiameterMm = 5000;
inline constexpr double DefaultDiameterMm = 100;

// Draws the dial into the square `target`, in the painter's coordinates, by the same
// renderer as the screen. Vector devices keep lines as lines and labels as text.
void paintDial(TGridHelper &grid, QPainter &painter, const QRectF &target);

// The square a dial of `diameterMm` takes in the middle of `page`, both in device pixels at
// `dpi` dots per inch.
QRectF centredDialRect(const QRectF &page, double diameterMm, int dpi);

// Vector output at a physical diameter; the SVG measures exactly that, the PDF page is the
// dial's square rounded up to whole points with the dial in its middle. Written atomically.
bool writeDialSvg(TGridHelper &grid, const QString &path, double diameterMm, QString *error);
bool writeDialPdf(TGridHelper &grid, const QString &path, double diameterMm, QString *error);

// The dial's marks and labels are white, made for a dark face; paper, plotters and cutters
// want them in black.
inline constexpr TAlphaColor BlackInk = 0xFF000000u;
// A copy of the dial with every mark and label in `ink`.
TGridHelper dialInInk(const TGridHelper &grid, TAlphaColor ink);

struct DialOutputOptions
{
    int pixels = 1024;                     // raster formats
    double diameterMm = DefaultDiameterMm; // SVG and PDF
    bool blackInk = false;                 // black instead of the design's own colours
};

// Any of the formats above, chosen by the extension.
bool writeDialFile(TGridHelper &grid, const QString &path, const DialOutputOptions &options,
                   QString *error);
