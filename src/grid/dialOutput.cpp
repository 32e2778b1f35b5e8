#include "dialOutput.h"

#include "dialImage.h"
#include "dialScene.h"
#include "dxfCanvas.h"
#include "gridDrawHelper.h"
#include "labelFont.h"
#include "outputFile.h"
#include "painterCanvas.h"
#include "saveFile.h"
#include "singleStroke.h"
#include "svgClip.h"
#include "trimming.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr qreal LayoutUnits = DialLayoutUnits;

constexpr qreal MmPerInch = 25.4;
constexpr qreal PointsPerInch = 72;
// SVG sizes are written in whole device units; at this resolution a unit is 0.01 mm.
constexpr int SvgResolution = 2540;
constexpr int PdfResolution = 1200;

QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

QString diameterProblem(double diameterMm)
{
    if (diameterMm >= MinDiameterMm && diameterMm <= MaxDiameterMm)
        return {};
    return QStringLiteral("the diameter must lie between %1 and %2 mm.")
        .arg(MinDiameterMm)
        .arg(MaxDiameterMm);
}

// QSvgGenerator copies the title and font families into the file as they are: markup
// characters there would break the document or add elements of their own.
QString withoutMarkup(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'&'
            || c.category() == QChar::Other_Control)
            continue;
        clean += c;
    }
    return clean;
}

// The family an SVG names for labels drawn in `family`: the one drawn, even where this
// machine stands in for a missing one, as the window and the PDF show it.
QString svgFamily(const QString &family)
{
    const LabelFont font = resolveLabelFont(family);
    return withoutMarkup(font.installed ? font.requested : font.shownFamily);
}

// Every character XML 1.0 can hold: a control character other than tab, line feed and
// carriage return is dropped and a noncharacter U+FFFE or U+FFFF becomes U+FFFD, so the file
// parses whatever text reached it. In UTF-8 no byte of a longer sequence is below 0x80.
QByteArray withXmlCharactersOnly(QByteArray svg)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < svg.size(); ++i) {
        const auto c = static_cast<unsigned char>(svg[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            continue;
        svg[kept++] = char(c);
        if (c == 0xEF && i + 2 < svg.size() && static_cast<unsigned char>(svg[i + 1]) == 0xBF
            && (static_cast<unsigned char>(svg[i + 2]) & 0xFE) == 0xBE) {
            svg[kept++] = char(0xBF);
            svg[kept++] = char(0xBD);
            i += 2;
        }
    }
    svg.truncate(kept);
    return svg;
}

// QSvgGenerator names the painter's font on every group, text or not; a file without text
// needs no font and names none.
QByteArray withoutFontNames(const QByteArray &svg)
{
    QByteArray out;
    out.reserve(svg.size());
    qsizetype copied = 0;
    qsizetype at = 0;
    while ((at = svg.indexOf("font-", at)) >= 0) {
        const qsizetype equals = svg.indexOf("=\"", at);
        const QByteArrayView name = QByteArrayView(svg).sliced(at, equals < 0 ? 0 : equals - at);
        const bool attribute = at > 0 && QChar::isSpace(uchar(svg[at - 1]))
            && (name == "font-family" || name == "font-size" || name == "font-weight"
                || name == "font-style");
        const qsizetype close = attribute ? svg.indexOf('"', equals + 2) : -1;
        if (close < 0) {
            at += 5;
            continue;
        }
        out.append(svg.constData() + copied, at - copied);
        copied = at = close + 1;
    }
    out.append(svg.constData() + copied, svg.size() - copied);
    return out;
}

SurfaceOptions atDiameter(SurfaceOptions surface, double diameterMm)
{
    surface.diameterMm = diameterMm;
    return surface;
}

QString describe(const TDialScene &dial, double diameterMm)
{
    if (const std::optional<DialPlate> &plate = dial.plate())
        return QStringLiteral("Quorvel dial, %1 mm, on a plate of %2 x %3 mm")
            .arg(diameterMm)
            .arg(plate->width)
            .arg(plate->height);
    return QStringLiteral("Quorvel dial, %1 mm").arg(diameterMm);
}

// What a vector file of a dial covers: the dial's square, or a plate's page, in millimetres
// and in the units it is laid out on.
struct VectorPage
{
    QSizeF mm;
    QSizeF layout;
};

VectorPage vectorPage(const TDialScene &dial, double diameterMm)
{
    return {dialPaperSize(dial, diameterMm), dialLayoutSize(dial)};
}

// QPdfWriter writes a page's size in whole points; a plate's page is given its exact size
// afterwards, in place, so that nothing else in the file moves.
bool setPdfPageSize(QByteArray &pdf, const QSizeF &points)
{
    const QByteArray key = "/MediaBox [";
    const qsizetype at = pdf.indexOf(key);
    if (at < 0 || pdf.indexOf(key, at + 1) >= 0)
        return false;
    const qsizetype from = at + key.size();
    const qsizetype to = pdf.indexOf(']', from);
    if (to < 0)
        return false;
    const QByteArray box = "0 0 " + QByteArray::number(points.width(), 'f', 6) + ' '
        + QByteArray::number(points.height(), 'f', 6);
    if (box.size() > to - from)
        return false;
    pdf.replace(from, to - from, box.leftJustified(to - from, ' '));
    return true;
}

// Opens `path` for an atomic write, lets `paint` draw on a device over it and commits.
template <typename Paint>
bool writeVector(const QString &path, double diameterMm, QString *error, TOutputBatch *batch,
                 Paint paint)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = imageWriteError(path, reason);
        return false;
    };
    if (const QString problem = diameterProblem(diameterMm); !problem.isEmpty())
        return fail(problem);
    // A process killed while it writes leaves no temporary file beside the output.
    TOutputFile file(path, batch);
    QString reason;
    if (!file.open(&reason))
        return fail(reason);
    if (!paint(file.device())) {
        // A full disk stops the drawing as surely as a painter that cannot start.
        const QString failure = file.failure();
        file.cancel();
        return fail(failure.isEmpty() ? QStringLiteral("the drawing could not be started.")
                                      : failure);
    }
    if (!file.commit(&reason))
        return fail(reason);
    return true;
}

} // namespace

