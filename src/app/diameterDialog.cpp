/*
 * Builds a form dialog that asks for a diameter and, for exports only, the black-ink, label and
 * cut-line choices; callers read the getters after exec(). When the dialog is not for export, the
 * getters report black ink off, text labels and no cut line, whatever the hidden widgets hold.
 */
#include "diameterDialog.h"

#include "dialOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>

namespace {
// The diameter field shows tenths of a millimetre.
constexpr int DiameterDecimals = 1;
}

TDiameterDialog::TDiameterDialog(const QString &title, bool forExport, QWidget *parent)
    : QDialog(parent)
    , m_forExport(forExport)
{
    setObjectName(QStringLiteral("DiameterDialog"));
    setWindowTitle(title);

    m_diameter = newDiameterField(this);
    m_blackInk = newBlackInkBox(this);
    m_labels = new QComboBox(this);
    m_labels->setObjectName(QStringLiteral("labels"));
    // In the order of LabelMode.
    m_labels->addItems({tr("Text, in the labels' font"), tr("Outlines: no font needed"),
                        tr("Single strokes, for engravers and plotters")});
    m_labels->setToolTip(tr("Outlines look the same everywhere; single strokes use each ring's "
                            "single-stroke face and width. DXF drawings hold no text: text "
                            "there is outlines."));
    m_cutOutline = new QCheckBox(tr("Face outline as a cut line (red, 0.01 mm)"), this);
    m_cutOutline->setObjectName(QStringLiteral("cutOutline"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = m_form = new QFormLayout(this);
    form->addRow(tr("Diameter of the dial:"), m_diameter);
    if (forExport) {
        form->addRow(m_blackInk);
        form->addRow(tr("Labels:"), m_labels);
        form->addRow(m_cutOutline);
    } else {
        // Created but hidden: the setters still act on them, and the getters ignore them through
        // m_forExport.
        m_blackInk->hide();
        m_labels->hide();
        m_cutOutline->hide();
    }
    form->addRow(buttons);
    // The whole number is selected along with focus, so typing replaces it.
    m_diameter->selectAll();
    m_diameter->setFocus();
}

double TDiameterDialog::diameterMm() const
{
    return m_diameter->value();
}

void TDiameterDialog::setDiameterMm(double mm)
{
    m_diameter->setValue(mm);
    // Selected again, so typing replaces the value just set.
    m_diameter->selectAll();
}

bool TDiameterDialog::blackInk() const
{
    return m_forExport && m_blackInk->isChecked();
}

void TDiameterDialog::setBlackInk(bool on)
{
    m_blackInk->setChecked(on);
}

LabelMode TDiameterDialog::labelMode() const
{
    return m_forExport ? LabelMode(m_labels->currentIndex()) : LabelMode::Text;
}

void TDiameterDialog::setLabelMode(LabelMode mode)
{
    m_labels->setCurrentIndex(int(mode));
}

bool TDiameterDialog::cutOutline() const
{
    return m_forExport && m_cutOutline->isChecked();
}

void TDiameterDialog::setCutOutline(bool on)
{
    m_cutOutline->setChecked(on);
}

void TDiameterDialog::showDesignSize(const QString &text)
{
    // The diameter row is hidden and its field keeps its value; the size label takes the form's
    // first row. Focus moves to the black-ink box because the hidden field cannot hold it.
    m_form->setRowVisible(m_diameter, false);
    auto *size = new QLabel(text, this);
    size->setObjectName(QStringLiteral("designSize"));
    m_form->insertRow(0, tr("Size:"), size);
    m_blackInk->setFocus();
}

QDoubleSpinBox *newDiameterField(QWidget *parent)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QStringLiteral("diameter"));
    // The spin box does not take values outside MinDiameterMm..MaxDiameterMm; it starts at
    // DefaultDiameterMm.
    field->setRange(MinDiameterMm, MaxDiameterMm);
    field->setDecimals(DiameterDecimals);
    field->setSuffix(TDiameterDialog::tr(" mm"));
    field->setValue(DefaultDiameterMm);
    return field;
}

QCheckBox *newBlackInkBox(QWidget *parent)
{
    auto *box = new QCheckBox(
        TDiameterDialog::tr("Black marks and labels, for paper, plotters and cutters"), parent);
    box->setObjectName(QStringLiteral("blackInk"));
    return box;
}
