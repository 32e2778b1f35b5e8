// The least a Qt program does to put a dial into a PNG: draw it with the same renderer onto a
// QImage and call QImage::save with its defaults. quorvel-process-bench runs it beside
// quorvel-render to compare whole processes.

#include "dialPresets.h"
#include "gridDrawHelper.h"
#include "painterCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3)
        return 2;
    const int size = args.at(1).toInt();
    TGridHelper grid{float(size), float(size)};
    applyDesign(defaultDialPreset().design.rings.front(), grid);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        TPainterCanvas canvas(painter);
        grid.draw(canvas);
    }
    return image.save(args.at(2)) ? 0 : 1;
}
