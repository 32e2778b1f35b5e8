// A dial on a plate leaves as the plate at its true size: SVG, PDF and DXF read back by
// readers of their own, and pictures at a resolution.

#include "dialImage.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "drawingGeometry.h"
#include "dxfReader.h"
#include "fileHelpers.h"
#include "gridDrawHelper.h"
#include "imageCompare.h"
#include "ringDivision.h"

#include <QtTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

constexpr double PageTolerance = 0.05;   // mm
constexpr double PlaceTolerance = 0.01;  // mm
constexpr double AngleTolerance = 0.001; // degrees
const QPointF Pivot(32.5, -8);           // from the plate's bottom-left corner

DialDesign panelMeter()
{
    return findDialPreset(QStringLiteral("Panel meter 0\u20131 mA"))->design;
}

// The dial's angle of a point seen from the pivot: clockwise on the page from 3 o'clock.
double angleFromPivot(const QPointF &p)
{
    const double a = std::atan2(-(p.y() - Pivot.y()), p.x() - Pivot.x()) * 180 / M_PI;
    return a < 0 ? a + 360 : a;
}

// The centre of the circle through three points.
QPointF centreThrough(const QPointF &a, const QPointF &b, const QPointF &c)
{
    const double d = 2
        * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    const double a2 = QPointF::dotProduct(a, a), b2 = QPointF::dotProduct(b, b),
                 c2 = QPointF::dotProduct(c, c);
    return {(a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
            (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d};
}

// The end of a mark nearer the pivot.
QPointF innerEnd(const QLineF &mark)
{
    const QPointF a = mark.p1() - Pivot, b = mark.p2() - Pivot;
    return QPointF::dotProduct(a, a) < QPointF::dotProduct(b, b) ? mark.p1() : mark.p2();
}

bool near(const QPointF &a, const QPointF &b, double tolerance)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

QString text(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 4).arg(p.y(), 0, 'f', 4);
}

} // namespace

class TestPlateOutput : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // The drawing of `scene` written as `name`, read back in millimetres from the plate's
    // bottom-left corner; the page's size beside it.
    DrawingGeometry written(const TDialScene &scene, const QString &name)
    {
        const QString path = dir.filePath(name);
        DialOutputOptions options;
        options.diameterMm = *scene.diameterMm();
        QString error;
        if (!writeDialFile(scene, path, options, &error)) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        if (name.endsWith(QLatin1String(".svg")))
            return readSvgGeometry(readFileBytes(path));
        if (name.endsWith(QLatin1String(".pdf")))
            return readPdfGeometry(path);
        const QJsonObject dxf = readDxf(path, &error);
        // About the pivot in the drawing; the page is what the header says it spans.
        DrawingGeometry g = readDxfGeometry(dxf);
        const QJsonArray extents = dxf.value(QLatin1String("extents")).toArray();
        const QPointF min(extents[0][0].toDouble(), extents[0][1].toDouble());
        const QPointF max(extents[1][0].toDouble(), extents[1][1].toDouble());
        g.pageMm = QSizeF(max.x() - min.x(), max.y() - min.y());
        return g.shifted(-min);
    }

    bool canRead(const QString &name)
    {
        if (name.endsWith(QLatin1String(".pdf")))
            return !pdfRasteriser().isEmpty();
        if (name.endsWith(QLatin1String(".dxf")))
            return !dxfReaderPython().isEmpty();
        return true;
    }

