// A scan of the old plate under the design: where it lies in the window, that it never leaves
// the window, that a scan that cannot be read is said once; the underlay dialog; and "Fit arc"
// showing what it found before applying it as one step.

#include "arcFitClicks.h"
#include "dialDocument.h"
#include "dialogWatch.h"
#include "fileHelpers.h"
#include "fitDialog.h"
#include "isolatedSettings.h"
#include "main.h"
#include "paintBox.h"
#include "projectFile.h"
#include "scaleFit.h"
#include "scannedPlate.h"
#include "scanPreview.h"
#include "scanUnderlay.h"
#include "underlayDialog.h"
#include "underlayPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPdfWriter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <QUndoStack>

namespace {

constexpr int ScanDpi = 300;
constexpr double DotsPerMetre = ScanDpi / 0.0254;

QAction *action(const TFormMain &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

bool near(const QPointF &a, const QPointF &b, double within = 1e-6)
{
    return std::abs(a.x() - b.x()) < within && std::abs(a.y() - b.y()) < within;
}

// A number a fit dialog's row shows: "32.50 mm", "-8.00 mm", "225°".
double shownNumber(const TFitDialog &dialog, const char *name)
{
    QString text = dialog.shown(name);
    text.remove(QStringLiteral(" mm")).remove(QChar(0xb0));
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? number : qQNaN();
}

// A PNG file that tells its size and pixels in its header and holds no pixels at all: what a
// reader learns before it decodes anything.
QByteArray pngHeaderOnly(quint32 width, quint32 height, quint8 bitDepth, quint8 colourType)
{
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type) + data;
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : typed) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return bigEndian(quint32(data.size())) + typed + bigEndian(~crc);
    };
    QByteArray header = bigEndian(width) + bigEndian(height);
    header += char(bitDepth);
    header += char(colourType);
    header += QByteArray(3, '\0'); // deflate, adaptive filters, not interlaced
    return QByteArrayLiteral("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + chunk("IDAT", {})
        + chunk("IEND", {});
}

} // namespace

class TestUnderlay : public QObject
{
    Q_OBJECT

    IsolatedSettings m_settings;
    QTemporaryDir m_dir;
    QString m_scanPath;
    PlateLayout m_scanLayout; // where the panel meter's millimetres lie on the scan
    QImage m_scan;

    // The panel meter with its scan laid exactly over its plate.
    DialDesign tracedMeter() const
    {
        DialDesign d = panelMeter();
        d.underlayFile = m_scanPath;
        d.underlayDpi = ScanDpi;
        const QRectF page = dialScene(d).plate()->page();
        d.underlayX = page.left();
        d.underlayY = page.bottom(); // y up: the page's top edge
        d.underlayOpacity = 60;
        return d;
    }

    // Where a point of the scan shows in the window.
    static QPoint inView(const TFormMain &w, const QPointF &scanPixel)
    {
        const DialDesign &d = w.document()->design();
        return underlayTransform(UnderlayPlacement::of(d), w.viewFrame()).map(scanPixel).toPoint();
    }

    // Whether poppler is loaded into this process.
    static bool popplerLoaded()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libpoppler");
    }

