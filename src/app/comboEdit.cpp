#include "comboEdit.h"

#include <QLineEdit>

TComboEdit::TComboEdit(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { commit(currentText()); });
    connect(this, &QComboBox::textActivated, this, &TComboEdit::commit);
}

void TComboEdit::setText(const QString &text)
{
    if (currentText() != text)
        setEditText(text);
    commit(text);
}

void TComboEdit::commit(const QString &text)
{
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
