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

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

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

QString describe(double diameterMm)
{
    return QStringLiteral("Quorvel dial, %1 mm").arg(diameterMm);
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
        file.cancel();
        return fail(QStringLiteral("the drawing could not be started."));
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
        // Written aside first where the font names are to go.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QIODevice &device = text ? file : static_cast<QIODevice &>(buffer);
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setResolution(SvgResolution);
        const int units = int(std::lround(diameterMm * SvgResolution / MmPerInch));
        svg.setSize(QSize(units, units));
        svg.setViewBox(QRectF(0, 0, LayoutUnits, LayoutUnits));
        svg.setTitle(QFileInfo(path).completeBaseName().toHtmlEscaped());
        svg.setDescription(describe(diameterMm));
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        // The family drawn; font families hardly ever hold markup characters, and dropping
        // them keeps the file sound.
        TDialScene safe = dial;
        for (int i = 0; i < safe.ringCount(); ++i)
            safe.ring(i).setLabelsFontName(svgFamily(dial.ring(i).labelsFontName()));
        paintDial(safe, painter, QRectF(0, 0, LayoutUnits, LayoutUnits),
                  QSizeF(LayoutUnits, LayoutUnits), atDiameter(surface, diameterMm));
        if (!painter.end())
            return false;
        if (text)
            return true;
        const QByteArray bytes = withoutFontNames(buffer.data());
        return file.write(bytes) == bytes.size();
    });
}

bool writeDialPdf(const TDialScene &dial, const QString &path, double diameterMm, QString *error,
                  const SurfaceOptions &surface, TOutputBatch *batch)
{
    return writeVector(path, diameterMm, error, batch, [&](QIODevice &device) {
        QPdfWriter pdf(&device);
        pdf.setCreator(QStringLiteral("Quorvel"));
        pdf.setTitle(describe(diameterMm));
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
        TDialScene copy = dial; // drawing derives geometry into the model
        copy.setSize(float(LayoutUnits), float(LayoutUnits));
        TDxfCanvas canvas(LayoutUnits, diameterMm, copy.ringCount());
        canvas.setSurfaceOptions(atDiameter(surface, diameterMm));
        copy.draw(canvas);
        const QByteArray bytes = canvas.dxf();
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
    return writeImageFile(renderDialImage(grid, options.pixels, nullptr, surface), path, error, 0,
                          batch);
}
