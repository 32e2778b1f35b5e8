/*
 * Edits bands directly in a three-column table. The constructor fills the rows through appendRow
 * with signals blocked, then wires every item change and current-cell change to showState.
 * showState marks unreadable from or to cells, names the first problem under the table and enables
 * OK only when there is none. edit() runs the dialog modally and returns bands() on OK. bands()
 * reads the numbers from the cell text and each colour from the colour item's data role.
 */
#include "bandsDialog.h"

#include "colourButton.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr QSize SwatchSize(24, 12);
// The colour item holds its TAlphaColor under this role and shows formatColour of it as text.
// bands() and pickColour read the role, not the text.
constexpr int ColourRole = Qt::UserRole;
// Scale values are typed with at most three decimals; a suggestion keeps to them.
constexpr double SuggestionStep = 1000;

// As project files write a number: the shortest plain decimal.
QString numberText(double value)
{
    return plainNumberText(value);
}

// A number as files read it: C locale, blanks around it allowed, finite.
std::optional<double> cellNumber(const QTableWidgetItem *item)
{
    if (!item)
        return std::nullopt;
    // A missing item counts as no number, the same as unreadable text.
    return readNumber(item->text());
}

QString columnName(int column)
{
    return column == TBandsDialog::FromColumn ? TBandsDialog::tr("From") : TBandsDialog::tr("To");
}

// Why a from or to cell cannot be read, or "".
QString cellProblem(const QTableWidgetItem *item, int column)
{
    if (cellNumber(item))
        return {};
    // A missing item and blank text both count as empty. Any other text that does not read is "not
    // a number".
    const bool empty = !item || item->text().trimmed().isEmpty();
    return empty ? TBandsDialog::tr("\"%1\" is empty.").arg(columnName(column))
                 : TBandsDialog::tr("\"%1\" is not a number.").arg(columnName(column));
}

} // namespace

TBandsDialog::TBandsDialog(const QList<ScaleBand> &bands, double scaleFrom, double scaleTo,
                           QWidget *parent)
    : QDialog(parent)
    , m_scaleFrom(scaleFrom)
    , m_scaleTo(scaleTo)
{
    setObjectName(QStringLiteral("BandsDialog"));
    setWindowTitle(tr("Bands"));
    // Columns are added in the order of the Column enum, so FromColumn, ToColumn and ColourColumn
    // index them directly.
    m_table = new QTableWidget(0, 3, this);
    m_table->setHorizontalHeaderLabels({tr("From"), tr("To"), tr("Colour")});
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setIconSize(SwatchSize);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(ColourColumn, QHeaderView::Stretch);
    m_table->setToolTip(tr("Values on the scale; a band follows the scale law. Double-click a "
                           "colour to change it."));

    m_add = new QPushButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("addBand"));
    m_remove = new QPushButton(tr("Remove"), this);
    m_remove->setObjectName(QStringLiteral("removeBand"));
    m_colour = new QPushButton(tr("Colour\u2026"), this);
    m_colour->setObjectName(QStringLiteral("bandColour"));
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_add);
    rowButtons->addWidget(m_remove);
    rowButtons->addWidget(m_colour);
    rowButtons->addStretch(1);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("bandProblem"));
    m_problem->setWordWrap(true);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(rowButtons);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);

    // Only the first MaxBands bands are shown. Any beyond that are not in the table, so OK returns
    // without them.
    for (const ScaleBand &band : bands.mid(0, MaxBands))
        appendRow(band);

    connect(m_add, &QPushButton::clicked, this, &TBandsDialog::addBand);
    connect(m_remove, &QPushButton::clicked, this, &TBandsDialog::removeBand);
    connect(m_colour, &QPushButton::clicked, this, [this] { pickColour(m_table->currentRow()); });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == ColourColumn)
            pickColour(row);
    });
    // itemChanged fires for typed edits. showState blocks the table's signals while it sets icons,
    // so its own changes do not re-enter it.
    connect(m_table, &QTableWidget::itemChanged, this, &TBandsDialog::showState);
    connect(m_table, &QTableWidget::currentCellChanged, this, &TBandsDialog::showState);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Run once so the buttons and the problem label match the rows loaded above.
    showState();
    resize(380, 320);
}

std::optional<QList<ScaleBand>> TBandsDialog::edit(const QList<ScaleBand> &bands, double scaleFrom,
                                                   double scaleTo, QWidget *parent)
{
    TBandsDialog dialog(bands, scaleFrom, scaleTo, parent);
    // Cancel, Escape or closing the window all give nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.bands();
}

