/*
 * Builds a dialog over one item list of a TDialDocument: a table summarising each item, buttons to
 * add, remove and reorder, and a form with one field per parameter of the item type. The table and
 * form are always redrawn from the document: refresh() runs on every changed() signal and rebuilds
 * all rows, then showFields() writes the current item's values into the fields. User edits go the
 * other way, as document edits keyed by parameter and item index. While the dialog writes into its
 * own widgets m_showing is set, so the signals those writes raise are not taken for user edits.
 */
#include "itemsDialog.h"

#include "comboEdit.h"
#include "controlAdapters.h"
#include "dialDocument.h"
#include "faceLogo.h"
#include "labelFont.h"
#include "parameterPanel.h"
#include "projectFile.h"
#include "trimming.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Any type other than Logo or Hole is titled as texts.
QString titleOf(ItemType type)
{
    return type == ItemType::Logo ? TItemsDialog::tr("Logos")
        : type == ItemType::Hole  ? TItemsDialog::tr("Holes")
                                  : TItemsDialog::tr("Texts");
}

} // namespace

TItemsDialog::TItemsDialog(TDialDocument *document, ItemType type, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_type(type)
{
    setObjectName(titleOf(type) + QStringLiteral("Dialog"));
    setWindowTitle(titleOf(type));
    // The order dialParameters() gives is kept; it is the form's row order and the index into
    // m_fields.
    for (const DialParameter &p : dialParameters())
        if (p.item == type)
            m_parameters.push_back(&p);
    // The table shows what tells the items apart and where each stands.
    m_columns = {m_parameters.front()};
    // The first parameter is always the first column, then every parameter whose object name ends
    // in Radius or Angle; front() needs at least one parameter of this type.
    for (const DialParameter *p : m_parameters)
        if (QByteArray(p->objectName).endsWith("Radius")
            || QByteArray(p->objectName).endsWith("Angle"))
            m_columns.push_back(p);

    m_table = new QTableWidget(0, int(m_columns.size()), this);
    QStringList headers;
    for (const DialParameter *p : m_columns)
        headers << tr(p->caption);
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Only a row the user picks moves the current item: selection set by refresh() under
    // m_showing, and the -1 row reported when the table empties, are ignored.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_showing && row >= 0) {
            m_current = row;
            showFields();
        }
    });

    m_add = new QPushButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("addItem"));
    m_remove = new QPushButton(tr("Remove"), this);
    m_remove->setObjectName(QStringLiteral("removeItem"));
    m_up = new QPushButton(tr("Move up"), this);
    m_up->setObjectName(QStringLiteral("moveItemUp"));
    m_down = new QPushButton(tr("Move down"), this);
    m_down->setObjectName(QStringLiteral("moveItemDown"));
    connect(m_add, &QPushButton::clicked, this, &TItemsDialog::add);
    connect(m_remove, &QPushButton::clicked, this, &TItemsDialog::remove);
    connect(m_up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { move(1); });
    auto *rowButtons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_remove, m_up, m_down})
        rowButtons->addWidget(b);
    rowButtons->addStretch(1);

    m_form = new QWidget(this);
    auto *form = new QFormLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    for (const DialParameter *p : m_parameters) {
        const ControlAdapter &adapter = controlAdapter(p->kind);
        QWidget *field = adapter.create(*p, m_form);
        field->setObjectName(p->name());
        field->setToolTip(p->toolTip());
        // Each field change becomes one document edit of parameter p at the current item; writes
        // made by showFields() and changes with no item selected are dropped.
        adapter.watch(field, this, [this, p, field] {
            if (m_showing || m_current < 0)
                return;
            m_document->editValue({p, m_current}, controlAdapter(p->kind).read(field));
        });
        m_fields.push_back(field);
        // A Check field is added with an empty label and gets no caption or buddy.
        if (p->kind == ValueKindId::Check) {
            form->addRow(QString(), field);
            continue;
        }
        auto *label = new QLabel(tr(p->caption), m_form);
        label->setBuddy(field);
        label->setToolTip(p->toolTip());
        form->addRow(label, field);
    }
    // A text's blank font is ring 1's: the box says which.
    if (auto *box = fontBox())
        box->replaceItems(TParameterPanel::DesignFontNames);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, which is wired to accept, so the dialog ends as Accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(rowButtons);
    layout->addWidget(m_form);
    layout->addWidget(buttons);

    // The design's undo history is the dialog's too.
    auto *undo = new QAction(this);
    undo->setShortcut(QKeySequence::Undo);
    // These shortcuts act on the document's undo stack, not on anything the dialog keeps.
    connect(undo, &QAction::triggered, m_document->undoStack(), &QUndoStack::undo);
    auto *redo = new QAction(this);
    redo->setShortcut(QKeySequence::Redo);
    connect(redo, &QAction::triggered, m_document->undoStack(), &QUndoStack::redo);
    addActions({undo, redo});

    // Any changed() from the document, whatever caused it, rebuilds the table and fields.
    connect(m_document, &TDialDocument::changed, this, &TItemsDialog::refresh);
    // Starts on the first item, or -1 when the list is empty.
    m_current = itemCount(m_document->design(), type) > 0 ? 0 : -1;
    refresh();
    resize(560, 560);
}

