// Texts and logos on the face: where they stand and how they read, their images kept in the
// design, black ink, and the files and outputs that carry them.

#include "dialImage.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "dialScene.h"
#include "faceLogo.h"
#include "fileHelpers.h"
#include "projectFile.h"
#include "recordingCanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr float Size = 1000; // the scene's area: the dial's radius is 500

// An SVG twice as wide as it is high, in colours and a gradient.
const QByteArray WideSvg
    = "<?xml version=\"1.0\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 100\" width=\"200\" "
      "height=\"100\">\n"
      "  <defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#ff0000\"/>\n"
      "  <stop offset=\"1\" style=\"stop-color: blue\"/></linearGradient></defs>\n"
      "  <style>.a { fill: #00ff00; stroke:none }</style>\n"
      "  <rect width=\"200\" height=\"100\" fill=\"url(#g)\"/>\n"
      "  <circle class=\"a\" cx=\"50\" cy=\"50\" r=\"40\" style=\"fill:yellow;stroke:#123456\"/>\n"
      "  <path d=\"M0 0 L200 100\" stroke=\"white\" fill=\"none\"/>\n"
      "</svg>\n";

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray imageBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// How many pixels of `image` within `rect` are near `colour`.
int pixelsNear(const QImage &image, const QRect &rect, QRgb colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(colour)) < 40 && qAbs(qGreen(p) - qGreen(colour)) < 40
                && qAbs(qBlue(p) - qBlue(colour)) < 40 && qAlpha(p) > 200)
                ++count;
        }
    return count;
}

// A design of the Default dial with `texts` and `logos`, as files and --set give them.
DialDesign withLines(const QStringList &lines)
{
    DesignState state = initialDesignState(defaultDialPreset().design);
    for (const QString &line : lines) {
        QString error;
        if (!applySetting(line, state, &error))
            qWarning("%s", qPrintable(error));
    }
    return state.design;
}

void drawOn(RecordingCanvas &canvas, const DialDesign &design)
{
    TDialScene scene = dialScene(design);
    scene.updateSize(Size, Size);
    scene.draw(canvas);
}

// A filled text's centre and turn as the canvas placed it.
struct Placed
{
    QString text;
    TPointF centre;
    double degrees; // the text's turn, clockwise
};

QList<Placed> placedTexts(const RecordingCanvas &canvas, const QStringList &only)
{
    QList<Placed> placed;
    for (const RecordingCanvas::Text &t : canvas.texts) {
        if (!only.contains(t.text))
            continue;
        const TPointF c = t.matrix.map(t.rect.center());
        placed << Placed{t.text, c, std::atan2(t.matrix.m12, t.matrix.m11) * 180 / Pi};
    }
    return placed;
}

// Letters of their own widths: i narrow, W wide, and a pair, A V, kerned together.
class KerningCanvas : public RecordingCanvas
{
public:
    float textWidth(const QString &text) override
    {
        float width = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            width += font().size * (c == u'i' ? 0.25f : c == u'W' ? 0.75f : 0.5f);
            if (c == u'V' && i > 0 && text.at(i - 1) == u'A')
                width -= font().size * 0.2f;
        }
        return width;
    }
};

double angleAt(const TPointF &p)
{
    const double a = std::atan2(double(p.Y) - Size / 2, double(p.X) - Size / 2) * 180 / Pi;
    return a < 0 ? a + 360 : a;
}

double radiusAt(const TPointF &p)
{
    return std::hypot(double(p.X) - Size / 2, double(p.Y) - Size / 2);
}

} // namespace

