/*
 * Checks the dial images the program exports and the PNG files it writes for them. The render
 * tests check that the image fills the requested square with transparency around the marks, and
 * that mark width scales with size. The PNG tests write each image with writeImageFile and read it
 * back. Each pixel must premultiply back to exactly the pixel drawn, whatever the image's shape,
 * the core count or the preset. The file must be no larger than QImage::save makes. On failure the
 * error names the path and existing files are left as they were.
 */
#include "crossDial.h"
#include "dialImage.h"
#include "dialPresets.h"
#include "fileHelpers.h"
#include "gridDrawHelper.h"
#include "tinyVolume.h"

#include <QImageReader>
#include <QRandomGenerator>
#include <QtTest>

#include <sched.h>

namespace {

// The width of the mark at 3 o'clock in pixels: its coverage summed across it, half a percent
// inside the edge.
double markWidthAt3oClock(const QImage &image)
{
    // Width 512 gives x = int(256 × 1.995) = 510, and 2048 gives 2042: half a percent of the
    // radius short of the right edge, inside a mark that ends at the edge.
    const int x = int(image.width() / 2.0 * 1.995);
    double covered = 0;
    for (int y = 0; y < image.height(); ++y)
        covered += qAlpha(image.pixel(x, y)) / 255.0;
    return covered;
}

// Fails the calling test at the first pixel that does not decode to the straight colour of the
// pixel drawn, rounded to the nearest (what premultiplies back to exactly that pixel).
void verifyDecodesToDrawn(const QString &path, const QImage &image)
{
    // Converting to ARGB32 gives straight, unpremultiplied values, which are what the loop
    // compares against.
    const QImage back = QImageReader(path).read().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(back.size(), image.size());
    // Brings the drawn image into the premultiplied form a canvas holds; an RGB32 input comes out
    // with alpha 255 everywhere.
    const QImage drawn = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < back.height(); ++y) {
        const auto *read = reinterpret_cast<const QRgb *>(back.constScanLine(y));
        const auto *want = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        for (int x = 0; x < back.width(); ++x) {
            // Both directions must hold: the read pixel is the rounded straight colour of the
            // drawn one, and premultiplying it again lands exactly on the drawn pixel.
            if (read[x] != qUnpremultiply(want[x]) || qPremultiply(read[x]) != want[x])
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2: %3 read back as %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(want[x], 8, 16)
                                     .arg(read[x], 8, 16)));
        }
    }
}

// Runs `work` on this thread restricted to its first core, as on a machine with one.
template <typename Work> void onOneCore(Work work)
{
    cpu_set_t all;
    // Pid 0 means the calling thread; if either call fails, QCOMPARE returns from onOneCore before
    // `work` runs.
    QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    // A successful sched_getaffinity leaves at least one CPU set in the mask, so this scan stops
    // at the lowest-numbered allowed CPU.
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
    work();
    // Restores the mask read at the start. A QVERIFY inside `work` only leaves the lambda, so this
    // line still runs.
    QCOMPARE(sched_setaffinity(0, sizeof all, &all), 0);
}

// The caption must name an existing preset, because the result of findDialPreset is dereferenced
// without a check.
QImage presetImage(const QString &caption, int pixels)
{
    return renderDialImage(dialScene(findDialPreset(caption)->design), pixels);
}

} // namespace

// QTest runs each private slot in turn; a slot ending in _data supplies the rows for the slot of
// the same name without it.
class TestImageExport : public QObject
{
    Q_OBJECT

private slots:
    void dialFillsTheSquare()
    {
        TGridHelper g = crossDial();
        const QImage image = renderDialImage(g, 1600);
        QCOMPARE(image.size(), QSize(1600, 1600));
        // A mark reaching radius 100 ends at the middle of each edge.
        QCOMPARE(qAlpha(image.pixel(1597, 800)), 255);
        QCOMPARE(qAlpha(image.pixel(800, 1597)), 255);
        QCOMPARE(qAlpha(image.pixel(2, 800)), 255);
        QCOMPARE(qAlpha(image.pixel(800, 2)), 255);
        // Everything else stays transparent.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(800, 800)), 0);
        // The mark is 8 pixels wide at this size (1% of 800), so 30 pixels off the horizontal axis
        // lies outside it.
        QCOMPARE(qAlpha(image.pixel(1597, 830)), 0);
    }

