/*
 * Collects canvas drawing calls as DXF R12 entities in millimetres and writes them out through
 * dxflib. Each drawing method turns canvas points into millimetres through toMmTransform: the
 * current matrix first, then the dial's centre moved to the origin, y turned upward, and the
 * result scaled. The points become an Entity tagged with the current layer. add() stores the
 * entity as it is, or, while a clip is set, hands it to addClipped, which flattens it and keeps
 * only what lies inside. Text becomes single-stroke polylines or flattened glyph outlines. dxf()
 * writes the header, one linetype, a layer per DialLayer in use with its colour, and then the
 * entities, all into memory.
 */
#include "dxfCanvas.h"

#include "labelFont.h"
#include "singleStroke.h"
#include "textShapes.h"

#include <QFile>
#include <QFont>
#include <QPainterPath>
#include <QProcess>
#include <QTransform>

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The header's unit codes: millimetres, and metric.
constexpr int MillimetreUnits = 4;
constexpr int Metric = 1;
// DXF colour 256 means "by layer": every entity uses it, so the layer table's colours apply.
constexpr int ByLayer = 256;
// In degrees: the largest arc a single bulge in fillRingSector covers.
constexpr double QuarterTurn = 90;
// How far apart canvas coordinates rounded to floats may lie, in canvas units.
constexpr double RoundingUnits = 1e-3;

constexpr DL_Codes::version Version = DL_Codes::AC1009; // R12
// Decimal places for every real value written.
constexpr int RealDecimals = 10;

// dxflib's own writer flushes its file after every value, a system call each; this one keeps
// the drawing in memory, written as dxflib writes it: each group code on a line of its own,
// right-aligned in three places, then its value.
class MemoryWriter final : public DL_WriterA
{
public:
    explicit MemoryWriter(DL_Codes::version version)
        : DL_WriterA("", version) // no file: every value goes to `bytes`
    {}

    // Mutable because dxflib's writer methods are const; the whole drawing accumulates here.
    mutable QByteArray bytes;

    void dxfReal(int gc, double value) const override
    {
        // Locale-independent, without the zeros it does not need but with one decimal, as
        // QByteArray::number() writes it. std::to_chars rounds the exact value as it does, but
        // for an exact half, which it rounds to even: a value of k / 2^(RealDecimals + 1) for
        // an odd k. Those few take QByteArray's way. Zero is written without a sign.
        if (value == 0)
            value = 0;
        // Scaling by 2^11 makes a value that lies exactly halfway between two 10-decimal steps an
        // odd whole number. For example, 1/2048 = 0.00048828125 gives halves = 1.
        const double halves = std::ldexp(value, RealDecimals + 1);
        const bool exactHalf = std::abs(std::fmod(halves, 2)) == 1;
        // NaN also takes this branch, because the negated comparison is true for it; so do
        // infinities and magnitudes of 1e15 and above.
        if (!(std::abs(value) < 1e15) || exactHalf) {
            QByteArray text = QByteArray::number(value, 'f', RealDecimals);
            // Trailing zeros go but one digit stays after the point: 2.5000000000 becomes 2.5, and
            // 3.0000000000 becomes 3.0.
            while (text.endsWith('0') && !text.endsWith(".0"))
                text.chop(1);
            put(gc, text.constData(), text.size());
            return;
        }
        // Below 1e15 there are at most 15 integer digits, a sign, a point and 10 decimals, well
        // within 48.
        char text[48];
        char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                  RealDecimals)
                        .ptr;
        while (end[-1] == '0' && end[-2] != '.')
            --end;
        put(gc, text, end - text);
    }
    void dxfInt(int gc, int value) const override
    {
        // Any int fits in 16 characters with its sign.
        char text[16];
        put(gc, text, std::to_chars(text, text + sizeof text, value).ptr - text);
    }
    void dxfHex(int gc, int value) const override
    {
        // Upper-case hex, e.g. 255 becomes FF.
        put(gc, QByteArray::number(value, 16).toUpper());
    }
    void dxfString(int gc, const char *value) const override
    {
        put(gc, value, qsizetype(std::strlen(value)));
    }
    void dxfString(int gc, const std::string &value) const override
    {
        put(gc, value.data(), qsizetype(value.size()));
    }

