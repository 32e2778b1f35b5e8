/*
 * Drives the main window, TFormMain, through its output paths: the File menu, PNG, SVG, PDF and
 * DXF export, gauge sets, printing, and copying to the clipboard. Modal dialogs are answered
 * through DialogWatch and whileDialogOpen, which find a dialog by object name while an action's
 * trigger() runs, set its fields and accept or reject it. What the window remembers is read back
 * through the settings member, and a second TFormMain shows that the choices are offered again.
 * Printed and exported files are checked against renderDialImage of the window's scene, against
 * the page size, and against measured geometry.
 */
#include "crossDial.h"
#include "designInput.h"
#include "dialDocument.h"
#include "dialImage.h"
#include "dialogWatch.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "drawingGeometry.h"
#include "fileHelpers.h"
#include "gridDrawHelper.h"
#include "imageCompare.h"
#include "isolatedSettings.h"
#include "main.h"
#include "paintBox.h"
#include "parameterPanel.h"
#include "projectFile.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

namespace {

// The same threshold and comparison width as in the vector export tests.
constexpr double SamePicture = 0.01;
constexpr int ComparePixels = 512;

// Draws what the window's scene would give, for comparison with a printed or exported picture.
QImage windowDialImage(const TFormMain &w)
{
    return renderDialImage(w.scene(), ComparePixels);
}

} // namespace

// settings holds what the windows remember between runs, read through get(); every TFormMain in a
// slot shares it, so the second window in a slot sees the first window's choices.
class TestWindowOutput : public QObject
{
    Q_OBJECT

    IsolatedSettings settings;
    QTemporaryDir dir;

private slots:
    // The File menu is assumed to be the first entry in the menu bar.
    void fileMenuOffersTheOutputs()
    {
        TFormMain w;
        QStringList captions;
        for (QAction *a : w.menuBar()->actions().first()->menu()->actions())
            captions << QString(a->text()).remove(u'&'); // as shown, without the letters' marks
        // Everything after the fixed-size PNG entry is compared, with separators as empty strings.
        // If that entry is missing, indexOf gives −1 and the whole menu is compared, so the test
        // fails.
        const QStringList tail = captions.mid(captions.indexOf(QStringLiteral("Export: PNG-2048"))
                                              + 1);
        QCOMPARE(
            tail,
            (QStringList{
                QStringLiteral("Export: PNG\u2026"), QString(), QStringLiteral("Export: SVG\u2026"),
                QStringLiteral("Export: PDF\u2026"), QStringLiteral("Export: DXF\u2026"),
                QStringLiteral("Export: Gauge set\u2026"), QString(), QStringLiteral("Print\u2026"),
                QStringLiteral("Copy image"), QString(), QStringLiteral("Quit")}));
    }