    void widthsScaleWithTheSize()
    {
        TGridHelper g = crossDial();
        const double small = markWidthAt3oClock(renderDialImage(g, 512));
        const double large = markWidthAt3oClock(renderDialImage(g, 2048));
        // 1% of the reference radius: 2.56 and 10.24 pixels.
        QVERIFY2(qAbs(small - 2.56) < 0.2, qPrintable(QString::number(small)));
        // The 0.2-pixel margin absorbs antialiasing at the mark's edges; the message prints the
        // measured width on failure.
        QVERIFY2(qAbs(large - 10.24) < 0.2, qPrintable(QString::number(large)));
    }

    void pngIsLosslessWithTransparency()
    {
        QTemporaryDir dir;
        // Built directly rather than from a preset, with rotated labels turned on, so the image
        // includes drawn text.
        TGridHelper g(200, 200);
        g.setUseLabels(true);
        g.setAutoRotateLabels(true);
        const QImage image = renderDialImage(g, 512);
        const QString path = dir.filePath(QStringLiteral("dial.png"));
        QString error;
        QVERIFY2(writeImageFile(image, path, &error), qPrintable(error));

        QImageReader reader(path);
        // QImageReader::format() comes from the file's content, so this checks the bytes really
        // are PNG.
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage back = reader.read();
        QVERIFY(back.hasAlphaChannel());
        // Both sides are converted the same way, so any lost pixel or alpha value makes the images
        // differ.
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32),
                 image.convertToFormat(QImage::Format_ARGB32));
    }

    // The encoder converts rows as it compresses them, in bands: whatever the shape and content
    // of the image, every pixel read back premultiplies to exactly the pixel drawn.
    void pngKeepsEveryPixel_data()
    {
        QTest::addColumn<QImage>("image");
        QImage every(256, 256, QImage::Format_ARGB32_Premultiplied);
        for (int alpha = 0; alpha < 256; ++alpha)
            for (int value = 0; value < 256; ++value) {
                // Clamping to alpha keeps each channel within alpha, as a premultiplied pixel
                // needs: alpha 100 and value 200 give (100, 0, 50, 100).
                const int v = std::min(value, alpha);
                every.setPixel(alpha, value, qRgba(v, alpha - v, v / 2, alpha));
            }
        QTest::newRow("every alpha and value") << every;
        TGridHelper g = crossDial();
        g.setUseLabels(true);
        // A 2048-pixel dial is tall enough for the encoder to work through many bands.
        QTest::newRow("many bands") << renderDialImage(g, 2048);
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        one.fill(qRgba(10, 20, 30, 40));
        QTest::newRow("one pixel") << one;
        // Single-row and single-column slices through the middle of the same dial test the
        // narrowest shapes.
        QTest::newRow("one wide row") << renderDialImage(g, 2048).copy(0, 1024, 2048, 1);
        QTest::newRow("one tall column") << renderDialImage(g, 2048).copy(1024, 0, 1, 2048);
        // RGB32 has no alpha; verifyDecodesToDrawn treats each pixel as opaque.
        QTest::newRow("opaque, another format")
            << renderDialImage(g, 300).convertToFormat(QImage::Format_RGB32);
    }
    void pngKeepsEveryPixel()
    {
        QFETCH(QImage, image);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("image.png"));
        QString error;
        QVERIFY2(writeImageFile(image, path, &error), qPrintable(error));
        verifyDecodesToDrawn(path, image);
    }

    // Rows filtered as suits each, whatever the dial: every preset decodes to the pixels drawn.
    void presetsDecodeToThePixelsDrawn_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("pixels");
        for (const DialPreset &preset : dialPresets()) {
            // A 37-pixel size gives a small, odd-sized image beside the two larger ones; the tag
            // joins caption and size so each row is unique.
            for (const int pixels : {37, 512, 2048}) {
                const QByteArray tag = preset.caption + QByteArray(" at ")
                    + QByteArray::number(pixels);
                QTest::newRow(tag.constData()) << QString::fromUtf8(preset.caption) << pixels;
            }
        }
    }
    void presetsDecodeToThePixelsDrawn()
    {
        QFETCH(QString, preset);
        QFETCH(int, pixels);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dial.png"));
        const QImage image = presetImage(preset, pixels);
        // Passes no error string; only success is checked here.
        QVERIFY(writeImageFile(image, path, nullptr));
        verifyDecodesToDrawn(path, image);
    }

    // The bands are fixed by the image's size: one core or several write the same file.
    void pngIsTheSameOnAnyNumberOfCores_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("a face") << presetImage(QStringLiteral("Speedometer km/h + mph"), 2048);
        QImage noise(1500, 1500, QImage::Format_ARGB32_Premultiplied);
        // A fixed seed makes the noise, and so the expected file, the same on every run;
        // qPremultiply turns each random 32-bit value into a valid premultiplied pixel.
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qPremultiply(random.generate()));
        QTest::newRow("detail in every band") << noise;
    }
    void pngIsTheSameOnAnyNumberOfCores()
    {
        QFETCH(QImage, image);
        QTemporaryDir dir;
        const QString all = dir.filePath(QStringLiteral("all.png"));
        const QString one = dir.filePath(QStringLiteral("one.png"));
        QVERIFY(writeImageFile(image, all, nullptr));
        onOneCore([&] { QVERIFY(writeImageFile(image, one, nullptr)); });
        // The two files must match byte for byte, not just decode alike.
        QCOMPARE(readFileBytes(one), readFileBytes(all));
        verifyDecodesToDrawn(one, image);
    }

    // The window keeps one canvas between exports: drawn on again, it holds nothing of the
    // last picture.
    void exportsDrawOnOneCanvas()
    {
        TGridHelper cross = crossDial();
        TGridHelper dial = dialModel(findDialPreset(QStringLiteral("Clock - 01"))->design);
        QImage kept;
        const uchar *memory = nullptr;
        {
            const QImage first = renderDialImage(cross, 700, &kept);
            // Only the address is kept. The block ends `first` before the next render, so no other
            // QImage shares the kept buffer, which implicit sharing would otherwise copy on the
            // next draw.
            memory = first.constBits();
        }
        const QImage second = renderDialImage(dial, 700, &kept);
        // The second export drew into the same memory as the first.
        QCOMPARE(second.constBits(), memory);
        // Equal to a fresh render, so no pixel of the cross survived on the reused canvas.
        QVERIFY(second == renderDialImage(dial, 700));
        // Another size needs another canvas.
        QCOMPARE(renderDialImage(dial, 500, &kept).size(), QSize(500, 500));
        // The kept canvas itself is replaced by one of the new size.
        QCOMPARE(kept.size(), QSize(500, 500));
    }

    void newCanvasIsTransparent_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::newRow("small") << 100;
        // 2048 × 2048 pixels at 4 bytes each is a 16,777,216-byte canvas.
        QTest::newRow("huge pages") << 2048;
    }
    void newCanvasIsTransparent()
    {
        QFETCH(int, pixels);
        const QImage canvas = newDialCanvas(pixels);
        QCOMPARE(canvas.size(), QSize(pixels, pixels));
        QCOMPARE(canvas.format(), QImage::Format_ARGB32_Premultiplied);
        QImage clear(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        // Equality with an image filled with Qt::transparent means every pixel is zero.
        QVERIFY(canvas == clear);
        // A zero size gives a null image.
        QVERIFY(newDialCanvas(0).isNull());
    }

    // Faces too: an opaque face has no runs of one byte until its rows are filtered.
    void pngIsNoLargerThanQtsDefault_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("pixels");
        QTest::newRow("Default") << "Default" << 2048;
        QTest::newRow("Grid 360") << "Grid 360" << 2048;
        QTest::newRow("red band, a face") << "Speedometer 220 red band" << 2048;
        QTest::newRow("two rings on a face") << "Speedometer km/h + mph" << 2048;
        QTest::newRow("two rings on a face, small") << "Speedometer km/h + mph" << 512;
        QTest::newRow("a meter's plate, small") << "Panel meter 0–1 mA" << 512;
    }

    void pngIsNoLargerThanQtsDefault()
    {
        QFETCH(QString, preset);
        QFETCH(int, pixels);
        QTemporaryDir dir;
        const QImage image = presetImage(preset, pixels);
        const QString ours = dir.filePath(QStringLiteral("ours.png"));
        const QString qts = dir.filePath(QStringLiteral("qt.png"));
        QVERIFY(writeImageFile(image, ours, nullptr));
        // QImage::save picks PNG from the extension and uses Qt's default settings, the size this
        // test compares against.
        QVERIFY(image.save(qts));
        QVERIFY2(
            QFileInfo(ours).size() <= QFileInfo(qts).size(),
            qPrintable(
                QStringLiteral("%1 > %2").arg(QFileInfo(ours).size()).arg(QFileInfo(qts).size())));
    }

    void formatFollowsTheExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        // The PNG signature begins with byte 0x89 and "PNG"; BMP files begin with "BM".
        QTest::newRow("png") << "dial.png" << QByteArray("\x89PNG");
        // The extension is matched without regard to case.
        QTest::newRow("upper-case PNG") << "DIAL.PNG" << QByteArray("\x89PNG");
        QTest::newRow("bmp") << "dial.bmp" << QByteArray("BM");
    }

    void formatFollowsTheExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        QTemporaryDir dir;
        TGridHelper g(200, 200);
        QVERIFY(writeImageFile(renderDialImage(g, 64), dir.filePath(name), nullptr));
        QVERIFY(readFileBytes(dir.filePath(name)).startsWith(magic));
    }

    void failuresNameTheFileAndKeepWhatWasThere_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // An empty reason matches any message, since every string contains "", so those rows check
        // only that the path is named.
        QTest::newRow("unknown extension") << "dial.xyz"
                                           << ".xyz";
        QTest::newRow("no extension") << "dial"
                                      << "extension";
        QTest::newRow("missing folder") << "missing/dial.png"
                                        << "";
        QTest::newRow("below a regular file") << "afile/dial.png"
                                              << "";
        // "afolder" is created below as a directory, so this path points at a folder rather than a
        // file.
        QTest::newRow("a folder in the way") << "afolder"
                                             << "";
    }

    void failuresNameTheFileAndKeepWhatWasThere()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const FileInTheWay afile(dir.filePath(QStringLiteral("afile")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("afolder")));
        const QString path = dir.filePath(name);
        const bool existed = QFileInfo::exists(path);
        // Whatever readFileBytes returns for the path now, it must return the same after the
        // failed write.
        const QByteArray before = readFileBytes(path);

        TGridHelper g(200, 200);
        QString error;
        QVERIFY(!writeImageFile(renderDialImage(g, 64), path, &error));
        QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(readFileBytes(path), before);
        // The regular file named "afile" must also be as it was.
        afile.verifyKept();
    }

    void fullDiskKeepsTheOldImage()
    {
        TinyVolume volume(64);
        // Without a mounted volume the test is skipped rather than failed.
        if (!volume.isMounted())
            QSKIP("cannot mount a small file system here");
        const QString path = volume.path(QStringLiteral("dial.png"));
        // The old file is written before the volume is filled, so its content is already on disk.
        writeFileBytes(path, "old image");
        volume.fill();

        TGridHelper g(200, 200);
        g.setCounters(50, 50);
        QString error;
        QVERIFY(!writeImageFile(renderDialImage(g, 2048), path, &error));
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("the disk is full.")),
                 qPrintable(error));
        // The failed write must leave the earlier content in place.
        QCOMPARE(readFileBytes(path), QByteArray("old image"));
    }
};

// QTEST_MAIN supplies main(), creating the application object that the image and font code run
// under.
QTEST_MAIN(TestImageExport)
#include "tst_imageExport.moc"