DialFileFormat dialFileFormat(const QString &path)
{
    const QString suffix = suffixOf(path);
    if (suffix == QLatin1String("svg"))
        return DialFileFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return DialFileFormat::Pdf;
    if (suffix == QLatin1String("dxf"))
        return DialFileFormat::Dxf;
    return DialFileFormat::Raster;
}

bool checkDialOutputPath(const QString &path, QString *error)
{
    if (dialFileFormat(path) != DialFileFormat::Raster)
        return true;
    const QString problem = rasterFormatProblem(path);
    if (problem.isEmpty())
        return true;
    if (error)
        *error = imageWriteError(path, problem);
    return false;
}

void paintDial(const TDialScene &dial, QPainter &painter, const QRectF &target,
               const QSizeF &layout, const SurfaceOptions &surface)
{
    TDialScene copy = dial; // drawing derives geometry into the model
    copy.setSize(float(layout.width()), float(layout.height()));
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / layout.width(), target.height() / layout.height());
    {
        TPainterCanvas canvas(painter);
        canvas.setSurfaceOptions(surface);
        copy.draw(canvas);
    }
    painter.restore();
}

TDialScene dialAtDiameter(const TDialScene &dial, double diameterMm)
{
    TDialScene placed = dial;
    if (std::optional<DialPlate> plate = dial.plate()) {
        plate->diameterMm = diameterMm;
        placed.setPlate(plate);
    }
    return placed;
}

QSizeF dialPaperSize(const TDialScene &dial, double diameterMm)
{
    if (const std::optional<DialPlate> &plate = dial.plate())
        return plate->page().size();
    return {diameterMm, diameterMm};
}

QSizeF dialLayoutSize(const TDialScene &dial)
{
    const std::optional<DialPlate> &plate = dial.plate();
    if (!plate)
        return {LayoutUnits, LayoutUnits};
    const QSizeF mm = plate->page().size();
    return mm * (LayoutUnits / std::max({mm.width(), mm.height(), 1e-9}));
}

