/*
 * Turns a typed number that a field did not take as it is into one sentence, for the status bar
 * and for a tooltip. reportClampedTyping connects to the clamped signal of each TComboTrackBar and
 * TDecimalEdit below a panel. Each signal goes to showNotice, which finds the field's
 * DialParameter by the field's object name, builds the text with clampNotice and hands it to show.
 * When the field is visible, the same text, followed by the field's own tooltip, also pops up just
 * under it.
 */
#include "clampNotice.h"

#include "comboTrackBar.h"
#include "decimalEdit.h"
#include "dialDesign.h"
#include "scaleFormat.h"

#include <QLineEdit>
#include <QToolTip>

namespace {

// A value with the parameter's unit, as its tooltip writes the range: "100 %", "360°".
QString withUnit(const DialParameter &parameter, double value)
{
    const QString unit = QString::fromUtf8(parameter.unit);
    // Only a percent sign gets a space before it, so 100 reads "100 %" while 360 is joined
    // straight to "°".
    const QString space = unit == QLatin1String("%") ? QStringLiteral(" ") : QString();
    return decimalText(value, parameter.decimals) + space + unit;
}

void showNotice(QWidget *field, const QString &typed, double typedValue, double value,
                const std::function<void(const QString &)> &show)
{
    // A field whose object name matches no parameter gets no notice at all, neither through show
    // nor as a tooltip.
    const DialParameter *parameter = findDialParameter(field->objectName());
    if (!parameter)
        return;
    const QString notice = clampNotice(*parameter, typed, typedValue, value);
    show(notice);
    // Where the user looks: at the field, with the range its tooltip gives.
    QWidget *at = field;
    // For a track bar, the tooltip sits under its number field rather than under the whole row
    // with the slider.
    if (auto *bar = qobject_cast<TComboTrackBar *>(field))
        at = bar->editor();
    // A hidden field gets no tooltip, but show has already been called for it.
    if (at->isVisible())
        QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())),
                           notice + QStringLiteral(".\n") + field->toolTip(), at);
}

} // namespace

QString clampNotice(const DialParameter &parameter, const QString &typed, double typedValue,
                    double value)
{
    const QString caption = QString::fromUtf8(parameter.fullCaption ? parameter.fullCaption
                                                                    : parameter.caption);
    QString why;
    // The reason is chosen from typedValue, the number as typed, not from the value taken. Any
    // other case, including one inside the range, gets "is not allowed".
    if (typedValue > parameter.maximum)
        why = QStringLiteral("is above the largest value, %1")
                  .arg(withUnit(parameter, parameter.maximum));
    else if (typedValue < parameter.minimum)
        why = QStringLiteral("is below the smallest value, %1")
                  .arg(withUnit(parameter, parameter.minimum));
    else
        why = QStringLiteral("is not allowed"); // a 0 where it means nothing
    // The typed text is trimmed, and the value taken is written with the parameter's decimals and
    // unit.
    return QStringLiteral("%1: %2 %3; set to %4")
        .arg(caption, typed.trimmed(), why, withUnit(parameter, value));
}

void reportClampedTyping(QWidget *panel, const std::function<void(const QString &)> &show)
{
    for (TComboTrackBar *bar : panel->findChildren<TComboTrackBar *>())
        QObject::connect(bar, &TComboTrackBar::clamped, panel,
                         [bar, show](const QString &typed, double typedValue) {
                             // bar->value() is read after the bar has clamped, so the notice names
                             // the value the bar ended up with.
                             showNotice(bar, typed, typedValue, bar->value(), show);
                         });
    for (TDecimalEdit *edit : panel->findChildren<TDecimalEdit *>())
        QObject::connect(edit, &TDecimalEdit::clamped, panel,
                         [edit, show](const QString &typed, double typedValue) {
                             // A decimal field left without a value is reported as set to 0.
                             showNotice(edit, typed, typedValue, edit->value().value_or(0), show);
                         });
}
