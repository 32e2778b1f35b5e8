#include "diameterDialog.h"

#include "dialOutput.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace {
constexpr int DiameterDecimals = 1;
}

TDiameterDialog::TDiameterDialog(const QString &title, bool offerBlackInk, QWidget *parent)
    : QDialog(parent)
    , m_offersBlackInk(offerBlackInk)
{
    setObjectName(QStringLiteral("DiameterDialog"));
    setWindowTitle(title);

    m_diameter = newDiameterField(this);
    m_blackInk = newBlackInkBox(this);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(this);
    form->addRow(tr("Diameter of the dial:"), m_diameter);
    if (offerBlackInk)
        form->addRow(m_blackInk);
    else
        m_blackInk->hide();
    form->addRow(buttons);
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
    m_diameter->selectAll();
}

bool TDiameterDialog::blackInk() const
{
    return m_offersBlackInk && m_blackInk->isChecked();
}

void TDiameterDialog::setBlackInk(bool on)
{
    m_blackInk->setChecked(on);
}

QDoubleSpinBox *newDiameterField(QWidget *parent)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QStringLiteral("diameter"));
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
