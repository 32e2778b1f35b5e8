#include "gaugeSet.h"

#include "dialImage.h"
#include "dialOutput.h"
#include "outputFile.h"
#include "painterCanvas.h"
#include "valueCodecs.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

using Entry = std::pair<double, double>;

// Checked against a share of the tolerance at three points of every stretch, so the points
// between the checks stay within the whole of it.
constexpr double CheckShare = 0.4;
constexpr int MaxDepth = 40;
constexpr int MaxEntries = 20000;
constexpr int FirstStretches = 16;
constexpr int EdgeSteps = 64;
// The needle points to 12 o'clock.
constexpr double TwelveOClock = 270;

class AngleSampler
{
public:
    AngleSampler(const ScaleAxis &axis, double check)
        : m_axis(axis)
        , m_check(check)
    {}

    void start(double value) { m_entries.append({value, m_axis.angleOf(value)}); }

    // Entries from the last one up to `value`: halved in value wherever a straight line
    // strays from the law.
    void extendTo(double value)
    {
        const Entry last = m_entries.last();
        refine(last.first, last.second, value, m_axis.angleOf(value), 0);
    }

    QList<Entry> entries() const { return m_entries; }

private:
    void refine(double v0, double a0, double v1, double a1, int depth)
    {
        if (depth < MaxDepth && m_entries.size() < MaxEntries && strays(v0, a0, v1, a1)) {
            const double vm = v0 + (v1 - v0) / 2;
            const double am = m_axis.angleOf(vm);
            if (std::isfinite(am) && vm != v0 && vm != v1) {
                refine(v0, a0, vm, am, depth + 1);
                refine(vm, am, v1, a1, depth + 1);
                return;
            }
        }
        m_entries.append({v1, a1});
    }

    bool strays(double v0, double a0, double v1, double a1) const
    {
        for (double q : {0.25, 0.5, 0.75}) {
            const double a = m_axis.angleOf(v0 + (v1 - v0) * q);
            if (std::isfinite(a) && std::abs(a - (a0 + (a1 - a0) * q)) > m_check)
                return true;
        }
        return false;
    }

    const ScaleAxis &m_axis;
    double m_check;
    QList<Entry> m_entries;
};

bool hasValue(const ScaleAxis &axis, double t)
{
    return std::isfinite(axis.valueAt(t));
}

// The fraction nearest `end` (0 or 1) at which the axis has a finite value: just inside an end
// that is infinity, where the pointer is within `margin` of it; the edge of a calibration table
// that does not reach the end. NaN when no fraction has a value.
double reachFrom(const ScaleAxis &axis, double end, double margin)
{
    if (hasValue(axis, end))
        return end;
    const double inward = end == 0 ? 1 : -1;
    if (std::isinf(axis.valueAt(end))) {
        const double t = end + inward * margin;
        if (hasValue(axis, t))
            return t;
    }
    // Step inwards to the first fraction with a value, then halve the step across the edge.
    for (int k = 1; k <= EdgeSteps; ++k) {
        double inside = end + inward * double(k) / EdgeSteps;
        if (!hasValue(axis, inside))
            continue;
        double outside = end + inward * double(k - 1) / EdgeSteps;
        for (int i = 0; i < 60; ++i) {
            const double mid = (inside + outside) / 2;
            (hasValue(axis, mid) ? inside : outside) = mid;
        }
        return inside;
    }
    return std::nan("");
}

// Degrees as the set writes them: a few places, no "-0".
QString degreesText(double degrees)
{
    return plainNumberText(std::round(degrees * 1e4) / 1e4 + 0.0);
}

QString pairText(const QPointF &p)
{
    return QStringLiteral("[%1, %2]").arg(plainNumberText(p.x()), plainNumberText(p.y()));
}

QImage croppedToInk(const QImage &image, QPoint *origin)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    *origin = QPoint(left, top);
    return image.copy(left, top, right - left + 1, bottom - top + 1);
}

} // namespace

QList<std::pair<double, double>> gaugeAngles(TDialScene &scene, double tolerance)
{
    const ScaleAxis axis = scene.pointerAxis();
    const double margin = std::min(0.25, tolerance / 2 / std::max(std::abs(axis.sweep), 1e-9));
    const double lo = reachFrom(axis, 0, margin);
    const double hi = reachFrom(axis, 1, margin);
    if (!(lo < hi))
        return {};
    AngleSampler sampler(axis, tolerance * CheckShare);
    sampler.start(axis.valueAt(lo));
    for (int k = 1; k <= FirstStretches; ++k)
        sampler.extendTo(
            axis.valueAt(k == FirstStretches ? hi : lo + (hi - lo) * k / FirstStretches));
    QList<Entry> entries = sampler.entries();
    if (entries.first().first > entries.last().first)
        std::reverse(entries.begin(), entries.end());
    // A scale the law cannot place (a range of no width) has no angles to give.
    QList<Entry> placed;
    for (const Entry &e : entries)
        if (std::isfinite(e.first) && std::isfinite(e.second)
            && (placed.isEmpty() || e.first > placed.last().first))
            placed << e;
    entries = placed;
    // Clockwise from 12 o'clock, the sweep's start within (−180°, 180°].
    const double startFromTwelve = axis.start + 90;
    const double turns = std::ceil((startFromTwelve - 180) / 360);
    for (Entry &e : entries)
        e.second = e.second + 90 - 360 * turns;
    return entries;
}

