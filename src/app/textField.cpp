#include "textField.h"

#include "fieldUndo.h"

TTextField::TTextField(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, &TTextField::commit);
}

bool TTextField::event(QEvent *event)
{
    if (isUndoTheFieldCannotTake(*this, event)) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void TTextField::setValue(const QString &value)
{
    if (text() != value)
        setText(value); // cut to maxLength()
    commit();
}

void TTextField::commit()
{
    forgetTyping(*this);
    if (text() == m_committed)
        return;
    m_committed = text();
    emit changed();
}