private:
    // A group code right-justified in three places on its line, its value on the next. Called
    // for every value of every vertex: no allocation but the output's own growth.
    void put(int gc, const char *text, qsizetype length) const
    {
        char line[96] = "  ";
        char *end = std::to_chars(line + 2, line + 16, gc).ptr;
        const qsizetype digits = end - (line + 2);
        // The buffer starts with two spaces, and start backs up so the code ends right-aligned in
        // three places. Code 8 gives "  8", code 10 gives " 10", and codes of three digits or more
        // get no padding.
        const char *start = digits < 3 ? line + digits - 1 : line + 2;
        *end++ = '\n';
        // A value too long for what remains of the buffer, less one place for its newline, is
        // appended separately. Shorter values are copied behind the code so each pair costs one
        // append.
        if (length > line + sizeof line - end - 1) {
            bytes.append(start, end - start);
            bytes.append(text, length);
            bytes.append('\n');
            return;
        }
        std::memcpy(end, text, size_t(length));
        end += length;
        *end++ = '\n';
        bytes.append(start, end - start);
    }
    void put(int gc, const QByteArray &text) const { put(gc, text.constData(), text.size()); }
};

bool visible(TAlphaColor colour, float opacity)
{
    // A colour with zero alpha in its top byte, or an opacity that is not positive (NaN included),
    // produces nothing.
    return (colour >> 24) != 0 && opacity > 0;
}

double normalisedDegrees(double degrees)
{
    // Wraps into [0, 360): −90 becomes 270.
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360 : d;
}

// Enough straight pieces that a cubic curve strays at most `tolerance` from them: a cubic's
// second derivative is at most 6 times its control polygon's largest second difference, and
// n pieces stray at most an eighth of that over n².
int piecesFor(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3,
              double tolerance)
{
    const QPointF d1 = p0 - 2 * p1 + p2;
    const QPointF d2 = p1 - 2 * p2 + p3;
    const double m = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    // Requiring 6m / (8n²) ≤ tolerance gives n ≥ √(0.75 m / tolerance). For m = 3 mm and a
    // tolerance of 0.01 mm, n = √225 = 15; the count is never below 1.
    return std::max(1, int(std::ceil(std::sqrt(0.75 * m / tolerance))));
}

QPointF cubicAt(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3,
                double t)
{
    const double u = 1 - t;
    // The cubic in Bernstein form: t 0 gives p0 and t 1 gives p3.
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

} // namespace

// A dial-only drawing: the layout is layoutUnits across, the dial is centred in it, and its 100 %
// circle measures diameterMm. The extent is that square, in mm, around the origin.
TDxfCanvas::TDxfCanvas(double layoutUnits, double diameterMm, int rings)
    : m_layoutUnits(layoutUnits)
    , m_diameterMm(diameterMm)
    , m_origin(layoutUnits / 2, layoutUnits / 2)
    , m_extentMm(-diameterMm / 2, -diameterMm / 2, diameterMm, diameterMm)
    , m_layers(dialLayers(rings))
{}

// A plate drawing: with m_diameterMm at 1, the scale diameterMm / layoutUnits becomes 1 /
// unitsPerMm, so the origin and the page's extent are given directly.
TDxfCanvas::TDxfCanvas(const QPointF &origin, double unitsPerMm, const QRectF &extentMm, int rings)
    : m_layoutUnits(unitsPerMm)
    , m_diameterMm(1)
    , m_origin(origin)
    , m_extentMm(extentMm)
    , m_layers(dialLayers(rings))
{}