QRectF centredDialRect(const QRectF &page, double diameterMm, int dpi)
{
    const qreal side = diameterMm / MmPerInch * dpi;
    const QPointF middle = page.center();
    return QRectF(middle.x() - side / 2, middle.y() - side / 2, side, side);
}

bool writeDialSvg(const TDialScene &dial, const QString &path, double diameterMm, QString *error,
                  const SurfaceOptions &surface, TOutputBatch *batch)
{
    return writeVector(path, diameterMm, error, batch, [&](QIODevice &file) {
        const bool text = surface.labels == LabelMode::Text;
        const bool plate = dial.plate().has_value();
        // Written aside first: the font names, the plate's clips and any character XML cannot
        // hold are seen to before the file takes it.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const VectorPage page = vectorPage(dial, diameterMm);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(SvgResolution);
        svg.setSize(QSize(int(std::lround(page.mm.width() * SvgResolution / MmPerInch)),
                          int(std::lround(page.mm.height() * SvgResolution / MmPerInch))));
        svg.setViewBox(QRectF(QPointF(0, 0), page.layout));
        svg.setTitle(withoutControlCharacters(QFileInfo(path).completeBaseName()).toHtmlEscaped());
        svg.setDescription(describe(dial, diameterMm));
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        // The family drawn; font families hardly ever hold markup characters, and dropping
        // them keeps the file sound.
        TDialScene safe = dialAtDiameter(dial, diameterMm);
        for (int i = 0; i < safe.ringCount(); ++i)
            safe.ring(i).setLabelsFontName(svgFamily(dial.ring(i).labelsFontName()));
        std::vector<FaceText> texts = safe.texts();
        for (FaceText &faceText : texts)
            faceText.family = withoutMarkup(faceText.family);
        safe.setTexts(std::move(texts));
        paintDial(safe, painter, QRectF(QPointF(0, 0), page.layout), page.layout,
                  atDiameter(surface, diameterMm));
        if (!painter.end())
            return false;
        QByteArray bytes = plate ? withSvgClips(buffer.data()) : buffer.data();
        if (!text)
            bytes = withoutFontNames(bytes);
        bytes = withXmlCharactersOnly(std::move(bytes));
        // A write that fails (a full disk) is reported when the file is committed, with the
        // device's reason.
        file.write(bytes);
        return true;
    });
}

namespace {

// A plate's page at its exact size: drawn on a page of whole points a little larger, from its
// top-left corner, and the page then cut down to the plate's.
bool writePlatePdf(const TDialScene &dial, const QString &path, double diameterMm, QString *error,
                   const SurfaceOptions &surface, TOutputBatch *batch)
{
    return writeVector(path, diameterMm, error, batch, [&](QIODevice &file) {
        const VectorPage page = vectorPage(dial, diameterMm);
        const QSizeF points = page.mm / MmPerInch * PointsPerInch;
        const QSize whole(int(std::ceil(points.width() - 1e-9)),
                          int(std::ceil(points.height() - 1e-9)));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&buffer);
            pdf.setCreator(QStringLiteral("Quorvel"));
            pdf.setTitle(describe(dial, diameterMm));
            pdf.setResolution(PdfResolution);
            pdf.setPageLayout(QPageLayout(QPageSize(whole, QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF()));
            QPainter painter;
            if (!painter.begin(&pdf))
                return false;
            // PDF pages grow upward from their bottom edge: what the page loses is taken off
            // below the plate.
            const qreal dotsPerPoint = PdfResolution / PointsPerInch;
            paintDial(dial, painter,
                      QRectF(QPointF(0, (whole.height() - points.height()) * dotsPerPoint),
                             points * dotsPerPoint),
                      page.layout, atDiameter(surface, diameterMm));
            if (!painter.end())
                return false;
        }
        QByteArray bytes = buffer.data();
        return setPdfPageSize(bytes, points) && file.write(bytes) == bytes.size();
    });
}

} // namespace

