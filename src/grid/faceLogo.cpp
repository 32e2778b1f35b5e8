#include "faceLogo.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>
#include <list>
#include <mutex>
#include <optional>

namespace {

// A few designs' logos; a window switching between projects finds them decoded still.
constexpr int KeptImages = 24;

struct Kept
{
    QString data;
    std::shared_ptr<const LogoImage> image;
};

std::mutex keptLock;
std::list<Kept> &kept()
{
    static std::list<Kept> images;
    return images;
}

bool isColourProperty(QStringView name)
{
    return name == u"fill" || name == u"stroke" || name == u"stop-color" || name == u"color"
        || name == u"flood-color" || name == u"lighting-color";
}

// A colour value black ink replaces: everything but none, a reference to a gradient or
// pattern (whose stops turn black themselves) and "inherit".
bool paintsSomething(QStringView value)
{
    const QStringView v = value.trimmed();
    return !v.isEmpty() && v != u"none" && v != u"transparent" && v != u"inherit"
        && !v.startsWith(u"url(");
}

QString blackenStyle(const QString &css)
{
    static const QRegularExpression property(
        QStringLiteral("(^|[;{\\s])(fill|stroke|stop-color|color|flood-color|lighting-color)"
                       "\\s*:\\s*([^;}]*)"));
    QString out;
    qsizetype last = 0;
    for (auto it = property.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(css).mid(last, m.capturedStart(3) - last);
        out += paintsSomething(m.capturedView(3)) ? QStringLiteral("#000000") : m.captured(3);
        last = m.capturedEnd(3);
    }
    out += QStringView(css).mid(last);
    return out;
}

} // namespace

LogoImage::LogoImage()
{
    static std::atomic<quint64> next{1};
    m_serial = next++;
}

LogoImage::~LogoImage() = default;

std::optional<QByteArray> logoBytes(const QString &base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

QString logoData(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::shared_ptr<const LogoImage> LogoImage::fromBase64(const QString &base64)
{
    {
        const std::lock_guard<std::mutex> lock(keptLock);
        std::list<Kept> &images = kept();
        for (auto it = images.begin(); it != images.end(); ++it) {
            // The same text shared is found without comparing it.
            if (it->data.constData() == base64.constData() || it->data == base64) {
                images.splice(images.begin(), images, it);
                return images.front().image;
            }
        }
    }
    std::shared_ptr<LogoImage> image(new LogoImage);
    const std::optional<QByteArray> bytes = logoBytes(base64);
    if (base64.trimmed().isEmpty())
        image->m_problem = QStringLiteral("no image chosen");
    else if (!bytes)
        image->m_problem = QStringLiteral("its data is not base64");
    else
        image->decode(*bytes);
    const std::lock_guard<std::mutex> lock(keptLock);
    std::list<Kept> &images = kept();
    images.push_front({base64, image});
    if (int(images.size()) > KeptImages)
        images.pop_back();
    return image;
}

std::shared_ptr<const LogoImage> LogoImage::fromBytes(const QByteArray &bytes)
{
    return fromBase64(logoData(bytes));
}

void LogoImage::decode(const QByteArray &bytes)
{
    if (bytes.size() > MaxLogoBytes) {
        m_problem = QStringLiteral("the image is larger than 512 KiB");
        return;
    }
    // An SVG document starts, after any XML prologue and blanks, with markup; images with
    // their format's signature.
    const QByteArray head = bytes.left(512).trimmed();
    if (head.startsWith('<')) {
        auto svg = std::make_unique<QSvgRenderer>(bytes);
        const QSizeF size = svg->viewBoxF().isEmpty() ? QSizeF(svg->defaultSize())
                                                      : svg->viewBoxF().size();
        if (svg->isValid() && !size.isEmpty()) {
            m_size = size;
            m_svgBytes = bytes;
            m_svg = std::move(svg);
            return;
        }
        m_problem = QStringLiteral("not an SVG, PNG or JPEG image");
        return;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg") {
        m_problem = QStringLiteral("not an SVG, PNG or JPEG image");
        return;
    }
    m_image = reader.read();
    if (m_image.isNull()) {
        m_problem = QStringLiteral("the image cannot be read: %1").arg(reader.errorString());
        return;
    }
    m_image = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_size = m_image.size();
}

void LogoImage::paint(QPainter &painter, const QRectF &rect, bool blackInk) const
{
    if (!valid())
        return;
    if (m_svg) {
        if (blackInk && !m_blackSvg)
            m_blackSvg = std::make_unique<QSvgRenderer>(svgInBlack(m_svgBytes));
        (blackInk ? m_blackSvg : m_svg)->render(&painter, rect);
        return;
    }
    if (blackInk && m_blackImage.isNull()) {
        // Dark parts black, light parts clear: how much ink a pixel takes is its darkness.
        m_blackImage = QImage(m_image.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < m_image.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(m_blackImage.scanLine(y));
            for (int x = 0; x < m_image.width(); ++x) {
                const QRgb c = qUnpremultiply(in[x]);
                const int darkness = 255 - qGray(c);
                out[x] = qRgba(0, 0, 0, qAlpha(c) * darkness / 255);
            }
        }
    }
    const QPainter::RenderHints hints = painter.renderHints();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, blackInk ? m_blackImage : m_image);
    painter.setRenderHints(hints, true);
    painter.setRenderHints(~hints, false);
}

QByteArray svgInBlack(const QByteArray &svg)
{
    QXmlStreamReader in(svg);
    // Names are copied as written, prefixes and namespace declarations included.
    in.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    bool inStyle = false;
    while (!in.atEnd()) {
        in.readNext();
        switch (in.tokenType()) {
        case QXmlStreamReader::StartElement: {
            QXmlStreamAttributes attributes;
            for (const QXmlStreamAttribute &a : in.attributes()) {
                QString value = a.value().toString();
                if (isColourProperty(a.name()) && paintsSomething(a.value()))
                    value = QStringLiteral("#000000");
                else if (a.name() == u"style")
                    value = blackenStyle(value);
                attributes.append(a.qualifiedName().toString(), value);
            }
            writer.writeStartElement(in.qualifiedName().toString());
            writer.writeAttributes(attributes);
            inStyle = in.name() == u"style";
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            inStyle = false;
            break;
        case QXmlStreamReader::Characters:
            if (in.isCDATA())
                writer.writeCDATA(inStyle ? blackenStyle(in.text().toString())
                                          : in.text().toString());
            else
                writer.writeCharacters(inStyle ? blackenStyle(in.text().toString())
                                               : in.text().toString());
            break;
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            break; // comments, processing instructions and the DTD play no part in the picture
        }
    }
    return out;
}