void TDxfCanvas::setLayer(const DialLayer &layer)
{
    // Layers keep their first-use order after the dial's own. An unseen layer is appended, so the
    // indices of entities already stored stay valid, and dxf() relies on this to name each
    // entity's layer.
    qsizetype index = m_layers.indexOf(layer);
    if (index < 0) {
        m_layers << layer;
        index = m_layers.size() - 1;
    }
    m_layer = int(index);
}

QTransform TDxfCanvas::toMmTransform() const
{
    const TMatrix &m = matrix();
    const double scale = m_diameterMm / m_layoutUnits;
    // Both act on row vectors; then the dial's centre to the origin, y upward, millimetres.
    return QTransform(m.m11, m.m12, m.m21, m.m22, m.m31, m.m32)
        * QTransform(scale, 0, 0, -scale, -m_origin.x() * scale, m_origin.y() * scale);
}

// With an identity matrix, origin (500, 500) and 0.1 mm per unit, the canvas point (600, 400)
// becomes (10, 10) mm.
TDxfCanvas::Vertex TDxfCanvas::toMm(double x, double y) const
{
    const QPointF p = toMmTransform().map(QPointF(x, y));
    return {p.x(), p.y(), 0};
}

double TDxfCanvas::mmPerUnit() const
{
    const TMatrix &m = matrix();
    // The square root of the determinant's magnitude is the matrix's linear scale, which rotation
    // leaves unchanged. Radii, which are not points and so cannot be mapped, are converted with
    // it.
    return std::sqrt(std::abs(double(m.m11) * m.m22 - double(m.m12) * m.m21)) * m_diameterMm
        / m_layoutUnits;
}

double TDxfCanvas::turn() const
{
    // The current matrix's rotation in degrees. strokeArc adds it so that arcs follow a rotated
    // canvas.
    return std::atan2(double(matrix().m12), double(matrix().m11)) * 180 / Pi;
}

void TDxfCanvas::add(Entity entity)
{
    // The current layer is stamped here, so no drawing method sets it itself.
    entity.layer = m_layer;
    if (!m_clip.isEmpty()) {
        addClipped(entity);
        return;
    }
    m_entities << std::move(entity);
}

void TDxfCanvas::strokePolyline(const QList<TPointF> &points, bool closed, float opacity)
{
    const Stroke &s = stroke();
    // Nothing is stored for an invisible or zero-width stroke or for fewer than two points.
    if (s.kind == TBrushKind::None || !(s.thickness > 0) || !visible(s.color, opacity)
        || points.size() < 2)
        return;
    Entity line;
    line.kind = Entity::Kind::Polyline;
    line.closed = closed;
    for (const TPointF &p : points)
        line.vertices << toMm(p.X, p.Y);
    add(std::move(line));
}

// The clip is stored in mm under the matrix current at this call. Polygons with fewer than three
// points are dropped.
void TDxfCanvas::setClip(const QList<QList<TPointF>> &polygons)
{
    QList<QPolygonF> mm;
    for (const QList<TPointF> &polygon : polygons) {
        QPolygonF p;
        for (const TPointF &point : polygon) {
            const Vertex v = toMm(point.X, point.Y);
            p << QPointF(v.x, v.y);
        }
        if (p.size() > 2)
            mm << p;
    }
    m_clip = ClipArea(mm);
}