QWidget *TItemsDialog::field(const DialParameter &parameter) const
{
    const auto it = std::find(m_parameters.begin(), m_parameters.end(), &parameter);
    // A field shares its index with its parameter in m_parameters; a parameter of another item
    // type gives nullptr.
    return it == m_parameters.end() ? nullptr : m_fields[size_t(it - m_parameters.begin())];
}

TComboEdit *TItemsDialog::fontBox() const
{
    const DialParameter *font = findDialParameter(m_type, QStringLiteral("edFontName"));
    // nullptr when this item type has no edFontName parameter or its field is not a TComboEdit.
    return font ? qobject_cast<TComboEdit *>(field(*font)) : nullptr;
}

QString TItemsDialog::summary(const DialParameter &p, int index) const
{
    const DialDesign &design = m_document->design();
    if (p.kind == ValueKindId::ImageData) {
        const QString data = std::get<QString>(p.get(design, index));
        // As the dial draws it: the pictures before it take their share of the pixels.
        QStringList all;
        // For index 2 the images of items 0, 1 and 2 are decoded together and the last result
        // stands for this item.
        for (int i = 0; i <= index; ++i)
            all << std::get<QString>(p.get(design, i));
        const auto image = logoImages(all).back();
        if (!image->valid())
            return tr("Logo %1: %2").arg(index + 1).arg(image->problem());
        return tr("Logo %1: %2, %3")
            .arg(index + 1)
            .arg(image->isSvg() ? QStringLiteral("SVG") : tr("picture"),
                 QLocale().formattedDataSize(logoBytes(data).value_or(QByteArray()).size()));
    }
    // Every kind other than image data is written as the project file writes it.
    return projectValueText(p, design, index);
}

void TItemsDialog::refresh()
{
    // Nested with the rollback in showFields(): the inner one restores true, this one restores
    // false on return.
    const QScopedValueRollback<bool> showing(m_showing, true);
    const int count = itemCount(m_document->design(), m_type);
    m_table->setRowCount(count);
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < int(m_columns.size()); ++column) {
            // Every refresh replaces every cell, so any change to the design, undo included, shows
            // in the table.
            auto *cell = new QTableWidgetItem(summary(*m_columns[size_t(column)], row));
            m_table->setItem(row, column, cell);
        }
    // Keeps the selection inside the new count: with 3 items and m_current 5 it becomes 2; an
    // empty list gives -1.
    m_current = count == 0 ? -1 : std::clamp(m_current, 0, count - 1);
    if (m_current >= 0)
        m_table->setCurrentCell(m_current, 0);
    // Add is disabled once the list holds its maximum count.
    m_add->setEnabled(count < itemList(m_type).maxCount);
    m_remove->setEnabled(m_current >= 0);
    m_up->setEnabled(m_current > 0);
    m_down->setEnabled(m_current >= 0 && m_current < count - 1);
    showFields();
}

void TItemsDialog::showFields()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    // The button states are set here as well because a row picked by the user reaches showFields()
    // without refresh().
    m_form->setEnabled(m_current >= 0);
    m_remove->setEnabled(m_current >= 0);
    const int count = itemCount(m_document->design(), m_type);
    m_up->setEnabled(m_current > 0);
    m_down->setEnabled(m_current >= 0 && m_current < count - 1);
    if (m_current < 0)
        return;
    const DialDesign &design = m_document->design();
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        const DialParameter &p = *m_parameters[i];
        controlAdapter(p.kind).write(m_fields[i], p.get(design, m_current));
        // A field whose parameter has no effect in the current design is shown but disabled.
        m_fields[i]->setEnabled(parameterEffective(design, {&p, m_current}));
    }
    if (auto *box = fontBox()) {
        // A blank box means ring 1's label font; a missing one is drawn as labels are.
        const LabelFont font = resolveLabelFont(trimControlAndBlanks(box->text()).isEmpty()
                                                    ? m_document->state().labelFont
                                                    : box->text());
        box->lineEdit()->setPlaceholderText(font.shownFamily);
        // The missing-font note replaces the tooltip only when a name is typed and cannot be
        // found.
        box->setToolTip(font.missing() && !trimControlAndBlanks(box->text()).isEmpty()
                            ? font.missingNote()
                            : findDialParameter(m_type, QStringLiteral("edFontName"))->toolTip());
    }
}

void TItemsDialog::selectItem(int index)
{
    // Clamped to the list: -5 gives -1, and an index past the end gives the last item.
    m_current = std::clamp(index, -1, itemCount(m_document->design(), m_type) - 1);
    refresh();
}

void TItemsDialog::add()
{
    const int count = itemCount(m_document->design(), m_type);
    // The old count is the last row of the grown list, which becomes selected.
    if (m_document->addItem(m_type, m_current))
        selectItem(count);
}

void TItemsDialog::remove()
{
    // The same index is reselected and clamped, so removing the last item selects the one before
    // it.
    if (m_current >= 0 && m_document->removeItem(m_type, m_current))
        selectItem(m_current);
}

void TItemsDialog::move(int by)
{
    // The selection follows the moved item; when moveItem returns false nothing changes.
    if (m_current >= 0 && m_document->moveItem(m_type, m_current, m_current + by))
        selectItem(m_current + by);
}
