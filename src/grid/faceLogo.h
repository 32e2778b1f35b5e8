#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

// The largest image a logo holds, in bytes as its file has them.
inline constexpr qsizetype MaxLogoBytes = 512 * 1024;

class QPainter;
class QRectF;
class QSvgRenderer;

// A logo's image, decoded from the bytes a design keeps: an SVG stays vector wherever it is
// drawn, a PNG or JPEG is drawn at its own resolution. In black ink an SVG's shapes are drawn
// black and a raster image as its luminance in black (white turns clear).
class LogoImage
{
public:
    ~LogoImage();

    // The image of `base64` (a design's logo data), decoded once and kept while any design
    // holds it. Never null; an image that cannot be read is invalid() and says why.
    static std::shared_ptr<const LogoImage> fromBase64(const QString &base64);
    // The same for a file's bytes.
    static std::shared_ptr<const LogoImage> fromBytes(const QByteArray &bytes);

    bool valid() const { return m_problem.isEmpty(); }
    // Tells decoded images apart for as long as the program runs.
    quint64 serial() const { return m_serial; }
    // Why the image cannot be drawn ("not an SVG, PNG or JPEG image"); "" when it can.
    const QString &problem() const { return m_problem; }
    bool isSvg() const { return m_svg != nullptr; }
    // Its natural size, whose proportions it keeps.
    QSizeF size() const { return m_size; }

    // Draws the image filling `rect` (in the painter's coordinates).
    void paint(QPainter &painter, const QRectF &rect, bool blackInk) const;

private:
    LogoImage();
    void decode(const QByteArray &bytes);

    quint64 m_serial;
    QString m_problem;
    QSizeF m_size;
    QByteArray m_svgBytes;
    std::unique_ptr<QSvgRenderer> m_svg;
    mutable std::unique_ptr<QSvgRenderer> m_blackSvg; // made on first use
    QImage m_image;
    mutable QImage m_blackImage;
};

// The file bytes a design's logo data holds; none for text that is not base64.
std::optional<QByteArray> logoBytes(const QString &base64);
// A design's logo data for a file's bytes.
QString logoData(const QByteArray &bytes);

// An SVG document with every colour of its shapes (fill, stroke, stop and plain colours, in
// attributes, style attributes and style sheets) set to black; "none" stays none.
QByteArray svgInBlack(const QByteArray &svg);