void TDxfCanvas::addClipped(const Entity &entity)
{
    // The entity as points: arcs, circles and bulges flattened finely enough for any cutter.
    QPolygonF points;
    auto arcPoints = [&](const QPointF &centre, double r, double from, double sweep) {
        // Chooses the angular step whose chord strays at most MaxChordErrorMm from the arc. A
        // chord over θ sags r(1 − cos(θ/2)), so θ = 2·acos(1 − e/r), and radii no larger than the
        // error step by half a turn. For r = 10 mm and e = 0.01 mm, θ ≈ 0.0894, which is 71 pieces
        // for a full turn. The start point itself is never added here.
        const double step = r > MaxChordErrorMm ? 2 * std::acos(1 - MaxChordErrorMm / r) : Pi;
        const int pieces = std::max(1, int(std::ceil(std::abs(sweep) / step)));
        for (int i = 1; i <= pieces; ++i) {
            const double a = from + sweep * i / pieces;
            points << centre + QPointF(r * std::cos(a), r * std::sin(a));
        }
    };
    const QPointF first(entity.vertices.front().x, entity.vertices.front().y);
    bool closed = entity.closed;
    switch (entity.kind) {
    case Entity::Kind::Line:
    case Entity::Kind::Polyline: {
        const qsizetype n = entity.vertices.size();
        points << first;
        // A closed polyline runs one extra step, from its last vertex back to its first; the
        // repeated first point is removed afterwards.
        for (qsizetype i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
            const Vertex &a = entity.vertices.at(i);
            const Vertex &b = entity.vertices.at((i + 1) % n);
            const QPointF p0(a.x, a.y), p1(b.x, b.y);
            const double chord = std::hypot(p1.x() - p0.x(), p1.y() - p0.y());
            if (a.bulge == 0 || chord == 0) {
                points << p1;
                continue;
            }
            // A bulge b is an arc of 4 atan(b), anticlockwise when positive.
            const double sweep = 4 * std::atan(a.bulge);
            // left is the chord's unit normal to its left side. The centre lies chord·(1 −
            // b²)/(4b) along it from the midpoint, so a bulge of 1, a half circle, puts the centre
            // at the midpoint.
            const QPointF left(-(p1.y() - p0.y()) / chord, (p1.x() - p0.x()) / chord);
            const QPointF centre = (p0 + p1) / 2
                + left * (chord * (1 - a.bulge * a.bulge) / (4 * a.bulge));
            const double r = std::hypot(p0.x() - centre.x(), p0.y() - centre.y());
            arcPoints(centre, r, std::atan2(p0.y() - centre.y(), p0.x() - centre.x()), sweep);
        }
        if (closed)
            points.removeLast(); // back at the first
        break;
    }
    case Entity::Kind::Circle:
        closed = true;
        arcPoints(first, entity.r, 0, 2 * Pi);
        points.removeLast();
        break;
    case Entity::Kind::Arc:
        // The arc's outline starts at its from angle and sweeps anticlockwise to its to angle.
        points << first
                + QPointF(entity.r * std::cos(entity.from * Pi / 180),
                          entity.r * std::sin(entity.from * Pi / 180));
        arcPoints(first, entity.r, entity.from * Pi / 180,
                  normalisedDegrees(entity.to - entity.from) * Pi / 180);
        break;
    }
    // An outline that never crosses the clip lies wholly inside or wholly outside it. Inside, the
    // entity is kept unchanged, arcs and bulges included; outside, it is dropped.
    if (!m_clip.crosses(points, closed)) {
        if (m_clip.holds(points))
            m_entities << entity;
        return;
    }
    // Filled shapes keep what they cover inside; lines keep their pieces inside.
    const bool filled = entity.kind == Entity::Kind::Polyline && entity.closed;
    const QList<QPolygonF> kept = filled ? m_clip.clipShape(points)
                                         : m_clip.clipLine(points, closed);
    for (const QPolygonF &piece : kept) {
        Entity part;
        part.layer = entity.layer;
        // Clipped pieces become straight-segment polylines with no bulges. A two-point piece of a
        // line stays a line.
        part.kind = entity.kind == Entity::Kind::Line && piece.size() == 2 ? Entity::Kind::Line
                                                                           : Entity::Kind::Polyline;
        part.closed = filled;
        for (const QPointF &p : piece)
            part.vertices << Vertex{p.x(), p.y(), 0};
        m_entities << std::move(part);
    }
}

void TDxfCanvas::drawLine(const TPointF &from, const TPointF &to, float opacity)
{
    const Stroke &s = stroke();
    if (s.kind == TBrushKind::None || !(s.thickness > 0) || !visible(s.color, opacity))
        return;
    Entity line;
    line.vertices = {toMm(from.X, from.Y), toMm(to.X, to.Y)};
    add(std::move(line));
}

