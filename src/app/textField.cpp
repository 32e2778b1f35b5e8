/*
 * Keeps a committed copy of the line's text and emits changed() only when commit() finds the text
 * differs from that copy. Commits come from editingFinished, setValue() and commitTyping().
 * event() ignores, yet reports as handled, the events isUndoTheFieldCannotTake picks out.
 * setProblem() creates the trailing warning action on the first non-empty reason.
 */
#include "textField.h"

#include "fieldUndo.h"

#include <QAction>
#include <QStyle>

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
    // Commits even when setText was skipped, so typing left pending in the field is taken as well.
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

void TTextField::setProblem(const QString &why)
{
    if (!m_warning) {
        if (why.isEmpty())
            return;
        m_warning = addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                              QLineEdit::TrailingPosition);
    }
    m_warning->setToolTip(why);
    m_warning->setVisible(!why.isEmpty());
}

QString TTextField::problem() const
{
    return m_warning && m_warning->isVisible() ? m_warning->toolTip() : QString();
}