class TestFaceItems : public QObject
{
    Q_OBJECT

private slots:
    void linesOfATypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one line") << "km/h" << QStringList{"km/h"};
        QTest::newRow("two lines") << "\u00d71000\\nrpm" << QStringList{"\u00d71000", "rpm"};
        QTest::newRow("a backslash") << "a\\\\nb" << QStringList{"a\\nb"};
        QTest::newRow("a lone backslash at the end") << "a\\" << QStringList{"a\\"};
    }

    void linesOfATypedText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, lines);
        QCOMPARE(faceTextLines(typed), lines);
    }

    // Over the top, under the bottom and at the side: the middle letter stands on the text's
    // angle at its radius, every letter reads upright to someone facing the dial, and the
    // letters run left to right.
    void arcTextFollowsTheCircle_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("over the top") << 270.0;
        QTest::newRow("under the bottom") << 90.0;
        QTest::newRow("at 2 o'clock") << 330.0;
        QTest::newRow("at 5 o'clock") << 60.0;
    }

    void arcTextFollowsTheCircle()
    {
        QFETCH(double, angle);
        const DialDesign d = withLines(
            {"edTextCount=1", "text1.edText=ABCDE", "text1.cbTextPath=arc", "text1.edTextRadius=60",
             "text1.edTextAngle=" + QString::number(angle), "text1.edTextSize=8"});
        RecordingCanvas c;
        drawOn(c, d);
        const QList<Placed> letters = placedTexts(c, {"A", "B", "C", "D", "E"});
        QCOMPARE(letters.size(), 5);
        QVERIFY(std::abs(angleAt(letters.at(2).centre) - angle) < 1e-3);
        for (const Placed &l : letters) {
            QVERIFY(std::abs(radiusAt(l.centre) - 300) < 0.01);
            // Upright: the letter's top points away from the centre over the top and towards
            // it under the bottom, so it never stands on its head.
            const double tilt = std::remainder(l.degrees, 360);
            QVERIFY2(std::abs(tilt) < 90, qPrintable(QString::number(tilt)));
        }
        for (int i = 1; i < letters.size(); ++i) {
            // Left to right as it is read: along the letters' own baseline direction.
            const double t = letters.at(i - 1).degrees * Pi / 180;
            const double dx = letters.at(i).centre.X - letters.at(i - 1).centre.X;
            const double dy = letters.at(i).centre.Y - letters.at(i - 1).centre.Y;
            QVERIFY(dx * std::cos(t) + dy * std::sin(t) > 0);
        }
    }

    // Letters stand where the line's own advances put them: a wide letter takes more of the
    // arc, and a kerned pair stands closer than its letters' own widths.
    void arcLettersFollowTheirAdvances()
    {
        const DialDesign d = withLines({"edTextCount=1", "text1.edText=iWAV",
                                        "text1.cbTextPath=arc", "text1.edTextRadius=60",
                                        "text1.edTextSize=10"});
        TDialScene scene = dialScene(d);
        scene.updateSize(Size, Size);
        KerningCanvas c;
        scene.draw(c);
        const QList<Placed> letters = placedTexts(c, {"i", "W", "A", "V"});
        QCOMPARE(letters.size(), 4);
        // The size is 50 canvas units; on a radius of 300 one unit is 180 / (300 pi) degrees.
        const double unit = 180 / (300 * Pi);
        auto gap = [&](int a, int b) {
            return angleAt(letters.at(b).centre) - angleAt(letters.at(a).centre);
        };
        QVERIFY(std::abs(gap(0, 1) - (12.5 + 37.5) / 2 * unit) < 1e-3); // i, then W
        QVERIFY(std::abs(gap(2, 3) - (25 - 10) * unit) < 1e-3);         // A V, kerned by 10
    }

    void straightTextTurnsAboutItsPlace()
    {
        const DialDesign d = withLines({"edTextCount=2", "text1.edText=VU", "text1.edTextRadius=40",
                                        "text1.edTextAngle=270", "text2.edText=one\\ntwo",
                                        "text2.edTextTurn=90", "text2.edTextRadius=0"});
        RecordingCanvas c;
        drawOn(c, d);
        const QList<Placed> vu = placedTexts(c, {"VU"});
        QCOMPARE(vu.size(), 1);
        QVERIFY(std::abs(vu.first().centre.X - 500) < 1e-3);
        QVERIFY(std::abs(vu.first().centre.Y - 300) < 1e-3);
        QVERIFY(std::abs(vu.first().degrees) < 1e-6);
        // Two lines about the centre, turned a quarter: the second stands to the left of the
        // first, as "below" does once turned clockwise.
        const QList<Placed> lines = placedTexts(c, {"one", "two"});
        QCOMPARE(lines.size(), 2);
        QVERIFY(std::abs(lines.at(0).degrees - 90) < 1e-3);
        QVERIFY(lines.at(1).centre.X < lines.at(0).centre.X);
        QVERIFY(std::abs(lines.at(0).centre.Y - 500) < 1e-3);
        QVERIFY(std::abs((lines.at(0).centre.X + lines.at(1).centre.X) / 2 - 500) < 1e-3);
    }

    // Drawn over the face and the bands, under the marks; a blank font box and no colour
    // are ring 1's labels' font and colour; the style does not reach the labels drawn later.
    void textsStandBetweenBandsAndMarks()
    {
        DialDesign d = findDialPreset(QStringLiteral("Speedometer 220 red band"))->design;
        d.texts.front().bold = true;
        RecordingCanvas c;
        drawOn(c, d);
        const qsizetype band = c.ops.indexOf(RecordingCanvas::Op::FillRingSector);
        const qsizetype text = c.ops.indexOf(RecordingCanvas::Op::FillText);
        const qsizetype mark = c.ops.indexOf(RecordingCanvas::Op::DrawLine);
        QVERIFY(band >= 0 && band < text && text < mark);
        const RecordingCanvas::Text &legend = c.texts.first();
        QCOMPARE(legend.text, QStringLiteral("km/h"));
        QCOMPARE(legend.font.family, QStringLiteral("Impact"));
        QVERIFY(legend.font.bold);
        QCOMPARE(legend.color, d.rings.front().labelColor);
        QVERIFY(!c.texts.last().font.bold);
    }

    void logoStandsWhereItSaysAndKeepsItsProportions()
    {
        const DialDesign d = withLines({"edLogoCount=1", "logo1.edLogoData=" + logoData(WideSvg),
                                        "logo1.edLogoRadius=50", "logo1.edLogoAngle=0",
                                        "logo1.edLogoWidth=40", "logo1.edLogoOpacity=50"});
        RecordingCanvas c;
        drawOn(c, d);
        QCOMPARE(c.logos.size(), 1);
        const RecordingCanvas::Logo &logo = c.logos.first();
        QCOMPARE(logo.rect.center().X, 750.0f);
        QCOMPARE(logo.rect.center().Y, 500.0f);
        QCOMPARE(logo.rect.width(), 200.0f);
        QCOMPARE(logo.rect.height(), 100.0f);
        QCOMPARE(logo.opacity, 0.5f);
        QVERIFY(!logo.blackInk);
        QVERIFY(dialInInk(dialScene(d), BlackInk).logos().front().blackInk);
    }

    // An image that cannot be read draws a grey box of its width where it stands, and says so;
    // the rest of the dial is drawn.
    void unreadableLogos_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("why");
        QTest::newRow("not base64") << "#!%"
                                    << "its data is not base64";
        QTest::newRow("not an image") << logoData("just text") << "not an SVG, PNG or JPEG image";
        QTest::newRow("a GIF") << logoData(QByteArray("GIF89a") + QByteArray(64, '\0'))
                               << "not an SVG, PNG or JPEG image";
        QTest::newRow("broken SVG") << logoData("<svg><rect") << "not an SVG, PNG or JPEG image";
        QTest::newRow("over 512 KiB")
            << logoData(QByteArray(MaxLogoBytes + 1, 'x')) << "the image is larger than 512 KiB";
        QTest::newRow("none chosen") << ""
                                     << "no image chosen";
    }

    void unreadableLogos()
    {
        QFETCH(QString, data);
        QFETCH(QString, why);
        DialDesign d = defaultDialPreset().design;
        d.logos.resize(1);
        d.logos.front().data = data;
        d.logos.front().width = 20;
        const TDialScene scene = dialScene(d);
        QCOMPARE(scene.logoWarning(),
                 QStringLiteral("logo 1: %1; a grey box stands in its place").arg(why));
        RecordingCanvas c;
        drawOn(c, d);
        QVERIFY(c.logos.isEmpty());
        QCOMPARE(c.lines.size(), 4 + 13 + 12 * 4); // the box, then the dial's marks
        QCOMPARE(c.lines.first().stroke.color, 0xFF808080u);
        QCOMPARE(c.lines.first().from.X, 450.0f); // 20 % of a radius of 500 wide
        QCOMPARE(c.lines.first().to.X, 550.0f);
    }

    void blackInkOfAnSvg()
    {
        const QString black = QString::fromUtf8(svgInBlack(WideSvg));
        for (const char *gone : {"#ff0000", "blue", "#00ff00", "yellow", "#123456", "white"})
            QVERIFY2(!black.contains(QLatin1String(gone)), gone);
        QVERIFY(black.contains(QLatin1String("url(#g)")));
        QVERIFY(black.contains(QLatin1String("stroke:none")));
        QVERIFY(black.contains(QLatin1String("fill=\"none\"")));
        // Every pixel it draws is black.
        const auto image = LogoImage::fromBytes(WideSvg);
        QVERIFY(image->valid() && image->isSvg());
        QImage drawn(200, 100, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        image->paint(painter, QRectF(0, 0, 200, 100), true);
        painter.end();
        bool anyInk = false;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb p = drawn.pixel(x, y);
                QVERIFY(qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0);
                anyInk = anyInk || qAlpha(p) > 0;
            }
        QVERIFY(anyInk);
    }

    // A raster logo in black ink is its luminance: white turns clear, black stays black.
    void blackInkOfAPicture()
    {
        QImage picture(2, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgb(255, 255, 255));
        picture.setPixel(1, 0, qRgb(0, 0, 0));
        const auto image = LogoImage::fromBytes(pngBytes(picture));
        QVERIFY(image->valid() && !image->isSvg());
        QCOMPARE(image->size(), QSizeF(2, 1));
        QImage drawn(2, 1, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        image->paint(painter, QRectF(0, 0, 2, 1), true);
        painter.end();
        QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
        QCOMPARE(drawn.pixel(1, 0), qRgba(0, 0, 0, 255));
    }

    // An SVG logo stays vector in SVG and PDF files; a picture is embedded as one image.
    void svgLogosStayVector()
    {
        QTemporaryDir dir;
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(qRgb(10, 120, 200));
        for (const auto &[name, bytes, vector] :
             {std::tuple{"svg", WideSvg, true}, std::tuple{"png", pngBytes(picture), false}}) {
            const DialDesign d = withLines(
                {"edLogoCount=1", "logo1.edLogoData=" + logoData(bytes), "logo1.edLogoWidth=50"});
            const TDialScene scene = dialScene(d);
            const QString svg = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".svg"));
            const QString pdf = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
            QString error;
            QVERIFY2(writeDialSvg(scene, svg, 100, &error), qPrintable(error));
            QVERIFY2(writeDialPdf(scene, pdf, 100, &error), qPrintable(error));
            const QByteArray svgText = readFileBytes(svg);
            QCOMPARE(svgText.contains("<image"), !vector);
            QCOMPARE(readFileBytes(pdf).contains("/Subtype /Image"), !vector);
            if (vector)
                QVERIFY(svgText.contains("<path"));
        }
    }

    // A logo draws only what its own bytes hold: whatever it names outside itself is not
    // drawn in the window, nor in any file, and the user is told; data it carries draws.
    void logosDrawOnlyWhatTheyHold_data()
    {
        QTest::addColumn<QString>("prologue"); // before the svg element
        QTest::addColumn<QString>("markup");   // over the logo's green square
        QTest::addColumn<QString>("named");    // the reference the warning names; "" for none
        const QString blue = QString::fromLatin1(
            imageBytes(filled(4, 4, qRgb(0, 0, 255)), "PNG").toBase64());
        const QString image = QStringLiteral("<image x=\"10\" y=\"10\" width=\"80\" "
                                             "height=\"80\" %1=\"%2\"/>");
        QTest::newRow("xlink:href to a PNG")
            << "" << image.arg("xlink:href", "@/red.png") << "@/red.png";
        QTest::newRow("href to an SVG") << "" << image.arg("href", "@/red.svg") << "@/red.svg";
        QTest::newRow("file: URL")
            << "" << image.arg("xlink:href", "file://@/red.png") << "file://@/red.png";
        QTest::newRow("use of another file") << ""
                                             << "<use xlink:href=\"@/red.svg#r\"/>"
                                             << "@/red.svg#r";
        QTest::newRow("CSS url of a file")
            << ""
            << "<rect width=\"50\" height=\"50\" style=\"fill:url('@/red.svg#g')\"/>"
            << "@/red.svg#g";
        QTest::newRow("style sheet of a file")
            << "<?xml-stylesheet type=\"text/css\" href=\"@/red.css\"?>\n"
            << "<rect class=\"r\" x=\"10\" y=\"10\" width=\"80\" height=\"80\" fill=\"#00ff00\"/>"
            << "@/red.css";
        QTest::newRow("data: image")
            << "" << image.arg("xlink:href", "data:image/png;base64," + blue) << "";
    }

    void logosDrawOnlyWhatTheyHold()
    {
        QFETCH(QString, prologue);
        QFETCH(QString, markup);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString at = dir.path();
        const QRgb red = qRgb(255, 0, 0);
        writeFileBytes(dir.filePath(QStringLiteral("red.png")),
                       imageBytes(filled(8, 8, red), "PNG"));
        writeFileBytes(dir.filePath(QStringLiteral("red.svg")),
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                       "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#ff0000\"/>"
                       "</linearGradient><rect id=\"r\" width=\"10\" height=\"10\" "
                       "fill=\"#ff0000\"/></svg>");
        writeFileBytes(dir.filePath(QStringLiteral("red.css")), ".r { fill: #ff0000 }");
        prologue.replace(u'@', at);
        markup.replace(u'@', at);
        named.replace(u'@', at);
        const QByteArray svg = (prologue
                                + QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                                 "viewBox=\"0 0 100 100\" width=\"100\" "
                                                 "height=\"100\"><rect width=\"100\" "
                                                 "height=\"100\" fill=\"#00ff00\"/>")
                                + markup + QStringLiteral("</svg>"))
                                   .toUtf8();
        const DialDesign d = withLines({"edLogoCount=1", "logo1.edLogoData=" + logoData(svg),
                                        "logo1.edLogoRadius=0", "logo1.edLogoWidth=100"});
        const TDialScene scene = dialScene(d);
        const bool carried = named.isEmpty();
        QCOMPARE(scene.logoWarning(),
                 carried ? QString()
                         : QStringLiteral("logo 1: references to files or addresses outside the "
                                          "image are left out: \"%1\"")
                               .arg(named.size() > 60 ? named.left(59) + u'\u2026' : named));

        // The logo is the middle half of the dial: 200 pixels of 400, a square.
        const QRect logo(110, 110, 180, 180);
        const QImage png = renderDialImage(scene, 400);
        QImage window(400, 400, QImage::Format_ARGB32_Premultiplied);
        window.fill(Qt::white);
        QPainter painter(&window);
        paintDial(scene, painter, QRectF(0, 0, 400, 400), QSizeF(400, 400));
        painter.end();
        for (const QImage &pixels : {png, window}) {
            QCOMPARE(pixelsNear(pixels, logo, red), 0);
            QVERIFY(pixelsNear(pixels, logo, qRgb(0, 255, 0)) > 0);
            QCOMPARE(pixelsNear(pixels, logo, qRgb(0, 0, 255)) > 0, carried);
        }
        const QString svgFile = dir.filePath(QStringLiteral("out.svg"));
        const QString pdfFile = dir.filePath(QStringLiteral("out.pdf"));
        QString error;
        QVERIFY2(writeDialSvg(scene, svgFile, 100, &error), qPrintable(error));
        QVERIFY2(writeDialPdf(scene, pdfFile, 100, &error), qPrintable(error));
        const QByteArray svgText = readFileBytes(svgFile);
        QCOMPARE(svgText.contains("<image"), carried);
        QVERIFY(!svgText.contains("#ff0000"));
        QCOMPARE(readFileBytes(pdfFile).contains("/Subtype /Image"), carried);
    }

    // A picture is read to at most the pixels the largest output needs, in its own
    // proportions; a usual one is drawn exactly as it always was.
    void picturesReadWithinTheLargestOutput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QSizeF>("size");
        QImage wide = filled(12000, 300, qRgb(200, 40, 40));
        QTest::newRow("huge PNG") << imageBytes(filled(300, 16000, qRgb(20, 90, 200)), "PNG")
                                  << QSize(153, MaxLogoSide) << QSizeF(300, 16000);
        QTest::newRow("huge JPEG")
            << imageBytes(wide, "JPEG") << QSize(MaxLogoSide, 204) << QSizeF(12000, 300);
        QImage usual(300, 150, QImage::Format_ARGB32);
        for (int y = 0; y < usual.height(); ++y)
            for (int x = 0; x < usual.width(); ++x)
                usual.setPixel(x, y, qRgba(x % 256, y, (x * y) % 256, 128 + x % 128));
        QTest::newRow("usual PNG")
            << imageBytes(usual, "PNG") << QSize(300, 150) << QSizeF(300, 150);
        QTest::newRow("usual JPEG")
            << imageBytes(usual, "JPEG") << QSize(300, 150) << QSizeF(300, 150);
    }

    void picturesReadWithinTheLargestOutput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, decoded);
        QFETCH(QSizeF, size);
        const auto image = LogoImage::fromBytes(bytes);
        QVERIFY2(image->valid(), qPrintable(image->problem()));
        QCOMPARE(image->decodedSize(), decoded);
        QCOMPARE(image->size(), size);
        QCOMPARE(image->pixels(), qint64(size.width() * size.height()));
        if (decoded != size.toSize())
            return;
        // Drawn byte for byte as the whole picture itself.
        const QImage whole = QImage::fromData(bytes).convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        QImage ours(97, 61, QImage::Format_ARGB32_Premultiplied);
        QImage direct = ours;
        for (QImage *target : {&ours, &direct}) {
            target->fill(Qt::white);
            QPainter painter(target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            if (target == &ours)
                image->paint(painter, QRectF(3.5, 2.25, 90, 45), false);
            else
                painter.drawImage(QRectF(3.5, 2.25, 90, 45), whole);
        }
        QCOMPARE(ours, direct);
    }

    // A design's pictures share a budget of pixels, counted from what their files declare;
    // one that would take the design beyond it is refused unread, saying why.
    void picturesWithinTheDesignsPixels_data()
    {
        QTest::addColumn<QList<int>>("logos"); // of the pictures below, by number
        QTest::addColumn<QString>("warning");
        QTest::newRow("one within") << QList<int>{0} << "";
        QTest::newRow("the same twice counts once") << QList<int>{0, 0} << "";
        QTest::newRow("one beyond alone")
            << QList<int>{1}
            << "logo 1: the image holds 36 megapixels, more than the 32 a design's pictures may "
               "hold; a grey box stands in its place";
        QTest::newRow("two beyond together")
            << QList<int>{0, 2, 3}
            << "logo 3: with the pictures before it, the design's pictures would hold 40 "
               "megapixels, more than the 32 they may hold together; a grey box stands in its "
               "place";
    }

    void picturesWithinTheDesignsPixels()
    {
        QFETCH(QList<int>, logos);
        QFETCH(QString, warning);
        // One bit a pixel: files of a few kilobytes declaring millions of pixels.
        const QByteArray pictures[] = {
            imageBytes(filled(5000, 4000, 1, QImage::Format_Mono), "PNG"),
            imageBytes(filled(6000, 6000, 1, QImage::Format_Mono), "PNG"),
            imageBytes(filled(2000, 1000, 0, QImage::Format_Mono), "PNG"),
            imageBytes(filled(4000, 4500, 0, QImage::Format_Mono), "PNG")};
        // As a file holds them: a file's image is drawn as it can be, a grey box at worst.
        DialDesign d = defaultDialPreset().design;
        for (const int picture : logos) {
            d.logos.emplace_back();
            d.logos.back().data = logoData(pictures[picture]);
        }
        QCOMPARE(dialScene(d).logoWarning(), warning);
        RecordingCanvas c;
        drawOn(c, d);
        QCOMPARE(c.logos.size(), logos.size() - (warning.isEmpty() ? 0 : 1));
        // --set refuses a picture beyond the design's pixels alone, saying why.
        if (logos == QList<int>{1}) {
            DesignState state = initialDesignState(defaultDialPreset().design);
            QString error;
            QVERIFY(applySetting(QStringLiteral("edLogoCount=1"), state, &error));
            QVERIFY(!applySetting("logo1.edLogoData=" + d.logos.front().data, state, &error));
            QVERIFY2(error.contains(QLatin1String("the image holds 36 megapixels")),
                     qPrintable(error.left(200)));
        }
    }

    // The image is kept in the file: the design draws the same once its file is gone, and
    // reads back exactly.
    void imagesTravelInTheProject()
    {
        QTemporaryDir dir;
        const QString logo = dir.filePath(QStringLiteral("mark.svg"));
        writeFileBytes(logo, WideSvg);
        DesignState state = initialDesignState(defaultDialPreset().design);
        QString error;
        for (const QString &line :
             {QStringLiteral("edLogoCount=1"), "logo1.edLogoFile=" + logo,
              QStringLiteral("edTextCount=1"), QStringLiteral("text1.edText=Z\u00fcrich \\n=1")})
            QVERIFY2(applySetting(line, state, &error), qPrintable(error));
        QVERIFY(QFile::remove(logo));
        const QStringList lines = projectLines(state.design);
        QVERIFY(lines.contains("logo1.edLogoData=" + logoData(WideSvg)));
        QVERIFY(lines.contains(QStringLiteral("text1.edText=Z\u00fcrich \\n=1")));
        // After the rings, each list's count first.
        QVERIFY(lines.indexOf(QStringLiteral("edTextCount=1"))
                < lines.indexOf(QStringLiteral("edLogoCount=1")));
        DialDesign back;
        applyProjectLines(decodeProjectText(encodeProjectText(lines)), back);
        back.rings.front().fontName = state.design.rings.front().fontName;
        QVERIFY(back == state.design);
        QVERIFY(dialScene(back).logos().front().image->valid());
    }

    // A file names the logo's file; what cannot be read is refused, naming it.
    void logoFilesThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // written there first, unless empty
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << "missing.svg" << QByteArray() << "No such file";
        QTest::newRow("a folder") << "." << QByteArray() << "it is a folder.";
        QTest::newRow("too large") << "big.png" << QByteArray(MaxLogoBytes + 1, 'x')
                                   << "the image is larger than 512 KiB.";
        QTest::newRow("not an image")
            << "notes.txt" << QByteArray("hello") << "not an SVG, PNG or JPEG image.";
    }

    void logoFilesThatCannotBeRead()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!bytes.isEmpty())
            writeFileBytes(path, bytes);
        DesignState state = initialDesignState(defaultDialPreset().design);
        QVERIFY(applySetting(QStringLiteral("edLogoCount=1"), state, nullptr));
        const DialDesign before = state.design;
        QString error;
        bool unreadable = false;
        QVERIFY(!applySetting("logo1.edLogoFile=" + path, state, &error, &unreadable));
        QVERIFY(unreadable);
        QVERIFY2(error.contains(path) && error.contains(why), qPrintable(error));
        QVERIFY(state.design == before);
    }

    // What files hold is read leniently; what a user types is checked.
    void valuesTypedForTextsAndLogos_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("error"); // "" when taken
        QTest::newRow("a text") << "text1.edText=mA"
                                << "";
        QTest::newRow("a path") << "text1.cbTextPath=arc"
                                << "";
        QTest::newRow("no such path") << "text1.cbTextPath=spiral"
                                      << "text1.cbTextPath: not one of straight|arc: spiral";
        QTest::newRow("text 0") << "text0.edText=x"
                                << "unknown key text0.edText";
        QTest::newRow("text 17") << "text17.edText=x"
                                 << "unknown key text17.edText";
        QTest::newRow("a ring's key on a text") << "text1.edGridCount=3"
                                                << "unknown key text1.edGridCount";
        QTest::newRow("too many texts") << "edTextCount=17"
                                        << "edTextCount: not a text count from 0 to 16: 17";
        QTest::newRow("not base64") << "logo1.edLogoData=%%%"
                                    << "logo1.edLogoData: not base64: %%%";
        QTest::newRow("no image") << "logo1.edLogoData=" + logoData("plain")
                                  << "logo1.edLogoData: not an SVG, PNG or JPEG image: "
                + logoData("plain");
        QTest::newRow("no file named") << "logo1.edLogoFile="
                                       << "logo1.edLogoFile: no file named";
        QTest::newRow("a colour") << "text1.edTextColor=#FF0000"
                                  << "";
        QTest::newRow("no colour") << "text1.edTextColor="
                                   << "";
    }

    void valuesTypedForTextsAndLogos()
    {
        QFETCH(QString, setting);
        QFETCH(QString, error);
        QString message;
        QCOMPARE(checkSetting(setting, &message), error.isEmpty());
        QCOMPARE(message, error);
    }

    // A text or logo the design lacks is refused with a hint; a text beyond its limit is
    // refused, naming it.
    void itemsTheDesignLacks()
    {
        DesignState state = initialDesignState(defaultDialPreset().design);
        QString error;
        QVERIFY(!applySetting(QStringLiteral("text2.edText=x"), state, &error));
        QCOMPARE(error,
                 QStringLiteral("text2.edText: the design has no text 2; add texts with "
                                "edTextCount=2"));
        QVERIFY(applySetting(QStringLiteral("edTextCount=1"), state, &error));
        QVERIFY(!applySetting("text1.edText=" + QString(100, u'x'), state, &error));
        // The value is echoed cut to 80 characters, as every refusal echoes it.
        QCOMPARE(error,
                 "text1.edText: at most 64 characters, not 100: " + QString(80, u'x')
                     + QChar(0x2026));
        QVERIFY(applySetting("text1.edText=" + QString(MaxTextLength, u'x'), state, &error));
        QCOMPARE(state.design.texts.front().text.size(), MaxTextLength);
    }
};

QTEST_MAIN(TestFaceItems)
#include "tst_faceItems.moc"