private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("SVG") << "plate.svg";
        QTest::newRow("PDF") << "plate.pdf";
        QTest::newRow("DXF") << "plate.dxf";
    }

    // "Panel meter 0-1 mA": the page is the 65 x 55 mm plate, the pivot 8 mm below the
    // middle of its bottom edge, the two 3 mm holes where the design puts them, and every main
    // mark at the design's angle.
    void plateAtTrueSize_data() { formats_data(); }
    void plateAtTrueSize()
    {
        QFETCH(QString, name);
        if (!canRead(name))
            QSKIP("no reader for this format is installed (poppler-utils, python3-ezdxf)");
        TDialScene scene = dialScene(panelMeter());
        const DrawingGeometry g = written(scene, name);
        QVERIFY2(
            std::abs(g.pageMm.width() - 65) <= PageTolerance
                && std::abs(g.pageMm.height() - 55) <= PageTolerance,
            qPrintable(QStringLiteral("%1 x %2").arg(g.pageMm.width()).arg(g.pageMm.height())));

        QList<QRectF> holes;
        for (const QRectF &loop : g.loops)
            if (std::abs(loop.width() - 3) <= PlaceTolerance)
                holes << loop;
        std::sort(holes.begin(), holes.end(),
                  [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });
        QCOMPARE(holes.size(), 2);
        QVERIFY2(near(holes[0].center(), Pivot + QPointF(-27, 10), PlaceTolerance),
                 qPrintable(text(holes[0].center())));
        QVERIFY2(near(holes[1].center(), Pivot + QPointF(27, 10), PlaceTolerance),
                 qPrintable(text(holes[1].center())));
        QVERIFY(std::abs(holes[1].height() - 3) <= PlaceTolerance);

        // Main marks are the strokes of their length: 8 % of a 90 mm dial's radius.
        TGridHelper &ring = scene.ring(0);
        const double length = ring.gridLength() / 100.0 * *scene.diameterMm() / 2;
        QList<QLineF> marks;
        for (const QLineF &l : g.lines)
            if (std::abs(l.length() - length) <= PlaceTolerance)
                marks << l;
        QList<double> drawn;
        for (const QLineF &m : marks)
            drawn << angleFromPivot(m.center());
        QList<double> designed;
        for (const RingDivision::MainMark &m : ring.division().mains)
            designed << std::fmod(double(m.angle) + 360, 360);
        std::sort(drawn.begin(), drawn.end());
        std::sort(designed.begin(), designed.end());
        QCOMPARE(drawn.size(), designed.size());
        for (qsizetype i = 0; i < drawn.size(); ++i)
            QVERIFY2(std::abs(drawn[i] - designed[i]) <= AngleTolerance,
                     qPrintable(QStringLiteral("%1 against %2").arg(drawn[i]).arg(designed[i])));
        // The marks stand on a circle about the pivot.
        std::sort(marks.begin(), marks.end(), [](const QLineF &a, const QLineF &b) {
            return angleFromPivot(a.center()) < angleFromPivot(b.center());
        });
        const QPointF pivot = centreThrough(
            innerEnd(marks.first()), innerEnd(marks.at(marks.size() / 2)), innerEnd(marks.last()));
        QVERIFY2(near(pivot, Pivot, PlaceTolerance), qPrintable(text(pivot)));
    }

    // In the DXF, about the pivot: the holes are circles on their layer, the plate's edge one
    // closed outline on the cut line's.
    void drawingKeepsHolesAndEdgeOnTheirLayers()
    {
        if (dxfReaderPython().isEmpty())
            QSKIP("ezdxf (python3-ezdxf) is not installed");
        const TDialScene scene = dialScene(panelMeter());
        const QString path = dir.filePath(QStringLiteral("layers.dxf"));
        DialOutputOptions options;
        options.diameterMm = *scene.diameterMm();
        QVERIFY(writeDialFile(scene, path, options, nullptr));
        QString error;
        const QJsonObject dxf = readDxf(path, &error);
        QVERIFY2(!dxf.isEmpty(), qPrintable(error));
        QList<QPointF> holes;
        QList<QPolygonF> edges;
        for (const QJsonValue &v : dxf.value(QLatin1String("entities")).toArray()) {
            const QJsonObject e = v.toObject();
            const QString layer = e.value(QLatin1String("layer")).toString();
            const QString type = e.value(QLatin1String("type")).toString();
            if (layer == QLatin1String("HOLES")) {
                QCOMPARE(type, QStringLiteral("CIRCLE"));
                QVERIFY(std::abs(e.value(QLatin1String("radius")).toDouble() - 1.5) < 1e-6);
                const QJsonArray c = e.value(QLatin1String("centre")).toArray();
                holes << QPointF(c[0].toDouble(), c[1].toDouble());
            } else if (layer == QLatin1String("CUT")) {
                QCOMPARE(type, QStringLiteral("POLYLINE"));
                QVERIFY(e.value(QLatin1String("closed")).toBool());
                QPolygonF edge;
                for (const QJsonValue &p : e.value(QLatin1String("points")).toArray())
                    edge << QPointF(p[0].toDouble(), p[1].toDouble());
                edges << edge;
            }
        }
        QCOMPARE(holes.size(), 2);
        QVERIFY(near(holes[0], QPointF(-27, 10), 1e-4) && near(holes[1], QPointF(27, 10), 1e-4));
        QCOMPARE(edges.size(), 1);
        const QRectF plate = edges.first().boundingRect();
        QVERIFY2(near(plate.topLeft(), -Pivot, 1e-4)
                     && near(plate.bottomRight(), QPointF(32.5, 63), 1e-4),
                 qPrintable(text(plate.topLeft()) + text(plate.bottomRight())));
    }

    // Nothing leaves the plate: marks that run over its edge stop there, in the bleed and
    // in a hole alike.
    void marksStopAtTheEdge_data() { formats_data(); }
    void marksStopAtTheEdge()
    {
        QFETCH(QString, name);
        if (!canRead(name))
            QSKIP("no reader for this format is installed (poppler-utils, python3-ezdxf)");
        DialDesign d = panelMeter();
        d.rings.front().gridRadius = 100; // the ends run over the sides
        d.rings.front().labels = false;
        d.texts.clear();
        d.plateBleed = 3;
        const double markMiddle = 1.04 * 45;   // mm from the pivot
        d.holes.push_back({0, markMiddle, 4}); // on the mark at 12 o'clock
        const TDialScene scene = dialScene(d);
        QVERIFY(!scene.plateWarning().isEmpty());
        const DrawingGeometry g = written(scene, name);
        QVERIFY(std::abs(g.pageMm.width() - 71) <= PageTolerance);
        const QString path = dir.filePath(name);
        const QRectF plate(3, 3, 65, 55); // on the page, y up
        const QPointF hole = plate.topLeft() + Pivot + QPointF(0, markMiddle);

        if (name.endsWith(QLatin1String(".svg"))) {
            // The SVG keeps its marks whole, each in a group clipped by the plate and its
            // holes.
            QXmlStreamReader xml(readFileBytes(path));
            QList<bool> clipped{false};
            QStringList clips;
            int marks = 0;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("clipPath"))
                    clips << xml.attributes().value(QLatin1String("id")).toString();
                if (xml.isStartElement() && xml.name() == QLatin1String("g"))
                    clipped << (clipped.last()
                                || xml.attributes().hasAttribute(QLatin1String("clip-path")));
                if (xml.isEndElement() && xml.name() == QLatin1String("g"))
                    clipped.removeLast();
                if (xml.isStartElement() && xml.name() == QLatin1String("polyline")) {
                    QVERIFY(clipped.last());
                    ++marks;
                }
            }
            QVERIFY(!xml.hasError());
            QVERIFY(marks > 0);
            QVERIFY(!clips.isEmpty());
            return;
        }
        if (name.endsWith(QLatin1String(".pdf"))) {
            // Nothing drawn in the bleed nor in the hole, a pixel's width off their edges.
            constexpr double Dpi = 600;
            const QImage page = rasterisePdf(path, Dpi);
            QVERIFY(!page.isNull());
            const double px = Dpi / 25.4;
            auto drawn = [&](const QPointF &mm) {
                return qAlpha(page.pixel(int(mm.x() * px), int(page.height() - mm.y() * px))) > 0;
            };
            const double margin = 2 / px;
            for (double x = 0.5; x < 71; x += 0.1)
                for (double y = 0.5; y < 61; y += 0.1) {
                    const QPointF at(x, y);
                    const bool bleed
                        = !plate.adjusted(-margin, -margin, margin, margin).contains(at);
                    const bool inHole = std::hypot(x - hole.x(), y - hole.y()) < 2 - margin;
                    if (bleed || inHole)
                        QVERIFY2(!drawn(at), qPrintable(text(at)));
                }
            return;
        }
        int cut = 0;
        for (const QLineF &l : g.lines) {
            for (const QPointF &p : {l.p1(), l.center(), l.p2()}) {
                QVERIFY2(plate.adjusted(-1e-3, -1e-3, 1e-3, 1e-3).contains(p), qPrintable(text(p)));
                QVERIFY2(std::hypot(p.x() - hole.x(), p.y() - hole.y()) >= 2 - 0.005,
                         qPrintable(text(p)));
            }
            for (const QPointF &p : {l.p1(), l.p2()})
                if (std::abs(p.x() - plate.left()) < 1e-3 || std::abs(p.x() - plate.right()) < 1e-3)
                    ++cut;
        }
        QVERIFY2(cut >= 2, qPrintable(QString::number(cut)));
    }

    // A picture of a plate at a resolution is the plate's page at it, and records it.
    void pictureAtAResolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("300 dpi") << 300 << QSize(768, 650);
        QTest::newRow("1200 dpi") << 1200 << QSize(3071, 2598);
    }
    void pictureAtAResolution()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, pixels);
        const TDialScene scene = dialScene(panelMeter());
        DialOutputOptions options;
        options.dpi = dpi;
        options.diameterMm = *scene.diameterMm();
        const QString path = dir.filePath(QStringLiteral("plate.png"));
        QString error;
        QVERIFY2(writeDialFile(scene, path, options, &error), qPrintable(error));
        const QImage image(path);
        QCOMPARE(image.size(), pixels);
        const int perMetre = int(std::lround(dpi / 0.0254));
        QCOMPARE(image.dotsPerMeterX(), perMetre);
        QCOMPARE(image.dotsPerMeterY(), perMetre);
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 renderDialImage(scene, pixels));
    }
};

QTEST_MAIN(TestPlateOutput)
#include "tst_plateOutput.moc"
