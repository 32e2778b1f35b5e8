#include "pngExportDialog.h"

#include "diameterDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>

namespace {
constexpr int DefaultPixels = 2048;
constexpr double MmPerInch = 25.4;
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
    auto *size = new QHBoxLayout;
    size->addWidget(m_recordSize);
    size->addWidget(m_diameter);
    size->addWidget(m_resolution, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(this);
    form->addRow(tr("Size:"), m_pixels);
    form->addRow(m_blackInk);
    form->addRow(size);
    form->addRow(buttons);

    connect(m_recordSize, &QCheckBox::toggled, this, &TPngExportDialog::showResolution);
    connect(m_pixels, &QSpinBox::valueChanged, this, &TPngExportDialog::showResolution);
    connect(m_diameter, &QDoubleSpinBox::valueChanged, this, &TPngExportDialog::showResolution);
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
    return m_recordSize->isChecked() ? m_diameter->value() : 0;
}

void TPngExportDialog::setDiameterMm(double mm)
{
    m_recordSize->setChecked(mm > 0);
    if (mm > 0)
        m_diameter->setValue(mm);
}

void TPngExportDialog::showResolution()
{
    m_diameter->setEnabled(m_recordSize->isChecked());
    m_resolution->setText(
        m_recordSize->isChecked()
            ? tr("(%1 dpi)").arg(std::lround(pixels() / (m_diameter->value() / MmPerInch)))
            : QString());
}
