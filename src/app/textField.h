#pragma once

#include <QLineEdit>

class QAction;

// A line of text for one parameter whose change signal fires once per committed text: on
// Enter, on leaving the field, or when code sets a new value. Keystrokes in between do not
// count, so a half-typed prefix is never drawn.
class TTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit TTextField(QWidget *parent = nullptr);

    QString value() const { return m_committed; }
    // Shows `text`, cut to maxLength(), as the committed text.
    void setValue(const QString &text);
    // Takes a text typed but not yet committed.
    void commitTyping() { commit(); }
    // Marks the text as one the design cannot use, with a warning sign that says why; an
    // empty `why` takes the mark away.
    void setProblem(const QString &why);
    QString problem() const;

signals:
    void changed();

protected:
    bool event(QEvent *event) override;

private:
    void commit();

    QString m_committed;
    QAction *m_warning = nullptr; // made for the first problem
};
