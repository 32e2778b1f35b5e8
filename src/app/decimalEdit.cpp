/*
 * Keeps the parameter's value as an optional double beside the text. Typing changes only the text
 * until commit() parses it and stores it, clamped, through setValue(). showValue() then rewrites
 * the text from the stored value, so text and value agree after each commit.
 */
#include "decimalEdit.h"

#include "dialDesign.h"
#include "fieldUndo.h"
#include "rounding.h"
#include "scaleFormat.h"
#include "typedNumber.h"

#include <cmath>

TDecimalEdit::TDecimalEdit(const DialParameter &parameter, QWidget *parent)
    : QLineEdit(parent)
    , m_parameter(parameter)
{
    // A required value starts at 0, pulled into the parameter's range; an optional one starts as
    // none.
    if (m_parameter.kind != ValueKindId::OptionalDecimal)
        m_value = clampParameterValue(m_parameter, 0);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::editingFinished, this, &TDecimalEdit::commit);
    showValue();
}

bool TDecimalEdit::event(QEvent *event)
{
    if (isUndoTheFieldCannotTake(*this, event)) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void TDecimalEdit::setValue(std::optional<double> value)
{
    if (!value && m_parameter.kind != ValueKindId::OptionalDecimal)
        return;
    if (value)
        value = clampParameterValue(m_parameter, *value);
    // Compared after clamping and before storing, so a value that clamps to the one already held
    // emits nothing.
    const bool change = value != m_value;
    m_value = value;
    showValue();
    if (change)
        emit changed();
}

void TDecimalEdit::commit()
{
    const QString typed = text().trimmed();
    if (typed.isEmpty() && m_parameter.kind == ValueKindId::OptionalDecimal)
        setValue(std::nullopt);
    else if (const std::optional<double> number = typedNumber(typed, true);
             number && std::isfinite(*number)) {
        setValue(number);
        // Rounding to the parameter's decimals is no news; a value put elsewhere is.
        const double places = std::pow(10.0, m_parameter.decimals);
        if (m_value && roundHalfEven(*number * places) / places != *m_value)
            emit clamped(typed, *number);
    } else
        showValue(); // not a number: show the value that stays
    forgetTyping(*this);
}

void TDecimalEdit::showValue()
{
    const QString shown = m_value ? decimalText(*m_value, m_parameter.decimals) : QString();
    if (text() != shown)
        setText(shown);
}
