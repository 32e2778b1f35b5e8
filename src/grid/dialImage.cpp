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

bool writeImageFile(const QImage &image, const QString &path, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Can not write the image \"%1\": %2").arg(path, reason);
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("there is no image to write."));

    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    const bool png = format == "png";
    if (!png && !QImageWriter::supportedImageFormats().contains(format)) {
        return fail(format.isEmpty()
                        ? QStringLiteral("the file name has no extension to choose a format by.")
                        : QStringLiteral("no image format is known for the extension \".%1\".")
                              .arg(QString::fromLatin1(format)));
    }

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
