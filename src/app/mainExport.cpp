// The window's image export: "Export: PNG-512" to "Export: PNG-2048".

#include "main.h"

#include "dialImage.h"
#include "gridDrawHelper.h"
#include "rounding.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

namespace {
struct ExportSize
{
    const char *action;
    int pixels;
};
constexpr ExportSize ExportSizes[] = {{"actExportPNG512", 512},
                                      {"actExportPng1024", 1024},
                                      {"actExportPng1280", 1280},
                                      {"actExportPng1600", 1600},
                                      {"actExportPng2048", 2048}};
} // namespace

void TFormMain::createExportActions()
{
    for (const ExportSize &size : ExportSizes) {
        const QByteArray caption = "Export: PNG-" + QByteArray::number(size.pixels);
        const QByteArray hint = "Export as PNG " + QByteArray::number(size.pixels) + 'x'
            + QByteArray::number(size.pixels) + " pix";
        QAction *action = addAction(menuFile, size.action, caption.constData(), hint.constData());
        action->setProperty("tag", size.pixels);
        connect(action, &QAction::triggered, this, &TFormMain::actExportPNG512Execute);
    }

    SaveDialog1 = new QFileDialog(this, tr("Export image"));
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setDefaultSuffix(QStringLiteral("png"));
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
}

void TFormMain::actExportPNG512Execute()
{
    if (const QObject *action = sender())
        exportPNG(float(action->property("tag").toInt()));
}

void TFormMain::exportPNG(float size)
{
    const int pix = roundHalfEvenToInt(size);
    emit exportRequested(pix);

    SaveDialog1->selectFile(timeStamp() + QStringLiteral(" - ") + QString::number(double(size))
                            + QStringLiteral(" - grid.png"));
    if (SaveDialog1->exec() != QDialog::Accepted)
        return;
    QString error;
    if (!exportImage(SaveDialog1->selectedFiles().value(0), size, &error))
        showError(error);
}

bool TFormMain::exportImage(const QString &path, float size, QString *error)
{
    // The model keeps the export size until the next paint sets the area's size again, so
    // the screen never shows the dial at the export size.
    const QImage image = renderDialImage(*grid, size);
    return writeImageFile(image, path, error);
}
