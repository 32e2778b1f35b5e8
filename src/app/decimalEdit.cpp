#include "decimalEdit.h"

#include "dialDesign.h"
#include "fieldUndo.h"

#include <QLocale>

#include <cmath>

namespace {

// As files write numbers: C locale, no more decimals than needed, "0" for zero.
QString decimalText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// A number typed in the user's locale or with a plain decimal point. Group separators are
// refused, so "1,5" is one and a half where the comma is the decimal sign and nothing
// elsewhere, never fifteen.
std::optional<double> parsedNumber(const QString &text)
{
    const QString t = text.trimmed();
    for (QLocale locale : {QLocale(), QLocale::c()}) {
        locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
        bool ok = false;
        const double value = locale.toDouble(t, &ok);
        if (ok && std::isfinite(value))
            return value;
    }
    return std::nullopt;
}

} // namespace

TDecimalEdit::TDecimalEdit(const DialParameter &parameter, QWidget *parent)
    : QLineEdit(parent)
    , m_parameter(parameter)
{
    if (m_parameter.kind != DialParameterKind::OptionalDecimal)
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
    if (!value && m_parameter.kind != DialParameterKind::OptionalDecimal)
        return;
    if (value)
        value = clampParameterValue(m_parameter, *value);
    const bool change = value != m_value;
    m_value = value;
    showValue();
    if (change)
        emit changed();
}

void TDecimalEdit::commit()
{
    const QString typed = text().trimmed();
    if (typed.isEmpty() && m_parameter.kind == DialParameterKind::OptionalDecimal)
        setValue(std::nullopt);
    else if (const std::optional<double> number = parsedNumber(typed))
        setValue(number);
    else
        showValue(); // not a number: show the value that stays
    forgetTyping(*this);
}

void TDecimalEdit::showValue()
{
    const QString shown = m_value ? decimalText(*m_value, m_parameter.decimals) : QString();
    if (text() != shown)
        setText(shown);
}