bool makeGaugeSet(const TDialScene &scene, const GaugeSetOptions &options, GaugeSet *set,
                  QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (scene.pointer().shape == PointerShape::None)
        return fail(QStringLiteral("the design has no pointer; choose its shape "
                                   "(cbPointerShape)."));
    const int pixels = std::max(options.pixels, 1);

    // The face never shows the pointer.
    TDialScene face = options.blackInk ? dialInInk(scene, BlackInk) : scene;
    DialPointer none = face.pointer();
    none.shape = PointerShape::None;
    face.setPointer(none);
    set->face = renderDialImage(face, pixels);

    TDialScene needle = scene;
    needle.setSize(float(pixels), float(pixels));
    QImage canvas = newDialCanvas(pixels);
    if (set->face.isNull() || canvas.isNull())
        return fail(QStringLiteral("there is no memory for images of %1 pixels.").arg(pixels));
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing);
        TPainterCanvas drawn(painter);
        needle.drawPointerAt(drawn, TwelveOClock);
    }
    QPoint origin;
    set->needle = croppedToInk(canvas, &origin);
    if (set->needle.isNull())
        return fail(QStringLiteral("the pointer draws nothing at this size."));
    set->pivot = QPointF(pixels / 2.0, pixels / 2.0);
    set->needlePivot = set->pivot - QPointF(origin);
    set->pxPerMm = options.diameterMm > 0 ? std::optional<double>(pixels / options.diameterMm)
                                          : std::nullopt;
    TDialScene angles = scene;
    set->angles = gaugeAngles(angles);
    if (set->angles.size() < 2)
        return fail(QStringLiteral("the pointer's scale has no values to give angles for."));
    return true;
}

QByteArray gaugeJson(const GaugeSet &set)
{
    QStringList angles;
    angles.reserve(set.angles.size());
    for (const auto &[value, degrees] : set.angles)
        angles << QStringLiteral("[%1, %2]").arg(plainNumberText(value), degreesText(degrees));
    const QString text = QStringLiteral("{\n  \"pivot\": %1,\n  \"needlePivot\": %2,\n"
                                        "  \"pxPerMm\": %3,\n  \"angles\": [\n    %4\n  ]\n}\n")
                             .arg(pairText(set.pivot), pairText(set.needlePivot),
                                  set.pxPerMm ? plainNumberText(*set.pxPerMm)
                                              : QStringLiteral("null"),
                                  angles.join(QStringLiteral(",\n    ")));
    return text.toUtf8();
}

bool writeGaugeSet(const TDialScene &scene, const QString &folder, const GaugeSetOptions &options,
                   QString *error)
{
    GaugeSet set;
    QString why;
    if (!makeGaugeSet(scene, options, &set, &why)) {
        if (error)
            *error = QStringLiteral("Can not make the gauge set in \"%1\": %2").arg(folder, why);
        return false;
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Can not create the folder \"%1\".").arg(folder);
        return false;
    }
    const QDir dir(folder);
    const double pixelsPerMetre = set.pxPerMm ? *set.pxPerMm * 1000 : 0;
    // All three are written aside before any is put in place, and then put in place one right
    // after the other: a set is never left half new by a failed write, and one cut short
    // leaves the old set and nothing else (what it wrote aside goes at the next write).
    TOutputBatch batch;
    if (!writeImageFile(set.face, dir.filePath(QLatin1String(GaugeFaceFile)), error, pixelsPerMetre,
                        &batch)
        || !writeImageFile(set.needle, dir.filePath(QLatin1String(GaugeNeedleFile)), error,
                           pixelsPerMetre, &batch))
        return false;
    const QString table = dir.filePath(QLatin1String(GaugeTableFile));
    auto tableFailed = [&](const QString &path, const QString &reason) {
        if (error)
            *error = QStringLiteral("Can not write \"%1\": %2").arg(path, reason);
        return false;
    };
    const QByteArray json = gaugeJson(set);
    TOutputFile file(table, &batch);
    if (!file.open(&why))
        return tableFailed(table, why);
    if (file.device().write(json) != json.size()) {
        why = file.failure();
        file.cancel();
        return tableFailed(table, why);
    }
    if (!file.commit(&why))
        return tableFailed(table, why);
    const std::vector<TOutputBatch::Failure> failures = batch.finish();
    if (!failures.empty())
        return tableFailed(failures.front().path, failures.front().reason);
    return true;
}

QStringList existingGaugeFiles(const QString &folder)
{
    QStringList found;
    const QDir dir(folder);
    for (const char *name : {GaugeFaceFile, GaugeNeedleFile, GaugeTableFile})
        if (QFileInfo::exists(dir.filePath(QLatin1String(name))))
            found << QLatin1String(name);
    return found;
}
