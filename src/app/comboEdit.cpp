#include "comboEdit.h"

#include "fieldUndo.h"

#include <QLineEdit>

TComboEdit::TComboEdit(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { commit(currentText()); });
    connect(this, &QComboBox::textActivated, this, &TComboEdit::commit);
}

bool TComboEdit::event(QEvent *event)
{
    // The box has the focus and hands shortcut keys straight to its field, past any filter.
    // The field exists once the box is editable, not while it is being built.
    if (lineEdit() && isUndoTheFieldCannotTake(*lineEdit(), event)) {
        event->ignore();
        return true;
    }
    return QComboBox::event(event);
}

void TComboEdit::setText(const QString &text)
{
    if (currentText() != text)
        setEditText(text);
    commit(text);
}

void TComboEdit::commit(const QString &text)
{
    // Committed typing is undone as a change of the design, not letter by letter in the field.
    if (lineEdit()->text() == text)
        lineEdit()->setText(text);
    if (text == m_committed)
        return;
    m_committed = text;
    emit changed();
}

void TComboEdit::replaceItems(const QStringList &items)
{
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    setUpdatesEnabled(false);
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(text);
    setUpdatesEnabled(true);
}
