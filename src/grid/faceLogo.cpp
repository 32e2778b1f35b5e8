#include "faceLogo.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <optional>

namespace {

// A few designs' logos; a window switching between projects finds them decoded still.
constexpr int KeptImages = 24;
// And at most this many pixels of pictures: one design's at their most, and a few more.
constexpr qint64 KeptPixels = 2 * MaxLogoPixels;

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

// Whether a reference names something outside the document: anything but a fragment of it
// ("#id") or data it carries itself (a data: URI).
bool isOutside(QStringView reference)
{
    const QStringView r = reference.trimmed();
    return !r.isEmpty() && !r.startsWith(u'#')
        && !r.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// CSS text (a style sheet, a style attribute or a paint) with every url() naming something
// outside the document replaced by none, and style sheet imports taken out; *found receives
// what was replaced.
QString withoutOutsideUrls(const QString &css, QStringList *found)
{
    if (!css.contains(QLatin1String("url"), Qt::CaseInsensitive)
        && !css.contains(QLatin1String("@import"), Qt::CaseInsensitive))
        return css;
    static const QRegularExpression url(
        QStringLiteral("url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)]*?))\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression import(QStringLiteral("@import\\b[^;]*;?"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Imports first, until none is left: taking one out can join the text around it into
    // another, or into a url().
    QString text = css;
    for (QRegularExpressionMatch m; (m = import.match(text)).hasMatch();) {
        *found << m.captured().trimmed();
        text.remove(m.capturedStart(), m.capturedLength());
    }
    QString out;
    qsizetype last = 0;
    for (auto it = url.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString target = m.captured(1) + m.captured(2) + m.captured(3);
        if (!isOutside(target))
            continue;
        *found << target.trimmed();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QStringLiteral("none");
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// What the warning of an SVG logo names: the first reference left out, cut if long, and how
// many more there were.
QString outsideReferencesWarning(const QStringList &dropped)
{
    constexpr qsizetype Shown = 60;
    const QString first = dropped.first();
    const QString shown = first.size() > Shown ? first.left(Shown - 1) + u'\u2026' : first;
    QString warning = QStringLiteral("references to files or addresses outside the image are "
                                     "left out: \"%1\"")
                          .arg(shown);
    if (dropped.size() > 1)
        warning += QStringLiteral(" and %1 more").arg(dropped.size() - 1);
    return warning;
}

QString megapixels(qint64 pixels)
{
    return QString::number(double(pixels) / 1e6, 'f', pixels % 1'000'000 == 0 ? 0 : 1);
}

using AttributeRewrite = std::function<std::optional<QString>(QStringView, const QString &)>;
using StyleRewrite = std::function<QString(const QString &)>;
using InstructionSeen = std::function<void(QStringView, QStringView)>;
using ElementKept = std::function<bool(QStringView, const QXmlStreamAttributes &)>;

// An SVG document copied token by token, each attribute's value through `attribute` (by its
// name as written; none drops the attribute) and the text of style elements through `style`.
// An element `kept` refuses is left out with everything in it. Comments, processing
// instructions (shown to `instruction`) and the DTD play no part in the picture and are left
// out.
QByteArray rewriteSvg(const QByteArray &svg, const AttributeRewrite &attribute,
                      const StyleRewrite &style, const InstructionSeen &instruction = {},
                      const ElementKept &kept = {})
{
    QXmlStreamReader in(svg);
    // Names are copied as written, prefixes and namespace declarations included.
    in.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    bool inStyle = false;
    // A style sheet's text as the SVG reader takes it: its pieces (around comments, in and out
    // of CDATA sections) joined.
    QStringList sheet;
    bool sheetInCdata = true;
    auto writeSheet = [&] {
        if (sheet.isEmpty())
            return;
        const QString text = style(sheet.join(QString()));
        if (sheetInCdata)
            writer.writeCDATA(text);
        else
            writer.writeCharacters(text);
        sheet.clear();
        sheetInCdata = true;
    };
    while (!in.atEnd()) {
        in.readNext();
        if (inStyle && in.tokenType() != QXmlStreamReader::Characters
            && in.tokenType() != QXmlStreamReader::Comment)
            writeSheet();
        switch (in.tokenType()) {
        case QXmlStreamReader::StartElement: {
            if (kept && !kept(in.qualifiedName(), in.attributes())) {
                in.skipCurrentElement();
                break;
            }
            QXmlStreamAttributes attributes;
            for (const QXmlStreamAttribute &a : in.attributes()) {
                const std::optional<QString> value = attribute(a.name(), a.value().toString());
                if (value)
                    attributes.append(a.qualifiedName().toString(), *value);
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
            if (inStyle) {
                sheet << in.text().toString();
                sheetInCdata = sheetInCdata && in.isCDATA();
            } else if (in.isCDATA()) {
                writer.writeCDATA(in.text().toString());
            } else {
                writer.writeCharacters(in.text().toString());
            }
            break;
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (instruction)
                instruction(in.processingInstructionTarget(), in.processingInstructionData());
            break;
        default:
            break;
        }
    }
    // A document broken midway is kept up to the fault, its open elements closed.
    if (in.hasError()) {
        writeSheet();
        writer.writeEndDocument();
    }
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

std::shared_ptr<const LogoImage> LogoImage::fromBase64(const QString &base64, qint64 pixelsLeft)
{
    std::shared_ptr<const LogoImage> found;
    {
        const std::lock_guard<std::mutex> lock(keptLock);
        std::list<Kept> &images = kept();
        for (auto it = images.begin(); it != images.end(); ++it) {
            // The same text shared is found without comparing it.
            if (it->data.constData() == base64.constData() || it->data == base64) {
                images.splice(images.begin(), images, it);
                found = images.front().image;
                break;
            }
        }
    }
    if (found)
        return found->pixels() > pixelsLeft ? overBudget(found->pixels(), pixelsLeft) : found;
    std::shared_ptr<LogoImage> image(new LogoImage);
    const std::optional<QByteArray> bytes = logoBytes(base64);
    if (base64.trimmed().isEmpty())
        image->m_problem = QStringLiteral("no image chosen");
    else if (!bytes)
        image->m_problem = QStringLiteral("its data is not base64");
    else
        image->decode(*bytes, pixelsLeft);
    // A refusal for want of pixels holds for this design only.
    if (image->m_overBudget)
        return image;
    const std::lock_guard<std::mutex> lock(keptLock);
    std::list<Kept> &images = kept();
    images.push_front({base64, image});
    // Kept images are few and bounded in pixels, so that one design's pictures are kept
    // while the window shows it and not many designs' after.
    qint64 keptPixels = 0;
    int count = 0;
    for (auto it = images.begin(); it != images.end();) {
        keptPixels += it->image->pixels();
        if (++count > KeptImages || (count > 1 && keptPixels > KeptPixels))
            it = images.erase(it);
        else
            ++it;
    }
    return image;
}

std::shared_ptr<const LogoImage> LogoImage::overBudget(qint64 pixels, qint64 pixelsLeft)
{
    std::shared_ptr<LogoImage> refused(new LogoImage);
    refused->m_overBudget = true;
    refused->m_problem = pixels > MaxLogoPixels
        ? QStringLiteral("the image holds %1 megapixels, more than the %2 a design's pictures "
                         "may hold")
              .arg(megapixels(pixels), megapixels(MaxLogoPixels))
        : QStringLiteral("with the pictures before it, the design's pictures would hold %1 "
                         "megapixels, more than the %2 they may hold together")
              .arg(megapixels(MaxLogoPixels - pixelsLeft + pixels), megapixels(MaxLogoPixels));
    return refused;
}

std::shared_ptr<const LogoImage> LogoImage::fromBytes(const QByteArray &bytes)
{
    return fromBase64(logoData(bytes));
}

std::shared_ptr<const LogoImage> LogoImage::peek(const QByteArray &bytes)
{
    if (bytes.left(512).trimmed().startsWith('<'))
        return fromBytes(bytes);
    std::shared_ptr<LogoImage> image(new LogoImage);
    image->decode(bytes, MaxLogoPixels, true);
    return image;
}

std::vector<std::shared_ptr<const LogoImage>> logoImages(const QStringList &data)
{
    std::vector<std::shared_ptr<const LogoImage>> images;
    qint64 left = MaxLogoPixels;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const qsizetype same = data.indexOf(data.at(i));
        if (same < i && images[size_t(same)]->valid()) {
            images.push_back(images[size_t(same)]);
            continue;
        }
        images.push_back(LogoImage::fromBase64(data.at(i), left));
        if (images.back()->valid())
            left -= images.back()->pixels();
    }
    return images;
}

void LogoImage::decode(const QByteArray &bytes, qint64 pixelsLeft, bool headerOnly)
{
    if (bytes.size() > MaxLogoBytes) {
        m_problem = QStringLiteral("the image is larger than 512 KiB");
        return;
    }
    // An SVG document starts, after any XML prologue and blanks, with markup; images with
    // their format's signature.
    const QByteArray head = bytes.left(512).trimmed();
    if (head.startsWith('<')) {
        // A logo travels with the design: what it draws must be what it holds, never a file
        // of whoever opens the design.
        QStringList dropped;
        QByteArray own = svgWithoutOutsideReferences(bytes, &dropped);
        auto svg = std::make_unique<QSvgRenderer>(own);
        const QSizeF size = svg->viewBoxF().isEmpty() ? QSizeF(svg->defaultSize())
                                                      : svg->viewBoxF().size();
        if (svg->isValid() && !size.isEmpty()) {
            m_size = size;
            m_svgBytes = std::move(own);
            m_svg = std::move(svg);
            if (!dropped.isEmpty())
                m_warning = outsideReferencesWarning(dropped);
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
    // The size the file declares, known before a pixel is read: a picture beyond the
    // design's pixels is refused unread, one beyond the largest output is read scaled.
    const QSize declared = reader.size();
    bool scaled = false;
    if (declared.isValid() && !declared.isEmpty()) {
        const qint64 pixels = qint64(declared.width()) * declared.height();
        if (pixels > pixelsLeft) {
            const auto refused = overBudget(pixels, pixelsLeft);
            m_problem = refused->problem();
            m_overBudget = true;
            return;
        }
        m_pixels = pixels;
        if (declared.width() > MaxLogoSide || declared.height() > MaxLogoSide) {
            reader.setScaledSize(
                declared.scaled(MaxLogoSide, MaxLogoSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
            scaled = true;
        }
    }
    if (headerOnly) {
        if (!declared.isValid() || declared.isEmpty())
            m_problem = QStringLiteral("the image cannot be read: %1").arg(reader.errorString());
        m_size = declared;
        return;
    }
    m_image = reader.read();
    if (m_image.isNull()) {
        m_problem = QStringLiteral("the image cannot be read: %1").arg(reader.errorString());
        m_pixels = 0;
        return;
    }
    // In place where the formats allow: a large picture is not held twice.
    m_image = std::move(m_image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_size = m_image.size();
    if (m_pixels == 0)
        m_pixels = qint64(m_image.width()) * m_image.height();
    if (scaled) {
        // The proportions the file declares, not those of whole pixels; a picture the
        // reader turned upright is turned here as well.
        const bool turned = (m_image.width() > m_image.height())
            != (declared.width() > declared.height());
        m_size = turned ? QSizeF(declared.transposed()) : QSizeF(declared);
    }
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
    return rewriteSvg(
        svg,
        [](QStringView name, const QString &value) -> std::optional<QString> {
            if (isColourProperty(name) && paintsSomething(value))
                return QStringLiteral("#000000");
            if (name == u"style")
                return blackenStyle(value);
            return value;
        },
        blackenStyle);
}

QByteArray svgWithoutOutsideReferences(const QByteArray &svg, QStringList *dropped)
{
    QStringList found;
    auto localName = [](QStringView name) { return name.mid(name.lastIndexOf(u':') + 1); };
    const QByteArray out = rewriteSvg(
        svg,
        [&](QStringView name, const QString &value) -> std::optional<QString> {
            // Namespaces are not resolved: "xlink:href" and "href" alike.
            if (localName(name) == u"href" && isOutside(value)) {
                found << value.trimmed();
                return std::nullopt;
            }
            return withoutOutsideUrls(value, &found);
        },
        [&](const QString &css) { return withoutOutsideUrls(css, &found); },
        [&](QStringView target, QStringView data) {
            // Qt's SVG reader loads the style sheet such an instruction names.
            if (target.compare(u"xml-stylesheet", Qt::CaseInsensitive) != 0)
                return;
            static const QRegularExpression href(
                QStringLiteral("href\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
            const QRegularExpressionMatch m = href.match(data);
            found << (m.hasMatch() ? m.captured(1) + m.captured(2) : data.toString().trimmed());
        },
        [&](QStringView element, const QXmlStreamAttributes &attributes) {
            // An element that is only its reference goes with it, rather than stay empty.
            const QStringView local = localName(element);
            if (local != u"image" && local != u"use" && local != u"feImage"
                && local != u"font-face-uri")
                return true;
            for (const QXmlStreamAttribute &a : attributes)
                if (localName(a.name()) == u"href" && isOutside(a.value())) {
                    found << a.value().trimmed().toString();
                    return false;
                }
            return true;
        });
    if (dropped)
        *dropped = found;
    return found.isEmpty() ? svg : out;
}
