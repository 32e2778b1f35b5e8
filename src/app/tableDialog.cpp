/*
 * Edits a calibration table whose rows live only as text in a QTableWidget. points() parses them
 * each time it is asked. Typing, adding, removing, pasting and reading a CSV file all end in
 * showState. showState marks bad cells, redraws the plot, shows a message and enables OK only
 * while problem() is empty. Paste and CSV both go through readPastedTable and setPoints. A failed
 * read is kept in m_readProblem and shown instead of problem() until a cell is typed or a later
 * read succeeds. edit() runs the dialog modally and returns the parsed points on OK.
 */
#include "tableDialog.h"

#include "calibrationPlot.h"
#include "valueCodecs.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringDecoder>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A table of a few hundred rows is a few kilobytes; anything far larger is a wrong pick.
constexpr qint64 MaxCsvBytes = 1024 * 1024;

// A missing item, or text that readNumber rejects, gives nullopt. points() then skips the row and
// cellProblem reports it.
std::optional<double> cellNumber(const QTableWidgetItem *item)
{
    if (!item)
        return std::nullopt;
    return readNumber(item->text());
}

QString columnName(int column)
{
    return column == TTableDialog::ValueColumn ? TTableDialog::tr("Value")
                                               : TTableDialog::tr("Position");
}

// Text that is only whitespace counts as empty rather than as not a number. A cell that reads as a
// number gives "".
QString cellProblem(const QTableWidgetItem *item, int column)
{
    if (cellNumber(item))
        return {};
    const bool empty = !item || item->text().trimmed().isEmpty();
    return empty ? TTableDialog::tr("\"%1\" is empty.").arg(columnName(column))
                 : TTableDialog::tr("\"%1\" is not a number.").arg(columnName(column));
}

} // namespace

TTableDialog::TTableDialog(const QList<TablePoint> &points, double fullScale, QWidget *parent)
    : QDialog(parent)
    , m_fullScale(fullScale > 0 ? fullScale : 1)
{
    setObjectName(QStringLiteral("TableDialog"));
    setWindowTitle(tr("Calibration table"));
    m_table = new QTableWidget(0, 2, this);
    m_table->setHorizontalHeaderLabels({tr("Value"), tr("Position")});
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setToolTip(tr("A value on the scale and where the pointer stood for it: a fraction "
                           "of the sweep, or a reading up to the full scale (%1).")
                            .arg(plainNumberText(m_fullScale)));
    m_plot = new TCalibrationPlot(this);
    m_plot->setObjectName(QStringLiteral("tablePlot"));

    m_add = new QPushButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("addPoint"));
    m_remove = new QPushButton(tr("Remove"), this);
    m_remove->setObjectName(QStringLiteral("removePoint"));
    auto *paste = new QPushButton(tr("Paste"), this);
    paste->setObjectName(QStringLiteral("pastePoints"));
    paste->setToolTip(tr("Replaces the rows with those on the clipboard: one value and "
                         "position a line, separated by a tab, a semicolon or a comma."));
    auto *csv = new QPushButton(tr("Read CSV\u2026"), this);
    csv->setObjectName(QStringLiteral("readCsv"));
    csv->setToolTip(tr("Replaces the rows with those of a CSV file: the value in the first "
                       "column, the position in the second; a header line is skipped."));
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_add);
    rowButtons->addWidget(m_remove);
    rowButtons->addWidget(paste);
    rowButtons->addWidget(csv);
    rowButtons->addStretch(1);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("tableProblem"));
    m_problem->setWordWrap(true);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *columns = new QHBoxLayout;
    columns->addWidget(m_table, 1);
    columns->addWidget(m_plot, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(rowButtons);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);

    // Only the first MaxTablePoints points are shown, which is the limit addPoint keeps.
    setPoints(points.mid(0, MaxTablePoints));

    connect(m_add, &QPushButton::clicked, this, &TTableDialog::addPoint);
    connect(m_remove, &QPushButton::clicked, this, &TTableDialog::removePoint);
    // The clipboard is read when the button is clicked, not when the dialog opens.
    connect(paste, &QPushButton::clicked, this,
            [this] { pasteText(QApplication::clipboard()->text()); });
    connect(csv, &QPushButton::clicked, this, &TTableDialog::chooseCsvFile);
    // Typing in a cell drops a failed-read message so the table's own problem shows again.
    // setPoints, appendRow and showState block the table's signals, so their own edits do not
    // trigger this.
    connect(m_table, &QTableWidget::itemChanged, this, [this] {
        m_readProblem.clear();
        showState();
    });
    // Changing the current cell can enable or disable Remove, so the state is refreshed.
    connect(m_table, &QTableWidget::currentCellChanged, this, &TTableDialog::showState);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showState();
    resize(520, 360);
}

std::optional<QList<TablePoint>> TTableDialog::edit(const QList<TablePoint> &points,
                                                    double fullScale, QWidget *parent)
{
    TTableDialog dialog(points, fullScale, parent);
    // OK is enabled only while problem() is empty, so an accepted dialog returns a table in which
    // every cell is a number. Cancel or Escape gives nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.points();
}

