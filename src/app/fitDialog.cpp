/*
 * Shows the fit's numbers as selectable labels in a form, above a dimmed note on how they are
 * measured. Each label has an object name that shown() finds it by. Apply accepts the dialog and
 * Cancel rejects it.
 */
#include "fitDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString millimetres(double mm)
{
    // Two decimals: 32.5 gives "32.50 mm".
    return TFitDialog::tr("%1 mm").arg(mm, 0, 'f', 2);
}

QString degrees(double angle)
{
    // No decimals, rounded: 224.6 gives "225°".
    return QStringLiteral("%1\u00b0").arg(angle, 0, 'f', 0);
}

} // namespace

TFitDialog::TFitDialog(const ScaleFit &fit, bool onPlate, double arcPercent, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FitArcDialog"));
    setWindowTitle(tr("Fit arc"));
    auto *form = new QFormLayout;
    // Each row is a label named `name`, selectable by mouse so its number can be copied.
    const auto row = [&](const QString &caption, const char *name, const QString &value) {
        auto *label = new QLabel(value, this);
        label->setObjectName(QLatin1String(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, label);
    };
    row(tr("Pivot x"), "fitPivotX", millimetres(fit.pivotMm.x()));
    row(tr("Pivot y"), "fitPivotY", millimetres(fit.pivotMm.y()));
    row(tr("Dial diameter"), "fitDiameter", millimetres(fit.diameterMm));
    row(tr("Angle start"), "fitAngleStart", degrees(fit.angleStart));
    row(tr("Angle length"), "fitAngleLength", degrees(fit.angleLength));
    row(tr("Direction"), "fitDirection", fit.anticlockwise ? tr("Anticlockwise") : tr("Clockwise"));

    const QString where = onPlate
        ? tr("The pivot is measured from the plate's bottom-left corner, y up.")
        : tr("There is no plate: the pivot is measured from the dial's centre, and the scan "
             "moves so that it lies there.");
    auto *note = new QLabel(
        where + u' '
            + tr("The diameter is the 100 % circle that lays ring 1's arc, at %1 % of the "
                 "radius, on the old one. Angles are rounded to whole degrees.")
                  .arg(arcPercent, 0, 'g', 4),
        this);
    note->setWordWrap(true);
    // Disabled so that the note draws in the palette's disabled text colour.
    note->setEnabled(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Apply)->setObjectName(QStringLiteral("btnFitApply"));
    buttons->button(QDialogButtonBox::Apply)->setDefault(true);
    // A button with the Apply role does not emit accepted(), so its click is wired to accept()
    // directly.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

QString TFitDialog::shown(const char *name) const
{
    const auto *label = findChild<QLabel *>(QLatin1String(name));
    // A name that no row has gives an empty string.
    return label ? label->text() : QString();
}
