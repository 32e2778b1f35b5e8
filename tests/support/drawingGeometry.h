/*
 * Turns SVG text, a PDF file or a DXF drawing already read into JSON into one DrawingGeometry, so
 * tests can compare drawings of different formats in the same millimetre coordinates.
 * readSvgGeometry walks the XML once. It keeps a stack of accumulated group transforms and a depth
 * counter for definition elements, and it maps every point through the current transform and then
 * through the viewBox-to-millimetre transform set up at the svg element. readPdfGeometry has
 * pdftocairo turn a PDF page into SVG and reads that. shifted moves a result onto another before
 * they are compared.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>

#include <cmath>

// The geometry of a vector drawing as a reader of it sees it, in millimetres with y upward from
// the page's bottom-left corner (a DXF drawing's own origin): straight strokes of two points,
// the bounds of closed curved paths (circles), and every other path as its points.
struct DrawingGeometry
{
    // Set from the svg element's width and height; readDxfGeometry leaves it empty.
    QSizeF pageMm;
    QList<QLineF> lines;
    // Only bounding boxes are kept, so a circle compares by its square.
    QList<QRectF> loops;
    QList<QPolygonF> paths;

    // Moves each line, loop and path by the same offset; pageMm stays as it is.
    DrawingGeometry shifted(const QPointF &by) const
    {
        DrawingGeometry moved = *this;
        for (QLineF &l : moved.lines)
            l.translate(by);
        for (QRectF &r : moved.loops)
            r.translate(by);
        for (QPolygonF &p : moved.paths)
            p.translate(by);
        return moved;
    }
};

namespace drawingGeometryDetail {

// Collects each decimal number in the text, with its minus sign and exponent, and skips
// separators; e.g. "1.5,-2e1" gives {1.5, -20}. A leading "+" is not part of a match, so "+3"
// reads as 3.
inline QList<double> numbers(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("-?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?"));
    QList<double> found;
    for (auto it = number.globalMatch(text); it.hasNext();)
        found << it.next().captured().toDouble();
    return found;
}

// An SVG transform list: matrix, translate and scale, as generators write them.
inline QTransform transformOf(const QString &text)
{
    // Each item is a name and its parenthesised arguments. Any other name, such as rotate or skew,
    // or a wrong argument count leaves `one` as the identity, so that item changes nothing.
    static const QRegularExpression item(QStringLiteral("(\\w+)\\s*\\(([^)]*)\\)"));
    QTransform t;
    for (auto it = item.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QList<double> v = numbers(m.captured(2));
        QTransform one;
        if (m.captured(1) == QLatin1String("matrix") && v.size() == 6)
            one = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
        else if (m.captured(1) == QLatin1String("translate") && !v.isEmpty())
            one = QTransform::fromTranslate(v[0], v.value(1));
        else if (m.captured(1) == QLatin1String("scale") && !v.isEmpty())
            one = QTransform::fromScale(v[0], v.size() > 1 ? v[1] : v[0]);
        // Worked: for "translate(10,0) scale(2)" t ends as scale times translate, and QTransform
        // maps row vectors, so (1,0) is scaled to (2,0) and then moved to (12,0).
        t = one * t; // the rightmost applies first
    }
    return t;
}

// A length with no unit counts as CSS pixels, so both "96" and "72pt" give 25.4 mm; missing text
// gives 0.
inline double lengthInMm(const QString &text)
{
    const double value = numbers(text).value(0);
    if (text.endsWith(QLatin1String("mm")))
        return value;
    if (text.endsWith(QLatin1String("pt")))
        return value * 25.4 / 72;
    if (text.endsWith(QLatin1String("in")))
        return value * 25.4;
    return value * 25.4 / 96; // CSS pixels
}

} // namespace drawingGeometryDetail

// Reads an SVG file's geometry; what lies in definitions (clip paths, glyphs) is not drawn.
inline DrawingGeometry readSvgGeometry(const QByteArray &svg)
{
    using namespace drawingGeometryDetail;
    DrawingGeometry g;
    QXmlStreamReader xml(svg);
    // The last entry is the transform of the innermost open svg or g element; it starts as the
    // identity, so last() has an entry for as long as end tags match start tags.
    QList<QTransform> stack{QTransform()};
    int hidden = 0; // depth inside definitions
    QTransform toMm;
    // Maps points through the element's transform and then toMm. Two straight points make a line,
    // curved and closed points make a loop's bounding box, and anything else is a path, so a
    // closed straight polygon lands in paths.
    auto add = [&](const QList<QPointF> &points, bool curved, bool closed) {
        QPolygonF mm;
        for (const QPointF &p : points)
            mm << toMm.map(stack.last().map(p));
        if (mm.size() == 2 && !curved)
            g.lines << QLineF(mm[0], mm[1]);
        else if (curved && closed)
            g.loops << mm.boundingRect();
        else if (!mm.isEmpty())
            g.paths << mm;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isEndElement()) {
            // Inside definitions an end tag only lowers the depth; a g there never pushed onto the
            // stack, so it must not pop.
            if (hidden > 0)
                --hidden;
            else if (name == QLatin1String("g") || name == QLatin1String("svg"))
                stack.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // Once the depth is positive, every nested start element raises it as well, which its own
        // end tag undoes.
        if (hidden > 0 || name == QLatin1String("defs") || name == QLatin1String("clipPath")
            || name == QLatin1String("symbol") || name == QLatin1String("mask")) {
            ++hidden;
            continue;
        }
        // A missing attribute reads as empty text, which gives the identity.
        const QTransform own = transformOf(a.value(QLatin1String("transform")).toString());
        if (name == QLatin1String("svg")) {
            g.pageMm = QSizeF(lengthInMm(a.value(QLatin1String("width")).toString()),
                              lengthInMm(a.value(QLatin1String("height")).toString()));
            const QList<double> box = numbers(a.value(QLatin1String("viewBox")).toString());
            if (box.size() == 4)
                toMm = QTransform::fromTranslate(-box[0], -box[1])
                    * QTransform(g.pageMm.width() / box[2], 0, 0, -g.pageMm.height() / box[3], 0,
                                 g.pageMm.height());
            // The svg element's own transform is not applied; a copy is pushed so that its end
            // tag's pop is balanced.
            stack << stack.last();
        } else if (name == QLatin1String("g")) {
            // `own` applies first and the ancestors' transforms after it.
            stack << own * stack.last();
        } else if (name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
            const QList<double> v = numbers(a.value(QLatin1String("points")).toString());
            QList<QPointF> points;
            // A trailing odd number is dropped.
            for (qsizetype i = 0; i + 1 < v.size(); i += 2)
                points << QPointF(v[i], v[i + 1]);
            // Pushed only for this add call: the end tags of these elements do not pop.
            stack << own * stack.last();
            add(points, false, name == QLatin1String("polygon"));
            stack.removeLast();
        } else if (name == QLatin1String("path")) {
            // M, L, C and Z are read in either case, and coordinates after lowercase commands are
            // taken as written, just like those after uppercase ones.
            static const QRegularExpression token(
                QStringLiteral("[MLCZmlcz]|-?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?"));
            stack << own * stack.last();
            QList<QPointF> points;
            // Numbers are paired into points as they arrive, whatever the command, so a curve's
            // control points join its points as well; for curves only the bounds and the closure
            // are used.
            QList<double> pending;
            bool curved = false;
            bool closed = false;
            auto flush = [&] {
                // A curved subpath that ends where it began counts as closed even without Z, so a
                // circle drawn as curves that return to its start becomes a loop.
                if (points.size() > 1 && points.first() == points.last() && curved)
                    closed = true;
                if (!points.isEmpty())
                    add(points, curved, closed);
                points.clear();
                curved = closed = false;
            };
            for (auto it = token.globalMatch(a.value(QLatin1String("d")).toString());
                 it.hasNext();) {
                const QString t = it.next().captured();
                if (t == QLatin1String("M") || t == QLatin1String("m")) {
                    // Each M starts a new subpath, and the one before it is added with its own
                    // curved and closed flags.
                    flush();
                } else if (t == QLatin1String("C") || t == QLatin1String("c")) {
                    curved = true;
                } else if (t == QLatin1String("Z") || t == QLatin1String("z")) {
                    closed = true;
                } else if (t != QLatin1String("L") && t != QLatin1String("l")) {
                    pending << t.toDouble();
                    if (pending.size() == 2) {
                        points << QPointF(pending[0], pending[1]);
                        pending.clear();
                    }
                }
            }
            // Adds the last subpath, which no M follows.
            flush();
            stack.removeLast();
        }
    }
    return g;
}

// Reads the first page of a PDF as poppler draws it, through pdftocairo's SVG; an empty
// geometry when that fails. Callers QSKIP without pdftocairo.
inline DrawingGeometry readPdfGeometry(const QString &pdf)
{
    // The temporary directory and the SVG in it are removed when dir goes out of scope, after the
    // file has been read.
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("page.svg"));
    QProcess p;
    // pdftocairo prints on paper of whole points, shrinking and centring a page on it; a page
    // of any other size keeps its own coordinates only so.
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftocairo")),
            {QStringLiteral("-svg"), QStringLiteral("-nocenter"), QStringLiteral("-noshrink"), pdf,
             svg});
    // Waits up to 60 seconds; a timeout, a crash, a non-zero exit or a program that cannot start
    // gives an empty geometry.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QFile file(svg);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readSvgGeometry(file.readAll());
}

// The geometry of a DXF drawing as ezdxf reads it (dxfReader.h): lines, circles as loops,
// polylines as their corners.
inline DrawingGeometry readDxfGeometry(const QJsonObject &dxf)
{
    DrawingGeometry g;
    // Reads an [x, y] array as a point.
    auto point = [](const QJsonValue &v) {
        const QJsonArray xy = v.toArray();
        return QPointF(xy[0].toDouble(), xy[1].toDouble());
    };
    for (const QJsonValue &v : dxf.value(QLatin1String("entities")).toArray()) {
        const QJsonObject e = v.toObject();
        const QString type = e.value(QLatin1String("type")).toString();
        const QJsonArray points = e.value(QLatin1String("points")).toArray();
        // A LINE uses its first two points. A CIRCLE becomes the square around it: centre (5,5)
        // with radius 2 gives a 4 by 4 box from (3,3).
        if (type == QLatin1String("LINE")) {
            g.lines << QLineF(point(points[0]), point(points[1]));
        } else if (type == QLatin1String("CIRCLE")) {
            const QPointF c = point(e.value(QLatin1String("centre")));
            const double r = e.value(QLatin1String("radius")).toDouble();
            g.loops << QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
        } else if (type == QLatin1String("POLYLINE")) {
            // Any other entity type is ignored.
            QPolygonF corners;
            for (const QJsonValue &p : points)
                corners << point(p);
            g.paths << corners;
        }
    }
    return g;
}
