#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The largest image a logo holds, in bytes as its file has them.
inline constexpr qsizetype MaxLogoBytes = 512 * 1024;
// The most pixels a design's pictures may hold together, as their files declare them. A few
// hundred kilobytes of PNG can declare a hundred million pixels, and reading a PNG inflates
// every one of them, scaled on reading or not: this bounds both the memory and the time.
inline constexpr qint64 MaxLogoPixels = 32'000'000;
// The longest side a picture is decoded to: a logo is at most the dial's width, and the
// largest export is 8192 pixels across.
inline constexpr int MaxLogoSide = 8192;

class QPainter;
class QRectF;
class QSvgRenderer;

// A logo's image, decoded from the bytes a design keeps: an SVG stays vector wherever it is
// drawn, a PNG or JPEG is drawn at its own resolution (at most MaxLogoSide pixels on its longer
// side). An SVG draws only what its own bytes hold: references to files and addresses outside
// it are dropped, and warning() says so. In black ink an SVG's shapes are drawn black and a
// raster image as its luminance in black (white turns clear).
class LogoImage
{
public:
    ~LogoImage();

    // The image of `base64` (a design's logo data), decoded once and kept while any design
    // holds it. Never null; an image that cannot be read is invalid() and says why. A picture
    // declaring more than `pixelsLeft` pixels is refused before it is decoded.
    static std::shared_ptr<const LogoImage> fromBase64(const QString &base64,
                                                       qint64 pixelsLeft = MaxLogoPixels);
    // The same for a file's bytes.
    static std::shared_ptr<const LogoImage> fromBytes(const QByteArray &bytes);
    // Whether `bytes` can be a logo, telling a picture by its header alone: a file's lines
    // are checked long before any is drawn, and a picture the design refuses is never read.
    // An SVG is read as fromBytes() reads it.
    static std::shared_ptr<const LogoImage> peek(const QByteArray &bytes);

    bool valid() const { return m_problem.isEmpty(); }
    // Tells decoded images apart for as long as the program runs.
    quint64 serial() const { return m_serial; }
    // Why the image cannot be drawn ("not an SVG, PNG or JPEG image"); "" when it can.
    const QString &problem() const { return m_problem; }
    bool isSvg() const { return m_svg != nullptr; }
    // Its natural size, whose proportions it keeps.
    QSizeF size() const { return m_size; }
    // The pixels a picture's file declares, which count against a design's MaxLogoPixels;
    // 0 for an SVG.
    qint64 pixels() const { return m_pixels; }
    // The pixels a picture is kept in: its own, or scaled to MaxLogoSide.
    QSize decodedSize() const { return m_image.size(); }
    // Whether it was refused for the pixels its file declares, not for what it is.
    bool tooManyPixels() const { return m_overBudget; }
    // What was left out of a readable image ("" when nothing was).
    const QString &warning() const { return m_warning; }

    // Draws the image filling `rect` (in the painter's coordinates).
    void paint(QPainter &painter, const QRectF &rect, bool blackInk) const;

private:
    LogoImage();
    void decode(const QByteArray &bytes, qint64 pixelsLeft, bool headerOnly = false);
    // The refusal of a picture of `pixels` where only `pixelsLeft` remain.
    static std::shared_ptr<const LogoImage> overBudget(qint64 pixels, qint64 pixelsLeft);

    quint64 m_serial;
    QString m_problem;
    QString m_warning;
    bool m_overBudget = false; // refused for the pixels left, not for what it is
    qint64 m_pixels = 0;
    QSizeF m_size;
    QByteArray m_svgBytes;
    std::unique_ptr<QSvgRenderer> m_svg;
    mutable std::unique_ptr<QSvgRenderer> m_blackSvg; // made on first use
    QImage m_image;
    mutable QImage m_blackImage;
};

// The images of a design's logos (their data, in order): the pictures that would take the
// design beyond MaxLogoPixels are refused, saying so. The same image twice counts once.
std::vector<std::shared_ptr<const LogoImage>> logoImages(const QStringList &data);

// The file bytes a design's logo data holds; none for text that is not base64.
std::optional<QByteArray> logoBytes(const QString &base64);
// A design's logo data for a file's bytes.
QString logoData(const QByteArray &bytes);

// An SVG document with every colour of its shapes (fill, stroke, stop and plain colours, in
// attributes, style attributes and style sheets) set to black; "none" stays none.
QByteArray svgInBlack(const QByteArray &svg);

// An SVG document without references to anything outside it: hrefs (of images, uses and any
// other element) and CSS url()s naming files or addresses, style sheet imports and
// xml-stylesheet instructions are dropped; fragments ("#id") and data: URIs stay. Returns
// `svg` itself when it has none; *dropped receives what was taken out.
QByteArray svgWithoutOutsideReferences(const QByteArray &svg, QStringList *dropped);
