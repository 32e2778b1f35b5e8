/*
 * Gives buttons that lack a mnemonic one of their own in two passes. The first pass collects the
 * mnemonics the buttons already have. The second pass tries each letter or digit of a button's
 * text in order and marks the first whose key is still free with an inserted '&'. Null buttons are
 * skipped, and a button whose every character is taken keeps its text.
 */
#include "mnemonics.h"

#include <QAbstractButton>
#include <QKeySequence>

void giveMnemonics(const QList<QAbstractButton *> &buttons)
{
    QList<QKeySequence> used;
    for (const QAbstractButton *button : buttons)
        if (button) {
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            if (!key.isEmpty())
                used << key;
        }
    for (QAbstractButton *button : buttons) {
        if (!button || !QKeySequence::mnemonic(button->text()).isEmpty())
            continue;
        const QString text = button->text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character that already follows an '&' is skipped, so no "&&" is formed.
            if (!text.at(i).isLetterOrNumber() || (i > 0 && text.at(i - 1) == u'&'))
                continue;
            QString marked = text;
            marked.insert(i, u'&');
            const QKeySequence key = QKeySequence::mnemonic(marked);
            if (key.isEmpty() || used.contains(key))
                continue;
            used << key;
            button->setText(marked);
            break;
        }
    }
}
