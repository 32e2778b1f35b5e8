/*
 * Sets a PNG export's size in one of two modes. By default it asks for a side in pixels, and an
 * optional diameter from which the dpi the file would record is shown. Once setPaperSize() is
 * called, the pixel and diameter rows are hidden and a dpi box takes their place, with the
 * resulting picture size beside it. Resolutions whose picture would pass MaxImagePixels on a side
 * are disabled, and OK is disabled while the current one is such a resolution. dpi() returns 0 in
 * pixel mode, which is how a caller tells the modes apart.
 */
#include "pngExportDialog.h"

#include "dialOutput.h"
#include "diameterDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include <cmath>

namespace {
constexpr int DefaultPixels = 2048;
constexpr double MmPerInch = 25.4;

// As dialImageSize() works it out.
QSize pixelsAt(const QSizeF &mm, int dpi)
{
    // For example, a 100 mm square at 300 dpi gives 300 / 25.4 = 11.811 pixels per millimetre, so
    // 1181 × 1181 pixels.
    const double perMm = dpi / MmPerInch;
    return {int(std::lround(mm.width() * perMm)), int(std::lround(mm.height() * perMm))};
}
} // namespace

TPngExportDialog::TPngExportDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PngExportDialog"));
    setWindowTitle(tr("Export: PNG"));

    m_pixels = new QSpinBox(this);
    m_pixels->setObjectName(QStringLiteral("pixels"));
    m_pixels->setRange(MinPixels, MaxPixels);
    m_pixels->setSuffix(tr(" px"));
    m_pixels->setValue(DefaultPixels);
    m_pixels->setToolTip(tr("Width and height of the image in pixels, from %1 to %2.")
                             .arg(MinPixels)
                             .arg(MaxPixels));

    m_blackInk = newBlackInkBox(this);

    m_recordSize = new QCheckBox(tr("Printed at a diameter of"), this);
    m_recordSize->setObjectName(QStringLiteral("recordSize"));
    m_recordSize->setToolTip(tr("The image records the resolution that prints the dial at this "
                                "diameter."));
    m_diameter = newDiameterField(this);
    m_resolution = new QLabel(this);
    m_resolution->setObjectName(QStringLiteral("resolution"));
    // The row is kept as a layout so setPaperSize() can hide the checkbox, field and label
    // together.
    auto *size = m_recordRow = new QHBoxLayout;
    size->addWidget(m_recordSize);
    size->addWidget(m_diameter);
    size->addWidget(m_resolution, 1);

    m_dpi = new QComboBox(this);
    m_dpi->setObjectName(QStringLiteral("dpi"));
    for (const int dpi : PictureDpis)
        m_dpi->addItem(tr("%1 dpi").arg(dpi), dpi);
    // Index 1 is PictureDpis' second entry; once a paper size is set, setDpi() moves the choice to
    // an enabled entry.
    m_dpi->setCurrentIndex(1);
    m_dpi->setToolTip(tr("Dots per inch on paper: the picture is the dial's true size at this "
                         "resolution, and records it."));
    m_pictureSize = new QLabel(this);
    m_pictureSize->setObjectName(QStringLiteral("pictureSize"));
    auto *resolution = m_resolutionRow = new QHBoxLayout;
    resolution->addWidget(m_dpi);
    resolution->addWidget(m_pictureSize, 1);

    auto *buttons = m_buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = m_form = new QFormLayout(this);
    form->addRow(tr("Size:"), m_pixels);
    form->addRow(tr("Resolution:"), resolution);
    form->addRow(m_blackInk);
    form->addRow(size);
    form->addRow(buttons);
    // The dpi row stays hidden in pixel mode; only setPaperSize() shows it.
    form->setRowVisible(resolution, false);
    connect(m_dpi, &QComboBox::currentIndexChanged, this, &TPngExportDialog::showPictureSize);

    connect(m_recordSize, &QCheckBox::toggled, this, &TPngExportDialog::showResolution);
    connect(m_pixels, &QSpinBox::valueChanged, this, &TPngExportDialog::showResolution);
    connect(m_diameter, &QDoubleSpinBox::valueChanged, this, &TPngExportDialog::showResolution);
    // Called once here so the diameter field's enabled state and the dpi label match the checkbox
    // before any toggle.
    showResolution();
    m_pixels->selectAll();
    m_pixels->setFocus();
}

