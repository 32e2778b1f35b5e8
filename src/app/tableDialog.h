#pragma once

#include "calibrationTable.h"

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TCalibrationPlot;

// Edits a calibration table as rows of value and position, at most MaxTablePoints, with a plot
// of the points and the curve through them. Rows can be typed, pasted (one pair a line, tab,
// semicolon or comma between them, as spreadsheets copy them) or read from a CSV file. While a
// cell is no number or the table is not monotone, OK stays disabled and the first row at fault
// is named under the table, so nothing is dropped unseen.
class TTableDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column { ValueColumn, PositionColumn };

    // `fullScale` is what a position at the end of the sweep reads: 1 for fractions.
    TTableDialog(const QList<TablePoint> &points, double fullScale, QWidget *parent = nullptr);

    // Opens the dialog: the points as OK leaves them, nothing when cancelled.
    static std::optional<QList<TablePoint>> edit(const QList<TablePoint> &points, double fullScale,
                                                 QWidget *parent);

    // The points of the table's rows, in its order; rows that are not complete are left out.
    QList<TablePoint> points() const;
    // Why the table cannot be taken as it is ("Row 3: the values must only rise ..."), or "".
    QString problem() const;
    // What the dialog says under the table: why a paste or a file could not be read, else
    // problem().
    QString shownProblem() const;

    QTableWidget *table() const { return m_table; }
    // The rows' buttons: a point after the last, the current row removed, the rows replaced by
    // text as the clipboard holds it or by a CSV file. A text or file that cannot be read
    // leaves the rows as they are and says why (naming the file).
    void addPoint();
    void removePoint();
    bool pasteText(const QString &text);
    bool readCsvFile(const QString &path);

private:
    void setPoints(const QList<TablePoint> &points);
    void appendRow(const TablePoint &point);
    void showState();
    void chooseCsvFile();

    QTableWidget *m_table = nullptr;
    TCalibrationPlot *m_plot = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QLabel *m_problem = nullptr;
    QString m_readProblem; // the last paste or file that could not be read
    QDialogButtonBox *m_buttons = nullptr;
    double m_fullScale;
};
