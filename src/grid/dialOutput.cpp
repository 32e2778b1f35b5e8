#include "dialOutput.h"

#include "dialImage.h"
#include "dialScene.h"
#include "gridDrawHelper.h"
#include "outputFile.h"
#include "painterCanvas.h"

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
    TOutputFile file(path, batch);
    QString reason;
    if (!file.open(&reason))
        return fail(reason);
    if (!paint(file.device()))
        return fail(QStringLiteral("the drawing could not be started."));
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
               const QSizeF &layout, TRasterMemo *memo)
{
    TDialScene copy = dial; // drawing derives geometry into the model
    copy.setSize(float(layout.width()), float(layout.height()));
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / layout.width(), target.height() / layout.height());
    {
        TPainterCanvas canvas(painter, memo);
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
                  TOutputBatch *batch)
{
    return writeVector(path, diameterMm, error, batch, [&](QIODevice &device) {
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
        // Font families hardly ever hold these characters; dropping them keeps the file sound.
        TDialScene safe = dial;
        for (int i = 0; i < safe.ringCount(); ++i)
            safe.ring(i).setLabelsFontName(withoutMarkup(dial.ring(i).labelsFontName()));
        paintDial(safe, painter, QRectF(0, 0, LayoutUnits, LayoutUnits));
        return painter.end();
    });
}

bool writeDialPdf(const TDialScene &dial, const QString &path, double diameterMm, QString *error,
                  TOutputBatch *batch)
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
                  centredDialRect(QRectF(0, 0, pageDots, pageDots), diameterMm, PdfResolution));
        return painter.end();
    });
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
    return inked;
}

bool writeDialFile(const TDialScene &model, const QString &path, const DialOutputOptions &options,
                   QString *error, TOutputBatch *batch)
{
    std::optional<TDialScene> inked;
    if (options.blackInk)
        inked = dialInInk(model, BlackInk);
    const TDialScene &grid = inked ? *inked : model;
    switch (dialFileFormat(path)) {
    case DialFileFormat::Svg:
        return writeDialSvg(grid, path, options.diameterMm, error, batch);
    case DialFileFormat::Pdf:
        return writeDialPdf(grid, path, options.diameterMm, error, batch);
    case DialFileFormat::Raster:
        break;
    }
    if (!checkDialOutputPath(path, error))
        return false;
    return writeImageFile(renderDialImage(grid, options.pixels), path, error, 0, batch);
}
