#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

// A number field with a track bar beside it, for one dial parameter. The value runs from
// minimum() to maximum() in whole numbers, or in tenths where decimals() is 1; typed text and
// track positions become the nearest step (a half goes to the even neighbour) and values
// outside the range are brought to the nearer end. valueChanged() fires whenever the value
// really changes, whoever changed it, and continuously while the track bar is dragged.
class TComboTrackBar : public QWidget
{
    Q_OBJECT

public:
    explicit TComboTrackBar(int maximum, QWidget *parent = nullptr);
    TComboTrackBar(int minimum, int maximum, int decimals, QWidget *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int decimals() const { return m_decimals; }
    // A unit shown beside the number ("°", "%"); none when empty.
    void setUnit(const QString &unit);
    // Takes a number typed but not yet committed (with Enter or by leaving the field).
    void commitTyping() { commitText(); }

    QLineEdit *editor() const { return m_edit; }
    QSlider *trackBar() const { return m_slider; }

    // A one-click mend offered beside the number ("Use 13"), with why in its tooltip; an empty
    // text takes it away. A click emits actionTriggered().
    void setAction(const QString &text, const QString &toolTip);
    QToolButton *actionButton() const { return m_action; }

signals:
    void valueChanged(double value);
    // A typed number was not taken as it is: it lay outside the range and the nearer end was
    // taken instead. `typed` is the text as typed, `typedValue` the number it reads as.
    void clamped(const QString &typed, double typedValue);
    void actionTriggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitText();
    void showValue();
    // Track bar positions per unit: 1, or 10 for tenths.
    int scale() const { return m_decimals > 0 ? 10 : 1; }

    QLineEdit *m_edit;
    QLabel *m_unit;
    QSlider *m_slider;
    QToolButton *m_action;
    int m_minimum;
    int m_maximum;
    int m_decimals;
    double m_value;
};
