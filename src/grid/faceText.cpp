#include "faceText.h"

#include "canvas.h"
#include "dialGeometry.h"
#include "faceLogo.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace {

// Where an unreadable logo stands, the colour of its box.
constexpr TAlphaColor MissingLogoGrey = 0xFF808080u;
constexpr float MissingLogoLine = 0.4f; // percent of the dial's radius

// Draws one line of text centred on the origin of a frame turned by `degrees` about `centre`.
void fillTurned(TCanvas &canvas, const TPointF &centre, double degrees, const QString &text,
                float width, float height, float opacity)
{
    const TMatrix saved = canvas.matrix();
    TMatrix m = TMatrix::createRotation(float(degrees * Pi / 180));
    m.m31 = centre.X;
    m.m32 = centre.Y;
    canvas.multiplyMatrix(m);
    canvas.fillText({-width / 2, -height / 2, width / 2, height / 2}, text, false, opacity, 0,
                    TTextAlign::Center, TTextAlign::Center);
    canvas.setMatrix(saved);
}

// A line laid along the circle of `radius` pixels, centred on `angle`: each letter (a
// grapheme, so that accents stay on their letters) stands where the line's own advances put
// it, kerning included.
void fillAlongArc(TCanvas &canvas, const CircleGeometry &g, double radius, double angle,
                  bool overTheTop, const QString &line, float spacing, float height, float opacity)
{
    QList<qsizetype> starts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype at = 0; at >= 0 && at < line.size(); at = graphemes.toNextBoundary())
        starts << at;
    const float total = canvas.textWidth(line) + spacing * float(starts.size() - 1);
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts.at(i + 1) : line.size();
        const QString letter = line.mid(starts.at(i), end - starts.at(i));
        if (letter.trimmed().isEmpty())
            continue;
        // Where the line up to this letter ends, so that a pair kerned together stands so.
        const float width = canvas.textWidth(letter);
        const float middle = canvas.textWidth(line.left(end)) - width / 2 + spacing * float(i);
        // Arc length from the text's middle to the letter's, as an angle.
        const double along = (middle - total / 2) / radius * 180 / Pi;
        const double at = overTheTop ? angle + along : angle - along;
        fillTurned(canvas, g.pointAt(float(radius), float(at)), overTheTop ? at + 90 : at - 90,
                   letter, width, height, opacity);
    }
}

} // namespace

QStringList faceTextLines(const QString &typed)
{
    QStringList lines{QString()};
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (c == u'\\' && i + 1 < typed.size() && typed.at(i + 1) == u'n') {
            lines << QString();
            ++i;
        } else if (c == u'\\' && i + 1 < typed.size() && typed.at(i + 1) == u'\\') {
            lines.last() += u'\\';
            ++i;
        } else {
            lines.last() += c;
        }
    }
    return lines;
}

bool readsOverTheTop(double angle)
{
    return std::sin(angle * Pi / 180) <= 1e-9;
}

void drawFaceText(TCanvas &canvas, const CircleGeometry &g, const FaceText &text, float opacity)
{
    bool any = false;
    for (const QString &line : text.lines)
        any = any || !line.trimmed().isEmpty();
    if (!any)
        return;
    canvas.setFontSize(float(g.toPix(text.size)));
    canvas.setFontFamily(text.family);
    canvas.setFontStyle(text.bold, text.italic);
    canvas.setFillColor(text.colour);
    const float height = canvas.textHeight(text.lines.constFirst());
    const double radius = g.toPix(text.radius);
    const double middle = (text.lines.size() - 1) / 2.0;
    if (text.arc && radius > 0) {
        const bool overTheTop = readsOverTheTop(text.angle);
        const float spacing = float(g.toPix(text.size) * text.spacing / 100);
        for (qsizetype k = 0; k < text.lines.size(); ++k) {
            // Later lines stand below earlier ones as the reader sees them.
            const double below = (k - middle) * height;
            fillAlongArc(canvas, g, overTheTop ? radius - below : radius + below, text.angle,
                         overTheTop, text.lines.at(k), spacing, height, opacity);
        }
    } else {
        const TPointF centre = g.pointAt(float(radius), text.angle);
        const double turn = text.turn * Pi / 180;
        for (qsizetype k = 0; k < text.lines.size(); ++k) {
            const double below = (k - middle) * height;
            const TPointF at{float(centre.X - below * std::sin(turn)),
                             float(centre.Y + below * std::cos(turn))};
            const QString &line = text.lines.at(k);
            fillTurned(canvas, at, text.turn, line, canvas.textWidth(line), height, opacity);
        }
    }
    // Labels drawn later keep the regular style.
    canvas.setFontStyle(false, false);
}

void drawFaceLogo(TCanvas &canvas, const CircleGeometry &g, const FaceLogo &logo, float opacity)
{
    const TPointF centre = g.pointAt(float(g.toPix(logo.radius)), logo.angle);
    const double width = g.toPix(logo.width);
    const bool readable = logo.image && logo.image->valid();
    const double height = readable
        ? width * logo.image->size().height() / logo.image->size().width()
        : width;
    const TRectF rect{float(centre.X - width / 2), float(centre.Y - height / 2),
                      float(centre.X + width / 2), float(centre.Y + height / 2)};
    if (readable) {
        canvas.drawLogo(rect, *logo.image, logo.blackInk, opacity * logo.opacity);
        return;
    }
    canvas.setStrokeColor(MissingLogoGrey);
    canvas.setStrokeThickness(float(g.toPix(MissingLogoLine)));
    const TPointF corners[]{{rect.Left, rect.Top},
                            {rect.Right, rect.Top},
                            {rect.Right, rect.Bottom},
                            {rect.Left, rect.Bottom}};
    for (int i = 0; i < 4; ++i)
        canvas.drawLine(corners[i], corners[(i + 1) % 4], opacity);
}
