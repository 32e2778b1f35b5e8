#pragma once

#include "dialFrame.h"

#include <QImage>
#include <QString>

#include <optional>

struct DialDesign;
struct DialViewFrame;

// A scan of an old plate: a PNG or JPEG picture, or a page of a PDF drawn at PdfPageDpi.
struct ScanFile
{
    QImage image;              // null when it could not be read
    QString problem;           // why not, naming the file
    int pageCount = 0;         // of a PDF; 0 for a picture
    std::optional<double> dpi; // the resolution the file gives, where it gives one
};

// A PDF page's scan pixels: the page drawn at this resolution, which is what it records.
inline constexpr double PdfPageDpi = 300;

ScanFile readScanFile(const QString &path, int page);

// The scan's white paper made transparent, its ink kept: light greys fade out, so that the
// paper's grain shows no more than the paper.
QImage whiteCleared(const QImage &scan);

// The scan the window shows under the design: read when the design names another file or
// page, never for a paint, and the picture the window draws of it.
class TScanUnderlay
{
public:
    // Brings the scan up to date with the design, whose relative path is taken from the
    // project file's folder. The sentence to tell the user when the file the design names
    // newly cannot be read; "" otherwise, and once told, "" until the design names another.
    QString sync(const DialDesign &design, const QString &projectPath);
    // Reads a file now, even the one shown. One that can be read is shown from now on, and
    // sync() keeps it for a design naming it; one that cannot leaves the scan shown as it was.
    ScanFile load(const QString &path, int page);

    // Whether there is a scan to show.
    bool shown() const { return !m_file.image.isNull(); }
    // The scan as read, in its own pixels.
    const QImage &scan() const { return m_file.image; }
    const ScanFile &file() const { return m_file; }

    // What the window draws under the dial: the scan placed by the design in an area laid out
    // as `frame` says, at `pixelRatio` device pixels each.
    FrameUnderlay frameUnderlay(const DialDesign &design, const DialViewFrame &frame,
                                qreal pixelRatio);

private:
    void take(const QString &path, int page);

    QString m_path;
    int m_page = 0;
    ScanFile m_file;
    // Kept for the window: the scan without its white, and either brought to the size shown.
    QImage m_cleared;
    QImage m_scaled;
    bool m_scaledCleared = false;
};
