#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// PDF scans are drawn with poppler, whose libraries take about a tenth of the window's start-up
// to load, and most designs have no scan. So poppler lives in a module of its own, loaded with
// the first PDF page read: "quorvel-pdf" beside the program, or in its library folder once
// installed.

// The most pixels a scan may have, a picture's or a PDF page's drawn: an A0 sheet at 300 dpi is
// 140 million, an A4 page at 1200 dpi 139 million.
inline constexpr double MaxScanPixels = 150e6;

// The sentence a scan that cannot be read is told in.
inline QString unreadableScan(const QString &path, const QString &reason)
{
    return QStringLiteral("Can not read the underlay scan %1: %2; the design is drawn without it")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The module's entry point: draws page `page` (from 1) of the PDF file `path` at `dpi` into
// `image` and gives the document's page count; on failure leaves `image` null and says why in
// `problem`, told as unreadableScan() tells it.
using ReadPdfPage = void (*)(const QString &path, int page, double dpi, QImage &image,
                             int &pageCount, QString &problem);
inline constexpr char ReadPdfPageSymbol[] = "quorvelReadPdfPage";