QList<ScaleBand> TBandsDialog::bands() const
{
    QList<ScaleBand> bands;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const std::optional<double> from = cellNumber(m_table->item(row, FromColumn));
        const std::optional<double> to = cellNumber(m_table->item(row, ToColumn));
        // Incomplete rows are skipped. OK stays disabled while any row is incomplete, so an
        // accepted dialog returns every row. Rows come only from appendRow, which always sets a
        // colour item.
        if (from && to)
            bands.append({*from, *to,
                          m_table->item(row, ColourColumn)->data(ColourRole).value<TAlphaColor>()});
    }
    return bands;
}

QString TBandsDialog::problem() const
{
    // Reports the first problem in row order, checking "from" before "to" in each row. Rows are
    // numbered from 1 for the user.
    for (int row = 0; row < m_table->rowCount(); ++row)
        for (int column : {FromColumn, ToColumn})
            if (const QString why = cellProblem(m_table->item(row, column), column); !why.isEmpty())
                return tr("Row %1: %2").arg(row + 1).arg(why);
    return {};
}

void TBandsDialog::addBand()
{
    if (m_table->rowCount() >= MaxBands)
        return;
    // Suggests a band over the last fifth of the scale. For example, a scale from 0 to 1.2345
    // gives 0.98760, which rounds to 988/1000 = 0.988, so the new band runs from 0.988 to 1.2345.
    const double from = std::round((m_scaleFrom + 0.8 * (m_scaleTo - m_scaleFrom)) * SuggestionStep)
        / SuggestionStep;
    // The colour is the default of ScaleBand.
    appendRow({from, m_scaleTo, ScaleBand().colour});
    // Typing goes straight into the new band.
    m_table->setCurrentCell(m_table->rowCount() - 1, FromColumn);
    m_table->setFocus();
    showState();
}

void TBandsDialog::removeBand()
{
    const int row = m_table->currentRow();
    // With no current row, Remove does nothing.
    if (row < 0)
        return;
    m_table->removeRow(row);
    showState();
}

void TBandsDialog::setBandColour(int row, TAlphaColor colour)
{
    QTableWidgetItem *item = m_table->item(row, ColourColumn);
    if (!item)
        return;
    // Role, icon and text are set together so the swatch and the text always match the stored
    // colour.
    item->setData(ColourRole, colour);
    item->setIcon(colourSwatch(colour, SwatchSize));
    item->setText(formatColour(colour));
}

void TBandsDialog::appendRow(const ScaleBand &band)
{
    // Signals are blocked so that adding the items fires no itemChanged. Callers run showState
    // afterwards.
    const QSignalBlocker quiet(m_table);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    for (int column : {FromColumn, ToColumn}) {
        auto *number = new QTableWidgetItem(numberText(column == FromColumn ? band.from : band.to));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, column, number);
    }
    auto *colour = new QTableWidgetItem;
    // Without ItemIsEditable the colour cell cannot be typed in. It changes only through
    // pickColour or setBandColour.
    colour->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_table->setItem(row, ColourColumn, colour);
    setBandColour(row, band.colour);
}

void TBandsDialog::pickColour(int row)
{
    const QTableWidgetItem *item = m_table->item(row, ColourColumn);
    if (!item)
        return;
    // When askColour returns nothing, the colour stays as it was.
    if (const std::optional<TAlphaColor> chosen = askColour(
            item->data(ColourRole).value<TAlphaColor>(), tr("Band colour"), this))
        setBandColour(row, *chosen);
}

void TBandsDialog::showState()
{
    // Marking a cell changes an item: that is no edit to answer.
    const QSignalBlocker quiet(m_table);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        for (int column : {FromColumn, ToColumn}) {
            QTableWidgetItem *item = m_table->item(row, column);
            // A missing cell gets an empty item so it can carry the warning icon and tooltip.
            if (!item)
                m_table->setItem(row, column, item = new QTableWidgetItem);
            const QString why = cellProblem(item, column);
            item->setIcon(why.isEmpty() ? QIcon() : warning);
            item->setToolTip(why);
        }
    }
    const QString why = problem();
    m_problem->setText(why);
    m_problem->setVisible(!why.isEmpty());
    // OK is enabled exactly when problem() finds nothing.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(why.isEmpty());
    m_add->setEnabled(m_table->rowCount() < MaxBands);
    // Remove and Colour act on the current row, so they are disabled when there is none.
    const bool current = m_table->currentRow() >= 0;
    m_remove->setEnabled(current);
    m_colour->setEnabled(current);
}
