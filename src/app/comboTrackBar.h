#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;

// A whole-number field with a track bar beside it, for one dial parameter. The value runs
// from 0 to maximum(); typed text and track positions become the nearest whole number
// (a half goes to the even neighbour) and values outside the range are brought to the nearer
// end. valueChanged() fires whenever the value really changes, whoever changed it, and
// continuously while the track bar is dragged.
class TComboTrackBar : public QWidget
{
    Q_OBJECT

public:
    explicit TComboTrackBar(int maximum, QWidget *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    int maximum() const { return m_maximum; }
    // A unit shown beside the number ("°", "%"); none when empty.
    void setUnit(const QString &unit);
    // Takes a number typed but not yet committed (with Enter or by leaving the field).
    void commitTyping() { commitText(); }

    QLineEdit *editor() const { return m_edit; }
    QSlider *trackBar() const { return m_slider; }

signals:
    void valueChanged(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitText();
    void showValue();

    QLineEdit *m_edit;
    QLabel *m_unit;
    QSlider *m_slider;
    int m_maximum;
    double m_value = 0;
};
