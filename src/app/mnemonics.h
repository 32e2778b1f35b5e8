#pragma once

#include <QList>

class QAbstractButton;

// Gives each button that has no mnemonic the first letter of its text that no other button of
// the list uses yet, so that Alt and that letter (in a message box the letter alone) presses
// it. Only the "&" is added: the text shown stays as the platform gave it, and a mnemonic the
// platform gave stays.
void giveMnemonics(const QList<QAbstractButton *> &buttons);
