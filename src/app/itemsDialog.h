#pragma once

#include "dialDesign.h"

#include <QDialog>

#include <vector>

class QFormLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class TComboEdit;
class TDialDocument;

// Edits one list of the design's items, the texts or the logos: a table of them with Add,
// Remove, Move up and Move down, and the fields of the one selected below it. Every change is
// an edit of the document, one step of its undo history, and the dial follows it at once.
class TItemsDialog : public QDialog
{
    Q_OBJECT

public:
    TItemsDialog(TDialDocument *document, ItemType type, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    // The item the fields show, from 0; -1 for none.
    int currentItem() const { return m_current; }
    void selectItem(int index);
    QWidget *field(const DialParameter &parameter) const;

private:
    void refresh();
    void showFields();
    void add();
    void remove();
    void move(int by);
    QString summary(const DialParameter &parameter, int index) const;
    TComboEdit *fontBox() const;

    TDialDocument *m_document;
    ItemType m_type;
    QTableWidget *m_table = nullptr;
    std::vector<const DialParameter *> m_parameters; // of this item type, in table order
    std::vector<QWidget *> m_fields;                 // one for each of them
    std::vector<const DialParameter *> m_columns;    // what the table shows of each item
    QWidget *m_form = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    int m_current = -1;
    bool m_showing = false;
};