int TPngExportDialog::pixels() const
{
    return m_pixels->value();
}

void TPngExportDialog::setPixels(int pixels)
{
    m_pixels->setValue(pixels);
    m_pixels->selectAll();
}

bool TPngExportDialog::blackInk() const
{
    return m_blackInk->isChecked();
}

void TPngExportDialog::setBlackInk(bool on)
{
    m_blackInk->setChecked(on);
}

double TPngExportDialog::diameterMm() const
{
    // While unchecked this is 0 whatever the field holds, so the field keeps its last diameter for
    // when the box is checked again.
    return m_recordSize->isChecked() ? m_diameter->value() : 0;
}

void TPngExportDialog::setDiameterMm(double mm)
{
    // A diameter of 0 or less only unchecks the box and leaves the field's earlier value in place.
    m_recordSize->setChecked(mm > 0);
    if (mm > 0)
        m_diameter->setValue(mm);
}

void TPngExportDialog::setPaperSize(const QSizeF &mm)
{
    m_paperMm = mm;
    // These rows are hidden, not removed, so pixels() and diameterMm() still read their widgets.
    m_form->setRowVisible(m_pixels, false);
    m_form->setRowVisible(m_recordRow, false);
    m_form->setRowVisible(m_resolutionRow, true);
    // Resolutions that would make a picture too large to write are not offered.
    auto *items = qobject_cast<QStandardItemModel *>(m_dpi->model());
    for (int i = 0; i < m_dpi->count(); ++i) {
        const QSize pixels = pixelsAt(mm, m_dpi->itemData(i).toInt());
        items->item(i)->setEnabled(pixels.width() <= MaxImagePixels
                                   && pixels.height() <= MaxImagePixels);
    }
    // The current choice may just have been disabled, so it is chosen again among the enabled
    // ones; this also refreshes the size label and OK.
    setDpi(dpi());
    m_dpi->setFocus();
}

int TPngExportDialog::dpi() const
{
    // An empty paper size means pixel mode, and the dpi box is ignored.
    return m_paperMm.isEmpty() ? 0 : m_dpi->currentData().toInt();
}

void TPngExportDialog::setDpi(int dpi)
{
    // The finest offered up to the one asked for, else the coarsest offered.
    int chosen = -1;
    auto *items = qobject_cast<QStandardItemModel *>(m_dpi->model());
    for (int i = 0; i < m_dpi->count(); ++i)
        if (items->item(i)->isEnabled() && (chosen < 0 || m_dpi->itemData(i).toInt() <= dpi))
            chosen = i;
    // When no entry is enabled, the current index stays as it was and showPictureSize() reports
    // the picture as too large.
    if (chosen >= 0)
        m_dpi->setCurrentIndex(chosen);
    showPictureSize();
}

void TPngExportDialog::showPictureSize()
{
    auto *items = qobject_cast<QStandardItemModel *>(m_dpi->model());
    // This is false when nothing is selected or the selected resolution was disabled.
    const bool offered = m_dpi->currentIndex() >= 0
        && items->item(m_dpi->currentIndex())->isEnabled();
    const QSize pixels = pixelsAt(m_paperMm, m_dpi->currentData().toInt());
    m_pictureSize->setText(offered
                               ? tr("(%1 \u00d7 %2 px)").arg(pixels.width()).arg(pixels.height())
                               : tr("(too large a picture at any of these resolutions)"));
    // In pixel mode OK is never held back by the dpi box.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_paperMm.isEmpty() || offered);
}

void TPngExportDialog::showResolution()
{
    m_diameter->setEnabled(m_recordSize->isChecked());
    // For example, 2048 pixels at a 100 mm diameter is 2048 / (100 / 25.4) = 2048 / 3.937, about
    // 520 dpi.
    m_resolution->setText(
        m_recordSize->isChecked()
            ? tr("(%1 dpi)").arg(std::lround(pixels() / (m_diameter->value() / MmPerInch)))
            : QString());
}
