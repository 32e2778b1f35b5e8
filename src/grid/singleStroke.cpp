#include "singleStroke.h"

#include "gridTypes.h"

#include <QMutex>

// The library is C and its header declares no C linkage.
extern "C" {
#include <hersheyfont.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// The Hershey fonts' own units: capitals stand 21 high on the baseline, descenders reach 7
// below it. An em of 30 gives capitals about the height they have in a text font of the same
// size. A label's box is centred on the capitals' middle, so that capitals and figures stand
// centred in it, and reaches at least from 7 below the baseline to 28 above, further where a
// face's glyphs reach further.
constexpr qreal EmUnits = 30;
constexpr qreal CapitalsMiddle = 10.5;
constexpr qreal LeastHalfHeight = 17.5;

const char *const FaceFiles[StrokeFaceCount] = {"futural", "futuram", "timesr",
                                                "timesi",  "scripts", "gothiceng"};

struct Glyph
{
    qreal advance = 0;
    QList<QPolygonF> strokes; // Hershey units, y upward from the baseline
};

struct Face
{
    bool readable = false;
    std::array<Glyph, 128> glyphs;      // by ASCII code
    qreal halfHeight = LeastHalfHeight; // of the box about the capitals' middle
};

int faceIndex(int face)
{
    return face >= 0 && face < StrokeFaceCount ? face : 0;
}

std::shared_ptr<const Face> readFace(const char *file)
{
    auto face = std::make_shared<Face>();
    hershey_font *font = hershey_font_load(file);
    if (!font)
        return face;
    for (int c = 0; c < int(face->glyphs.size()); ++c) {
        const hershey_glyph *g = hershey_font_glyph(font, static_cast<unsigned char>(c));
        if (!g)
            continue;
        Glyph &glyph = face->glyphs[size_t(c)];
        glyph.advance = g->width;
        for (const hershey_path *p = g->paths; p; p = p->next) {
            QPolygonF stroke;
            stroke.reserve(p->nverts);
            for (int v = 0; v < p->nverts; ++v) {
                stroke << QPointF(p->verts[v].x, p->verts[v].y);
                face->halfHeight = std::max(face->halfHeight,
                                            std::abs(p->verts[v].y - CapitalsMiddle));
            }
            glyph.strokes << stroke;
        }
    }
    hershey_font_free(font);
    face->readable = face->glyphs[size_t('0')].advance > 0;
    return face;
}

// Read once and kept: every label of every draw asks.
std::shared_ptr<const Face> face(int index)
{
    static QMutex mutex;
    static std::array<std::shared_ptr<const Face>, StrokeFaceCount> faces;
    QMutexLocker lock(&mutex);
    std::shared_ptr<const Face> &kept = faces[size_t(faceIndex(index))];
    if (!kept)
        kept = readFace(FaceFiles[faceIndex(index)]);
    return kept;
}

// A degree sign, which the fonts lack and scales need: a small ring at the capitals' top.
Glyph degreeSign()
{
    constexpr qreal Radius = 3;
    constexpr int Steps = 16;
    Glyph g;
    g.advance = 4 * Radius + 2;
    QPolygonF ring;
    for (int i = 0; i <= Steps; ++i) {
        const qreal a = 2 * Pi * i / Steps;
        ring << QPointF(2 * Radius + 1 + Radius * std::cos(a), 21 - Radius + Radius * std::sin(a));
    }
    g.strokes << ring;
    return g;
}

const Glyph &glyphOf(const Face &face, QChar c)
{
    static const Glyph degree = degreeSign();
    char16_t code = c.unicode();
    if (code == u'\u00b0')
        return degree;
    if (code == u'\u2212')
        code = u'-';
    else if (code == u'\u00d7')
        code = u'x';
    const bool known = code < face.glyphs.size()
        && (face.glyphs[code].advance > 0 || !face.glyphs[code].strokes.isEmpty());
    return face.glyphs[known ? code : u'?'];
}

} // namespace

StrokeText strokeText(int faceNumber, const QString &text, qreal em, qreal penWidth)
{
    const std::shared_ptr<const Face> f = face(faceNumber);
    StrokeText out;
    if (!f->readable)
        return out;
    const qreal scale = em / EmUnits;
    const qreal pen = std::max<qreal>(penWidth, 0);
    out.baseline = pen / 2 + (CapitalsMiddle + f->halfHeight) * scale;
    // The advances, widened where a glyph reaches past its own (script, italics).
    qreal x = 0, left = 0, right = 0;
    for (const QChar c : text) {
        const Glyph &g = glyphOf(*f, c);
        for (const QPolygonF &stroke : g.strokes) {
            QPolygonF placed;
            placed.reserve(stroke.size());
            for (const QPointF &p : stroke) {
                placed << QPointF(x + p.x() * scale, out.baseline - p.y() * scale);
                left = std::min(left, placed.last().x());
                right = std::max(right, placed.last().x());
            }
            out.strokes << placed;
        }
        x += g.advance * scale;
    }
    for (QPolygonF &stroke : out.strokes)
        stroke.translate(pen / 2 - left, 0);
    out.size = QSizeF(std::max(x, right) - left + pen, pen + 2 * f->halfHeight * scale);
    return out;
}

bool strokeFaceReadable(int faceNumber, QString *problem)
{
    if (face(faceNumber)->readable)
        return true;
    if (problem)
        *problem = QStringLiteral("the single-stroke font \"%1\" is not installed "
                                  "(Debian package hershey-fonts-data).")
                       .arg(QString::fromLatin1(FaceFiles[faceIndex(faceNumber)]));
    return false;
}
