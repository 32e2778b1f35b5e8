#include "dialImage.h"

#include "gridDrawHelper.h"
#include "painterCanvas.h"
#include "pngWriter.h"
#include "rounding.h"
#include "saveFile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

QImage renderDialImage(TGridHelper &grid, float size)
{
    grid.setSizeW(size);
    grid.setSizeH(size);
    const int pixels = std::max(roundHalfEvenToInt(size), 0);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    TPainterCanvas canvas(painter);
    grid.draw(canvas);
    return image;
}

namespace {
QByteArray imageFormatOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower().toLatin1();
}
} // namespace

QString imageWriteError(const QString &path, const QString &reason)
{
    return QStringLiteral("Can not write the image \"%1\": %2").arg(path, reason);
}

QString rasterFormatProblem(const QString &path)
{
    const QByteArray format = imageFormatOf(path);
    if (format.isEmpty())
        return QStringLiteral("the file name has no extension to choose a format by.");
    if (format != "png" && !QImageWriter::supportedImageFormats().contains(format))
        return QStringLiteral("no image format is known for the extension \".%1\".")
            .arg(QString::fromLatin1(format));
    return {};
}

bool writeImageFile(const QImage &image, const QString &path, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = imageWriteError(path, reason);
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("there is no image to write."));
    if (const QString problem = rasterFormatProblem(path); !problem.isEmpty())
        return fail(problem);

    const QByteArray format = imageFormatOf(path);
    const bool png = format == "png";

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QString reason;
    if (png) {
        if (!writePng(image, file, &reason)) {
            file.cancelWriting();
            return fail(reason);
        }
    } else {
        QImageWriter writer(&file, format);
        if (!writer.write(image)) {
            file.cancelWriting();
            return fail(writer.errorString());
        }
    }
    if (!commitSaveFile(file, &reason))
        return fail(reason);
    return true;
}
