#pragma once

#include <QLineEdit>

#include <optional>

struct DialParameter;

// A field for a decimal parameter, typed in the user's locale or with a plain decimal point. A
// committed text (Enter, leaving the field, commitTyping()) is rounded half to even at the
// parameter's decimals and kept within its range; text that is no number brings back the value
// shown. An optional parameter takes an empty field as none. changed() fires once per value that
// really changes.
class TDecimalEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TDecimalEdit(const DialParameter &parameter, QWidget *parent = nullptr);

    std::optional<double> value() const { return m_value; }
    // Shows a value; none only where the parameter is optional.
    void setValue(std::optional<double> value);
    // Takes a number typed but not yet committed.
    void commitTyping() { commit(); }

signals:
    void changed();
    // A typed number was not taken as it is: outside the range, or a 0 the parameter does not
    // take. `typed` is the text as typed, `typedValue` the number it reads as.
    void clamped(const QString &typed, double typedValue);

protected:
    bool event(QEvent *event) override;

private:
    void commit();
    void showValue();

    const DialParameter &m_parameter;
    std::optional<double> m_value;
};
