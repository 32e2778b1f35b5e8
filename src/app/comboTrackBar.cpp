/*
 * Runs TComboTrackBar: a number field, a unit label, an action button that starts hidden and a
 * slider, all kept showing m_value. Each change goes through setValue, whether it comes from the
 * slider, from typed text, or from keys and the wheel in the field. setValue rounds to the step,
 * clamps to the range and emits valueChanged only on a real change. showValue then writes the text
 * and moves the slider with its signals blocked, so the slider does not feed back into setValue.
 * The slider counts scale() positions per unit.
 */
#include "comboTrackBar.h"

#include "fieldUndo.h"
#include "rounding.h"
#include "typedNumber.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int FieldWidth = 56;
constexpr int PageStep = 10;
} // namespace

TComboTrackBar::TComboTrackBar(int maximum, QWidget *parent)
    : TComboTrackBar(0, maximum, 0, parent)
{}

TComboTrackBar::TComboTrackBar(int minimum, int maximum, int decimals, QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_unit(new QLabel(this))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_action(new QToolButton(this))
    , m_minimum(minimum)
    , m_maximum(std::max(maximum, minimum))
    , m_decimals(std::clamp(decimals, 0, 1))
    , m_value(m_minimum)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_edit);
    layout->addWidget(m_unit);
    layout->addWidget(m_action);
    layout->addWidget(m_slider, 1);
    m_action->setObjectName(QStringLiteral("btnRowAction"));
    m_action->setVisible(false);
    connect(m_action, &QToolButton::clicked, this, &TComboTrackBar::actionTriggered);

    m_edit->setFixedWidth(FieldWidth);
    // The label gets a fixed width of a percent sign plus two pixels, whatever unit it shows.
    m_unit->setFixedWidth(m_unit->fontMetrics().horizontalAdvance(QStringLiteral("%")) + 2);
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_edit->installEventFilter(this);

    // With tenths, a range of 0 to 100 gives slider positions 0 to 1000. A page step of 10
    // positions is then one unit, but ten units for whole numbers.
    m_slider->setRange(m_minimum * scale(), m_maximum * scale());
    m_slider->setPageStep(PageStep);
    m_slider->setTracking(true);
    m_slider->setFocusPolicy(Qt::StrongFocus);

    connect(m_edit, &QLineEdit::editingFinished, this, &TComboTrackBar::commitText);
    // Because tracking is on, each position while dragging goes to setValue. Position 253 with
    // tenths becomes 25.3.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int position) { setValue(double(position) / scale()); });

    showValue();
}

void TComboTrackBar::setUnit(const QString &unit)
{
    m_unit->setText(unit);
}

void TComboTrackBar::setAction(const QString &text, const QString &toolTip)
{
    m_action->setText(text);
    m_action->setToolTip(toolTip);
    m_action->setVisible(!text.isEmpty());
}

void TComboTrackBar::setValue(double value)
{
    // A NaN would pass std::clamp unchanged, so it is dropped here.
    if (std::isnan(value))
        return;
    // Rounds to the step before clamping. With tenths, 2.25 gives 22.5 positions, which rounds
    // half-even to 22, so the value is 2.2. With a maximum of 100, a value of 150 becomes 100.
    const double v = std::clamp(roundHalfEven(value * scale()) / scale(), double(m_minimum),
                                double(m_maximum));
    if (v == m_value) {
        showValue(); // undo a typed text that rounds back to the same value
        return;
    }
    m_value = v;
    showValue();
    emit valueChanged(m_value);
}

void TComboTrackBar::showValue()
{
    // With tenths, the text always has one decimal, for example "25.0".
    const QString text = m_decimals > 0 ? QString::number(m_value, 'f', 1)
                                        : roundedIntegerText(m_value);
    if (m_edit->text() != text)
        m_edit->setText(text);
    const int position = roundHalfEvenToInt(m_value * scale());
    if (m_slider->value() != position) {
        // Blocked so that the slider's valueChanged does not call setValue a second time.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(position);
    }
}

void TComboTrackBar::commitText()
{
    const QString text = m_edit->text().trimmed();
    // Text that typedNumber cannot read, or that needs a decimal point where none is allowed,
    // leaves the value as it was.
    if (const std::optional<double> typed = typedNumber(text, m_decimals > 0)) {
        setValue(*typed);
        // Rounding to the field's steps is no news; landing at an end of the range is.
        if (roundHalfEven(*typed * scale()) / scale() != m_value)
            emit clamped(text, *typed);
    } else
        showValue(); // not a number: show the value that stays
    // Committed typing is undone as a change of the design, not letter by letter in the field.
    m_edit->setText(m_edit->text());
}

bool TComboTrackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    // Events that isUndoTheFieldCannotTake picks out are stopped here and never reach the field.
    if (isUndoTheFieldCannotTake(*m_edit, event))
        return true;

    int step = 0;
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
            step = 1;
            break;
        case Qt::Key_Down:
            step = -1;
            break;
        case Qt::Key_PageUp:
            step = PageStep;
            break;
        case Qt::Key_PageDown:
            step = -PageStep;
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::Wheel && m_edit->hasFocus()) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        step = delta > 0 ? 1 : delta < 0 ? -1 : 0;
    }
    if (step == 0)
        return QWidget::eventFilter(watched, event);

    commitText(); // a typed number counts before the step
    // A step is one unit, or one tenth with tenths, so Page Up adds 1.0 with tenths and 10 with
    // whole numbers. setValue holds the result at the ends of the range.
    setValue(m_value + double(step) / scale());
    return true;
}