bool writeDialPdf(const TDialScene &dial, const QString &path, double diameterMm, QString *error,
                  const SurfaceOptions &surface, TOutputBatch *batch)
{
    if (dial.plate())
        return writePlatePdf(dialAtDiameter(dial, diameterMm), path, diameterMm, error, surface,
                             batch);
    return writeVector(path, diameterMm, error, batch, [&](QIODevice &device) {
        QPdfWriter pdf(&device);
        pdf.setCreator(QStringLiteral("Quorvel"));
        pdf.setTitle(describe(dial, diameterMm));
        pdf.setResolution(PdfResolution);
        // PDF pages measure whole points; rounding up keeps the whole dial on the page.
        const int points = int(std::ceil(diameterMm / MmPerInch * PointsPerInch - 1e-9));
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSize(points, points), QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        const qreal pageDots = points * qreal(PdfResolution) / PointsPerInch;
        paintDial(dial, painter,
                  centredDialRect(QRectF(0, 0, pageDots, pageDots), diameterMm, PdfResolution),
                  QSizeF(LayoutUnits, LayoutUnits), atDiameter(surface, diameterMm));
        return painter.end();
    });
}

bool writeDialDxf(const TDialScene &dial, const QString &path, double diameterMm, QString *error,
                  const SurfaceOptions &surface, TOutputBatch *batch)
{
    return writeVector(path, diameterMm, error, batch, [&](QIODevice &file) {
        TDialScene copy = dialAtDiameter(dial, diameterMm); // drawing derives geometry into it
        std::optional<TDxfCanvas> canvas;
        if (const std::optional<DialPlate> &plate = copy.plate()) {
            // Millimetres about the pivot, y upward, as about a dial's centre.
            const QSizeF layout = vectorPage(copy, diameterMm).layout;
            copy.setSize(float(layout.width()), float(layout.height()));
            const PlateLayout placed = PlateLayout::of(*plate, layout.width(), layout.height());
            const TPointF pivot = placed.map(plate->pivot);
            canvas.emplace(QPointF(pivot.X, pivot.Y), placed.scale,
                           plate->page().translated(-plate->pivot), copy.ringCount());
        } else {
            copy.setSize(float(LayoutUnits), float(LayoutUnits));
            canvas.emplace(LayoutUnits, diameterMm, copy.ringCount());
        }
        canvas->setSurfaceOptions(atDiameter(surface, diameterMm));
        copy.draw(*canvas);
        const QByteArray bytes = canvas->dxf();
        return !bytes.isEmpty() && file.write(bytes) == bytes.size();
    });
}

QString labelModeName(LabelMode mode)
{
    switch (mode) {
    case LabelMode::Outlines:
        return QStringLiteral("outlines");
    case LabelMode::Stroke:
        return QStringLiteral("stroke");
    case LabelMode::Text:
        break;
    }
    return QStringLiteral("text");
}

std::optional<LabelMode> labelModeNamed(const QString &name)
{
    for (LabelMode mode : {LabelMode::Text, LabelMode::Outlines, LabelMode::Stroke})
        if (name == labelModeName(mode))
            return mode;
    return std::nullopt;
}

SurfaceOptions surfaceOptions(const DialOutputOptions &options, DialFileFormat format)
{
    SurfaceOptions surface;
    surface.labels = options.labels;
    surface.cutOutline = options.cutOutline;
    surface.diameterMm = options.diameterMm;
    if (format == DialFileFormat::Raster) {
        // A picture looks the same with outlines, and has nothing to cut.
        if (surface.labels == LabelMode::Outlines)
            surface.labels = LabelMode::Text;
        surface.cutOutline = false;
    }
    return surface;
}

QString labelOutputProblem(const TDialScene &dial, const SurfaceOptions &surface)
{
    if (surface.labels != LabelMode::Stroke)
        return {};
    for (int i = 0; i < dial.ringCount(); ++i) {
        QString problem;
        if (dial.ring(i).useLabels()
            && !strokeFaceReadable(dial.ring(i).labelStroke().face, &problem))
            return problem;
    }
    return {};
}

TGridHelper dialInInk(const TGridHelper &ring, TAlphaColor ink)
{
    TGridHelper inked = ring;
    inked.setColorGridMain(ink);
    inked.setColorGridDividers(ink);
    inked.setColorLabels(ink);
    return inked;
}

