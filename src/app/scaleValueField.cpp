/*
 * Pairs a decimal field with a slider that runs along a scale axis; the field holds the value. A
 * slider position from 0 to SliderSteps becomes a fraction from 0 to 1, and the axis gives the
 * value there. The field's changes go back through the axis's fractionOf() to place the slider.
 * Until setAxis() is called the slider changes nothing. Only the field's `changed` is forwarded as
 * this widget's `changed`.
 */
#include "scaleValueField.h"

#include "decimalEdit.h"
#include "dialDesign.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {
constexpr int FieldStretch = 2;
constexpr int SliderStretch = 3;
} // namespace

TScaleValueField::TScaleValueField(const DialParameter &parameter, QWidget *parent)
    : QWidget(parent)
    , m_parameter(parameter)
{
    m_edit = new TDecimalEdit(parameter, this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("scaleSlider"));
    m_slider->setRange(0, SliderSteps);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, FieldStretch);
    layout->addWidget(m_slider, SliderStretch);
    // Keyboard focus given to the widget goes to the field.
    setFocusProxy(m_edit);
    connect(m_edit, &TDecimalEdit::changed, this, [this] {
        showPosition();
        emit changed();
    });
    connect(m_slider, &QSlider::valueChanged, this, &TScaleValueField::slide);
}

std::optional<double> TScaleValueField::value() const
{
    return m_edit->value();
}

void TScaleValueField::setValue(double value)
{
    m_edit->setValue(value);
    showPosition();
}

void TScaleValueField::commitTyping()
{
    m_edit->commitTyping();
}

void TScaleValueField::setAxis(const ScaleAxis &axis)
{
    m_axis = axis;
    showPosition();
}

void TScaleValueField::slide(int position)
{
    if (!m_axis)
        return;
    // Position 0 is t = 0 and position SliderSteps is t = 1.
    const double t = double(position) / SliderSteps;
    double v = m_axis->valueAt(t);
    // An end at infinity: the step next to it stands for it.
    if (std::isinf(v))
        v = m_axis->valueAt(t == 0 ? 0.5 / SliderSteps : 1 - 0.5 / SliderSteps);
    if (!std::isfinite(v))
        return;
    // The axis value is clamped into the parameter's range before it reaches the field.
    m_edit->setValue(clampParameterValue(m_parameter, v));
}

void TScaleValueField::showPosition()
{
    const std::optional<double> v = m_edit->value();
    if (!m_axis || !v)
        return;
    const double t = m_axis->fractionOf(*v);
    if (!std::isfinite(t))
        return;
    // Signals are blocked so that placing the slider does not call slide(), which would overwrite
    // the field with the slider's rounded value.
    const QSignalBlocker quiet(m_slider);
    // A value off either end of the axis puts the slider at that end.
    m_slider->setValue(int(std::lround(std::clamp(t, 0.0, 1.0) * SliderSteps)));
}