    // The window turns the pointer to its preview value; exports leave it out unless asked,
    // and the gauge set draws it apart from the face.
    void pointerPreviewStaysInTheWindow_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<bool>("inWindow");
        QTest::addColumn<bool>("inExport");
        QTest::newRow("no pointer") << QStringList{"cbPointerShape=none"} << false << false;
        QTest::newRow("previewed") << QStringList() << true << false;
        QTest::newRow("exported too") << QStringList{"cbPointerInExports=true"} << true << true;
    }
    void pointerPreviewStaysInTheWindow()
    {
        QFETCH(QStringList, settings);
        QFETCH(bool, inWindow);
        QFETCH(bool, inExport);
        TFormMain w;
        // Settings are applied to the preset's design state first, and the result is then given to
        // the document as one edit.
        DesignState state = initialDesignState(
            findDialPreset(QStringLiteral("Ohmmeter 50 \u03a9"))->design);
        for (const QString &setting : settings)
            QVERIFY(applySetting(setting, state, nullptr));
        w.document()->editDesign(QStringLiteral("test"), state.design);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The hub lies over the pivot, in the middle of the drawing area.
        auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qAlpha(c) > 200; };
        const QImage shown = w.paintBox()->grab().toImage();
        QCOMPARE(red(shown.pixel(shown.rect().center())), inWindow);
        const QString png = dir.filePath(QStringLiteral("pointer.png"));
        QString error;
        QVERIFY2(w.exportImage(png, 256, &error), qPrintable(error));
        // A 256-pixel export has its middle at (128, 128), where the pivot lies.
        QCOMPARE(red(QImage(png).pixel(128, 128)), inExport);
        // The gauge set is checked only in rows where the pointer is shown.
        if (!inWindow)
            return;
        const QString folder = dir.filePath(QStringLiteral("gauge"));
        QVERIFY2(w.exportGaugeSet(folder, 256, 0, false, &error), qPrintable(error));
        // The face must be transparent at the pivot, so no pointer is drawn into it.
        QCOMPARE(qAlpha(QImage(folder + QStringLiteral("/face.png")).pixel(128, 128)), 0);
        const QImage needle(folder + QStringLiteral("/needle.png"));
        // The needle is written as its own picture, much taller than it is wide.
        QVERIFY(needle.height() > 4 * needle.width());
    }

    void copyImagePutsTheDialOnTheClipboard()
    {
        TFormMain w;
        // The whole dial: its face and both rings.
        w.applyPreset(*findDialPreset(QStringLiteral("Speedometer km/h + mph")));
        const float shownSize = w.gridModel().sizeW();
        QGuiApplication::clipboard()->clear();
        w.findChild<QAction *>(QStringLiteral("actCopyImage"))->trigger();

        const QImage copied = QGuiApplication::clipboard()->image();
        // The copy is 1024 pixels square, whatever the window's size.
        QCOMPARE(copied.size(), QSize(1024, 1024));
        QVERIFY(copied.hasAlphaChannel());
        // The corner lies outside the round dial, so it must be transparent.
        QCOMPARE(qAlpha(copied.pixel(0, 0)), 0);
        // The copy matches the full scene pixel for pixel once it is in the renderer's format.
        QCOMPARE(copied.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 renderDialImage(w.scene(), 1024));
        // The window's own model still fits its drawing area.
        QCOMPARE(w.gridModel().sizeW(), shownSize);
    }

    void printsAtTrueSizeInTheMiddleOfThePage_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("mm");
        QTest::newRow("A4, 100 mm") << int(QPageSize::A4) << false << 100.0;
        QTest::newRow("Letter across, 180 mm") << int(QPageSize::Letter) << true << 180.0;
        QTest::newRow("A5, 60 mm") << int(QPageSize::A5) << false << 60.0;
    }
    void printsAtTrueSizeInTheMiddleOfThePage()
    {
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        QFETCH(double, mm);
        if (pdfRasteriser().isEmpty())
            QSKIP("pdftocairo (poppler-utils) is not installed");
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Speedometer - 01")));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QString error;
        QVERIFY2(w.printDial(printer, mm, &error), qPrintable(error));

        // The expected page in points, with width and height swapped for landscape.
        QSizeF page = QPageSize(QPageSize::PageSizeId(paper)).size(QPageSize::Point);
        if (landscape)
            page.transpose();
        QCOMPARE(pdfPageSize(readFileBytes(printer.outputFileName())), page);
        // The dpi that makes the dial ComparePixels wide, as in the vector tests: 180 mm gives 512
        // / 7.087 = 72.2 dpi.
        const QImage printed = rasterisePdf(printer.outputFileName(), ComparePixels / (mm / 25.4));
        QVERIFY(!printed.isNull());
        const QImage dial = middleSquare(printed, ComparePixels);
        const double difference = coverageDifference(dial, windowDialImage(w));
        QVERIFY2(difference < SamePicture, qPrintable(QString::number(difference)));
        verifyBlackInk(dial); // printers have no white
        // A failed check inside a helper such as verifyBlackInk returns only from that helper, so
        // the test checks the failure state itself before reusing the printer.
        if (QTest::currentTestFailed())
            return;

        // Measured to a thousandth of the diameter.
        enterDesign(w, crossDesign());
        QVERIFY(w.printDial(printer, mm, &error));
        verifyCrossAtTrueSize(printer.outputFileName(), mm);
    }

    // A plate is printed at its true size in the middle of the sheet, with crop marks to cut
    // it out along.
    void printsAPlateAtTrueSize()
    {
        if (pdfRasteriser().isEmpty())
            QSKIP("pdftocairo (poppler-utils) is not installed");
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Panel meter 0\u20131 mA")));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("plate.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        QString error;
        // A plate preset has its own diameter, so the print uses it.
        QVERIFY2(w.printDial(printer, *w.scene().diameterMm(), &error), qPrintable(error));

        const DrawingGeometry g = readPdfGeometry(printer.outputFileName());
        // An A4 sheet is 210 × 297 mm, allowed within half a millimetre.
        QVERIFY(std::abs(g.pageMm.width() - 210) < 0.5 && std::abs(g.pageMm.height() - 297) < 0.5);
        // The crop marks, 5 mm long, stand in line with the plate's edges.
        QList<double> sides, ends;
        for (const QLineF &l : g.lines) {
            // Only lines of crop-mark length are counted. Vertical ones give the x of a side and
            // horizontal ones give the y of an end.
            if (std::abs(l.length() - CropMarkLength) > 0.01)
                continue;
            if (std::abs(l.dx()) < 0.01)
                sides << l.x1();
            else if (std::abs(l.dy()) < 0.01)
                ends << l.y1();
        }
        QCOMPARE(sides.size(), 4);
        QCOMPARE(ends.size(), 4);
        const auto [left, right] = std::minmax_element(sides.begin(), sides.end());
        const auto [bottom, top] = std::minmax_element(ends.begin(), ends.end());
        // The marks span the plate, which is 65 mm wide and 55 mm high, to within 0.1 mm.
        QVERIFY2(std::abs(*right - *left - 65) <= 0.1 && std::abs(*top - *bottom - 55) <= 0.1,
                 qPrintable(QStringLiteral("%1 x %2").arg(*right - *left).arg(*top - *bottom)));
        // The plate's middle is the sheet's middle: 210 / 2 = 105 and 297 / 2 = 148.5.
        QVERIFY(std::abs((*left + *right) / 2 - 105) <= 0.1);
        QVERIFY(std::abs((*bottom + *top) / 2 - 148.5) <= 0.1);
        // The holes, 3 mm across and 54 mm apart, 2 mm above the plate's bottom edge.
        QList<QRectF> holes;
        // Loops 3 mm wide are taken to be the mounting holes; any other loops are ignored.
        for (const QRectF &loop : g.loops)
            if (std::abs(loop.width() - 3) <= 0.1)
                holes << loop;
        QCOMPARE(holes.size(), 2);
        QVERIFY(std::abs(std::abs(holes[1].center().x() - holes[0].center().x()) - 54) <= 0.1);
        // The first hole's centre lies 2 mm above the lower crop-mark line.
        QVERIFY(std::abs(holes[0].center().y() - *bottom - 2) <= 0.1);
    }

    // A design with its own size on paper makes files at it without asking for a diameter;
    // a print asks nothing before the printer's dialog.
    void plateIsNotAskedForADiameter()
    {
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Panel meter 0\u20131 mA")));
        const QString path = dir.filePath(QStringLiteral("meter.svg"));
        // Read before the export, to show later that a plate's export does not change the
        // remembered diameter.
        const QString remembered = settings.get(QStringLiteral("dial-diameter-mm"));
        // The diameter field is hidden for a plate; a label gives the plate's own size instead,
        // and black ink can still be chosen.
        const DialogWatch<QDialog> asked(w, "DiameterDialog", [&](QDialog *d) {
            QVERIFY(!d->findChild<QDoubleSpinBox *>(QStringLiteral("diameter"))->isVisible());
            const auto *size = d->findChild<QLabel *>(QStringLiteral("designSize"));
            QVERIFY(size && size->isVisible());
            QCOMPARE(size->text(), QStringLiteral("the plate, 65 x 55 mm, its dial 90 mm across"));
            QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("blackInk"))->isVisible());
            d->accept();
        });
        const DialogWatch<QFileDialog> named(w, "VectorSaveDialog", [&](QFileDialog *files) {
            // The suggested file name carries the plate's size instead of a diameter.
            const QString suggested = QFileInfo(files->selectedFiles().value(0)).fileName();
            QVERIFY2(suggested.endsWith(QStringLiteral(" - 65 x 55 mm - grid.svg")),
                     qPrintable(suggested));
            // The path is typed into the name field and the dialog accepted through its slot.
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(files, "accept");
        });
        w.findChild<QAction *>(QStringLiteral("actExportSvg"))->trigger();
        QVERIFY(asked.seen() && named.seen());
        // Width and height are the plate's own size, not a square.
        QVERIFY(readFileBytes(path).contains("width=\"65mm\" height=\"55mm\""));
        QCOMPARE(settings.get(QStringLiteral("dial-diameter-mm")), remembered);

        // An empty handler; it only records whether the diameter dialog opened during printing.
        const DialogWatch<QDialog> notAsked(w, "DiameterDialog", [](QDialog *) {});
        whileDialogOpen<QDialog>(
            w, "PrintDialog", [](QDialog *d) { d->reject(); },
            [&] { w.findChild<QAction *>(QStringLiteral("actPrint"))->trigger(); });
        QVERIFY(!notAsked.seen());
    }

    // Marks that run over the plate's edge are cut off in every output, and the window says
    // so.
    void marksBeyondThePlateAreSaid()
    {
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Panel meter 0\u20131 mA")));
        // A grid radius of 100 puts marks past the plate's edge; that edit alone must set the
        // status message.
        w.document()->editValue({&dialParameter("edGridRadius"), 0}, 100.0);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("marks beyond the plate's edge are cut off there"));
    }

    // "Export: PNG..." of a plate takes a resolution: the picture is the plate's page at it,
    // and says so.
    void pngOfAPlateTakesAResolution()
    {
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Panel meter 0\u20131 mA")));
        const QString path = dir.filePath(QStringLiteral("meter.png"));
        const DialogWatch<QDialog> asked(w, "PngExportDialog", [&](QDialog *d) {
            // For a plate, the pixel count and size options are hidden and only the resolution is
            // offered.
            QVERIFY(!d->findChild<QSpinBox *>(QStringLiteral("pixels"))->isVisible());
            QVERIFY(!d->findChild<QCheckBox *>(QStringLiteral("recordSize"))->isVisible());
            auto *dpi = d->findChild<QComboBox *>(QStringLiteral("dpi"));
            QVERIFY(dpi->isVisible());
            dpi->setCurrentIndex(dpi->findData(300));
            // At 300 dpi, 65 mm / 25.4 × 300 = 767.7 → 768 and 55 mm / 25.4 × 300 = 649.6 → 650.
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("pictureSize"))->text(),
                     QStringLiteral("(768 \u00d7 650 px)"));
            d->accept();
        });
        const DialogWatch<QFileDialog> named(w, "SaveDialog1", [&](QFileDialog *files) {
            const QString suggested = QFileInfo(files->selectedFiles().value(0)).fileName();
            QVERIFY2(suggested.endsWith(QStringLiteral(" - 300 dpi - grid.png")),
                     qPrintable(suggested));
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(files, "accept");
        });
        w.findChild<QAction *>(QStringLiteral("actExportPng"))->trigger();
        QVERIFY(asked.seen() && named.seen());
        const QImage written(path);
        QCOMPARE(written.size(), QSize(768, 650));
        // 300 dpi / 0.0254 m per inch = 11811 dots per metre.
        QCOMPARE(written.dotsPerMeterX(), 11811);
        QCOMPARE(settings.get(QStringLiteral("png-dpi")), QStringLiteral("300"));
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Exported meter.png (768 \u00d7 650, 300 dpi)"));
    }

    void refusesToPrintADialLargerThanThePaper_data()
    {
        QTest::addColumn<double>("unprintableMm");
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("message");
        // With no unprintable margin, the 210 mm sheet holds at most 210 mm; with 5 mm on each
        // side, 210 − 10 = 200 mm.
        QTest::newRow("wider than the sheet") << 0.0 << 211.0
                                              << "a dial of 211 mm does not fit on the paper (210 "
                                                 "x 297 mm); at most 210 mm can be printed on it.";
        QTest::newRow("into the printer's edges")
            << 5.0 << 201.0
            << "a dial of 201 mm does not fit on the paper (210 x 297 mm); at most 200 mm can be "
               "printed on it.";
    }
    void refusesToPrintADialLargerThanThePaper()
    {
        QFETCH(double, unprintableMm);
        QFETCH(double, mm);
        QFETCH(QString, message);
        TFormMain w;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("too-large.pdf")));
        const QMarginsF edges(unprintableMm, unprintableMm, unprintableMm, unprintableMm);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, edges,
                                          QPageLayout::Millimeter, edges));
        QString error;
        QVERIFY(!w.printDial(printer, mm, &error));
        QVERIFY2(error.contains(QStringLiteral("too-large.pdf")) && error.contains(message),
                 qPrintable(error));
        // A refused print leaves no PDF behind.
        QVERIFY(!QFileInfo::exists(printer.outputFileName()));
        // Just inside the limit it prints.
        QVERIFY2(w.printDial(printer, mm - 1, &error), qPrintable(error));
        QVERIFY(QFileInfo::exists(printer.outputFileName()));
        // Removed so that the next row's existence check starts with no file.
        QFile::remove(printer.outputFileName());
    }

    void vectorExportAsksForSizeAndInkAndRemembersThem()
    {
        TFormMain w;
        const QString path = dir.filePath(QStringLiteral("chosen.svg"));
        // First the size and ink, then the file.
        const DialogWatch<QDialog> asked(w, "DiameterDialog", [&](QDialog *d) {
            auto *diameter = d->findChild<QDoubleSpinBox *>(QStringLiteral("diameter"));
            auto *black = d->findChild<QCheckBox *>(QStringLiteral("blackInk"));
            // 100 mm is offered when no diameter has been remembered yet.
            QCOMPARE(diameter->value(), 100.0);
            QVERIFY(black->isVisible() && !black->isChecked());
            diameter->setValue(42.5);
            black->setChecked(true);
            d->accept();
        });
        const DialogWatch<QFileDialog> named(w, "VectorSaveDialog", [&](QFileDialog *files) {
            const QString suggested = QFileInfo(files->selectedFiles().value(0)).fileName();
            // The suggested name carries the chosen diameter.
            QVERIFY2(suggested.endsWith(QStringLiteral(" - 42.5 mm - grid.svg")),
                     qPrintable(suggested));
            // Typed, as selectFile() leaves a focused name field alone.
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(files, "accept");
        });
        w.findChild<QAction *>(QStringLiteral("actExportSvg"))->trigger();
        QVERIFY(asked.seen());
        QVERIFY(named.seen());
        const QByteArray svg = readFileBytes(path);
        QVERIFY(svg.contains("width=\"42.5mm\""));
        // In black ink no white is written, for marks or for labels.
        QVERIFY(!svg.contains("#ffffff")); // neither marks nor labels
        QCOMPARE(settings.get(QStringLiteral("dial-diameter-mm")), QStringLiteral("42.5"));
        QCOMPARE(settings.get(QStringLiteral("dial-black-ink")), QStringLiteral("1"));

        // The next export starts from them; cancelling there writes nothing.
        TFormMain again;
        double offered = 0;
        bool black = false;
        whileDialogOpen<QDialog>(
            again, "DiameterDialog",
            [&](QDialog *d) {
                offered = d->findChild<QDoubleSpinBox *>(QStringLiteral("diameter"))->value();
                black = d->findChild<QCheckBox *>(QStringLiteral("blackInk"))->isChecked();
                d->reject();
            },
            [&] { again.findChild<QAction *>(QStringLiteral("actExportPdf"))->trigger(); });
        QCOMPARE(offered, 42.5);
        QVERIFY(black);

        // Printing is always in black: it does not ask.
        bool inkOffered = true;
        // Printing shows the diameter dialog with the ink choice hidden.
        whileDialogOpen<QDialog>(
            again, "DiameterDialog",
            [&](QDialog *d) {
                inkOffered = d->findChild<QCheckBox *>(QStringLiteral("blackInk"))->isVisible();
                d->reject();
            },
            [&] { again.findChild<QAction *>(QStringLiteral("actPrint"))->trigger(); });
        QVERIFY(!inkOffered);
    }

    // Any size, in black, with the resolution that prints it at a chosen diameter; the
    // choices are there again next time.
    void pngOfAnySize()
    {
        TFormMain w;
        const QString path = dir.filePath(QStringLiteral("any.png"));
        const DialogWatch<QDialog> asked(w, "PngExportDialog", [&](QDialog *d) {
            d->findChild<QSpinBox *>(QStringLiteral("pixels"))->setValue(300);
            d->findChild<QCheckBox *>(QStringLiteral("blackInk"))->setChecked(true);
            d->findChild<QCheckBox *>(QStringLiteral("recordSize"))->setChecked(true);
            d->findChild<QDoubleSpinBox *>(QStringLiteral("diameter"))->setValue(50.8);
            // 300 pixels over 50.8 mm, which is 2 inches, gives 150 dpi.
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("resolution"))->text(),
                     QStringLiteral("(150 dpi)"));
            d->accept();
        });
        const DialogWatch<QFileDialog> named(w, "SaveDialog1", [&](QFileDialog *files) {
            const QString suggested = QFileInfo(files->selectedFiles().value(0)).fileName();
            // Without a plate, the name carries the pixel count instead of a resolution.
            QVERIFY2(suggested.endsWith(QStringLiteral(" - 300 - grid.png")),
                     qPrintable(suggested));
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(files, "accept");
        });
        w.findChild<QAction *>(QStringLiteral("actExportPng"))->trigger();
        QVERIFY(asked.seen());
        QVERIFY(named.seen());
        const QImage written(path);
        QCOMPARE(written.size(), QSize(300, 300));
        // 150 dpi / 0.0254 = 5905.5, which is stored rounded as 5906.
        QCOMPARE(written.dotsPerMeterX(), 5906); // 300 pixels on 50.8 mm
        QCOMPARE(written.dotsPerMeterY(), 5906);
        // The file is the scene in black ink at 300 pixels, identical pixel for pixel.
        QCOMPARE(written.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 renderDialImage(dialInInk(w.scene(), BlackInk), 300));

        int pixels = 0;
        double mm = 0;
        // Reopened in the same window, the dialog starts from the last choices.
        whileDialogOpen<QDialog>(
            w, "PngExportDialog",
            [&](QDialog *d) {
                pixels = d->findChild<QSpinBox *>(QStringLiteral("pixels"))->value();
                mm = d->findChild<QDoubleSpinBox *>(QStringLiteral("diameter"))->value();
                QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("blackInk"))->isChecked());
                d->reject();
            },
            [&] { w.findChild<QAction *>(QStringLiteral("actExportPng"))->trigger(); });
        QCOMPARE(pixels, 300);
        QCOMPARE(mm, 50.8);
    }

    // The export dialog asks how labels are written and whether the outline is cut; the
    // drawing is written as asked, and the choices are offered again next time.
    void vectorExportAsksForLabelsAndCutLine()
    {
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - Roman")));
        const QString path = dir.filePath(QStringLiteral("chosen.dxf"));
        const DialogWatch<QDialog> asked(w, "DiameterDialog", [&](QDialog *d) {
            auto *labels = d->findChild<QComboBox *>(QStringLiteral("labels"));
            auto *cut = d->findChild<QCheckBox *>(QStringLiteral("cutOutline"));
            QVERIFY(labels->isVisible() && cut->isVisible());
            // Labels default to text until another mode is chosen.
            QCOMPARE(labels->currentIndex(), int(LabelMode::Text));
            labels->setCurrentIndex(int(LabelMode::Stroke));
            cut->setChecked(true);
            d->accept();
        });
        const DialogWatch<QFileDialog> named(w, "VectorSaveDialog", [&](QFileDialog *files) {
            QVERIFY(files->selectedFiles().value(0).endsWith(QStringLiteral(".dxf")));
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(files, "accept");
        });
        w.findChild<QAction *>(QStringLiteral("actExportDxf"))->trigger();
        QVERIFY(asked.seen() && named.seen());
        // A file written directly with the same options must match what the dialogs produced.
        DialOutputOptions options;
        options.diameterMm = w.dialDiameterMm();
        options.labels = LabelMode::Stroke;
        options.cutOutline = true;
        const QString expected = dir.filePath(QStringLiteral("expected.dxf"));
        QVERIFY(writeDialFile(w.scene(), expected, options, nullptr));
        // dxflib writes no date: the same drawing gives the same bytes.
        QCOMPARE(readFileBytes(path), readFileBytes(expected));
        QCOMPARE(settings.get(QStringLiteral("dial-labels")), QStringLiteral("stroke"));
        QCOMPARE(settings.get(QStringLiteral("dial-cut-outline")), QStringLiteral("1"));

        TFormMain again;
        int offered = -1;
        bool cut = false;
        whileDialogOpen<QDialog>(
            again, "DiameterDialog",
            [&](QDialog *d) {
                // The dialog offers the remembered label mode and cut outline, even for a
                // different format.
                offered = d->findChild<QComboBox *>(QStringLiteral("labels"))->currentIndex();
                cut = d->findChild<QCheckBox *>(QStringLiteral("cutOutline"))->isChecked();
                d->reject();
            },
            [&] { again.findChild<QAction *>(QStringLiteral("actExportSvg"))->trigger(); });
        QCOMPARE(offered, int(LabelMode::Stroke));
        QVERIFY(cut);
    }

    // "View" > "Single-stroke labels" shows labels as they will be cut, at the last export's
    // diameter, is remembered, and the PNG export and the copy show what the window shows.
    void singleStrokeView()
    {
        TFormMain w;
        w.applyPreset(*findDialPreset(QStringLiteral("Clock - Roman")));
        // A fixed size makes the window's grab and the directly drawn image the same size.
        w.resize(900, 600);
        // White marks and labels show on a dark ground.
        QPalette dark = w.paintBox()->palette();
        dark.setColor(QPalette::Base, Qt::black);
        w.paintBox()->setPalette(dark);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // What the window shows, and the dial drawn straight as it should show it.
        auto shown = [&] {
            return w.paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        auto straight = [&](const SurfaceOptions &surface) {
            // Fills with the preview's base colour and paints the scene over it, the way the
            // window should.
            QImage image(w.paintBox()->size(), QImage::Format_RGB32);
            image.fill(w.paintBox()->palette().color(QPalette::Base));
            QPainter painter(&image);
            paintDial(w.scene(), painter, QRectF(image.rect()), QSizeF(image.size()), surface);
            return image;
        };
        auto *view = w.findChild<QAction *>(QStringLiteral("actSingleStrokeLabels"));
        QVERIFY(view && view->isCheckable() && !view->isChecked());
        // Unchecked, the window draws with default surface options, which is plain text labels.
        QCOMPARE(w.viewSurface(), SurfaceOptions());
        const QImage text = shown();
        QCOMPARE(text, straight({}));

        view->setChecked(true);
        QCOMPARE(w.viewSurface().labels, LabelMode::Stroke);
        // Stroke labels are sized for the diameter the exports use.
        QCOMPARE(w.viewSurface().diameterMm, w.dialDiameterMm());
        QCOMPARE(settings.get(QStringLiteral("single-stroke-labels")), QStringLiteral("1"));
        const QImage stroked = shown();
        QVERIFY(stroked != text);
        // The stroked preview must differ from the text one and match a direct paint with the same
        // options.
        QCOMPARE(stroked, straight(w.viewSurface()));

        const QString path = dir.filePath(QStringLiteral("strokes.png"));
        QString error;
        QVERIFY2(w.exportImage(path, 300, &error), qPrintable(error));
        // The PNG export and the clipboard copy use the window's surface options, so they show
        // stroked labels too.
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 renderDialImage(w.scene(), 300, nullptr, w.viewSurface()));
        w.findChild<QAction *>(QStringLiteral("actCopyImage"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(
                     QImage::Format_ARGB32_Premultiplied),
                 renderDialImage(w.scene(), 1024, nullptr, w.viewSurface()));

        TFormMain again;
        // A new window starts with the view checked, read from the setting.
        QVERIFY(again.findChild<QAction *>(QStringLiteral("actSingleStrokeLabels"))->isChecked());
        view->setChecked(false);
        QCOMPARE(settings.get(QStringLiteral("single-stroke-labels")), QStringLiteral("0"));
        // Unchecking returns the first window to its text-label picture.
        QCOMPARE(shown(), text);
    }

    void vectorExportWantsAVectorName()
    {
        TFormMain w;
        const QString path = dir.filePath(QStringLiteral("dial.png"));
        QString error;
        // exportVector refuses a file name with a raster extension and writes nothing there.
        QVERIFY(!w.exportVector(path, 100, false, &error));
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral(".svg, .pdf or .dxf")),
                 qPrintable(error));
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_MAIN(TestWindowOutput)
#include "tst_windowOutput.moc"
