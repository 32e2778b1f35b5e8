#pragma once

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

// How far apart two pictures of a dial are, by coverage alone (alpha), colour ignored: the
// mean difference over both scaled down to 128 x 128, from 0 (same) to 1. Scaling down hides
// what antialiasing and glyph hinting change at the edges and keeps every misplaced or
// missing mark and label.
inline double coverageDifference(const QImage &a, const QImage &b)
{
    constexpr int Side = 128;
    const auto small = [](const QImage &image) {
        return image.convertToFormat(QImage::Format_ARGB32)
            .scaled(Side, Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage x = small(a);
    const QImage y = small(b);
    double sum = 0;
    for (int row = 0; row < Side; ++row)
        for (int col = 0; col < Side; ++col)
            sum += std::abs(qAlpha(x.pixel(col, row)) - qAlpha(y.pixel(col, row)));
    return sum / (255.0 * Side * Side);
}

// The bounds of everything drawn at least half opaque.
inline QRect coveredBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The square of `side` pixels in the middle of an image.
inline QImage middleSquare(const QImage &image, int side)
{
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

inline QString pdfRasteriser()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftocairo"));
}

// The first page of a PDF at `dpi`, transparent wherever nothing is drawn, rendered by
// poppler's pdftocairo; a null image when that fails. Callers QSKIP when pdfRasteriser()
// finds no pdftocairo.
inline QImage rasterisePdf(const QString &pdf, double dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(pdfRasteriser(),
            {QStringLiteral("-png"), QStringLiteral("-transp"), QStringLiteral("-singlefile"),
             QStringLiteral("-r"), QString::number(dpi, 'f', 4), pdf, base});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QImage(base + QStringLiteral(".png"));
}

// The page size a PDF declares in points, from its first /MediaBox.
inline QSizeF pdfPageSize(const QByteArray &pdf)
{
    const qsizetype at = pdf.indexOf("/MediaBox");
    const qsizetype open = pdf.indexOf('[', at);
    const qsizetype close = pdf.indexOf(']', open);
    if (at < 0 || open < 0 || close < 0)
        return {};
    const QList<QByteArray> box = pdf.mid(open + 1, close - open - 1).simplified().split(' ');
    if (box.size() != 4)
        return {};
    return {box[2].toDouble() - box[0].toDouble(), box[3].toDouble() - box[1].toDouble()};
}

// Fails the calling test unless the first page of `pdf` shows the cross dial (crossDial.h)
// `mm` across in the middle of the page. At 1000 pixels to the diameter a pixel is a
// thousandth of it.
inline void verifyCrossAtTrueSize(const QString &pdf, double mm)
{
    const QImage measured = rasterisePdf(pdf, 1000 / (mm / 25.4));
    const QRect bounds = coveredBounds(measured);
    QVERIFY2(std::abs(bounds.width() - 1000) <= 1 && std::abs(bounds.height() - 1000) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(bounds.width()).arg(bounds.height())));
    QVERIFY(std::abs(bounds.center().x() - measured.width() / 2) <= 1);
    QVERIFY(std::abs(bounds.center().y() - measured.height() / 2) <= 1);
}

// Fails the calling test unless every opaque pixel is black, and there are plenty of them.
inline void verifyBlackInk(const QImage &image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                QCOMPARE(qGray(image.pixel(x, y)), 0);
                ++inked;
            }
    QVERIFY(inked > 1000);
}