TDialScene dialInInk(const TDialScene &dial, TAlphaColor ink)
{
    TDialScene inked = dial;
    for (int i = 0; i < inked.ringCount(); ++i)
        inked.ring(i) = dialInInk(dial.ring(i), ink);
    // The paper is the face; bands keep their colours, which a print shop wants to see.
    DialFace face = inked.face();
    face.colour.reset();
    inked.setFace(face);
    std::vector<FaceText> texts = inked.texts();
    for (FaceText &text : texts)
        text.colour = ink;
    inked.setTexts(std::move(texts));
    std::vector<FaceLogo> logos = inked.logos();
    for (FaceLogo &logo : logos)
        logo.blackInk = true;
    inked.setLogos(std::move(logos));
    // The paper is the plate too; a cut line stays red, for the cutter.
    if (std::optional<DialPlate> plate = inked.plate()) {
        plate->colour.reset();
        plate->outlineColour = ink;
        inked.setPlate(plate);
    }
    return inked;
}

bool writeDialFile(const TDialScene &model, const QString &path, const DialOutputOptions &options,
                   QString *error, TOutputBatch *batch)
{
    std::optional<TDialScene> inked;
    if (options.blackInk)
        inked = dialInInk(model, BlackInk);
    const TDialScene &grid = inked ? *inked : model;
    const DialFileFormat format = dialFileFormat(path);
    const SurfaceOptions surface = surfaceOptions(options, format);
    if (const QString problem = labelOutputProblem(grid, surface); !problem.isEmpty()) {
        if (error)
            *error = imageWriteError(path, problem);
        return false;
    }
    switch (format) {
    case DialFileFormat::Svg:
        return writeDialSvg(grid, path, options.diameterMm, error, surface, batch);
    case DialFileFormat::Pdf:
        return writeDialPdf(grid, path, options.diameterMm, error, surface, batch);
    case DialFileFormat::Dxf:
        return writeDialDxf(grid, path, options.diameterMm, error, surface, batch);
    case DialFileFormat::Raster:
        break;
    }
    if (!checkDialOutputPath(path, error))
        return false;
    if (!grid.plate() && !(options.dpi > 0) && !options.trueSize)
        return writeImageFile(renderDialImage(grid, options.pixels, nullptr, surface), path, error,
                              0, batch);
    double pixelsPerMetre = 0;
    const QSize pixels = dialImageSize(grid, options, &pixelsPerMetre);
    if (const QString problem = dialImageSizeProblem(pixels); !problem.isEmpty()) {
        if (error)
            *error = imageWriteError(path, problem);
        return false;
    }
    return writeImageFile(
        renderDialImage(dialAtDiameter(grid, options.diameterMm), pixels, nullptr, surface), path,
        error, pixelsPerMetre, batch);
}

QSize dialImageSize(const TDialScene &dial, const DialOutputOptions &options,
                    double *pixelsPerMetre)
{
    const bool plate = dial.plate().has_value();
    const QSizeF mm = dialPaperSize(dial, options.diameterMm);
    const double longer = std::max({mm.width(), mm.height(), 1e-9});
    const bool atDpi = options.dpi > 0;
    const double perMm = atDpi ? options.dpi / MmPerInch : options.pixels / longer;
    const double perMetre = atDpi ? perMm * 1000 : options.pixels / (longer / 1000);
    *pixelsPerMetre = plate || atDpi || options.trueSize ? perMetre : 0;
    if (!plate && !atDpi)
        return {options.pixels, options.pixels};
    return {int(std::lround(mm.width() * perMm)), int(std::lround(mm.height() * perMm))};
}

QString dialImageSizeProblem(const QSize &pixels)
{
    if (pixels.width() >= 1 && pixels.height() >= 1 && pixels.width() <= MaxImagePixels
        && pixels.height() <= MaxImagePixels)
        return {};
    return QStringLiteral("a picture of %1 x %2 pixels is beyond %3 pixels a side.")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(MaxImagePixels);
}
