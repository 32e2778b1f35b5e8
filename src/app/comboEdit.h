#pragma once

#include <QComboBox>

// An editable combo box whose change signal fires once per committed text: when the user
// picks an item or finishes typing (Enter, leaving the field), or when code sets a new text.
// Keystrokes in between do not count, so a half-typed name is never applied.
class TComboEdit : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboEdit(QWidget *parent = nullptr);

    QString text() const { return m_committed; }
    void setText(const QString &text);
    // Takes a name typed but not yet committed (with Enter or by leaving the field).
    void commitTyping() { commit(currentText()); }
    // New items for the drop-down list; the text stays as it is and nothing is committed.
    void replaceItems(const QStringList &items);

signals:
    void changed();

protected:
    bool event(QEvent *event) override;

private:
    void commit(const QString &text);

    QString m_committed;
};
