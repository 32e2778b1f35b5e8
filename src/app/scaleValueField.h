#pragma once

#include "scaleLaw.h"

#include <QWidget>

#include <optional>

class QSlider;
class TDecimalEdit;
struct DialParameter;

// A value on a ring's scale: typed into a field, or picked with a slider that runs evenly along
// the sweep, so every law (an ohm scale's ∞ … 0 too) is covered end to end and a value shown is
// one the scale has. changed() fires once per value that really changes, typed or slid.
class TScaleValueField : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SliderSteps = 1000;

    explicit TScaleValueField(const DialParameter &parameter, QWidget *parent = nullptr);

    std::optional<double> value() const;
    void setValue(double value);
    void commitTyping();
    // The scale the slider runs along.
    void setAxis(const ScaleAxis &axis);

    QSlider *slider() const { return m_slider; }
    TDecimalEdit *edit() const { return m_edit; }

signals:
    void changed();

private:
    void slide(int position);
    void showPosition();

    const DialParameter &m_parameter;
    TDecimalEdit *m_edit = nullptr;
    QSlider *m_slider = nullptr;
    std::optional<ScaleAxis> m_axis;
};