QList<TablePoint> TTableDialog::points() const
{
    QList<TablePoint> points;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const std::optional<double> value = cellNumber(m_table->item(row, ValueColumn));
        const std::optional<double> position = cellNumber(m_table->item(row, PositionColumn));
        if (value && position)
            points.append({*value, *position});
    }
    return points;
}

QString TTableDialog::problem() const
{
    // Cells are checked row by row, value before position, and the first bad one is reported with
    // its row counted from 1. For example, text in row 3's position gives "Row 3: "Position" is
    // not a number.". Only when every cell is a number is the table as a whole checked.
    for (int row = 0; row < m_table->rowCount(); ++row)
        for (int column : {ValueColumn, PositionColumn})
            if (const QString why = cellProblem(m_table->item(row, column), column); !why.isEmpty())
                return tr("Row %1: %2").arg(row + 1).arg(why);
    return tablePointsProblem(points(), m_fullScale);
}

QString TTableDialog::shownProblem() const
{
    return m_readProblem.isEmpty() ? problem() : m_readProblem;
}

void TTableDialog::addPoint()
{
    // Add is already disabled at the limit; this check also stops direct calls.
    if (m_table->rowCount() >= MaxTablePoints)
        return;
    const QList<TablePoint> now = points();
    // A point past the last, as a start for typing.
    TablePoint next{0, 0};
    // The new row repeats the last complete row's position with its value raised by 1: a last row
    // of (5, 0.4) gives (6, 0.4). An empty table starts at (0, 0).
    if (!now.isEmpty())
        next = {now.last().value + 1, now.last().position};
    appendRow(next);
    m_table->setCurrentCell(m_table->rowCount() - 1, ValueColumn);
    m_table->setFocus();
    showState();
}

void TTableDialog::removePoint()
{
    // With no current row, for example in an empty table, nothing is removed.
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    m_table->removeRow(row);
    showState();
}

bool TTableDialog::pasteText(const QString &text)
{
    QList<TablePoint> read;
    QString why;
    // On failure the rows are left untouched and only the message changes.
    if (!readPastedTable(text, &read, &why)) {
        m_readProblem = tr("Nothing pasted: %1").arg(why);
        showState();
        return false;
    }
    m_readProblem.clear();
    setPoints(read);
    return true;
}

bool TTableDialog::readCsvFile(const QString &path)
{
    // Each failure records a message naming the path, refreshes the state and returns false.
    auto fail = [&](const QString &why) {
        m_readProblem = tr("Can not read the table \"%1\": %2").arg(path, why);
        showState();
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // The size is checked before reading. The read itself is also capped one byte past the limit,
    // so a file that grows after the check is still read only up to that bound.
    if (file.size() > MaxCsvBytes)
        return fail(tr("the file is too large to be a table."));
    const QByteArray bytes = file.read(MaxCsvBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // Bytes that are not valid UTF-8 are read as Latin-1 instead, which accepts any byte, so a
    // file in an older single-byte encoding still decodes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // A leading byte-order mark is removed so it does not become part of the first cell.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<TablePoint> read;
    QString why;
    if (!readPastedTable(text, &read, &why))
        return fail(why);
    m_readProblem.clear();
    setPoints(read);
    return true;
}

void TTableDialog::chooseCsvFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Read a calibration table"), QString(),
        tr("Tables (*.csv *.tsv *.txt)") + QStringLiteral(";;") + QFileDialog::tr("All files (*)"));
    if (!path.isEmpty())
        readCsvFile(path);
}

void TTableDialog::setPoints(const QList<TablePoint> &points)
{
    {
        // The blocker is scoped so that clearing the rows fires no itemChanged. appendRow blocks
        // its own inserts, and showState runs once at the end.
        const QSignalBlocker quiet(m_table);
        m_table->setRowCount(0);
    }
    for (const TablePoint &p : points)
        appendRow(p);
    showState();
}

void TTableDialog::appendRow(const TablePoint &point)
{
    // Blocked so that inserting and filling cells does not fire itemChanged, which would clear
    // m_readProblem and refresh the state once per cell.
    const QSignalBlocker quiet(m_table);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    for (int column : {ValueColumn, PositionColumn}) {
        auto *item = new QTableWidgetItem(
            plainNumberText(column == ValueColumn ? point.value : point.position));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, column, item);
    }
}

void TTableDialog::showState()
{
    // Setting icons and tooltips changes items. Without the blocker this would fire itemChanged,
    // which calls showState again and clears the read problem.
    const QSignalBlocker quiet(m_table);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        for (int column : {ValueColumn, PositionColumn}) {
            QTableWidgetItem *item = m_table->item(row, column);
            // A cell with no item gets an empty one so it can carry the warning icon and tooltip.
            if (!item)
                m_table->setItem(row, column, item = new QTableWidgetItem);
            const QString why = cellProblem(item, column);
            item->setIcon(why.isEmpty() ? QIcon() : warning);
            item->setToolTip(why);
        }
    }
    m_plot->setTable(points(), m_fullScale);
    // A paste or file that could not be read says so; the rows it left stand as they are.
    const QString why = problem();
    const QString shown = shownProblem();
    m_problem->setText(shown);
    m_problem->setVisible(!shown.isEmpty());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(why.isEmpty());
    m_add->setEnabled(m_table->rowCount() < MaxTablePoints);
    m_remove->setEnabled(m_table->currentRow() >= 0);
}
