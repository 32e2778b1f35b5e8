#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

// A text field claims Ctrl+Z and its kin whenever it has focus, even with nothing of its own
// to undo; then they belong to the window's Undo and Redo of the design. True for such a key,
// which the caller filters out so that the window's shortcut fires.
inline bool isUndoTheFieldCannotTake(const QLineEdit &field, const QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->matches(QKeySequence::Undo) && !field.isUndoAvailable())
        || (key->matches(QKeySequence::Redo) && !field.isRedoAvailable());
}

// Committed typing is undone as a change of the design, not letter by letter in the field.
inline void forgetTyping(QLineEdit &field)
{
    if (field.isUndoAvailable() || field.isRedoAvailable())
        field.setText(field.text());
}