private slots:
    void initTestCase()
    {
        // PDF pages are read by a module loaded with the first of them, not at start-up.
        QVERIFY(!popplerLoaded());
        QVERIFY(m_dir.isValid());
        m_scan = scannedPlate(panelMeter(), ScanDpi, &m_scanLayout);
        m_scan.setDotsPerMeterX(qRound(DotsPerMetre));
        m_scan.setDotsPerMeterY(qRound(DotsPerMetre));
        m_scanPath = m_dir.filePath(QStringLiteral("old plate.png"));
        QVERIFY(m_scan.save(m_scanPath));
    }

    // On a plate the scan's pixels land where the plate's millimetres are drawn; without one,
    // about the dial's centre at the dial's size.
    void placesTheScan()
    {
        const DialDesign d = tracedMeter();
        const std::optional<DialPlate> plate = dialScene(d).plate();
        const DialViewFrame frame = DialViewFrame::of(plate, 90, 700, 500);
        const UnderlayPlacement placement = UnderlayPlacement::of(d);
        const QTransform toView = underlayTransform(placement, frame);
        const PlateLayout drawn = PlateLayout::of(*plate, 700, 500);
        QVERIFY(near(placement.toMm({0, 0}), {0, 55}));
        for (const QPointF &mm : {QPointF(32.5, -8), QPointF(0, 55), QPointF(65, 0)}) {
            const TPointF inWindow = drawn.map(mm);
            QVERIFY(near(toView.map(placement.toScan(mm)), {inWindow.X, inWindow.Y}, 1e-3));
            QVERIFY(near(placement.toMm(placement.toScan(mm)), mm));
            QVERIFY(near(frame.toMm(frame.toArea(mm)), mm));
        }

        DialDesign bare;
        bare.underlayX = -10;
        bare.underlayY = 20;
        bare.underlayDpi = 254; // 0.1 mm a pixel
        const UnderlayPlacement bareScan = UnderlayPlacement::of(bare);
        QVERIFY(near(bareScan.toMm({100, 200}), {0, 0}));
        QVERIFY(near(bareScan.toScan({0, 0}), {100, 200}));
        const DialViewFrame centred = DialViewFrame::of(std::nullopt, 80, 600, 400);
        const QTransform toCentre = underlayTransform(bareScan, centred);
        QVERIFY(near(toCentre.map(QPointF(100, 200)), {300, 200}));
        // 10 mm on an 80 mm dial filling 400 units.
        QVERIFY(near(toCentre.map(QPointF(200, 200)), {350, 200}));
        QCOMPARE(*dpiFromDistance(590.55, 50), 590.55 / (50 / 25.4));
        QVERIFY(!dpiFromDistance(100, 0));
    }

    // What a scale found on the scan sets: the pivot, the diameter that lays ring 1's arc on
    // the old one, whole degrees and the direction; without a plate the scan moves instead.
    void fitsTheDesign_data()
    {
        QTest::addColumn<bool>("plate");
        QTest::addColumn<int>("arcLine");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("angleStart");
        QTest::addColumn<bool>("anticlockwise");
        QTest::newRow("plate, arc at the grid radius")
            << true << 1 << 225.3 << 89.6 << 90.0 << 225.0 << false;
        QTest::newRow("anticlockwise") << true << 1 << 314.7 << -90.4 << 90.0 << 315.0 << true;
        QTest::newRow("arc at the marks' outer end")
            << true << 2 << 225.3 << 89.6 << 81.82 << 225.0 << false;
        QTest::newRow("start past 359.5") << true << 1 << 359.7 << 90.0 << 90.0 << 0.0 << false;
        QTest::newRow("no plate") << false << 1 << 225.3 << 89.6 << 90.0 << 225.0 << false;
    }

    void fitsTheDesign()
    {
        QFETCH(bool, plate);
        QFETCH(int, arcLine);
        QFETCH(double, start);
        QFETCH(double, sweep);
        DialDesign d = panelMeter();
        d.rings.front().baseline = arcLine;
        if (!plate)
            d.plateShape = 0;
        d.underlayDpi = 254; // 0.1 mm a pixel
        d.underlayX = 0;
        d.underlayY = 55;
        // The centre 32.5 mm right and 63 mm down from the corner; the arc 36 mm out.
        const ScaleOnScan found{{QPointF(325, 630), 360}, start, sweep};
        QString why;
        const std::optional<ScaleFit> fit = scaleFitOf(d, found, &why);
        QVERIFY2(fit, qPrintable(why));
        QVERIFY(near(fit->pivotMm, {32.5, -8}));
        QTEST(fit->diameterMm, "diameter");
        QTEST(fit->angleStart, "angleStart");
        QCOMPARE(fit->angleLength, 90.0);
        QTEST(fit->anticlockwise, "anticlockwise");

        const DialDesign fitted = withScaleFit(d, *fit);
        QCOMPARE(*fitted.diameterMm, fit->diameterMm);
        QCOMPARE(fitted.rings.front().angleStart, fit->angleStart);
        QCOMPARE(fitted.rings.front().angleLength, 90.0);
        QCOMPARE(fitted.rings.front().direction, fit->anticlockwise ? 1 : 0);
        if (plate) {
            QCOMPARE(QPointF(fitted.pivotX, fitted.pivotY), QPointF(32.5, -8));
            QCOMPARE(QPointF(fitted.underlayX, fitted.underlayY), QPointF(0, 55));
        } else {
            // The scan's centre now lies on the dial's.
            QCOMPARE(QPointF(fitted.pivotX, fitted.pivotY), QPointF(d.pivotX, d.pivotY));
            QVERIFY(near(UnderlayPlacement::of(fitted).toMm(found.circle.centre), {0, 0}));
        }

        d.rings.front().gridRadius = 0;
        if (arcLine == 1) {
            QVERIFY(!scaleFitOf(d, found, &why));
            QVERIFY(why.contains(QStringLiteral("0 %")));
        }
    }

    // The scan's file, page, resolution and place are kept in the project; a design without a
    // scan writes no line of them.
    void underlayIsSavedAndLoaded()
    {
        DialDesign d = tracedMeter();
        d.underlayPage = 3;
        d.underlayWhiteClear = true;
        const QStringList lines = projectLines(d);
        QVERIFY(lines.contains(QStringLiteral("edUnderlayFile=") + m_scanPath));
        QVERIFY(lines.contains(QStringLiteral("edUnderlayPage=3")));
        QVERIFY(lines.contains(QStringLiteral("cbUnderlayWhiteClear=true")));
        DialDesign loaded;
        applyProjectLines(lines, loaded);
        QCOMPARE(loaded, d);
        for (const QString &line : projectLines(panelMeter()))
            QVERIFY2(!line.contains(QStringLiteral("Underlay")), qPrintable(line));
    }

    // PDF pages are drawn at 300 dpi, their own size; pages that are not there, and files
    // that are no scan, are said so, naming the file.
    void readsScans()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("scan.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QSizeF(288, 144), QPageSize::Point)); // 4 x 2 inches
            writer.setPageMargins(QMarginsF());
            QPainter painter(&writer);
            writer.newPage();
            painter.fillRect(QRect(0, 0, writer.width() / 2, writer.height()), Qt::black);
        }
        const ScanFile page2 = readScanFile(pdf, 2);
        QVERIFY2(page2.problem.isEmpty(), qPrintable(page2.problem));
        QVERIFY(popplerLoaded());
        QCOMPARE(page2.pageCount, 2);
        QCOMPARE(*page2.dpi, PdfPageDpi);
        QCOMPARE(page2.image.size(), QSize(1200, 600));
        QCOMPARE(qGray(page2.image.pixel(10, 10)), 0);
        QCOMPARE(qGray(page2.image.pixel(page2.image.width() - 10, 10)), 255);

        const QString notAScan = m_dir.filePath(QStringLiteral("notes.png"));
        writeFileBytes(notAScan, "just text");
        const QString brokenPdf = m_dir.filePath(QStringLiteral("broken.pdf"));
        writeFileBytes(brokenPdf, "%PDF-1.4\nnothing more");
        const QList<std::pair<QString, int>> faults{
            {pdf, 3},
            {notAScan, 1},
            {brokenPdf, 1},
            {m_dir.filePath(QStringLiteral("gone.png")), 1}};
        for (const auto &[path, page] : faults) {
            const ScanFile scan = readScanFile(path, page);
            QVERIFY(scan.image.isNull());
            QVERIFY2(scan.problem.contains(QFileInfo(path).fileName()), qPrintable(scan.problem));
        }
        QVERIFY(readScanFile(pdf, 3).problem.contains(QStringLiteral("no page 3")));

        const ScanFile png = readScanFile(m_scanPath, 1);
        QCOMPARE(*png.dpi, double(ScanDpi));
        // White paper turns clear, ink stays.
        const QImage clear = whiteCleared(QImage(png.image).copy(0, 0, 4, 4));
        QImage inked(2, 1, QImage::Format_RGB32);
        inked.setPixel(0, 0, qRgb(255, 255, 255));
        inked.setPixel(1, 0, qRgb(20, 20, 20));
        const QImage cleared = whiteCleared(inked);
        QCOMPARE(qAlpha(cleared.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(cleared.pixel(1, 0)), 255);
        QCOMPARE(clear.size(), QSize(4, 4));
    }

    // A page scanned at 600 dpi is more than Qt reads by itself, even in grey: the window
    // shows it all the same, kept grey, as PNG and as JPEG.
    void showsAPageScannedAt600Dpi_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << QStringLiteral("a4 at 600 dpi.png");
        QTest::newRow("JPEG") << QStringLiteral("a4 at 600 dpi.jpg");
    }
    void showsAPageScannedAt600Dpi()
    {
        QFETCH(QString, name);
        constexpr int Dpi = 600;
        const QSize a4(4960, 7016);
        const QString path = m_dir.filePath(name);
        {
            QImage page(a4, QImage::Format_Grayscale8);
            page.fill(255);
            for (int y = 3000; y < 3040; ++y) // a bar of ink on white paper
                std::fill_n(page.scanLine(y) + 1000, 2000, uchar(0));
            page.setDotsPerMeterX(qRound(Dpi / 0.0254));
            page.setDotsPerMeterY(qRound(Dpi / 0.0254));
            QVERIFY(page.save(path));
        }
        TFormMain w;
        DialDesign d = tracedMeter();
        d.underlayFile = path;
        d.underlayDpi = Dpi;
        w.document()->reset(d);
        QVERIFY2(w.underlay().file().problem.isEmpty(), qPrintable(w.underlay().file().problem));
        QVERIFY(w.underlay().shown());
        const QImage &scan = w.underlay().scan();
        QCOMPARE(scan.size(), a4);
        QCOMPARE(scan.format(), QImage::Format_Grayscale8);
        QCOMPARE(*w.underlay().file().dpi, double(Dpi));
        QVERIFY(qGray(scan.pixel(2000, 3020)) < 32);
        QVERIFY(qGray(scan.pixel(2000, 2900)) > 224);
        QVERIFY(!w.paintBox()->grab().isNull());
    }

    // A scan beyond the limits is refused from what its header says, before a pixel is
    // decoded, naming the file and the limit.
    void refusesScansBeyondTheLimits_data()
    {
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::addColumn<quint8>("bitDepth");
        QTest::addColumn<quint8>("colourType");
        QTest::addColumn<QString>("limit");
        QTest::newRow("grey, 151 million pixels")
            << 12300u << 12300u << quint8(8) << quint8(0) << QStringLiteral("150 million");
        QTest::newRow("colour of 16 bits a channel, 763 MiB")
            << 10000u << 10000u << quint8(16) << quint8(6) << QStringLiteral("600 MiB");
    }
    void refusesScansBeyondTheLimits()
    {
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        QFETCH(quint8, bitDepth);
        QFETCH(quint8, colourType);
        QFETCH(QString, limit);
        const QString path = m_dir.filePath(QStringLiteral("huge scan.png"));
        writeFileBytes(path, pngHeaderOnly(width, height, bitDepth, colourType));
        const ScanFile scan = readScanFile(path, 1);
        QVERIFY(scan.image.isNull());
        QVERIFY2(
            scan.problem.contains(QStringLiteral("huge scan.png")) && scan.problem.contains(limit)
                && scan.problem.contains(QStringLiteral("%1 \u00d7 %2").arg(width).arg(height)),
            qPrintable(scan.problem));
    }

    // A project naming a scan that is not there loads and draws; the status bar names the
    // file once, not again at the next edit. A relative name is taken from the project's
    // folder.
    void missingScanIsSaidOnce()
    {
        TFormMain w;
        DialDesign d = tracedMeter();
        d.underlayFile = m_dir.filePath(QStringLiteral("lost scan.png"));
        const QString project = m_dir.filePath(QStringLiteral("lost.kvorn"));
        writeFileBytes(project, encodeProjectText(projectLines(d)));
        QString error;
        QVERIFY2(w.loadProject(project, &error), qPrintable(error));
        QCOMPARE(w.document()->design(), d);
        QVERIFY2(w.statusBar()->currentMessage().contains(QStringLiteral("lost scan.png")),
                 qPrintable(w.statusBar()->currentMessage()));
        QVERIFY(!w.underlay().shown());
        QVERIFY(!action(w, "actFitArc")->isEnabled());
        QVERIFY(!w.paintBox()->grab().isNull());
        w.statusBar()->clearMessage();
        w.document()->editValue({&dialParameter("edGridCount"), 0}, 6.0);
        QVERIFY(!w.statusBar()->currentMessage().contains(QStringLiteral("lost scan.png")));

        d.underlayFile = QFileInfo(m_scanPath).fileName();
        writeFileBytes(project, encodeProjectText(projectLines(d)));
        QVERIFY2(w.loadProject(project, &error), qPrintable(error));
        QVERIFY(w.underlay().shown());
        QVERIFY(action(w, "actFitArc")->isEnabled());
    }

    // The window shows the scan under the plate, through the plate's colour as strongly as its
    // opacity says; images drawn for files are the same with it and without.
    void scanStaysInTheWindow()
    {
        TFormMain w;
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.document()->reset(panelMeter());
        const QString plain = m_dir.filePath(QStringLiteral("plain.png"));
        QString error;
        QVERIFY2(w.exportImage(plain, 256, &error), qPrintable(error));
        // On the white plate, clear of marks and labels.
        const QPoint spot = w.viewFrame().toArea({25, 35}).toPoint();
        QVERIFY(qGray(w.paintBox()->grab().toImage().pixel(spot)) > 200);

        QImage black(100, 100, QImage::Format_RGB32);
        black.fill(Qt::black);
        const QString patch = m_dir.filePath(QStringLiteral("black.png"));
        QVERIFY(black.save(patch));
        DialDesign d = panelMeter();
        d.underlayFile = patch;
        d.underlayDpi = 254; // 10 mm square
        d.underlayX = 20;
        d.underlayY = 40;
        d.underlayOpacity = 100;
        w.document()->editDesign(QStringLiteral("Underlay"), d);
        QVERIFY(w.underlay().shown());
        QVERIFY(qGray(w.paintBox()->grab().toImage().pixel(spot)) < 30);
        w.document()->editValue({&dialParameter("edUnderlayOpacity"), 0}, 50.0);
        const int half = qGray(w.paintBox()->grab().toImage().pixel(spot));
        QVERIFY2(half > 30 && half < 225, qPrintable(QString::number(half)));

        const QString traced = m_dir.filePath(QStringLiteral("traced.png"));
        QVERIFY2(w.exportImage(traced, 256, &error), qPrintable(error));
        QCOMPARE(readFileBytes(traced), readFileBytes(plain));
    }

    // The dialog takes a file centred on the plate at the resolution it records, refuses one
    // it cannot read, sets the resolution from two points and a distance, and each change is
    // one step of the undo history.
    void dialogPicksMeasuresAndUndoes()
    {
        TFormMain w;
        w.document()->reset(panelMeter());
        QUndoStack *undo = w.document()->undoStack();
        double expectedDpi = 0;
        whileDialogOpen<TUnderlayDialog>(
            w, "UnderlayDialog",
            [&](TUnderlayDialog *dialog) {
                QVERIFY(!dialog->chooseFile(m_dir.filePath(QStringLiteral("none.png"))));
                QVERIFY(dialog->problem().contains(QStringLiteral("none.png")));
                QCOMPARE(w.document()->design(), panelMeter());

                QVERIFY(dialog->chooseFile(m_scanPath));
                const DialDesign &d = w.document()->design();
                QCOMPARE(d.underlayFile, m_scanPath);
                QCOMPARE(d.underlayDpi, double(ScanDpi));
                // The scan is the plate (to the pixel): centred, it lies on it.
                QVERIFY(near({d.underlayX, d.underlayY}, {0, 55}, 0.05));
                QVERIFY(dialog->problem().isEmpty());
                // A file that cannot be read takes nothing away.
                QVERIFY(!dialog->chooseFile(m_dir.filePath(QStringLiteral("none.png"))));
                QVERIFY(w.underlay().shown());
                QCOMPARE(w.document()->design().underlayFile, m_scanPath);

                QTest::mouseClick(
                    dialog->findChild<QPushButton *>(QStringLiteral("btnUnderlayMeasure")),
                    Qt::LeftButton);
                TScanPreview *preview = dialog->preview();
                QVERIFY(preview->measuring());
                QTest::mouseClick(preview, Qt::LeftButton, {},
                                  preview->toWidget({100, 300}).toPoint());
                QTest::mouseClick(preview, Qt::LeftButton, {},
                                  preview->toWidget({600, 320}).toPoint());
                QCOMPARE(preview->points().size(), 2);
                dialog->distanceField()->setValue(40);
                expectedDpi = clampParameterValue(dialParameter("edUnderlayDpi"),
                                                  preview->distance() / (40 / 25.4));
                QTest::mouseClick(
                    dialog->findChild<QPushButton *>(QStringLiteral("btnUnderlaySetDpi")),
                    Qt::LeftButton);
                QCOMPARE(w.document()->design().underlayDpi, expectedDpi);

                auto *white = qobject_cast<QCheckBox *>(dialog->field("cbUnderlayWhiteClear"));
                QVERIFY(white);
                white->click();
                QVERIFY(w.document()->design().underlayWhiteClear);
            },
            [&] { action(w, "actUnderlay")->trigger(); });
        QCOMPARE(undo->count(), 3);
        undo->undo();
        undo->undo();
        QCOMPARE(w.document()->design().underlayFile, m_scanPath);
        undo->undo();
        QCOMPARE(w.document()->design(), panelMeter());
        QVERIFY(!w.underlay().shown());
    }

    // Three clicks on the old arc and two on its end marks find the scale the scan was made
    // from; the numbers show before anything changes, and Apply changes them as one step.
    void fitArcShowsThenApplies()
    {
        TFormMain w;
        w.resize(1000, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DialDesign start = tracedMeter();
        start.pivotX = 30;
        start.pivotY = -5;
        start.diameterMm = 80;
        start.rings.front().angleStart = 220;
        start.rings.front().angleLength = 100;
        w.document()->reset(start);
        QVERIFY(action(w, "actFitArc")->isEnabled());

        const TPointF p = m_scanLayout.map({32.5, -8});
        const QPointF pivot(p.X, p.Y);
        const double radius = 0.8 * 45 * m_scanLayout.scale;
        const double mark = (0.8 + 0.04) * 45 * m_scanLayout.scale;
        const QList<QPointF> clicks{pointAt(pivot, radius + 2, 232),
                                    pointAt(pivot, radius - 2, 268),
                                    pointAt(pivot, radius + 1.5, 307), pointAt(pivot, mark, 225.3),
                                    pointAt(pivot, mark - 3, 314.8)};
        action(w, "actFitArc")->trigger();
        QVERIFY(w.arcFitClicks()->active());
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(w.paintBox(), Qt::LeftButton, {}, inView(w, clicks.at(i)));
        QCOMPARE(w.arcFitClicks()->clicks().size(), 4);
        QVERIFY(w.statusBar()->currentMessage().contains(QStringLiteral("last main mark")));

        whileDialogOpen<TFitDialog>(
            w, "FitArcDialog",
            [&](TFitDialog *dialog) {
                // Shown, not applied yet.
                QCOMPARE(w.document()->design(), start);
                QVERIFY(std::abs(shownNumber(*dialog, "fitPivotX") - 32.5) <= 0.05);
                QVERIFY(std::abs(shownNumber(*dialog, "fitPivotY") + 8) <= 0.05);
                QVERIFY(std::abs(shownNumber(*dialog, "fitDiameter") - 90) <= 0.09);
                QCOMPARE(dialog->shown("fitAngleStart"), QStringLiteral("225\u00b0"));
                QCOMPARE(dialog->shown("fitAngleLength"), QStringLiteral("90\u00b0"));
                QCOMPARE(dialog->shown("fitDirection"), QStringLiteral("Clockwise"));
                dialog->findChild<QPushButton *>(QStringLiteral("btnFitApply"))->click();
            },
            [&] { QTest::mouseClick(w.paintBox(), Qt::LeftButton, {}, inView(w, clicks.at(4))); });

        const DialDesign &fitted = w.document()->design();
        QVERIFY(std::abs(fitted.pivotX - 32.5) <= 0.05);
        QVERIFY(std::abs(fitted.pivotY + 8) <= 0.05);
        QVERIFY(std::abs(*fitted.diameterMm - 90) <= 0.09);
        QCOMPARE(fitted.rings.front().angleStart, 225.0);
        QCOMPARE(fitted.rings.front().angleLength, 90.0);
        QCOMPARE(w.document()->undoStack()->count(), 1);
        w.document()->undoStack()->undo();
        QCOMPARE(w.document()->design(), start);
    }

    // Escape ends the clicking wherever the focus is; nothing changes.
    void escapeCancelsTheClicks()
    {
        TFormMain w;
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.document()->reset(tracedMeter());
        action(w, "actFitArc")->trigger();
        QTest::mouseClick(w.paintBox(), Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(w.arcFitClicks()->clicks().size(), 1);
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!w.arcFitClicks()->active());
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Fit arc cancelled"));
        QCOMPARE(w.document()->design(), tracedMeter());
        QCOMPARE(w.document()->undoStack()->count(), 0);
        // Clicks after that are the window's own again.
        QTest::mouseClick(w.paintBox(), Qt::LeftButton, {}, QPoint(220, 220));
        QVERIFY(w.arcFitClicks()->clicks().isEmpty());
    }
};

QTEST_MAIN(TestUnderlay)
#include "tst_underlay.moc"
