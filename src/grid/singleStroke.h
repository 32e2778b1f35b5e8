#pragma once

#include <QList>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

// Labels drawn with the lines of a single-stroke font, as engravers and pen plotters draw
// them: the Hershey fonts of Debian's hershey-fonts-data. A label is measured from the glyph
// table it is drawn from, so centring and placement hold as they do for text.
enum class StrokeFace { Sans, SansBold, Serif, SerifItalic, Script, Gothic };
inline constexpr int StrokeFaceCount = 6;

// One line of text in a single-stroke face: open polylines in a box of `size` whose top-left
// corner lies at (0, 0), y downward, the baseline at y = `baseline`. The box holds the text's
// advances and the face's height, with room for the pen's half width on every side.
struct StrokeText
{
    QList<QPolygonF> strokes;
    QSizeF size;
    qreal baseline = 0;
};

// `text` in `face` (a StrokeFace; another number is Sans) at `em` canvas units to the em, for
// a pen `penWidth` wide. Characters the face lacks are drawn as "?". Empty when the face
// cannot be read.
StrokeText strokeText(int face, const QString &text, qreal em, qreal penWidth);

// Whether `face` can be read here; otherwise *problem says which font is missing.
bool strokeFaceReadable(int face, QString *problem = nullptr);