void TDxfCanvas::fillPolygon(const QList<TPointF> &points, float opacity)
{
    if (points.size() < 2 || !visible(fillColor(), opacity))
        return;
    Entity shape;
    shape.kind = Entity::Kind::Polyline;
    shape.closed = true;
    for (const TPointF &p : points)
        shape.vertices << toMm(p.X, p.Y);
    add(std::move(shape));
}

void TDxfCanvas::fillEllipse(const TRectF &rect, float opacity)
{
    if (!visible(fillColor(), opacity))
        return;
    const double cx = (double(rect.Left) + rect.Right) / 2;
    const double cy = (double(rect.Top) + rect.Bottom) / 2;
    const double rx = std::abs(double(rect.width())) / 2;
    const double ry = std::abs(double(rect.height())) / 2;
    Entity shape;
    shape.kind = Entity::Kind::Polyline;
    shape.closed = true;
    // Float corners leave a circle's two radii a rounding error apart.
    if (std::abs(rx - ry) <= RoundingUnits) {
        // A circle: two half circles, each a bulge of 1.
        const double r = (rx + ry) / 2;
        Vertex right = toMm(cx + r, cy);
        Vertex left = toMm(cx - r, cy);
        right.bulge = left.bulge = 1;
        shape.vertices = {right, left};
    } else {
        // A true ellipse is approximated by at least 8 straight pieces, with the count set by the
        // chord error on its larger radius in mm.
        const double r = std::max(rx, ry) * mmPerUnit();
        const double step = r > MaxChordErrorMm ? 2 * std::acos(1 - MaxChordErrorMm / r) : Pi;
        const int pieces = std::max(8, int(std::ceil(2 * Pi / step)));
        for (int i = 0; i < pieces; ++i) {
            const double a = 2 * Pi * i / pieces;
            shape.vertices << toMm(cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
    }
    add(std::move(shape));
}

void TDxfCanvas::fillRingSector(const TPointF &centre, float r0, float r1, float a0, float a1,
                                float opacity)
{
    // An empty sector, with equal radii or equal angles, draws nothing.
    if (!visible(fillColor(), opacity) || r0 == r1 || a0 == a1)
        return;
    // The angle order is normalised so the sweep is never negative.
    const double from = std::min(a0, a1);
    const double sweep = std::max(a0, a1) - from;
    auto pointAt = [&](double r, double degrees) {
        const double a = degrees * Pi / 180;
        return toMm(centre.X + r * std::cos(a), centre.Y + r * std::sin(a));
    };
    auto circle = [&](double r) {
        Entity ring;
        ring.kind = Entity::Kind::Polyline;
        ring.closed = true;
        Vertex a = pointAt(r, 0);
        Vertex b = pointAt(r, 180);
        a.bulge = b.bulge = 1;
        ring.vertices = {a, b};
        add(std::move(ring));
    };
    if (sweep >= 360) {
        // A whole annulus: its two edges; a cutter's fill takes the space between.
        circle(std::abs(double(r1)));
        if (r0 != 0)
            circle(std::abs(double(r0)));
        return;
    }
    // Arcs of at most a quarter turn each; the dial's angles run clockwise on the screen, so
    // with y upward the outer edge turns clockwise (a negative bulge) and the inner edge back.
    const int pieces = std::max(1, int(std::ceil(sweep / QuarterTurn)));
    const double step = sweep / pieces;
    const double bulge = std::tan(step * Pi / 180 / 4);
    Entity sector;
    sector.kind = Entity::Kind::Polyline;
    sector.closed = true;
    for (int i = 0; i <= pieces; ++i) {
        Vertex v = pointAt(r1, from + i * step);
        // The last outer vertex has bulge 0, so a straight edge leads to the inner edge or to the
        // centre.
        v.bulge = i < pieces ? -bulge : 0;
        sector.vertices << v;
    }
    // Without an inner radius the sector is a wedge closed at the centre.
    if (r0 == 0) {
        sector.vertices << pointAt(0, 0);
    } else {
        for (int i = pieces; i >= 0; --i) {
            Vertex v = pointAt(r0, from + i * step);
            v.bulge = i > 0 ? bulge : 0;
            sector.vertices << v;
        }
    }
    add(std::move(sector));
}

void TDxfCanvas::strokeArc(const TPointF &centre, float r, float a0, float a1, float opacity)
{
    const Stroke &s = stroke();
    if (s.kind == TBrushKind::None || !(s.thickness > 0) || !visible(s.color, opacity) || a0 == a1)
        return;
    Entity arc;
    arc.vertices = {toMm(centre.X, centre.Y)};
    // Circles and arcs carry a radius rather than points, so the radius is converted by the
    // matrix's scale.
    arc.r = std::abs(double(r)) * mmPerUnit();
    // A sweep of a full turn or more is written as a whole circle.
    if (std::abs(double(a1) - a0) >= 360) {
        arc.kind = Entity::Kind::Circle;
    } else {
        // Clockwise on the screen is clockwise with y upward: the arc runs anticlockwise from
        // its far end back to its near end.
        arc.kind = Entity::Kind::Arc;
        // Canvas angles are negated and shifted by the canvas's rotation, and the larger end
        // becomes the start. With a0 = 0, a1 = 90 and no rotation, from = 270 and to = 0: an
        // anticlockwise arc from 270° round to 360°.
        arc.from = normalisedDegrees(-(std::max(a0, a1) + turn()));
        arc.to = normalisedDegrees(-(std::min(a0, a1) + turn()));
    }
    add(std::move(arc));
}

// Without its single-stroke font a label is drawn as it would be otherwise; files refuse such
// output before drawing.
bool TDxfCanvas::strokesLabels() const
{
    return surfaceOptions().labels == LabelMode::Stroke && strokeFaceReadable(strokeFont().face);
}

QString TDxfCanvas::drawnFamily() const
{
    return resolveLabelFont(font().family).family;
}

// Text is measured where its outlines are made, and scaled: no device's hinting applies.
float TDxfCanvas::textWidth(const QString &text)
{
    // Both measures scale the outline font's metrics from OutlinePixelSize to the font's size. An
    // advance of 500 measured at 1000 gives 6 units at size 12.
    if (strokesLabels())
        return float(
            strokeText(strokeFont().face, text, font().size, strokeFont().width).size.width());
    const QFont outline = outlineFont(drawnFamily(), font().bold, font().italic);
    const QString key = TextShapes::keyOf(outline, nullptr);
    return float(TextShapes::local().advance(key, text, outline, nullptr) * font().size
                 / OutlinePixelSize);
}

float TDxfCanvas::textHeight(const QString &text)
{
    if (strokesLabels())
        return float(
            strokeText(strokeFont().face, text, font().size, strokeFont().width).size.height());
    const QFont outline = outlineFont(drawnFamily(), font().bold, font().italic);
    const QString key = TextShapes::keyOf(outline, nullptr);
    return float(TextShapes::local().face(key, outline, nullptr).height * font().size
                 / OutlinePixelSize);
}

void TDxfCanvas::fillText(const TRectF &rect, const QString &text, bool, float opacity,
                          TFillTextFlags flags, TTextAlign hAlign, TTextAlign vAlign)
{
    // Invisible or empty text draws nothing.
    if (!visible(fillColor(), opacity) || text.isEmpty())
        return;
    // Right-to-left text swaps leading and trailing alignment; centred text is unchanged.
    TTextAlign h = hAlign;
    if ((flags & RightToLeft) && h != TTextAlign::Center)
        h = h == TTextAlign::Leading ? TTextAlign::Trailing : TTextAlign::Leading;
    if (strokesLabels()) {
        const StrokeText lines = strokeText(strokeFont().face, text, font().size,
                                            strokeFont().width);
        if (!(strokeFont().width > 0))
            return;
        // The stroked block is aligned in the rectangle by its measured size, then moved there and
        // on through the canvas matrix to mm.
        const QPointF origin(alignedStart(h, rect.Left, rect.width(), lines.size.width()),
                             alignedStart(vAlign, rect.Top, rect.height(), lines.size.height()));
        addStrokes(lines, QTransform::fromTranslate(origin.x(), origin.y()) * toMmTransform());
        return;
    }
    const QString family = drawnFamily();
    const QFont outline = outlineFont(family, font().bold, font().italic);
    const QString key = TextShapes::keyOf(outline, nullptr);
    const qreal scale = font().size / OutlinePixelSize;
    const TextShapes::Face face = TextShapes::local().face(key, outline, nullptr);
    const qreal w = TextShapes::local().advance(key, text, outline, nullptr) * scale;
    const qreal x = alignedStart(h, rect.Left, rect.width(), w);
    const qreal top = alignedStart(vAlign, rect.Top, rect.height(), face.height * scale);
    // Outlines are made at OutlinePixelSize. This transform scales them to the font's size, moves
    // them to the aligned left edge, and puts the baseline one ascent below the aligned top.
    const QTransform place(scale, 0, 0, scale, x, top + face.ascent * scale);
    addPath(textOutline(family, text, font().bold, font().italic), place * toMmTransform());
}

void TDxfCanvas::addPath(const QPainterPath &path, const QTransform &toMm)
{
    Entity contour;
    contour.kind = Entity::Kind::Polyline;
    contour.closed = true;
    auto finish = [&] {
        QList<Vertex> &v = contour.vertices;
        // A subpath that returns to its start repeats its first point, which is dropped because
        // the polyline is closed. Contours of fewer than three points are discarded.
        if (v.size() > 1 && v.front().x == v.back().x && v.front().y == v.back().y)
            v.removeLast();
        if (v.size() > 2)
            add(contour);
        v.clear();
    };
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = toMm.map(QPointF(e.x, e.y));
        if (e.isMoveTo()) {
            finish();
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF c2 = toMm.map(QPointF(path.elementAt(i + 1)));
            const QPointF end = toMm.map(QPointF(path.elementAt(i + 2)));
            const int pieces = piecesFor(last, p, c2, end, MaxChordErrorMm);
            // Only interior points are computed; the end point is added exactly.
            for (int k = 1; k < pieces; ++k) {
                const QPointF q = cubicAt(last, p, c2, end, double(k) / pieces);
                contour.vertices << Vertex{q.x(), q.y(), 0};
            }
            contour.vertices << Vertex{end.x(), end.y(), 0};
            last = end;
            i += 2;
            continue;
        }
        contour.vertices << Vertex{p.x(), p.y(), 0};
        last = p;
    }
    finish();
}

void TDxfCanvas::addStrokes(const StrokeText &text, const QTransform &toMm)
{
    // Each stroke of two points or more becomes its own polyline; shorter ones are skipped.
    for (const QPolygonF &stroke : text.strokes) {
        if (stroke.size() < 2)
            continue;
        Entity line;
        line.kind = Entity::Kind::Polyline;
        for (const QPointF &p : stroke) {
            const QPointF q = toMm.map(p);
            line.vertices << Vertex{q.x(), q.y(), 0};
        }
        add(std::move(line));
    }
}

int TDxfCanvas::layerColour(const DialLayer &layer)
{
    using Part = DialLayer::Part;
    // Main, medium, dividers and labels of rings 1 to 4; red is kept for the cut line.
    static const int ringColours[4][4] = {
        {7, 3, 5, 4}, {2, 92, 150, 140}, {50, 110, 170, 130}, {9, 72, 190, 210}};
    switch (layer.part) {
    case Part::Face:
        return 8;
    case Part::Bands:
        return 6;
    case Part::Texts:
        return 30;
    case Part::Logos:
        return 40;
    case Part::Cut:
        return 1;
    case Part::Plate:
        return 250;
    case Part::Holes:
        return 10;
    case Part::Guides:
        return 251;
    case Part::Main:
    case Part::Medium:
    case Part::Dividers:
    case Part::Labels:
        break;
    }
    // Ring parts pick a row by ring, with rings past 4 sharing ring 4's row, and a column by part.
    // This relies on Main, Medium, Dividers and Labels following one another in that order in
    // Part.
    const int ring = std::clamp(layer.ring, 1, 4) - 1;
    return ringColours[ring][int(layer.part) - int(Part::Main)];
}

QByteArray TDxfCanvas::dxf() const
{
    DL_Dxf dxf;
    {
        // dxflib takes the version it writes when it opens a file; the null device takes it
        // without a file anywhere, so nothing can stay behind and no folder need be writable.
        const std::unique_ptr<DL_WriterA> opened(
            dxf.out(QFile::encodeName(QProcess::nullDevice()).constData(), Version));
        // An empty result means dxflib did not take the version.
        if (dxf.getVersion() != Version)
            return {};
    }
    MemoryWriter dw(Version);

    // After dxflib's header variables, the units are set to millimetres and the extents to the
    // drawing's square or page in mm, before the section closes.
    dxf.writeHeader(dw);
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, MillimetreUnits);
    dw.dxfString(9, "$MEASUREMENT");
    dw.dxfInt(70, Metric);
    dw.dxfString(9, "$EXTMIN");
    dw.dxfReal(10, m_extentMm.left());
    dw.dxfReal(20, m_extentMm.top());
    dw.dxfString(9, "$EXTMAX");
    dw.dxfReal(10, m_extentMm.right());
    dw.dxfReal(20, m_extentMm.bottom());
    dw.sectionEnd();

    const std::string continuous = "CONTINUOUS";
    dw.sectionTables();
    dw.tableLinetypes(1);
    dxf.writeLinetype(dw, DL_LinetypeData(continuous, "Solid line", 0, 0, 0.0));
    dw.tableEnd();
    // The count includes layer 0, which is written first.
    dw.tableLayers(int(m_layers.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, continuous, 1.0));
    // The names are kept so each entity can name its layer by index.
    std::vector<std::string> names;
    for (const DialLayer &layer : m_layers) {
        names.push_back(dialLayerName(layer).toStdString());
        dxf.writeLayer(dw, DL_LayerData(names.back(), 0),
                       DL_Attributes("", layerColour(layer), 0, continuous, 1.0));
    }
    dw.tableEnd();
    dw.sectionEnd();

    dw.sectionEntities();
    for (const Entity &e : m_entities) {
        const DL_Attributes attributes(names[size_t(e.layer)], ByLayer, 0, "BYLAYER", 1.0);
        // Lines use their first and last vertex; circles and arcs use the first vertex as their
        // centre.
        const Vertex &a = e.vertices.front();
        switch (e.kind) {
        case Entity::Kind::Line: {
            const Vertex &b = e.vertices.back();
            dxf.writeLine(dw, DL_LineData(a.x, a.y, 0, b.x, b.y, 0), attributes);
            break;
        }
        case Entity::Kind::Polyline:
            // Written as an R12 POLYLINE followed by VERTEX entities, each carrying its bulge;
            // flag 1 closes the polyline.
            dxf.writePolyline(dw, DL_PolylineData(int(e.vertices.size()), 0, 0, e.closed ? 1 : 0),
                              attributes);
            for (const Vertex &v : e.vertices)
                dxf.writeVertex(dw, DL_VertexData(v.x, v.y, 0, v.bulge));
            dxf.writePolylineEnd(dw);
            break;
        case Entity::Kind::Circle:
            dxf.writeCircle(dw, DL_CircleData(a.x, a.y, 0, e.r), attributes);
            break;
        case Entity::Kind::Arc:
            dxf.writeArc(dw, DL_ArcData(a.x, a.y, 0, e.r, e.from, e.to), attributes);
            break;
        }
    }
    dw.sectionEnd();
    dw.dxfEOF();
    return dw.bytes;
}
