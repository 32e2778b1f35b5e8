#include "svgClip.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Colours no design draws in: the alpha of 1 is what a design's colour never has.
const QColor ClipMark(0xc1, 0xa9, 0xe0, 1);
const QColor LiftMark(0xc1, 0xa9, 0xe1, 1);
constexpr char ClipMarkStroke[] = "stroke=\"#c1a9e0\" stroke-opacity=\"0.00392157\"";
constexpr char LiftMarkStroke[] = "stroke=\"#c1a9e1\" stroke-opacity=\"0.00392157\"";

QByteArray attribute(const QByteArray &tag, const QByteArray &name)
{
    const QByteArray key = ' ' + name + "=\"";
    const qsizetype at = tag.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype to = tag.indexOf('"', from);
    return to < 0 ? QByteArray() : tag.mid(from, to - from);
}

} // namespace

void markSvgClip(QPainter &painter, const QPainterPath &clip)
{
    painter.save();
    painter.setPen(QPen(clip.isEmpty() ? LiftMark : ClipMark, 0));
    painter.setBrush(Qt::NoBrush);
    QPainterPath mark = clip;
    if (mark.isEmpty())
        mark.addRect(0, 0, 1, 1); // an empty path draws nothing at all
    painter.drawPath(mark);
    painter.restore();
}

QByteArray withSvgClips(const QByteArray &svg)
{
    QByteArray out;
    out.reserve(svg.size() + 256);
    qsizetype copied = 0;
    qsizetype at = 0;
    int clips = 0;
    bool open = false;
    // The generator writes each change of the painter's state as a group of its own, one
    // after the other: a marked group is replaced by the opening of a clipped group, which
    // holds the groups after it up to the next mark.
    while ((at = svg.indexOf("<g ", at)) >= 0) {
        const qsizetype tagEnd = svg.indexOf('>', at);
        const qsizetype groupEnd = svg.indexOf("</g>", at);
        if (tagEnd < 0 || groupEnd < 0)
            break;
        const QByteArray tag = svg.mid(at, tagEnd - at);
        const bool clip = tag.contains(ClipMarkStroke);
        if (!clip && !tag.contains(LiftMarkStroke)) {
            at = tagEnd;
            continue;
        }
        out.append(svg.constData() + copied, at - copied);
        if (open)
            out += "</g>\n";
        open = false;
        if (clip) {
            const QByteArray body = svg.mid(tagEnd, groupEnd - tagEnd);
            const QByteArray id = "clip" + QByteArray::number(++clips);
            QByteArray path = "<path";
            if (const QByteArray transform = attribute(tag, "transform"); !transform.isEmpty())
                path += " transform=\"" + transform + '"';
            path += " clip-rule=\"evenodd\" d=\"" + attribute(body, "d") + "\"/>";
            out += "<clipPath id=\"" + id + "\">" + path + "</clipPath>\n";
            out += "<g clip-path=\"url(#" + id + ")\">\n";
            open = true;
        }
        copied = at = groupEnd + 4;
    }
    out.append(svg.constData() + copied, svg.size() - copied);
    if (open) {
        // Closed before the generator's outermost group ends.
        const qsizetype last = out.lastIndexOf("</g>");
        if (last >= 0)
            out.insert(last, "</g>\n");
    }
    return out;
}
